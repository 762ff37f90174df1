// Access levels and the code in force, the passwords held in memory, and the
// service words of the firmware-loading dialogs.
#include "platform/win/headless_host.h"
#include "platform/win/host.h"
#include "platform/win/paths.h"
#include "platform/win/window.h"
#include "setup/core/CoreServices.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Counts what reaches the main frame: notifications and control updates.
class MainFrame : public win::MessageTarget, public ShellServices {
public:
    MainFrame() { id = win::RegisterWindow(this); }
    ~MainFrame() override { win::UnregisterWindow(id); }
    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override
    {
        if (msg == win::WM_APPNOTIFY && wParam == APPN_ACCESSLEVEL)
            levelArguments.push_back(lParam);
        return 0;
    }
    void UpdateMainFrameControls() override { ++updates; }
    void OpenView(int) override {}
    void ResendAccessCode(const std::string&) override {}
    std::optional<DeviceChoice> SelectDevice(const DeviceChoice&) override { return std::nullopt; }

    win::WindowId id = 0;
    std::vector<win::LPARAM> levelArguments;
    int updates = 0;
};

// Drive 0 is a KEL (outside the motion-controller families), drive 1 a PUX.
class Access : public ::testing::Test {
protected:
    void SetUp() override
    {
        NvTarvikInfo::ResetProcessState();
        g_Drives.SetSize(2);
        g_Drives.SetCurrentIndex(0);
        g_Drives.GetAt(1)->m_IsMcFamily = true;
        g_hMainWnd = frame.id;
        NvTarvikInfo::SetShellServices(&frame);
    }
    void TearDown() override
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder({});
    }
    // Notifications reach the window through the host's queue.
    void Deliver() { host.Pump(); }

    win::HeadlessHost host;
    win::ScopedHost scoped{host};
    MainFrame frame;
};

constexpr int kKel = 0;
constexpr int kPux = 1;

TEST_F(Access, LevelSetsTheCodeOfItsFamily)
{
    struct Case {
        const char* name;
        int drive;
        int fromLevel;
        const char* fromCode;
        int level;
        const char* code;  // in force afterwards
        bool changed;      // stored, notified and the controls updated
    };
    const Case cases[] = {
        {"KEL level 0: the one-byte code", kKel, 1, "5817", 0, "0", true},
        {"KEL level 1", kKel, 0, "0", 1, "5817", true},
        {"KEL level 2", kKel, 1, "5817", 2, "7048", true},
        {"KEL level 3 keeps the code in force", kKel, 2, "7048", 3, "7048", true},
        {"KEL level 3 from level 0", kKel, 0, "0", 3, "0", true},
        {"PUX level 0", kPux, 1, "6293", 0, "5817", true},
        {"PUX level 1", kPux, 0, "5817", 1, "6293", true},
        {"PUX level 2", kPux, 0, "5817", 2, "7048", true},
        {"PUX level 3", kPux, 2, "7048", 3, "3961", true},
        {"the level it has", kKel, 2, "other", 2, "other", false},
        {"level 4 does not exist", kKel, 1, "5817", 4, "5817", false},
        {"level -1 does not exist", kPux, 1, "6293", -1, "6293", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Drives.GetAt(c.drive)->m_AccessLevel = c.fromLevel;
        SetAccessCode(c.fromCode);
        frame.levelArguments.clear();
        frame.updates = 0;

        NvTarvikInfo::SetAccessLevel(c.drive, c.level);
        Deliver();
        EXPECT_EQ(GetAccessCode(), c.code);
        EXPECT_EQ(NvTarvikInfo::GetAccessLevel(c.drive), c.changed ? c.level : c.fromLevel);
        EXPECT_EQ(frame.levelArguments, c.changed ? std::vector<win::LPARAM>{0} : std::vector<win::LPARAM>{});
        EXPECT_EQ(frame.updates, c.changed ? 1 : 0);
    }
}

TEST_F(Access, SameLevelTwiceNotifiesOnce)
{
    NvTarvikInfo::SetAccessLevel(kKel, 2, "ignored");
    NvTarvikInfo::SetAccessLevel(kKel, 2);
    Deliver();
    EXPECT_EQ(frame.levelArguments.size(), 1u);
    EXPECT_EQ(frame.updates, 1);
    EXPECT_EQ(GetAccessCode(), "7048");
}

TEST_F(Access, UnknownDriveChangesNothing)
{
    SetAccessCode("7048");
    NvTarvikInfo::SetAccessLevel(2, 1);
    NvTarvikInfo::SetAccessLevel(-1, 1);
    Deliver();
    EXPECT_EQ(GetAccessCode(), "7048");
    EXPECT_TRUE(frame.levelArguments.empty());
    EXPECT_EQ(frame.updates, 0);
}

TEST_F(Access, WithoutAShellTheLevelIsStillSetAndNotified)
{
    NvTarvikInfo::SetShellServices(nullptr);
    NvTarvikInfo::SetAccessLevel(kPux, 3);
    Deliver();
    EXPECT_EQ(NvTarvikInfo::GetAccessLevel(kPux), 3);
    EXPECT_EQ(GetAccessCode(), "3961");
    EXPECT_EQ(frame.levelArguments.size(), 1u);
}

TEST_F(Access, LevelZeroCodeIsTheSetting)
{
    EXPECT_EQ(NvTarvikInfo::Level0AccessCode(), "0");
    testsupport::TempDir dir;
    dir.Write("Config/Tarvik.ini", "[ACCESS]\r\nLevel0Code=A\r\n");
    win::SetProgramFolder(dir.Path());
    NvTarvikInfo::LoadSettings();
    g_Drives.SetSize(2);
    g_Drives.GetAt(kKel)->m_AccessLevel = 1;
    g_Drives.GetAt(kPux)->m_IsMcFamily = true;
    g_Drives.GetAt(kPux)->m_AccessLevel = 1;

    EXPECT_EQ(NvTarvikInfo::Level0AccessCode(), "A");
    NvTarvikInfo::SetAccessLevel(kKel, 0);
    EXPECT_EQ(GetAccessCode(), "A");
    NvTarvikInfo::SetAccessLevel(kPux, 0);
    EXPECT_EQ(GetAccessCode(), "5817") << "motion controllers have a code of their own";
}

TEST_F(Access, AccessCodeOfLevelTable)
{
    struct Case {
        bool mcFamily;
        int level;
        const char* code;  // "current" for the code passed in
    };
    const Case cases[] = {
        {true, 0, "5817"},  {true, 1, "6293"},  {true, 2, "7048"},     {true, 3, "3961"},
        {false, 0, "0"},    {false, 1, "5817"}, {false, 2, "7048"},    {false, 3, "current"},
        {true, 4, "current"}, {false, -1, "current"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mcFamily ? "mc " : "other ") + std::to_string(c.level));
        EXPECT_EQ(NvTarvikInfo::AccessCodeOfLevel(c.mcFamily, c.level, "current"), c.code);
    }
}

TEST_F(Access, PasswordOfALevelIsReplacedInMemory)
{
    struct Case {
        int level;
        const char* level2;
        const char* level1;
    };
    const Case cases[] = {
        {0, "TWO", "ONE"}, {1, "TWO", "NEW"}, {2, "NEW", "ONE"}, {3, "NEW", "ONE"}, {-1, "NEW", "ONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        g_PassSettings.m_PasswordLevel2 = "TWO";
        g_PassSettings.m_PasswordLevel1 = "ONE";
        NvTarvikInfo::SetPassword(c.level, "NEW");
        EXPECT_TRUE(g_PassSettings.m_PasswordLevel2 == c.level2);
        EXPECT_TRUE(g_PassSettings.m_PasswordLevel1 == c.level1);
    }
}

// Each row starts from the flags the row before left: a wrong entry
// switches a flag off again, and the two switches never touch each other.
TEST_F(Access, ServiceWordsAreComparedExactly)
{
    struct Case {
        const char* name;
        bool logic;  // typed into the logic-boot prompt, else the service-mode prompt
        const char* typed;
        int logicFlag;
        int serviceFlag;
    };
    const Case cases[] = {
        {"logic code", true, "8539", 1, 0},
        {"service word", false, "KRESTOLWINDBEAM", 1, 1},
        {"service word in lower case", false, "krestolwindbeam", 1, 0},
        {"service word again", false, "KRESTOLWINDBEAM", 1, 1},
        {"one letter in another case", false, "KRESTOLWINDBEAm", 1, 0},
        {"service word with a blank", false, "KRESTOLWINDBEAM ", 1, 0},
        {"start of the service word", false, "KRESTOLWIND", 1, 0},
        {"logic code with a leading zero", true, "08539", 0, 0},
        {"logic code again", true, "8539", 1, 0},
        {"logic code with a blank", true, " 8539", 0, 0},
        {"empty logic code", true, "", 0, 0},
        {"service word once more", false, "KRESTOLWINDBEAM", 0, 1},
        {"empty service word", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.logic)
            NvTarvikInfo::CheckLogicBootCode(c.typed);
        else
            NvTarvikInfo::CheckServiceWord(c.typed);
        EXPECT_EQ(NvTarvikInfo::IsLogicBootEnabled(), c.logicFlag);
        EXPECT_EQ(NvTarvikInfo::IsServiceMode(), c.serviceFlag);
    }
}

TEST_F(Access, ConfiguredServiceWordsReplaceTheDefaults)
{
    testsupport::TempDir dir;
    dir.Write("Config/Tarvik.ini", "[ACCESS]\r\nLogicBootCode=1234\r\nServiceModeWord=Open-Sesame\r\n");
    win::SetProgramFolder(dir.Path());
    NvTarvikInfo::LoadSettings();

    NvTarvikInfo::CheckLogicBootCode("8539");
    EXPECT_EQ(NvTarvikInfo::IsLogicBootEnabled(), 0);
    NvTarvikInfo::CheckLogicBootCode("1234");
    EXPECT_EQ(NvTarvikInfo::IsLogicBootEnabled(), 1);
    NvTarvikInfo::CheckServiceWord("KRESTOLWINDBEAM");
    EXPECT_EQ(NvTarvikInfo::IsServiceMode(), 0);
    NvTarvikInfo::CheckServiceWord("OPEN-SESAME");
    EXPECT_EQ(NvTarvikInfo::IsServiceMode(), 0);
    NvTarvikInfo::CheckServiceWord("Open-Sesame");
    EXPECT_EQ(NvTarvikInfo::IsServiceMode(), 1);
}

}  // namespace
