#include "platform/win/headless_host.h"
#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "setup/core/CoreServices.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

std::string Entry(const std::string& who, win::WPARAM code, win::LPARAM argument)
{
    return who + " " + win::FormatUnsigned(static_cast<uint32_t>(code)) + " " +
           win::FormatInt(static_cast<int32_t>(argument));
}

// A window that writes every notification it receives, and WM_CLOSE, into
// the shared log.
class LoggingWindow : public win::MessageTarget {
public:
    LoggingWindow(std::string name, Log& log) : name_(std::move(name)), log_(log), id(win::RegisterWindow(this)) {}
    ~LoggingWindow() override { win::UnregisterWindow(id); }
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override
    {
        if (msg == win::WM_APPNOTIFY)
            log_.push_back(Entry(name_, wParam, lParam));
        else if (msg == win::WM_CLOSE)
            log_.push_back(name_ + " close");
        return 0;
    }

private:
    std::string name_;
    Log& log_;

public:
    const win::WindowId id;
};

class RecordingShell : public ShellServices {
public:
    explicit RecordingShell(Log& log) : log_(log) {}
    void UpdateMainFrameControls() override { log_.push_back("shell update"); }
    void OpenView(int docTemplate) override { log_.push_back("shell open " + win::FormatInt(docTemplate)); }
    void ResendAccessCode(const std::string& code) override { log_.push_back("shell resend " + code); }
    std::optional<DeviceChoice> SelectDevice(const DeviceChoice&) override { return std::nullopt; }

private:
    Log& log_;
};

class RecordingData : public DriveDataServices {
public:
    explicit RecordingData(Log& log) : log_(log) {}
    int ReadTab(int drive, const std::string& localDir, const std::string& remoteName, const std::string& localName,
                bool) override
    {
        log_.push_back("ReadTab " + win::FormatInt(drive) + " " + remoteName + " " + localName);
        lastLocalDir = localDir;
        return readTabResult;
    }
    int LoadParameterTextFile(int drive, const std::string& path, int which) override
    {
        log_.push_back("LoadParameterTextFile " + win::FormatInt(drive) + " [" + path + "] " + win::FormatInt(which));
        return 1;
    }
    void ReadAllParameters(int drive, int which) override
    {
        log_.push_back("ReadAllParameters " + win::FormatInt(drive) + " " + win::FormatInt(which));
    }
    void ReadParameterStream(int drive) override { log_.push_back("ReadParameterStream " + win::FormatInt(drive)); }
    int ReadVar(int, const std::string& name, std::string& value, bool) override
    {
        log_.push_back("ReadVar " + name);
        auto it = values.find(name);
        if (it == values.end())
            return 4005;
        value = it->second;
        return 0;
    }
    int RunGC1(int drive) override
    {
        log_.push_back("RunGC1 " + win::FormatInt(drive));
        return 1;
    }
    void SetAccessLevel(int drive, int level) override
    {
        log_.push_back("SetAccessLevel " + win::FormatInt(drive) + " " + win::FormatInt(level));
    }
    std::string Level0AccessCode() override { return "\x01"; }

    int readTabResult = 0;
    std::string lastLocalDir;
    std::map<std::string, std::string> values;

private:
    Log& log_;
};

class Notify : public ::testing::Test {
protected:
    void SetUp() override
    {
        NvTarvikInfo::ResetProcessState();
        g_Drives.SetSize(2);
        g_Drives.SetCurrentIndex(1);
        g_hMainWnd = main.id;
        NvTarvikInfo::SetShellServices(&shell);
        NvTarvikInfo::SetDriveDataServices(&data);
        NvTarvikInfo::ParseTextLine("9,0,Parameters", 6);
        NvTarvikInfo::ParseTextLine("9,25,Save the motor parameters?", 6);
        NvTarvikInfo::ParseTextLine("17,3,The command failed.", 6);
    }
    void TearDown() override
    {
        NvTarvikInfo::SetShellServices(nullptr);
        NvTarvikInfo::SetDriveDataServices(nullptr);
        NvTarvikInfo::ResetProcessState();
    }
    NvDriveInfo& Drive() { return *g_Drives.GetAt(1); }
    // The log of what happened, from this point on.
    Log Take()
    {
        Log taken = log;
        log.clear();
        return taken;
    }

    win::HeadlessHost host;
    win::ScopedHost scoped{host};
    Log log;
    LoggingWindow main{"main", log};
    RecordingShell shell{log};
    RecordingData data{log};
};

TEST_F(Notify, PostsToMainFrameThenLiveDocumentAndToolSlotsNeverTheBootWindow)
{
    LoggingWindow doc0("doc0", log), doc4("doc4", log), doc11("doc11", log);
    LoggingWindow tool0("tool0", log), tool1("tool1", log), tool2("tool2", log), tool8("tool8", log);
    LoggingWindow boot("boot", log);
    win::WindowId gone = 0;
    {
        LoggingWindow closed("closed", log);
        gone = closed.id;
    }
    NvDriveInfo& drive = Drive();
    drive.m_DocWindows[11] = doc11.id;
    drive.m_DocWindows[0] = doc0.id;
    drive.m_DocWindows[3] = gone;
    drive.m_DocWindows[4] = doc4.id;
    drive.m_ToolWindows[0] = tool0.id;
    drive.m_ToolWindows[1] = tool1.id;
    drive.m_ToolWindows[2] = tool2.id;
    drive.m_ToolWindows[8] = tool8.id;
    drive.m_ToolWindows[6] = boot.id;  // even in a slot of the drive
    NvTarvikInfo::SetToolWindow(1, 11, boot.id);
    Take();

    NvTarvikInfo::Notify(APPN_LANGUAGE, 7);
    EXPECT_EQ(Take(), Log{}) << "posted, not sent";
    host.Pump();
    EXPECT_EQ(Take(), (Log{"main 35003 7", "doc0 35003 7", "doc4 35003 7", "doc11 35003 7", "tool2 35003 7",
                           "tool8 35003 7"}));
}

TEST_F(Notify, WithoutACurrentDriveOnlyTheMainFrameHearsAndTheCoreDoesNothing)
{
    LoggingWindow doc0("doc0", log);
    Drive().m_DocWindows[0] = doc0.id;
    Drive().m_ParamReadMode = NvDriveInfo::kReadOneByOne;
    g_Drives.SetCurrentIndex(-1);
    NvTarvikInfo::Notify(APPN_REREADPARAMS, 0);
    host.Pump();
    EXPECT_EQ(Take(), Log{"main 35011 0"});
}

TEST_F(Notify, TheCoreReactsOnTheCallingThreadBeforeAnyWindowSeesTheCode)
{
    LoggingWindow doc1("doc1", log);
    Drive().m_DocWindows[1] = doc1.id;
    g_ConnStatus = kConnected;
    NvTarvikInfo::Notify(APPN_CONNECTION, 0);
    EXPECT_EQ(Drive().m_ConnStatus, kConnected);
    Drive().m_ParamReadMode = NvDriveInfo::kReadOneByOne;
    NvTarvikInfo::Notify(APPN_REREADPARAMS, 0);
    host.Pump();
    EXPECT_EQ(Take(), (Log{"ReadAllParameters 1 2", "main 35000 0", "doc1 35000 0", "main 35011 0", "doc1 35011 0",
                           "main 35002 100", "doc1 35002 100"}));
}

TEST_F(Notify, RereadParametersByReadMode)
{
    struct Case {
        const char* name;
        int mode;
        int uploadResult;
        win::LPARAM argument;
        Log expected;
    };
    const std::string table = NvTarvikInfo::GetFullPath("TMP\\TMP.TMP");
    const Case cases[] = {
        {"table, the argument's low word says which", NvDriveInfo::kReadTable, 0, 0x30002,
         {"ReadTab 1 1.PAR TMP.TMP", "LoadParameterTextFile 1 [" + table + "] 2", "main 35011 196610",
          "main 35002 100"}},
        {"table upload failed: nothing read, nothing notified", NvDriveInfo::kReadTable, 4010, 0,
         {"ReadTab 1 1.PAR TMP.TMP", "main 35011 0"}},
        {"one by one: value and second value", NvDriveInfo::kReadOneByOne, 0, 1,
         {"ReadAllParameters 1 2", "main 35011 1", "main 35002 100"}},
        {"stream: nothing", NvDriveInfo::kReadStream, 0, 0, {"main 35011 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drive().m_ParamReadMode = c.mode;
        data.readTabResult = c.uploadResult;
        NvTarvikInfo::Notify(APPN_REREADPARAMS, c.argument);
        host.Pump();
        EXPECT_EQ(Take(), c.expected);
    }
    EXPECT_EQ(data.lastLocalDir, NvTarvikInfo::GetFullPath("TMP") + "/");
}

TEST_F(Notify, MotorInitialisedAsksAfterTheWindowsHeardOfTheReread)
{
    struct Case {
        const char* name;
        int answer;
        int mode;
        bool mc;
        const char* afterAnswer;
    };
    const Case cases[] = {
        {"yes keeps them in the drive", win::IDYES, NvDriveInfo::kReadStream, false, "RunGC1 1"},
        {"no, table drive: the table's values", win::IDNO, NvDriveInfo::kReadTable, false,
         "LoadParameterTextFile 1 [] 0"},
        {"no, motion controller: read again", win::IDNO, NvDriveInfo::kReadOneByOne, true, "ReadAllParameters 1 0"},
        {"no, stream drive: the stream", win::IDNO, NvDriveInfo::kReadStream, false, "ReadParameterStream 1"},
    };
    LoggingWindow doc0("doc0", log);
    Drive().m_DocWindows[0] = doc0.id;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drive().m_ParamReadMode = c.mode;
        Drive().m_IsMcFamily = c.mc;
        data.readTabResult = 1;  // the reread itself reads nothing here
        host.SetBoxHook([&](const win::BoxRecord&) {
            host.Pump();
            log.push_back("asked");
            return c.answer;
        });
        host.ClearBoxes();
        NvTarvikInfo::Notify(APPN_COMMANDDONE, 1);
        host.Pump();
        Log got = Take();
        ASSERT_GE(got.size(), 2u);
        const auto asked = std::find(got.begin(), got.end(), "asked");
        ASSERT_NE(asked, got.end());
        EXPECT_NE(std::find(got.begin(), asked, "doc0 35011 0"), asked) << "the reread reached the window first";
        ASSERT_NE(asked + 1, got.end());
        EXPECT_EQ(*(asked + 1), c.afterAnswer);
        const std::vector<win::BoxRecord> boxes = host.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Save the motor parameters?");
        EXPECT_EQ(boxes[0].caption, "Parameters");
        EXPECT_EQ(boxes[0].owner, main.id);
        EXPECT_EQ(boxes[0].flags & win::MB_TYPEMASK, win::MB_YESNO);
    }
    host.SetBoxHook(nullptr);
    NvTarvikInfo::Notify(APPN_COMMANDDONE, 0);
    host.Pump();
    EXPECT_EQ(Take(), (Log{"main 35004 0", "doc0 35004 0"}));
}

TEST_F(Notify, CommandErrorShowsTheErrorBox)
{
    NvTarvikInfo::Notify(APPN_COMMANDERROR, 0);
    const std::vector<win::BoxRecord> boxes = host.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The command failed.");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].flags, win::MB_OK | win::MB_ICONERROR);
}

TEST_F(Notify, ShowStatusForwardsOrOpensTheErrorView)
{
    Drive().m_Groups.AddItemLine(false, "0602", "GV35,1,32847,2,1,3,0,1");
    struct Case {
        const char* name;
        bool errorViewOpen;
        bool opStatusOpen;
        int status;
        win::LPARAM argument;
        Log expected;  // synchronous part only
    };
    const win::LPARAM minusTwoHigh = static_cast<win::LPARAM>(static_cast<int32_t>(0xFFFE0004u));
    const Case cases[] = {
        {"open error view gets the high word", true, false, kConnected, minusTwoHigh, {"errors 35008 -2"}},
        {"closed error view, class 4 allowed", false, false, kConnected, 4, {"shell open 4"}},
        {"closed error view, not connected", false, false, kDisconnected, 4, {}},
        {"operation status gets 0", false, true, kConnected, 0x50008, {"opstatus 35008 0"}},
        {"operation status closed", false, false, kConnected, 8, {}},
        {"other low word", true, true, kConnected, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingWindow errors("errors", log), opStatus("opstatus", log);
        Drive().m_DocWindows[4] = c.errorViewOpen ? errors.id : 0;
        Drive().m_ToolWindows[8] = c.opStatusOpen ? opStatus.id : 0;
        g_ConnStatus = c.status;
        NvTarvikInfo::OnNotify(APPN_SHOWSTATUS, c.argument);
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(Notify, CloseOperationStatusClosesALiveWindowOnly)
{
    LoggingWindow opStatus("opstatus", log);
    Drive().m_ToolWindows[8] = opStatus.id;
    NvTarvikInfo::OnNotify(APPN_CLOSEOPSTATUS, 8);
    EXPECT_EQ(Take(), Log{"opstatus close"});
    win::UnregisterWindow(opStatus.id);
    NvTarvikInfo::OnNotify(APPN_CLOSEOPSTATUS, 8);
    EXPECT_EQ(Take(), Log{});
}

TEST_F(Notify, GV11DoneResendsTheUsersCodeOrDropsToLevelZero)
{
    struct Case {
        const char* name;
        const char* codeInForce;
        int level;
        const char* expected;
    };
    const Case cases[] = {
        {"level 2 with its code", "7048", 2, "shell resend 7048"},
        {"level 0", "5817", 0, "SetAccessLevel 1 0"},
        {"the level-0 code in force", "\x01", 1, "SetAccessLevel 1 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAccessCode(c.codeInForce);
        Drive().m_AccessLevel = c.level;
        NvTarvikInfo::OnNotify(APPN_GV11DONE, 0);
        EXPECT_EQ(Take(), Log{c.expected}) << "no GV35 item: no option read";
    }
}

TEST_F(Notify, GV11DoneRereadsTheOptionWords)
{
    struct Case {
        const char* name;
        bool hasGV35;
        std::map<std::string, std::string> values;
        Log reads;
        std::string plcText;
        bool plc;
        std::string mcText;
        bool mc;
    };
    const Case cases[] = {
        {"both read", true, {{"GV35", "V010001"}, {"GV36", "V010000"}}, {"ReadVar GV35", "ReadVar GV36"},
         "V010001", true, "V010000", false},
        {"short answers install nothing", true, {{"GV35", "V01"}, {"GV36", ""}}, {"ReadVar GV35", "ReadVar GV36"},
         "V01", false, "", false},
        {"GV35 read fails: neither changes", true, {{"GV36", "V010001"}}, {"ReadVar GV35"}, "old", true, "old", true},
        {"no GV35 item: nothing read", false, {{"GV35", "V010001"}}, {}, "old", true, "old", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvDriveInfo& drive = Drive();
        drive.ClearItems();
        if (c.hasGV35) {
            ASSERT_TRUE(drive.m_Groups.AddItemLine(false, "0602", "GV35,1,32847,2,1,3,0,1"));
        }
        ASSERT_TRUE(drive.m_Groups.AddItemLine(false, "0602", "GV36,1,32848,2,1,3,0,1"));
        drive.m_PlcOptionText = drive.m_McOptionText = "old";
        drive.m_HasPlcOption = drive.m_HasMcOption = true;
        drive.m_AccessLevel = 0;
        data.values = c.values;
        NvTarvikInfo::OnNotify(APPN_GV11DONE, 0);
        Log expected{"SetAccessLevel 1 0"};
        expected.insert(expected.end(), c.reads.begin(), c.reads.end());
        EXPECT_EQ(Take(), expected);
        EXPECT_EQ(drive.m_PlcOptionText, c.plcText);
        EXPECT_EQ(drive.m_HasPlcOption, c.plc);
        EXPECT_EQ(drive.m_McOptionText, c.mcText);
        EXPECT_EQ(drive.m_HasMcOption, c.mc);
    }
}

TEST_F(Notify, GC4DoneReadsTheStreamOfAConnectedStreamDrive)
{
    struct Case {
        int status;
        int mode;
        Log expected;
    };
    const Case cases[] = {
        {kConnected, NvDriveInfo::kReadStream, {"ReadParameterStream 1"}},
        {kDisconnected, NvDriveInfo::kReadStream, {}},
        {kConnected, NvDriveInfo::kReadTable, {}},
    };
    for (const Case& c : cases) {
        g_ConnStatus = c.status;
        Drive().m_ParamReadMode = c.mode;
        NvTarvikInfo::OnNotify(APPN_GC4DONE, 0);
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(Notify, WindowSlotsStoreAndUpdateTheMainFrame)
{
    NvTarvikInfo::SetDocWindow(1, 2, 77);
    NvTarvikInfo::SetToolWindow(1, 8, 78);
    EXPECT_EQ(Drive().m_DocWindows[2], 77u);
    EXPECT_EQ(Drive().m_ToolWindows[8], 78u);
    EXPECT_EQ(Take(), (Log{"shell update", "shell update"}));

    NvTarvikInfo::SetToolWindow(-1, 11, 79);  // the boot slot is one for all drives
    EXPECT_EQ(g_hBootWnd.load(), 79u);
    EXPECT_EQ(Drive().m_ToolWindows[11], 0u);
    EXPECT_EQ(Take(), Log{"shell update"});

    NvTarvikInfo::SetDocWindow(5, 0, 80);   // no such drive
    NvTarvikInfo::SetDocWindow(1, 12, 80);  // no such slot
    NvTarvikInfo::SetToolWindow(1, -1, 80);
    EXPECT_EQ(Take(), Log{});

    NvTarvikInfo::SetDocWindow(1, 2, 0);
    EXPECT_EQ(Drive().m_DocWindows[2], 0u);
}

TEST_F(Notify, WithoutServicesReactionsReadNothingAndDoNotCrash)
{
    NvTarvikInfo::SetShellServices(nullptr);
    NvTarvikInfo::SetDriveDataServices(nullptr);
    Drive().m_ParamReadMode = NvDriveInfo::kReadTable;
    g_ConnStatus = kConnected;
    for (uint32_t code : {APPN_REREADPARAMS, APPN_SHOWSTATUS, APPN_GV11DONE, APPN_GC4DONE})
        NvTarvikInfo::OnNotify(code, 4);
    NvTarvikInfo::SetDocWindow(1, 0, 5);
    EXPECT_EQ(Take(), Log{});
}

}  // namespace
