#include "platform/win/headless_host.h"
#include "platform/win/messagebox.h"
#include "platform/win/paths.h"
#include "setup/core/CoreServices.h"
#include "setup/core/FamilyCapabilities.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/NvDriveInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(FamilyCapabilities, RowsOfTheFamilyTable)
{
    struct Case {
        int family;
        int32_t version;
        FamilyCapabilities expected;
    };
    const FamilyCapabilities mc{true, false, false, true, false, false, NvDriveInfo::kReadOneByOne};
    const FamilyCapabilities supply{false, true, false, false, false, true, NvDriveInfo::kReadOneByOne};
    const FamilyCapabilities nevs{false, true, true, true, true, true, NvDriveInfo::kReadOneByOne};
    const FamilyCapabilities table{false, true, true, true, true, true, NvDriveInfo::kReadTable};
    const FamilyCapabilities stream{false, true, true, true, true, true, NvDriveInfo::kReadStream};
    const Case cases[] = {
        {FamilyPUX, 602, mc},     {FamilyBEX, 100, mc},      {FamilyPUXi, 602, mc},   {FamilyBEXi, 602, mc},
        {FamilyPUXiVa, 602, mc},  {FamilyZAL, 602, supply},  {FamilyGRU, 100, supply}, {FamilyUJZAL, 1, supply},
        {FamilyNEVS, 602, nevs},  {FamilyKEL, 400, table},   {FamilyKEL, 401, stream}, {FamilyWUN, 0, table},
        {FamilyHOP, 602, stream}, {FamilyNone, 602, stream}, {99, 300, table},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("family " + std::to_string(c.family) + " version " + std::to_string(c.version));
        const FamilyCapabilities got = GetFamilyCapabilities(c.family, c.version);
        EXPECT_EQ(got.isMcFamily, c.expected.isMcFamily);
        EXPECT_EQ(got.hasScope, c.expected.hasScope);
        EXPECT_EQ(got.hasHardSoft, c.expected.hasHardSoft);
        EXPECT_EQ(got.hasGenerator, c.expected.hasGenerator);
        EXPECT_EQ(got.hasMemView, c.expected.hasMemView);
        EXPECT_EQ(got.hasErrorMask, c.expected.hasErrorMask);
        EXPECT_EQ(got.paramReadMode, c.expected.paramReadMode);
    }
}

TEST(FamilyCapabilities, VersionAndFolderFromTheOfflineFolderName)
{
    struct Case {
        int family;
        const char* folder;
        const char* version;
        const char* versionFolder;
    };
    const Case cases[] = {
        {FamilyPUXiVa, "PUXiVa0602", "V06.02", "PUXiVa0602"},
        {FamilyBEX, "BEX0305", "V03.05", "BEX0305"},
        {FamilyPUXi, "PUXi0602", "V06.02", "PUXi0602"},
        {FamilyBEXi, "BEXi602", "V06.02", "BEXi602"},
        {FamilyPUX, "PUX", "", "PUX"},
        {FamilyKEL, "0602", "V06.02", "0602"},
        {FamilyKEL, "V06.02", "V06.02", "0602"},
        {FamilyWUN, "0400", "V04.00", "0400"},
        {FamilyZAL, "ZAL0101", "V01.01", "ZAL0101"},
        {FamilyGRU, "GRU100", "V01.00", "GRU100"},
        {FamilyUJZAL, "UJ-ZAL0203", "V02.03", "UJ-ZAL0203"},
        {FamilyNEVS, "NEV-S0602", "", "NEV-S0602"},
        {FamilyNEVS, "V01.02", "V01.02", "0102"},
        {FamilyNone, "0602", "", "0602"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " family " + std::to_string(c.family));
        EXPECT_EQ(OfflineSoftwareVersion(c.family, c.folder), c.version);
        EXPECT_EQ(OfflineVersionFolder(c.family, c.folder), c.versionFolder);
    }
}

TEST(FamilyCapabilities, SerialDefaultsOfAFamilyChosenOffline)
{
    struct Case {
        int family;
        std::optional<std::pair<int, const char*>> protocolAndSpeed;
        int maxAxis;
        int activeAxis;
    };
    const Case cases[] = {
        {FamilyPUX, {{2, "9600"}}, 2, 1},     {FamilyBEX, {{2, "9600"}}, 2, 1},    {FamilyPUXi, {{2, "57600"}}, 2, 1},
        {FamilyBEXi, {{2, "57600"}}, 2, 1},   {FamilyPUXiVa, {{2, "57600"}}, 2, 1}, {FamilyKEL, {{0, "19200"}}, 1, 0},
        {FamilyUJZAL, {{0, "19200"}}, 1, 0},  {FamilyNEVS, {{0, "19200"}}, 1, 0},   {FamilyNone, std::nullopt, 0, 0},
        {13, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("family " + std::to_string(c.family));
        const std::optional<OfflineSerialDefaults> got = GetOfflineSerialDefaults(c.family);
        ASSERT_EQ(got.has_value(), c.protocolAndSpeed.has_value());
        if (!got)
            continue;
        EXPECT_EQ(got->commProtocol, c.protocolAndSpeed->first);
        EXPECT_EQ(std::string(got->speed), c.protocolAndSpeed->second);
        EXPECT_EQ(got->commConnection, 0);
        EXPECT_EQ(got->maxAxis, c.maxAxis);
        EXPECT_EQ(got->activeAxis, c.activeAxis);
    }
}

TEST(FamilyCapabilities, OptionWords)
{
    const std::pair<const char*, bool> cases[] = {
        {"V010001", true}, {"V010000", false}, {"ABC1000XYZ", true}, {"V01000", false}, {"", false}, {"V01", false},
    };
    for (const auto& [text, installed] : cases)
        EXPECT_EQ(IsOptionInstalled(text), installed) << "[" << text << "]";
}

class ScriptedShell : public ShellServices {
public:
    void UpdateMainFrameControls() override {}
    void OpenView(int) override {}
    void ResendAccessCode(const std::string&) override {}
    std::optional<DeviceChoice> SelectDevice(const DeviceChoice& shown) override
    {
        initial = shown;
        ++asked;
        return answer;
    }
    std::optional<DeviceChoice> answer;
    DeviceChoice initial;
    int asked = 0;
};

class MainFrame : public win::MessageTarget {
public:
    MainFrame() : id(win::RegisterWindow(this)) {}
    ~MainFrame() override { win::UnregisterWindow(id); }
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override
    {
        // The progress tasks' own notice is not what these tests look at.
        if (msg == win::WM_APPNOTIFY && wParam != APPN_TASKSCHANGED)
            notified.emplace_back(static_cast<uint32_t>(wParam), static_cast<int>(lParam));
        return 0;
    }
    const win::WindowId id;
    std::vector<std::pair<uint32_t, int>> notified;
};

// The shipped program folder: DESCRIP\0602 (KEL) and DESCRIP\PUX0602 are whole.
class OfflineDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder(testsupport::SourcePath("data"));
        CMMISettings mmi;
        mmi.Language = "ENGLISH";
        NvTarvikInfo::SetMmiSettings(mmi);
        g_hMainWnd = main.id;
        NvTarvikInfo::SetShellServices(&shell);
    }
    void TearDown() override
    {
        NvTarvikInfo::SetShellServices(nullptr);
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder("");
    }
    static NvDriveInfo& Drive() { return *g_Drives.GetAt(0); }

    win::HeadlessHost host;
    win::ScopedHost scoped{host};
    MainFrame main;
    ScriptedShell shell;
};

TEST_F(OfflineDrive, KelFolderLoadsItsDescriptorsWithoutValues)
{
    struct Case {
        const char* folder;
        int kind;
    };
    for (const Case& c : {Case{"0602", NvDriveInfo::kKindSpindle}, Case{"V06.02", NvDriveInfo::kKindAxis}}) {
        SCOPED_TRACE(c.folder);
        main.notified.clear();
        g_Drives.SetSize(3);
        g_Drives.GetAt(0)->m_AccessLevel = 2;
        EXPECT_EQ(NvTarvikInfo::OpenOfflineDevice(c.folder, c.kind, FamilyKEL), 0);
        EXPECT_EQ(g_Drives.GetCount(), 1);
        EXPECT_EQ(g_Drives.GetCurrentIndex(), 0);
        NvDriveInfo& drive = Drive();
        EXPECT_EQ(drive.m_AccessLevel, 0);
        EXPECT_EQ(drive.m_Family, FamilyKEL);
        EXPECT_EQ(drive.m_VersionFolder, "0602");
        EXPECT_EQ(drive.m_SoftwareVersion, "V06.02");
        EXPECT_EQ(drive.m_ParamReadMode, NvDriveInfo::kReadStream);
        EXPECT_EQ(drive.m_DriveKind, c.kind);
        EXPECT_FALSE(drive.m_IsMcFamily);
        EXPECT_TRUE(drive.m_HasHardSoft);
        EXPECT_FALSE(drive.m_Groups.IsEmpty());
        EXPECT_NE(drive.m_Groups.FindItem("PP159"), nullptr);
        EXPECT_EQ(host.Boxes().size(), 0u);
        EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0) << "the load's task is removed";
        host.Pump();
        // The level falls from 2 to 0, which is told before the family.
        EXPECT_EQ(main.notified,
                  (std::vector<std::pair<uint32_t, int>>{{APPN_ACCESSLEVEL, 0}, {APPN_MODELTYPE, FamilyKEL}}));
    }
}

TEST_F(OfflineDrive, MotionControllerIsAnAxisWhateverKindWasChosen)
{
    NvTarvikInfo::OpenOfflineDevice("PUX0602", NvDriveInfo::kKindSpindle, FamilyPUX);
    NvDriveInfo& drive = Drive();
    EXPECT_EQ(drive.m_VersionFolder, "PUX0602");
    EXPECT_EQ(drive.m_SoftwareVersion, "V06.02");
    EXPECT_EQ(drive.m_DriveKind, NvDriveInfo::kKindAxis);
    EXPECT_TRUE(drive.m_IsMcFamily);
    EXPECT_FALSE(drive.m_HasScope);
    EXPECT_EQ(drive.m_ParamReadMode, NvDriveInfo::kReadOneByOne);
    EXPECT_FALSE(drive.m_Groups.IsEmpty());
    EXPECT_EQ(host.Boxes().size(), 0u);
}

TEST_F(OfflineDrive, MissingFilesAreListedAndNoItemsStay)
{
    NvTarvikInfo::OpenOfflineDevice("0602", NvDriveInfo::kKindAxis, FamilyKEL);
    ASSERT_FALSE(Drive().m_Groups.IsEmpty());
    testsupport::TempDir home;
    home.Write("DESCRIP/0400/PAR.DSC", "");
    win::SetProgramFolder(home.Path());
    host.Pump();
    main.notified.clear();

    NvTarvikInfo::OpenOfflineDevice("0400", NvDriveInfo::kKindAxis, FamilyWUN);
    NvDriveInfo& drive = Drive();
    const std::vector<win::BoxRecord> boxes = host.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].owner, main.id);
    EXPECT_EQ(boxes[0].flags & win::MB_TYPEMASK, win::MB_YESNO);
    EXPECT_NE(boxes[0].text.find(home.Path() + "/DESCRIP/0400/PAR.ENG\n"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(home.Path() + "/DESCRIP/MOTOR.DSC\n"), std::string::npos) << "version below 601";
    EXPECT_EQ(boxes[0].text.find("PAR.DSC"), std::string::npos);
    EXPECT_EQ(drive.m_Family, FamilyWUN);
    EXPECT_EQ(drive.m_ParamReadMode, NvDriveInfo::kReadTable);
    EXPECT_EQ(drive.m_SoftwareVersion, "V04.00");
    EXPECT_EQ(drive.m_VersionFolder, "");
    EXPECT_TRUE(drive.m_Groups.IsEmpty());
    EXPECT_TRUE(drive.m_Commands.IsEmpty());
    host.Pump();
    EXPECT_TRUE(main.notified.empty()) << "no APPN_MODELTYPE without a descriptor";
}

TEST_F(OfflineDrive, NoFolderOrAnotherModeOnlyResetsLevelAndHardware)
{
    g_Drives.SetSize(1);
    Drive().m_AccessLevel = 3;
    Drive().m_Family = FamilyGRU;
    Drive().m_Hardware.SetReference("GRU-100");
    for (const auto& [folder, mode] : {std::pair<const char*, int>{"", 1}, {"0602", 0}}) {
        NvTarvikInfo::SetupOfflineDrive(0, folder, mode, FamilyKEL, 1);
        EXPECT_EQ(Drive().m_AccessLevel, 0);
        EXPECT_EQ(Drive().m_Family, FamilyGRU);
        EXPECT_TRUE(Drive().m_Groups.IsEmpty());
    }
    NvTarvikInfo::SetupOfflineDrive(4, "0602", 1, FamilyKEL, 1);  // no such drive
    EXPECT_TRUE(Drive().m_Groups.IsEmpty());
}

TEST_F(OfflineDrive, SelectionWritesTheFamilysSerialDefaults)
{
    struct Case {
        int family;
        const char* folder;
        int protocol;
        int maxAxis;
        int activeAxis;
        const char* speed;
    };
    const Case cases[] = {
        {FamilyPUXi, "PUX0602", 2, 2, 1, "57600"},
        {FamilyKEL, "0602", 0, 1, 0, "19200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        CComSettings com;
        com.CommProtocol = 3;
        com.CommConnection = 2;
        com.MaxAxis = 8;
        com.ActiveAxis = 5;
        com.Speed = "115200";
        NvTarvikInfo::SetComSettings(com);
        main.notified.clear();
        shell.answer = ShellServices::DeviceChoice{c.folder, NvDriveInfo::kKindAxis, c.family};
        EXPECT_EQ(NvTarvikInfo::SelectDeviceOffline(0), 1);
        const CComSettings got = NvTarvikInfo::GetComSettings();
        EXPECT_EQ(got.CommProtocol, c.protocol);
        EXPECT_EQ(got.CommConnection, 0);
        EXPECT_EQ(got.MaxAxis, c.maxAxis);
        EXPECT_EQ(got.ActiveAxis, c.activeAxis);
        EXPECT_EQ(got.Speed, c.speed);
        EXPECT_EQ(got.Port, 1) << "the port stays";
        EXPECT_EQ(Drive().m_Family, c.family);
        host.Pump();
        ASSERT_FALSE(main.notified.empty());
        EXPECT_EQ(main.notified.back(), (std::pair<uint32_t, int>{APPN_CONNECTION, 0}));
    }
    // The next selection starts from the drive now current.
    shell.answer.reset();
    NvTarvikInfo::SelectDeviceOffline(0);
    EXPECT_EQ(shell.initial.versionFolder, "0602");
    EXPECT_EQ(shell.initial.family, FamilyKEL);
    EXPECT_EQ(shell.initial.driveKind, NvDriveInfo::kKindAxis);
}

TEST_F(OfflineDrive, CancelOrARunningConnectionChangesNothing)
{
    g_Drives.SetSize(2);
    g_Drives.SetCurrentIndex(1);
    CComSettings com;
    com.Speed = "38400";
    com.CommProtocol = 1;
    NvTarvikInfo::SetComSettings(com);

    shell.answer.reset();
    EXPECT_EQ(NvTarvikInfo::SelectDeviceOffline(0), 0);
    EXPECT_EQ(shell.initial.versionFolder, "");
    EXPECT_EQ(shell.initial.family, FamilyNone);

    shell.answer = ShellServices::DeviceChoice{"0602", 1, FamilyKEL};
    for (int status : {kConnected, kConnecting, kBootInProgress}) {
        g_ConnStatus = status;
        EXPECT_EQ(NvTarvikInfo::SelectDeviceOffline(0), 0);
        EXPECT_EQ(g_ConnStatus.load(), status);
    }
    EXPECT_EQ(shell.asked, 1) << "no dialog while a connection holds the drives";
    EXPECT_EQ(g_Drives.GetCount(), 2);
    EXPECT_EQ(g_Drives.GetCurrentIndex(), 1);
    EXPECT_EQ(NvTarvikInfo::GetComSettings().Speed, "38400");
    EXPECT_EQ(NvTarvikInfo::GetComSettings().CommProtocol, 1);
    host.Pump();
    EXPECT_TRUE(main.notified.empty());
}

}  // namespace
