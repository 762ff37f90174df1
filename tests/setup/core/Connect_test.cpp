// The connection run step by step: each step runs on the test's thread (the
// user-interface thread of the headless host) against a scripted native
// drive, so a box is recorded at once; the worker itself is run against
// the simulator and the scripted drive.
#include "tests/setup/core/SimulatedDrive.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/NativeMessages.h"
#include "platform/vcom/VCom.h"
#include "platform/win/messagebox.h"
#include "setup/core/CoreServices.h"
#include "setup/core/FamilyCapabilities.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/TextTables.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/DriveFamily.h"
#include "tests/platform/vcom/ScriptedDrives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using coretest::RecordingWindow;

// The box text of a refused GV8 answer.
std::string BadAccessLevelText(const std::string& value)
{
    std::string text = LoadResourceString(kStringBadAccessLevel);
    const size_t field = text.find("%s");
    if (field != std::string::npos)
        text.replace(field, 2, value);
    return text;
}
using coretest::SimulatedDrive;

constexpr uint32_t kRunBoundMs = 60000;

// The version dialog of the shell, answered from a script.
class ScriptedShell : public ShellServices {
public:
    void UpdateMainFrameControls() override {}
    void OpenView(int) override {}
    void ResendAccessCode(const std::string&) override {}
    std::optional<DeviceChoice> SelectDevice(const DeviceChoice&) override { return std::nullopt; }
    std::optional<std::string> SelectVersionFolder(int driveKind, const std::string& sought) override
    {
        asked.emplace_back(driveKind, sought);
        onUiThread = onUiThread && std::this_thread::get_id() == uiThread;
        if (!answer)
            return std::nullopt;
        return std::string(answer);
    }

    const char* answer = nullptr;  // none: Cancel
    std::vector<std::pair<int, std::string>> asked;
    std::thread::id uiThread = std::this_thread::get_id();
    bool onUiThread = true;
};

class ConnectRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        drive_->node = 0;
        drive_->vars.clear();
        vcom::SetSimulatorPeerFactory([this](const std::string& profile) -> std::shared_ptr<vcom::Peer> {
            return profile == "scripted" ? drive_ : nullptr;
        });
        sim.home.Write("Config/ports.ini", "[PORTS]\r\n1=sim:scripted\r\n");
        NvDriveInfo& d = sim.Drive();
        d.m_Port = 1;
        d.m_CommProtocol = 0;
        d.m_BaudRate = 57600;
        d.m_Node = 0;
        NvTarvikInfo::SetShellServices(&shell);
        // Question boxes take the next scripted answer; every other box OK.
        sim.host.SetBoxHook([this](const win::BoxRecord& box) {
            if ((box.flags & win::MB_TYPEMASK) == win::MB_OK)
                return win::IDOK;
            if (questionAnswers.empty())
                return 0;
            const int answer = questionAnswers.front();
            questionAnswers.erase(questionAnswers.begin());
            return answer;
        });
    }
    void TearDown() override
    {
        NvTarvikInfo::StopConnectWorker();
        NvTarvikInfo::SetShellServices(nullptr);
    }

    void SetVars(std::map<std::string, std::string> vars)
    {
        std::lock_guard lock(drive_->mutex);
        drive_->vars = std::move(vars);
    }
    std::string Var(const std::string& name)
    {
        std::lock_guard lock(drive_->mutex);
        return drive_->vars[name];
    }
    int Requests(vcom::native::Function function)
    {
        std::lock_guard lock(drive_->mutex);
        return drive_->requests[static_cast<uint8_t>(function)];
    }
    // The drive hears only this rate (1: none of a list); none: every rate.
    void AnswerOnlyAt(std::optional<uint32_t> baud)
    {
        std::lock_guard lock(drive_->mutex);
        drive_->answersAtBaud = baud;
    }
    void SetBauds(std::vector<std::string> rates)
    {
        win::CriticalSection::Guard guard(g_SettingsLock);
        g_BaudRates = std::move(rates);
    }

    // The record as identification leaves it, with the folder's descriptor
    // loaded (no values).
    void Identify(int family, const std::string& ident, const std::string& folder)
    {
        NvDriveInfo& d = sim.Drive();
        d.m_Family = family;
        ApplyFamilyCapabilities(d, GetFamilyCapabilities(family, 602));
        d.SetVersionString(ident);
        d.m_VersionFolder = folder;
        NvTarvikInfo::ReloadDrive(0, false, false);
        ASSERT_TRUE(d.m_Groups.FindAnyItem("GV7")) << folder << " did not load";
    }
    void Open() { ASSERT_EQ(NvTarvikInfo::OpenDrive(0), 0); }
    bool LinkOpen() { return vcom::VCOM_IsActive(sim.Drive().m_Handle) == 1; }

    // Runs one step as the worker does (state 14 while it runs).
    int Step(int state, uint32_t task = 0)
    {
        g_ConnState = CS_BUSY;
        NvTarvikInfo::RunConnectState(state, task);
        return g_ConnState.load();
    }

    // Waits (pumping) until the worker has given the connection lock back.
    void WaitForRun()
    {
        ASSERT_TRUE(g_ConnLock.AcquirePumping(kRunBoundMs)) << "the run did not end";
        g_ConnLock.Release();
        NvTarvikInfo::JoinConnectWorker();
        EXPECT_FALSE(NvTarvikInfo::IsConnectWorkerRunning());
        sim.Pump();
    }

    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const win::BoxRecord& box : sim.host.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    SimulatedDrive sim;
    ScriptedShell shell;
    std::vector<int> questionAnswers;

private:
    std::shared_ptr<vcomtest::NativeDrive> drive_ = std::make_shared<vcomtest::NativeDrive>();
};

// ---- Pure helpers ------------------------------------------------------------------

TEST(ConnectIdentification, FamilyOfTheHardwareReferenceAndIdentification)
{
    struct Row {
        const char* name;
        const char* hardware;
        const char* ident;
        int family;
    };
    const Row rows[] = {
        {"PUXiVa", "PUXiVa-A1", "V06.02", FamilyPUXiVa},
        {"PUXi without Va", "PUXi-A1", "V06.02", FamilyPUXi},
        {"PUX", "PUX-A1-2-08", "V06.02", FamilyPUX},
        {"Va alone is no PUXiVa", "PUX-Va", "V06.02", FamilyPUX},
        {"BEXi", "BEXi-3", "", FamilyBEXi},
        {"BEX", "BEX-3", "", FamilyBEX},
        {"UJ-ZAL before ZAL", "UJ-ZAL-20", "", FamilyUJZAL},
        {"ZAL", "ZAL-20", "", FamilyZAL},
        {"GRU", "GRU-100", "", FamilyGRU},
        {"NEV-S", "NEV-S-2", "", FamilyNEVS},
        {"HLox2 in the identification", "X-1", "V01.00 HLox2", FamilyNEVS},
        {"WUN", "WUN-4", "", FamilyWUN},
        {"HOP", "HOP-4", "", FamilyHOP},
        {"none names KEL", "KEL-S0-3-15", "V06.02 AXIS", FamilyKEL},
        {"case matters", "pux-a1", "hlox2", FamilyKEL},
        {"PUX wins over a later word", "PUX-ZAL", "HLox2", FamilyPUX},
        {"empty", "", "", FamilyKEL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NvTarvikInfo::FamilyOfIdentification(row.hardware, row.ident), row.family);
    }
}

TEST(ConnectIdentification, AccessLevelOfGV8AndOfTheCodes)
{
    const std::pair<const char*, int> gv8[] = {
        {"1", 0}, {"4", 3}, {" 3 ", 2}, {"0", -1}, {"5", -1}, {"-1", -1}, {"3x", -1}, {"abc", -1}, {"", -1},
    };
    for (const auto& [text, level] : gv8)
        EXPECT_EQ(NvTarvikInfo::AccessLevelOfGV8(text), level) << '"' << text << '"';
    const std::pair<const char*, int> codes[] = {
        {"5817", 0}, {"6293", 1}, {"7048", 2}, {"3961", 3}, {"1234", -1}, {" 5817", -1}, {"", -1},
    };
    for (const auto& [text, level] : codes)
        EXPECT_EQ(NvTarvikInfo::AccessLevelOfCode(text), level) << '"' << text << '"';
}

// ---- Steps 0-2: the baud scan --------------------------------------------------------

TEST_F(ConnectRun, BaudScanStartsAtTheConfiguredRateAndTriesEachOnce)
{
    struct Row {
        const char* name;
        std::vector<std::string> list;
        int configured;
        std::optional<uint32_t> answersAt;
        std::vector<int> tried;
        int endState;
        const char* speed;  // the Speed setting afterwards
    };
    const Row rows[] = {
        {"configured rate first, then on round the list", {"9600", "19200", "38400"}, 19200, std::nullopt,
         {19200, 38400, 9600}, CS_END, "57600"},
        {"configured rate missing: the first rate", {"9600", "19200", "38400"}, 57600, std::nullopt,
         {9600, 19200, 38400}, CS_END, "9600"},
        {"found at the next rate", {"9600", "57600", "115200"}, 9600, 57600u, {9600, 57600}, CS_IDENTIFY,
         "57600"},
        {"one rate, one try", {"19200"}, 19200, std::nullopt, {19200}, CS_END, "57600"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetVars({{"GV2", "V06.02 AXIS"}});
        AnswerOnlyAt(row.answersAt.value_or(1));
        SetBauds(row.list);
        CComSettings com = NvTarvikInfo::GetComSettings();
        com.Speed = "57600";
        NvTarvikInfo::SetComSettings(com);
        sim.host.ClearBoxes();
        g_ConnStatus = kDisconnected;
        sim.Drive().m_BaudRate = row.configured;

        ASSERT_EQ(Step(CS_START), CS_FIND_BAUD);
        EXPECT_EQ(g_ConnStatus.load(), kConnecting);
        EXPECT_EQ(g_BaudTries.load(), 0);
        ASSERT_EQ(Step(CS_FIND_BAUD), CS_TRY_BAUD);
        std::vector<int> tried;
        int state = CS_TRY_BAUD;
        for (int bound = 0; state == CS_TRY_BAUD && bound < 10; ++bound) {
            state = Step(CS_TRY_BAUD);
            tried.push_back(sim.Drive().m_BaudRate);
        }
        EXPECT_EQ(tried, row.tried);
        EXPECT_EQ(state, row.endState);
        EXPECT_EQ(NvTarvikInfo::GetComSettings().Speed, row.speed);
        if (row.endState == CS_END) {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{LoadResourceString(kStringNoAnswer)});
            EXPECT_EQ(g_ConnStatus.load(), kDisconnected);
            EXPECT_EQ(g_Drives.GetCurrentIndex(), 0);
            EXPECT_FALSE(LinkOpen());
        } else {
            EXPECT_TRUE(sim.host.Boxes().empty());
            EXPECT_EQ(sim.Drive().m_IdentText, "V06.02 AXIS");
            EXPECT_TRUE(LinkOpen());
            NvTarvikInfo::CloseDrive(0);
        }
    }
}

TEST_F(ConnectRun, EmptyBaudListSaysWhichSectionIsMissingAndLeavesTheStatus)
{
    SetBauds({});
    g_ConnStatus = kConnected;
    ASSERT_EQ(NvTarvikInfo::StartConnect(1, 0, 0, 57600, 0), 0);
    WaitForRun();
    ASSERT_EQ(sim.host.Boxes().size(), 1u);
    EXPECT_EQ(sim.host.Boxes()[0].text, LoadResourceString(kStringNoBaudList));
    EXPECT_NE(sim.host.Boxes()[0].text.find("COM_SPEED_0"), std::string::npos) << sim.host.Boxes()[0].text;
    EXPECT_EQ(sim.host.Boxes()[0].caption, "Error");
    EXPECT_EQ(sim.host.Boxes()[0].flags, win::MB_OK | win::MB_ICONERROR);
    EXPECT_EQ(g_ConnStatus.load(), kConnected);
    EXPECT_EQ(g_ConnState.load(), CS_END);
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
}

// ---- Step 3: identification ----------------------------------------------------------

TEST_F(ConnectRun, IdentificationSetsFamilyOrEndsTheRun)
{
    struct Row {
        const char* name;
        std::map<std::string, std::string> vars;
        int state;
        int family;
        int boxes;
    };
    const Row rows[] = {
        {"PUX", {{"GV9", "PUX-A1-2-08"}}, CS_FOLDER, FamilyPUX, 0},
        {"no GV9: no family, the refusal reported", {}, CS_FOLDER, FamilyNone, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetVars(row.vars);
        sim.host.ClearBoxes();
        sim.Drive().m_Family = FamilyGRU;  // from an earlier drive
        sim.Drive().m_IdentText = "V06.02";
        Open();
        EXPECT_EQ(Step(CS_IDENTIFY), row.state);
        EXPECT_EQ(sim.Drive().m_Family, row.family);
        EXPECT_EQ(static_cast<int>(sim.host.Boxes().size()), row.boxes);
        NvTarvikInfo::CloseDrive(0);
    }
    // Any other failure of GV9 ends the run with the first drive current.
    NvTarvikInfo::SetConnectionStatus(kConnecting);
    g_Drives.SetSize(2);
    g_Drives.SetCurrentIndex(1);
    NvDriveInfo& second = *g_Drives.GetAt(1);
    second.m_Port = 1;
    second.m_BaudRate = 57600;
    ASSERT_EQ(NvTarvikInfo::OpenDrive(1), 0);
    NvTarvikInfo::CloseDrive(1);  // the drive is gone: bad handle
    EXPECT_EQ(Step(CS_IDENTIFY), CS_END);
    EXPECT_EQ(g_ConnStatus.load(), kDisconnected);
    EXPECT_EQ(g_Drives.GetCurrentIndex(), 0);
}

// ---- Step 4: the descriptor folder ------------------------------------------------------

TEST_F(ConnectRun, MissingVersionFolderAsksTheShell)
{
    struct Row {
        const char* name;
        bool withShell;
        const char* answer;  // null: Cancel
        int state;
        const char* folder;
    };
    const Row rows[] = {
        {"answered with a version", true, "V06.02", CS_READ_TABLE, "0602"},
        {"answered with a folder", true, "0602", CS_READ_TABLE, "0602"},
        {"cancelled", true, nullptr, CS_END, "XXX"},
        {"no shell: as cancelled", false, "0602", CS_END, "XXX"},
        {"a name that leaves DESCRIP", true, "../0602", CS_END, "XXX"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetVars({{"GP5", "0999"}});
        shell.answer = row.answer;
        shell.asked.clear();
        NvTarvikInfo::SetShellServices(row.withShell ? &shell : nullptr);
        g_ConnStatus = kConnecting;
        NvDriveInfo& d = sim.Drive();
        d.m_Family = FamilyKEL;
        d.SetVersionString("V06.02 AXIS");
        Open();
        EXPECT_EQ(Step(CS_FOLDER), row.state);
        EXPECT_EQ(d.m_VersionFolder, row.folder);
        if (row.withShell) {
            EXPECT_EQ(shell.asked, (std::vector<std::pair<int, std::string>>{{NvDriveInfo::kKindAxis, "0999"}}));
        }
        EXPECT_EQ(LinkOpen(), row.state != CS_END);
        EXPECT_EQ(g_ConnStatus.load(), row.state == CS_END ? kDisconnected : kConnecting);
        NvTarvikInfo::CloseDrive(0);
    }
}

TEST_F(ConnectRun, ExistingVersionFolderIsTakenAndGivesTheNextStepByReadMode)
{
    SetVars({{"GP5", "0602"}});
    Open();
    NvDriveInfo& d = sim.Drive();
    d.m_Family = FamilyPUX;
    d.m_ParamReadMode = NvDriveInfo::kReadOneByOne;
    EXPECT_EQ(Step(CS_FOLDER), CS_LOAD);
    EXPECT_EQ(d.m_VersionFolder, "PUX0602");
    d.m_Family = FamilyKEL;
    d.m_ParamReadMode = NvDriveInfo::kReadTable;
    EXPECT_EQ(Step(CS_FOLDER), CS_READ_TABLE);
    EXPECT_EQ(d.m_VersionFolder, "0602");
    EXPECT_TRUE(shell.asked.empty());
}

// ---- Step 5: the parameter table ------------------------------------------------------

TEST_F(ConnectRun, FailedTableUploadAsksAndNeverLoadsAStaleTable)
{
    struct Row {
        const char* name;
        std::vector<int> answers;
        bool mainFrameLive;
        int state;
        int questions;
        int uploads;
    };
    const Row rows[] = {
        {"Ignore goes on without the table", {win::IDIGNORE}, true, CS_LOAD, 1, 1},
        {"Retry uploads again", {win::IDRETRY, win::IDIGNORE}, true, CS_LOAD, 2, 2},
        {"Abort ends the run", {win::IDABORT}, true, CS_END, 1, 1},
        {"nobody to ask: as Ignore, no repeat", {}, false, CS_LOAD, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetVars({{"GV2", "V03.00 AXIS"}});  // and no 1.PAR
        const std::string stale = sim.home.Write("TMP/TMP.TMP", "CP1 1234\r\n");
        questionAnswers = row.answers;
        sim.host.ClearBoxes();
        NvTarvikInfo::SetMainWindow(row.mainFrameLive ? sim.MainWindow().Id() : 0);
        g_ConnStatus = kConnecting;
        Identify(FamilyKEL, "V03.00 AXIS", "0602");
        ASSERT_EQ(sim.Drive().m_ParamReadMode, NvDriveInfo::kReadTable);
        Open();
        const int uploadsBefore = Requests(vcom::native::Function::FileReadBegin);

        EXPECT_EQ(Step(CS_READ_TABLE), row.state);
        EXPECT_EQ(Requests(vcom::native::Function::FileReadBegin) - uploadsBefore, row.uploads);
        int questions = 0;
        for (const win::BoxRecord& box : sim.host.Boxes()) {
            if ((box.flags & win::MB_TYPEMASK) != win::MB_ABORTRETRYIGNORE)
                continue;
            ++questions;
            EXPECT_EQ(box.text, NvTarvikInfo::GetText(kTextParameterTableQuestion));
            EXPECT_EQ(box.caption, NvTarvikInfo::GetText(kTextTransferCaption));
            EXPECT_EQ(box.flags & win::MB_ICONMASK, win::MB_ICONQUESTION);
        }
        EXPECT_EQ(questions, row.questions);
        EXPECT_FALSE(std::filesystem::exists(stale)) << "the table of an earlier upload is gone";
        EXPECT_EQ(LinkOpen(), row.state != CS_END);

        if (row.state == CS_LOAD) {
            // The load after Ignore finds no table: the values stay unread.
            NvTarvikInfo::ReloadDrive(0, true, false);
            const CParametro* cp1 = sim.Drive().m_Groups.FindItem("CP1");
            ASSERT_NE(cp1, nullptr);
            EXPECT_NE(cp1->GetValueText(false, 0), "1234");
        } else {
            EXPECT_EQ(g_ConnStatus.load(), kDisconnected);
        }
        NvTarvikInfo::CloseDrive(0);
    }
}

// ---- Step 10: the access level ------------------------------------------------------------

TEST_F(ConnectRun, AccessLevelFromGV8OrGV7)
{
    struct Row {
        const char* name;
        int family;
        const char* ident;
        const char* folder;
        std::map<std::string, std::string> vars;
        int state;
        int level;
        const char* gv7After;
        bool failureBox;
    };
    const Row rows[] = {
        {"GV8 3 is level 2", FamilyKEL, "V06.02 AXIS", "0602", {{"GV8", "3"}, {"GV7", "7048"}}, CS_FINISH, 2,
         "7048", false},
        {"GV8 0 is refused", FamilyKEL, "V06.02 AXIS", "0602", {{"GV8", "0"}, {"GV7", "5817"}}, CS_END, -1, "5817",
         true},
        {"GV8 not a number is refused", FamilyKEL, "V06.02 AXIS", "0602", {{"GV8", "abc"}, {"GV7", "5817"}},
         CS_END, -1, "5817", true},
        {"GV7 code of level 1", FamilyPUX, "V06.02", "PUX0602", {{"GV7", "6293"}}, CS_HV5, 1, "6293", false},
        {"GV7 none of the codes: the level-0 code written back", FamilyPUX, "V06.02", "PUX0602",
         {{"GV7", "1234"}}, CS_HV5, 0, "5817", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetVars(row.vars);
        Identify(row.family, row.ident, row.folder);
        sim.Drive().m_AccessLevel = 3;
        sim.host.ClearBoxes();
        g_ConnStatus = kConnecting;
        Open();
        const int state = Step(CS_ACCESS);
        EXPECT_EQ(state, row.state);
        if (row.level >= 0) {
            EXPECT_EQ(sim.Drive().m_AccessLevel, row.level);
        }
        EXPECT_EQ(Var("GV7"), row.gv7After);
        EXPECT_EQ(g_ConnStatus.load(), state == CS_END ? kDisconnected : kConnecting);
        EXPECT_EQ(LinkOpen(), state != CS_END);
        if (row.failureBox) {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{BadAccessLevelText(Var("GV8"))});
        }
        NvTarvikInfo::CloseDrive(0);
    }
}

// ---- Step 12: the end ---------------------------------------------------------------------

TEST_F(ConnectRun, FinishDeclaresTheConnectionAndClosesAnEarlyParameterView)
{
    Identify(FamilyKEL, "V06.02 AXIS", "0602");
    RecordingWindow view;
    NvTarvikInfo::SetDocWindow(0, 0, view.Id());
    sim.Drive().m_AccessLevel = 2;
    g_ConnStatus = kConnecting;
    sim.Pump();
    sim.MainWindow().Clear();

    EXPECT_EQ(Step(CS_FINISH), CS_END);
    EXPECT_EQ(g_ConnStatus.load(), kConnected);
    EXPECT_EQ(GetAccessCode(), NvTarvikInfo::AccessCodeOfLevel(false, 2, ""));
    EXPECT_EQ(GetAccessCode(), "7048");
    std::vector<win::WPARAM> sent;
    for (const RecordingWindow::Message& m : view.Messages())
        if (m.msg == win::WM_APPNOTIFY)
            sent.push_back(m.wParam);
    EXPECT_EQ(sent, std::vector<win::WPARAM>{57602}) << "sent before any post is delivered";
    sim.Pump();
    EXPECT_EQ(sim.MainWindow().Notifications(),
              (std::vector<uint32_t>{APPN_UPDATEVIEWS, APPN_CONNECTION, APPN_ACCESSLEVEL}));

    // With a stop asked for, the view stays.
    view.Clear();
    g_StopRequested = 1;
    EXPECT_EQ(Step(CS_FINISH), CS_END);
    g_StopRequested = 0;
    for (const RecordingWindow::Message& m : view.Messages())
        EXPECT_FALSE(m.msg == win::WM_APPNOTIFY && m.wParam == 57602);
}

TEST_F(ConnectRun, MissingDescriptorFilesEndTheRun)
{
    Identify(FamilyKEL, "V06.02 AXIS", "0602");
    std::filesystem::remove(sim.home / "DESCRIP/0602/PAR.DSC");
    g_ConnStatus = kConnecting;
    Open();
    EXPECT_EQ(Step(CS_LOAD), CS_END);
    ASSERT_EQ(sim.host.Boxes().size(), 1u);
    EXPECT_EQ(sim.host.Boxes()[0].caption, "Error");
    EXPECT_NE(sim.host.Boxes()[0].text.find("PAR.DSC\n"), std::string::npos);
    EXPECT_EQ(g_ConnStatus.load(), kDisconnected);
    EXPECT_FALSE(LinkOpen());
}

// ---- Starting and ending runs ---------------------------------------------------------------

TEST_F(ConnectRun, StartConnectRefusesANodeThatNamesNoDrive)
{
    struct Row {
        const char* name;
        int maxAxis;
        int node;
        int result;
        int current;
    };
    const Row rows[] = {
        {"several drives, node 0", 3, 0, -1, 0},
        {"several drives, node beyond them", 3, 4, -1, 0},
        {"several drives, node 2", 3, 2, 0, 1},
        {"one drive: its node is only its address", 1, 5, 0, 0},
    };
    SetBauds({});  // every run ends at once
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        g_Drives.SetSize(1);
        g_Drives.SetCurrentIndex(0);
        CComSettings com = NvTarvikInfo::GetComSettings();
        com.MaxAxis = row.maxAxis;
        NvTarvikInfo::SetComSettings(com);
        EXPECT_EQ(NvTarvikInfo::StartConnect(1, 0, 0, 19200, row.node), row.result);
        if (row.result != 0) {
            EXPECT_FALSE(NvTarvikInfo::IsConnectWorkerRunning());
            EXPECT_EQ(g_Drives.GetCount(), 1) << "nothing changed";
            continue;
        }
        WaitForRun();
        EXPECT_EQ(g_Drives.GetCount(), row.maxAxis);
        EXPECT_EQ(g_Drives.GetCurrentIndex(), row.current);
        EXPECT_EQ(g_Drives.GetAt(row.current)->m_Node, row.node);
        EXPECT_EQ(g_Drives.GetAt(row.current)->m_BaudRate, 19200);
    }
}

TEST_F(ConnectRun, ConnectWithSettingsNamesASettingNoRunCanUse)
{
    SetBauds({});
    struct Case {
        const char* speed;
        int protocol;
        const char* named;  // in the box
    };
    const Case cases[] = {
        {"abc", 0, "Speed=abc"},
        {"", 1, "Speed="},
        {"19200", 7, "CommProtocol=7"},
        {"19200", -1, "CommProtocol=-1"},
    };
    CComSettings com = NvTarvikInfo::GetComSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        sim.host.ClearBoxes();
        com.Speed = c.speed;
        com.CommProtocol = c.protocol;
        NvTarvikInfo::SetComSettings(com);
        EXPECT_EQ(NvTarvikInfo::ConnectWithSettings(), 0);
        EXPECT_FALSE(NvTarvikInfo::IsConnectWorkerRunning());
        EXPECT_EQ(g_ConnStatus.load(), kDisconnected);
        ASSERT_EQ(sim.host.Boxes().size(), 1u);
        EXPECT_NE(sim.host.Boxes()[0].text.find(c.named), std::string::npos) << sim.host.Boxes()[0].text;
        EXPECT_EQ(sim.host.Boxes()[0].flags, win::MB_OK | win::MB_ICONERROR);
    }
    com.CommProtocol = 0;
    com.Speed = " 38400";
    NvTarvikInfo::SetComSettings(com);
    EXPECT_EQ(NvTarvikInfo::ConnectWithSettings(), 1);
    WaitForRun();
    EXPECT_EQ(sim.Drive().m_BaudRate, 38400);
}

TEST_F(ConnectRun, DisconnectDuringTheBaudScanEndsTheRunAfterTheStep)
{
    AnswerOnlyAt(1);  // every try waits for its time-outs
    SetBauds({"9600", "19200", "38400", "57600", "115200"});
    ASSERT_EQ(NvTarvikInfo::StartConnect(1, 0, 0, 9600, 0), 0);
    // Wait until the scan's task is there: the run is in step 2.
    NvTask task;
    for (int n = 0; n < 5000 && !(NvTarvikInfo::GetFirstTask(&task) && task.m_TextId == kStringConnecting); ++n) {
        sim.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(task.m_TextId, kStringConnecting);
    EXPECT_EQ(task.m_Drive, -1) << "the worker's tasks belong to no drive";

    EXPECT_EQ(NvTarvikInfo::Disconnect(), 1);
    // The run has ended by now: the lock is free and nothing is left.
    EXPECT_TRUE(g_ConnLock.TryAcquire(0));
    g_ConnLock.Release();
    EXPECT_LT(g_BaudTries.load(), 4) << "the scan did not go on";
    EXPECT_EQ(g_ConnStatus.load(), kDisconnected);
    EXPECT_FALSE(LinkOpen());
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
    EXPECT_TRUE(sim.host.Boxes().empty()) << "no 50108 after a disconnect";
    NvTarvikInfo::JoinConnectWorker();
    EXPECT_FALSE(NvTarvikInfo::IsConnectWorkerRunning());
    sim.Pump();
    const std::vector<uint32_t> codes = sim.MainWindow().Notifications();
    EXPECT_NE(std::find(codes.begin(), codes.end(), APPN_CONNECTION), codes.end());
}

TEST_F(ConnectRun, DisconnectCancelsTheVersionDialogTheWorkerWaitsFor)
{
    SetVars({{"GV2", "V06.02 AXIS"}, {"GV9", "KEL-S0-3-15"}, {"GP5", "0999"}});
    SetBauds({"57600"});
    shell.answer = "0602";
    ASSERT_EQ(NvTarvikInfo::StartConnect(1, 0, 0, 57600, 0), 0);
    // Not pumping: the dialog the worker asks for cannot be shown yet.
    NvTask task;
    for (int n = 0; n < 5000 && !(NvTarvikInfo::GetFirstTask(&task) && task.m_TextId == kStringFindDescriptorFolder);
         ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(task.m_TextId, kStringFindDescriptorFolder);

    EXPECT_EQ(NvTarvikInfo::Disconnect(), 1);
    EXPECT_TRUE(shell.asked.empty()) << "the dialog was cancelled, not shown";
    EXPECT_TRUE(g_ConnLock.TryAcquire(0));
    g_ConnLock.Release();
    EXPECT_EQ(g_ConnStatus.load(), kDisconnected);
    EXPECT_FALSE(LinkOpen());
    EXPECT_FALSE(win::PromptsCancelled()) << "prompts work again";
}

TEST_F(ConnectRun, ShutDownEndsAndJoinsTheWorker)
{
    AnswerOnlyAt(1);
    SetBauds({"9600", "19200"});
    {
        NvTarvikInfo info;
        ASSERT_EQ(NvTarvikInfo::StartConnect(1, 0, 0, 9600, 0), 0);
        EXPECT_TRUE(NvTarvikInfo::IsConnectWorkerRunning());
    }
    EXPECT_FALSE(NvTarvikInfo::IsConnectWorkerRunning());
    EXPECT_FALSE(LinkOpen());
    EXPECT_TRUE(sim.host.Boxes().empty()) << "no box during the shut-down";
    EXPECT_EQ(g_StopRequested.load(), 1);
}

TEST_F(ConnectRun, WithoutConnectionServicesPreferencesReconnectForReal)
{
    SetVars({});
    SetBauds({"19200"});
    g_ConnStatus = kConnected;
    CComSettings com = NvTarvikInfo::GetComSettings();
    com.Speed = "19200";
    com.Port = 1;
    EXPECT_TRUE(NvTarvikInfo::ApplyPreferences(com, NvTarvikInfo::GetMmiSettings()));
    EXPECT_TRUE(NvTarvikInfo::IsConnectWorkerRunning()) << "a run was started";
    WaitForRun();
    EXPECT_EQ(g_ConnStatus.load(), kDisconnected);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{LoadResourceString(kStringNoAnswer)});
}

TEST_F(ConnectRun, WithoutDriveDataServicesTheCoreReadsItself)
{
    NvTarvikInfo::SetDriveDataServices(nullptr);
    DriveDataServices* data = NvTarvikInfo::GetDriveDataServices();
    ASSERT_NE(data, nullptr);
    SetVars({{"GV2", "V06.02 AXIS"}});
    Open();
    std::string value;
    EXPECT_EQ(data->ReadVar(0, "GV2", value, true), 0);
    EXPECT_EQ(value, "V06.02 AXIS");
    EXPECT_EQ(data->Level0AccessCode(), NvTarvikInfo::Level0AccessCode());
}

// ---- The whole run against the simulator -------------------------------------------------------

TEST(ConnectWorker, KelAxisConnectsThroughTheScanAndTheVersionDialog)
{
    SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("kel-axis", coretest::Route::InProcess));
    sim.Simulator().With([](drivesim::DriveModel& m) { m.SetValue("GP5", "0999"); });
    ScriptedShell shell;
    shell.answer = "V06.02";
    NvTarvikInfo::SetShellServices(&shell);

    ASSERT_EQ(NvTarvikInfo::StartConnect(1, 0, 0, 9600, 0), 0);
    ASSERT_TRUE(g_ConnLock.AcquirePumping(kRunBoundMs));
    g_ConnLock.Release();
    NvTarvikInfo::JoinConnectWorker();
    sim.Pump();

    EXPECT_EQ(g_ConnStatus.load(), kConnected);
    const NvDriveInfo& d = sim.Drive();
    EXPECT_EQ(NvTarvikInfo::GetComSettings().Speed, "57600");
    EXPECT_EQ(d.m_Family, FamilyKEL);
    EXPECT_EQ(d.m_VersionFolder, "0602");
    EXPECT_EQ(shell.asked.size(), 1u);
    EXPECT_TRUE(shell.onUiThread) << "the dialog runs on the user-interface thread";
    EXPECT_EQ(d.m_AccessLevel, 0);
    EXPECT_FALSE(d.m_HasPlcOption) << "LGC0000";
    EXPECT_EQ(d.m_Hardware.GetInfoText(), "KEL-S0 power stage 15 A, resolver feedback");
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
    for (const win::BoxRecord& box : sim.host.Boxes())
        ADD_FAILURE() << "box: " << box.text;
    std::vector<uint32_t> codes;
    for (uint32_t code : sim.MainWindow().Notifications())
        if (code != APPN_TASKSCHANGED)
            codes.push_back(code);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), APPN_MODELTYPE);
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(std::vector<uint32_t>(codes.end() - 3, codes.end()),
              (std::vector<uint32_t>{APPN_UPDATEVIEWS, APPN_CONNECTION, APPN_ACCESSLEVEL}));
    NvTarvikInfo::SetShellServices(nullptr);
}

}  // namespace
