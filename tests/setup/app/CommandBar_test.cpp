// The command bar against the simulated KEL drive, in process: commands run
// through the bar's widget with the headless host's timers on a fake clock,
// their notifications, progress tasks and the drive's own state; the faults
// of the line (a program-side stand-in refuses chosen requests); the busy
// and unknown boxes; the list by access level; the widget by control id.
#include "setup/ui/AppIcons.h"
#include "setup/ui/AppStrings.h"
#include "setup/app/CCommandDialogBar.h"
#include "setup/app/CommandBarLogic.h"
#include "setup/core/CoreServices.h"
#include "setup/model/CComando.h"
#include "setup/model/Helpers.h"
#include "tests/setup/app/BarTestSupport.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include "platform/vcom/NativeFrame.h"
#include "platform/vcom/NativeMessages.h"
#include "platform/win/clock.h"
#include "platform/win/messagebox.h"
#include "platform/win/qt/QtHost.h"
#include "platform/win/wait.h"
#include "setup/model/DescriptorLoader.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using coretest::SimulatedDrive;
using bartest::Notice;
namespace native = vcom::native;

// Stands between the program and the simulated drive and answers the
// requests the test refuses as an unknown name (as a line fault would fail
// them); everything else reaches the drive.
class RefusingPeer : public vcom::Peer {
public:
    using Rule = std::function<bool(const native::DriveRequest&)>;
    RefusingPeer(std::shared_ptr<vcom::Peer> drive, std::shared_ptr<Rule> refuse)
        : drive_(std::move(drive)), refuse_(std::move(refuse))
    {
    }
    void LineOpened(uint32_t baud, const serial::SerialSettings& settings, vcom::PeerLink& link) override
    {
        drive_->LineOpened(baud, settings, link);
    }
    void LineChanged(uint32_t baud) override { drive_->LineChanged(baud); }
    void LineClosed() override { drive_->LineClosed(); }
    void Received(std::span<const uint8_t> bytes, vcom::PeerLink& link) override
    {
        native::FrameDecoder decoder(native::FrameKind::Request);
        decoder.Feed(bytes);
        std::optional<native::Frame> request = decoder.Take();
        std::optional<native::DriveRequest> parsed;
        if (request && !decoder.HasFrame() && decoder.Pending() == 0)
            parsed = native::ParseRequest(request->function, request->payload);
        if (!parsed || !*refuse_ || !(*refuse_)(*parsed)) {
            drive_->Received(bytes, link);
            return;
        }
        native::Frame answer;
        answer.kind = native::FrameKind::Answer;
        answer.node = request->node;
        answer.function = request->function;
        answer.sequence = request->sequence;
        answer.status = static_cast<uint8_t>(native::DriveStatus::UnknownName);
        link.Send(native::EncodeFrame(answer));
    }

private:
    std::shared_ptr<vcom::Peer> drive_;
    std::shared_ptr<Rule> refuse_;
};

TEST(CommandStatus, FailedBitWinsOverRunning)
{
    const struct {
        const char* text;  // as the drive answers
        CommandStatus status;
    } cases[] = {
        {"0", CommandStatus::Finished},  {"4", CommandStatus::Running},   {"8", CommandStatus::Failed},
        {"12", CommandStatus::Failed},   {"3", CommandStatus::Finished},  {"65523", CommandStatus::Finished},
        {"65524", CommandStatus::Running}, {"65536", CommandStatus::Finished},  // 16 bits: 0
        {"65540", CommandStatus::Running},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecodeCommandStatus(TextToUShort(c.text, 10)), c.status);
    }
}

// The main frame's part: the core runs drive commands through the bar.
class FrameServices : public ShellServices {
public:
    void UpdateMainFrameControls() override {}
    void OpenView(int) override {}
    void ResendAccessCode(const std::string&) override {}
    std::optional<DeviceChoice> SelectDevice(const DeviceChoice&) override { return std::nullopt; }
    bool RunDriveCommand(const std::string& mnemonic) override { return bar && bar->RunCommand(mnemonic); }
    CCommandDialogBar* bar = nullptr;
};

class CommandBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::TestApplication();
        ASSERT_TRUE(sim.Attach("kel-axis", coretest::Route::InProcess));
        std::shared_ptr<drivesim::DriveSimulator> drive = sim.SimulatorPtr();
        vcom::SetSimulatorPeerFactory([drive, rule = refuse](const std::string&) -> std::shared_ptr<vcom::Peer> {
            return std::make_shared<RefusingPeer>(std::make_shared<drivesim::DrivePeer>(drive), rule);
        });
        bartest::ConnectKelDrive(sim);
        if (HasFatalFailure())
            return;
        bar = std::make_unique<CCommandDialogBar>();
        bar->Reload();
        frame.bar = bar.get();
        NvTarvikInfo::SetShellServices(&frame);
    }

    void TearDown() override { NvTarvikInfo::SetShellServices(nullptr); }

    // Replaces the program's command list (the drive keeps its own).
    void SetCommands(std::initializer_list<const char*> lines)
    {
        sim.Drive().m_Commands.RemoveAll();
        for (const char* line : lines)
            ASSERT_TRUE(sim.Drive().m_Commands.AddLine(line));
        bar->Reload();
    }

    // Lets the host's timers run until the bar is idle (at most limitMs of
    // the fake clock), then delivers what was posted.
    void RunToEnd(uint32_t limitMs = 20000)
    {
        for (uint32_t waited = 0; bar->IsBusy() && waited < limitMs; waited += 50)
            win::WaitPumping(50);
        sim.Pump();
    }

    std::vector<Notice> Notices() { return bartest::Notices(sim.MainWindow()); }
    void ClearRecords() { bartest::ClearRecords(sim); }

    std::string DriveStatusOf(const std::string& mnemonic)
    {
        std::string value;
        sim.Simulator().With([&](drivesim::DriveModel& model) { model.Read(mnemonic, value); });
        return value;
    }

    // The bar is idle and has left nothing behind.
    void ExpectIdle()
    {
        EXPECT_FALSE(bar->IsBusy());
        EXPECT_EQ(bar->Logic().TaskHandle(), 0u);
        EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
        EXPECT_FALSE(sim.host.HasTimer(bar->Id(), kCommandPollTimer));
        EXPECT_FALSE(sim.host.HasTimer(bar->Id(), kCommandProgressTimer));
        EXPECT_TRUE(testsupport::FindControl<QComboBox>(bar.get(), CCommandDialogBar::kCommandList)->isEnabled());
        EXPECT_TRUE(testsupport::FindControl<QToolButton>(bar.get(), CCommandDialogBar::kRunButton)->isEnabled());
        EXPECT_FALSE(bar->Logic().ShowsRunningIcon());
    }

    // The fake clock outlives the drive, whose end stops the task ticker.
    win::FakeClock clock{0, 100000};
    win::ScopedClock useClock{clock};
    SimulatedDrive sim;
    std::shared_ptr<RefusingPeer::Rule> refuse = std::make_shared<RefusingPeer::Rule>();
    FrameServices frame;
    std::unique_ptr<CCommandDialogBar> bar;
};

TEST_F(CommandBar, CommandsRunOnTheDriveWithTheirNotificationsAndTasks)
{
    struct Case {
        const char* mnemonic;
        int answer;  // to the core's question after GC10 (save the motor parameters?)
        int state;
        std::vector<Notice> notices;
        int beeps;
    };
    const Case cases[] = {
        {"GC1", 0, CommandBarLogic::kPolling, {{APPN_GC1STARTED, 0}, {APPN_COMMANDDONE, 0}, {APPN_GC1DONE, 0}}, 1},
        // The core reads the parameter stream after GC4.
        {"GC4", 0, CommandBarLogic::kPolling, {{APPN_COMMANDDONE, 0}, {APPN_GC4DONE, 0}, {APPN_VALUESREAD, 100}}, 1},
        // GC10: the core rereads and asks; No reads the stream, then the
        // bar's own reread (parameter effect 0) reads it again.
        {"GC10", win::IDNO, CommandBarLogic::kPolling,
         {{APPN_COMMANDDONE, 1}, {APPN_REREADPARAMS, 0}, {APPN_VALUESREAD, 100}, {APPN_VALUESREAD, 100}}, 1},
        // Yes runs GC1 through the bar from inside the core's box, while the
        // bar still ends GC10; GC1 then runs on its own.
        {"GC10", win::IDYES, CommandBarLogic::kPolling,
         {{APPN_COMMANDDONE, 1}, {APPN_REREADPARAMS, 0}, {APPN_GC1STARTED, 0}, {APPN_VALUESREAD, 100},
          {APPN_COMMANDDONE, 0}, {APPN_GC1DONE, 0}},
         2},
        // GV11 is not read while the drive restarts: it ends one delay later.
        {"GV11", 0, CommandBarLogic::kRestarting,
         {{APPN_GV11STARTED, 0}, {APPN_COMMANDDONE, 0}, {APPN_VALUESREAD, 100}, {APPN_GV11DONE, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mnemonic) + " answer " + std::to_string(c.answer));
        ClearRecords();
        sim.host.ScriptAnswers(c.answer ? std::vector<int>{c.answer} : std::vector<int>{});
        const int beeps = sim.host.Beeps();
        const uint32_t start = clock.TickCount();

        ASSERT_TRUE(bar->RunCommand(c.mnemonic));
        EXPECT_EQ(bar->Logic().GetState(), c.state);
        EXPECT_FALSE(testsupport::FindControl<QComboBox>(bar.get(), CCommandDialogBar::kCommandList)->isEnabled());
        EXPECT_FALSE(testsupport::FindControl<QToolButton>(bar.get(), CCommandDialogBar::kRunButton)->isEnabled());
        NvTask task;
        ASSERT_TRUE(NvTarvikInfo::GetTask(bar->Logic().TaskHandle(), &task));
        EXPECT_EQ(task.m_Text, sim.Drive().m_Commands.FindByMnemonic(c.mnemonic)->GetDescription());
        EXPECT_EQ(task.m_TextId, kStringCommandProgress);
        EXPECT_EQ(task.m_AutoStep, 1);
        sim.Simulator().With([&](drivesim::DriveModel& model) { EXPECT_EQ(model.RunningCommand(), c.mnemonic); });

        RunToEnd();
        ExpectIdle();
        EXPECT_EQ(Notices(), c.notices);
        EXPECT_EQ(sim.host.Beeps() - beeps, c.beeps);
        EXPECT_EQ(DriveStatusOf(c.mnemonic), "0") << "reset on the drive";
        const auto boxes = sim.host.Boxes();
        EXPECT_EQ(boxes.size(), c.answer ? 1u : 0u) << (boxes.empty() ? "" : boxes.front().text);
        const uint16_t delay = sim.Drive().m_Commands.FindByMnemonic(c.mnemonic)->GetCommandDelay();
        EXPECT_GE(clock.TickCount() - start, delay) << "not ended before one delay";
    }
}

// Every started command ends in exactly one done or error notice, and GC1
// and DC1 in their end notices, whatever failed; a start that failed posts
// nothing and leaves the bar idle.
TEST_F(CommandBar, FaultsEndTheCommandWithItsNotices)
{
    enum Refused { kNone = 0, kStart = 1, kStatusRead = 2, kReset = 4 };
    struct Case {
        const char* name;
        const char* mnemonic;
        int refused;
        bool driveFails;
        bool started;
        std::vector<Notice> notices;
        size_t boxes;  // the core's line-error and command-error boxes
    };
    const Case cases[] = {
        {"start write fails", "GC1", kStart, false, false, {}, 1},
        {"status read fails", "GC1", kStatusRead, false, true,
         {{APPN_GC1STARTED, 0}, {APPN_COMMANDERROR, 0}, {APPN_GC1DONE, 0}}, 2},
        {"reset write fails", "GC1", kReset, false, true,
         {{APPN_GC1STARTED, 0}, {APPN_COMMANDERROR, 0}, {APPN_GC1DONE, 0}}, 2},
        {"drive reports failure", "GC1", kNone, true, true,
         {{APPN_GC1STARTED, 0}, {APPN_COMMANDERROR, 0}, {APPN_GC1DONE, 0}}, 1},
        {"failure, then the reset write fails", "GC1", kReset, true, true,
         {{APPN_GC1STARTED, 0}, {APPN_COMMANDERROR, 0}, {APPN_GC1DONE, 0}}, 2},
        {"GC10 fails: argument 1, parameters reread", "GC10", kNone, true, true,
         {{APPN_COMMANDERROR, 1}, {APPN_VALUESREAD, 100}}, 1},
        {"GC10 status read fails", "GC10", kStatusRead, false, true, {{APPN_COMMANDERROR, 1}}, 2},
        {"DC1 done", "DC1", kNone, false, true, {{APPN_COMMANDDONE, 0}, {APPN_DC1DONE, 0}}, 0},
        {"DC1 fails", "DC1", kNone, true, true, {{APPN_COMMANDERROR, 0}, {APPN_DC1DONE, 0}}, 1},
        {"DC1 start write fails", "DC1", kStart, false, false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecords();
        const std::string mnemonic = c.mnemonic;
        const int refused = c.refused;
        *refuse = [mnemonic, refused](const native::DriveRequest& request) {
            if (request.name != mnemonic)
                return false;
            if (request.function == native::Function::ReadVar)
                return (refused & kStatusRead) != 0;
            return request.function == native::Function::WriteVar &&
                   (((refused & kStart) && request.value == "3") || ((refused & kReset) && request.value == "0"));
        };
        drivesim::DriveFaults faults;
        if (c.driveFails)
            faults.failingCommands = {c.mnemonic};
        sim.Simulator().SetFaults(faults);

        EXPECT_EQ(bar->RunCommand(c.mnemonic), c.started);
        RunToEnd();
        ExpectIdle();
        EXPECT_EQ(Notices(), c.notices);
        EXPECT_EQ(sim.host.Boxes().size(), c.boxes);
        *refuse = nullptr;
        sim.Simulator().SetFaults({});
        sim.Simulator().With([&](drivesim::DriveModel& model) { model.Write(c.mnemonic, "0"); });
    }
    // The bar still runs commands afterwards.
    ClearRecords();
    ASSERT_TRUE(bar->RunCommand("DC1"));
    RunToEnd();
    EXPECT_EQ(Notices(), (std::vector<Notice>{{APPN_COMMANDDONE, 0}, {APPN_DC1DONE, 0}}));
}

TEST_F(CommandBar, BusyAndUnknownCommandsAreRefusedWithABox)
{
    ASSERT_TRUE(bar->RunCommand("GC1"));
    ClearRecords();
    const int beeps = sim.host.Beeps();
    EXPECT_FALSE(bar->RunCommand("DC1"));
    EXPECT_FALSE(bar->RunCommand("GC4"));
    EXPECT_EQ(sim.host.Beeps() - beeps, 2);
    const auto boxes = sim.host.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "A drive command is running. Wait until it ends.");
    EXPECT_EQ(boxes[0].caption, "Transfer");
    EXPECT_EQ(boxes[0].flags, win::MB_ICONINFORMATION | win::MB_OK);
    EXPECT_EQ(bar->Logic().GetCommand(), "GC1");
    RunToEnd();
    EXPECT_EQ(Notices(), (std::vector<Notice>{{APPN_COMMANDDONE, 0}, {APPN_GC1DONE, 0}}))
        << "the running command goes on";

    ClearRecords();
    EXPECT_FALSE(bar->RunCommand("GC99"));
    ASSERT_EQ(sim.host.Boxes().size(), 1u);
    EXPECT_EQ(sim.host.Boxes()[0].text, "Unknown command: GC99");
    EXPECT_EQ(sim.host.Boxes()[0].caption, "Transfer");
    ExpectIdle();
    EXPECT_TRUE(Notices().empty());
}

// A poll period of 305 ms: the progress timer ticks every 30 ms; the drive
// (1000 ms) reads running three times, then finished.
TEST_F(CommandBar, PollsAtTheCommandsDelayAndStepsTheProgressTenTimesPerPoll)
{
    SetCommands({"GC1,0,3,Save parameters,Stores the parameters in non-volatile memory,305"});
    // An older task the ticker leaves alone, so only the bar moves the
    // command's task.
    NvTask other;
    other.m_TextId = 1;
    other.m_AutoStep = 0;
    uint32_t otherHandle = 0;
    ASSERT_EQ(NvTarvikInfo::AddTask(other, &otherHandle), 0);

    ASSERT_TRUE(bar->RunCommand("GC1"));
    EXPECT_EQ(bar->Logic().GetPollPeriod(), 305u);
    const uint32_t handle = bar->Logic().TaskHandle();
    const struct {
        uint32_t at;   // ms after the start
        int position;  // of the command's task
        bool busy;
    } steps[] = {
        {30, 10, true},  {150, 50, true},  {300, 100, true},  // ten steps: 100, then the counter wraps
        {330, 10, true},                                      // the poll at 305 read running and restarted it
        {600, 100, true}, {630, 10, true}, {900, 100, true},
        {1219, 100, true},                                    // 1200: the last step before the fourth poll
        {1220, -1, false},                                    // 1220: finished, task removed
    };
    uint32_t now = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        win::WaitPumping(step.at - now);
        now = step.at;
        EXPECT_EQ(bar->IsBusy(), step.busy);
        NvTask task;
        if (step.position < 0) {
            EXPECT_FALSE(NvTarvikInfo::GetTask(handle, &task));
        } else {
            ASSERT_TRUE(NvTarvikInfo::GetTask(handle, &task));
            EXPECT_EQ(task.m_Pos, step.position);
        }
    }
    NvTarvikInfo::RemoveTask(otherHandle);
    ExpectIdle();
}

TEST_F(CommandBar, ACommandOfDelayZeroPollsAtTheMinimumPeriod)
{
    SetCommands({"GC1,0,3,Save parameters,Stores the parameters in non-volatile memory,0"});
    ASSERT_TRUE(bar->RunCommand("GC1"));
    EXPECT_EQ(bar->Logic().GetPollPeriod(), kMinimumCommandPollMs);
    EXPECT_TRUE(sim.host.HasTimer(bar->Id(), kCommandPollTimer));
    // The drive runs GC1 for 1000 ms: the tenth poll of 100 ms sees it done.
    win::WaitPumping(999);
    EXPECT_TRUE(bar->IsBusy());
    win::WaitPumping(1);
    sim.Pump();
    ExpectIdle();
    EXPECT_EQ(Notices(), (std::vector<Notice>{{APPN_GC1STARTED, 0}, {APPN_COMMANDDONE, 0}, {APPN_GC1DONE, 0}}));
}

// The list follows the current drive at each reload; the running command
// stays with the drive it was started for.
TEST_F(CommandBar, ARunningCommandKeepsItsDrive)
{
    g_Drives.SetSize(2);
    ASSERT_TRUE(bar->RunCommand("GC1"));
    g_Drives.SetCurrentIndex(1);
    bar->Reload();
    EXPECT_EQ(bar->Logic().GetDrive(), 1);
    EXPECT_EQ(bar->Logic().RunningDrive(), 0);
    EXPECT_TRUE(bar->Logic().Entries().empty()) << "drive 1 has no commands";
    RunToEnd();
    ExpectIdle();
    EXPECT_EQ(Notices(), (std::vector<Notice>{{APPN_GC1STARTED, 0}, {APPN_COMMANDDONE, 0}, {APPN_GC1DONE, 0}}));
    EXPECT_TRUE(sim.host.Boxes().empty()) << sim.host.Boxes().front().text;
    EXPECT_FALSE(bar->RunCommand("GC1")) << "drive 1 has no GC1";
}

TEST_F(CommandBar, GC10OnAMotionControllerWritesTheLevelsAccessCode)
{
    sim.Drive().m_IsMcFamily = true;
    sim.Drive().m_AccessLevel = 2;
    sim.host.ScriptAnswers({win::IDNO});
    ASSERT_TRUE(bar->RunCommand("GC10"));
    RunToEnd();
    ExpectIdle();
    std::string code;
    sim.Simulator().With([&](drivesim::DriveModel& model) {
        model.Read("GV7", code);
        EXPECT_EQ(model.AccessLevel(), 2);
    });
    EXPECT_EQ(code, "7048");
}

// After a command, by the drive's parameter read mode and the command's
// parameter effect: the core rereads, the parameter view reads, the stream
// is read, or nothing.
TEST_F(CommandBar, RereadsByReadModeAndParameterEffect)
{
    class ParameterView : public win::MessageTarget {
    public:
        ParameterView() : id(win::RegisterWindow(this)) {}
        ~ParameterView() override { win::UnregisterWindow(id); }
        win::LRESULT OnMessage(uint32_t msg, win::WPARAM, win::LPARAM) override
        {
            reads += msg == ReadFromDriveMessage() ? 1 : 0;
            return 0;
        }
        win::WindowId id;
        int reads = 0;
    };
    ParameterView view;
    struct Case {
        int readMode;
        int effect;
        bool viewOpen;
        std::vector<Notice> notices;  // besides the command's own
        int viewReads;
    };
    const Notice valuesRead{APPN_VALUESREAD, 100};
    const Case cases[] = {
        {NvDriveInfo::kReadTable, 0, false, {{APPN_REREADPARAMS, 0}, valuesRead}, 0},
        {NvDriveInfo::kReadTable, 1, true, {{APPN_REREADPARAMS, 1}, valuesRead}, 0},
        // The core reads every parameter, which tells, then tells again.
        {NvDriveInfo::kReadOneByOne, 2, false, {{APPN_REREADPARAMS, 2}, valuesRead, valuesRead}, 0},
        {NvDriveInfo::kReadTable, 3, true, {}, 0},
        {NvDriveInfo::kReadStream, 0, false, {valuesRead}, 0},
        {NvDriveInfo::kReadStream, 2, true, {valuesRead}, 0},
        {NvDriveInfo::kReadStream, 1, true, {}, 1},
        {NvDriveInfo::kReadStream, 1, false, {}, 0},
        {NvDriveInfo::kReadStream, 3, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("read mode " + std::to_string(c.readMode) + ", effect " + std::to_string(c.effect) +
                     (c.viewOpen ? ", view open" : ""));
        const std::string line = "DC1,0," + std::to_string(c.effect) + ",Reset errors,Clears the errors,100";
        SetCommands({line.c_str()});
        sim.Drive().m_ParamReadMode = c.readMode;
        sim.Drive().m_DocWindows[0] = c.viewOpen ? view.id : 0;
        view.reads = 0;
        ClearRecords();
        ASSERT_TRUE(bar->RunCommand("DC1"));
        RunToEnd();
        std::vector<Notice> expected = {{APPN_COMMANDDONE, 0}};
        expected.insert(expected.end(), c.notices.begin(), c.notices.end());
        expected.push_back({APPN_DC1DONE, 0});
        EXPECT_EQ(Notices(), expected);
        EXPECT_EQ(view.reads, c.viewReads);
        EXPECT_TRUE(sim.host.Boxes().empty());
    }
    sim.Drive().m_DocWindows[0] = 0;
}

TEST_F(CommandBar, ListsTheListedCommandsUpToTheAccessLevel)
{
    auto listed = [this] {
        std::vector<std::string> texts;
        auto* list = testsupport::FindControl<QComboBox>(bar.get(), CCommandDialogBar::kCommandList);
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(win::qt::FromQString(list->itemText(i)));
        EXPECT_EQ(list->currentIndex(), texts.empty() ? -1 : 0);
        return texts;
    };
    const std::vector<std::string> level0 = {"Stores the parameters in non-volatile memory",
                                             "Clears the errors that are no longer present"};
    std::vector<std::string> level1 = {
        "Stores the parameters in non-volatile memory", "Discards changes and returns to the saved parameters",
        "Checks and activates the received parameter table", "Loads the catalogue parameters of the chosen motor",
        "Clears the errors that are no longer present", "Empties the error history and its counter",
        "Starts the homing of the axis", "Restarts the software with the saved parameters"};
    const std::vector<std::string> level2 = {
        "Stores the parameters in non-volatile memory", "Loads the factory values of every parameter",
        "Discards changes and returns to the saved parameters", "Checks and activates the received parameter table",
        "Measures the motor and computes the current loop gains",
        "Measures the inertia and computes the speed loop gains",
        "Finds the angle between feedback and rotor", "Loads the catalogue parameters of the chosen motor",
        "Clears the errors that are no longer present", "Empties the error history and its counter",
        "Starts the homing of the axis", "Restarts the software with the saved parameters"};
    const struct {
        int level;
        const std::vector<std::string>* texts;
    } steps[] = {{2, &level2}, {1, &level1}, {0, &level0}, {2, &level2}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.level);
        sim.Drive().m_AccessLevel = step.level;
        // As the main frame forwards the level's notification.
        win::SendMessage(bar->Id(), win::WM_APPNOTIFY, APPN_ACCESSLEVEL, 0);
        EXPECT_EQ(listed(), *step.texts);
    }

    // Unlisted commands are left out; a command without a description shows
    // its name; the run button starts the entry chosen.
    SetCommands({"GC1,0,3,Save parameters,,100", "GC3,0,0,Reload,Reload saved parameters,100"});
    sim.Drive().m_Commands.AddFromFields("DC1", "", "", "", 0, 0, 3, "Hidden", "Not listed", 100, 0);
    bar->Reload();
    EXPECT_EQ(listed(), (std::vector<std::string>{"Save parameters", "Reload saved parameters"}));
    auto* list = testsupport::FindControl<QComboBox>(bar.get(), CCommandDialogBar::kCommandList);
    list->setCurrentIndex(1);
    emit list->activated(1);
    testsupport::FindControl<QToolButton>(bar.get(), CCommandDialogBar::kRunButton)->click();
    EXPECT_EQ(bar->Logic().GetCommand(), "GC3");
    EXPECT_TRUE(bar->IsBusy());
    EXPECT_TRUE(list->isEnabled()) << "the run button leaves the list usable";
    EXPECT_FALSE(testsupport::FindControl<QToolButton>(bar.get(), CCommandDialogBar::kRunButton)->isEnabled());
    RunToEnd();
    ExpectIdle();
}

// The colour of the list's edit field, sampled above its text.
QColor ListBackground(QComboBox* list)
{
    const QImage image = list->grab().toImage();
    return image.pixelColor(image.width() / 2, 2);
}

TEST_F(CommandBar, ShowsItsControlsByIdInEveryLanguage)
{
    auto* list = testsupport::FindControl<QComboBox>(bar.get(), CCommandDialogBar::kCommandList);
    auto* run = testsupport::FindControl<QToolButton>(bar.get(), CCommandDialogBar::kRunButton);
    auto* icon = testsupport::FindControl<QLabel>(bar.get(), CCommandDialogBar::kStateIcon);
    ASSERT_TRUE(list && run && icon);
    EXPECT_FALSE(run->icon().isNull());
    EXPECT_EQ(run->toolTip(), QStringLiteral("Run the selected command"));
    const int size = icon->pixmap().width();
    EXPECT_EQ(icon->pixmap().toImage(), AppPixmap(CCommandDialogBar::kIdleIcon, size).toImage());
    bar->adjustSize();
    bar->show();
    testsupport::ProcessEvents();
    EXPECT_EQ(ListBackground(list), QColor(Qt::white));
    EXPECT_FALSE(testsupport::SaveScreenshot(bar.get(), "CommandBar").empty());

    ASSERT_TRUE(bar->RunCommand("GC1"));
    testsupport::ProcessEvents();
    EXPECT_EQ(icon->pixmap().toImage(), AppPixmap(CCommandDialogBar::kRunningIcon, size).toImage());
    EXPECT_EQ(ListBackground(list), QColor(Qt::blue));
    EXPECT_FALSE(testsupport::SaveScreenshot(bar.get(), "CommandBarRunning").empty());
    RunToEnd();
    testsupport::ProcessEvents();
    EXPECT_EQ(ListBackground(list), QColor(Qt::white));

    for (const char* language : testsupport::kLanguages) {
        SCOPED_TRACE(language);
        testsupport::UseLanguage(language);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(sim.Drive().LoadDescriptor(language).Succeeded());
        CCommandDialogBar fresh;
        fresh.Reload();
        EXPECT_FALSE(fresh.Logic().Entries().empty());
        EXPECT_FALSE(testsupport::FindControl<QToolButton>(&fresh, CCommandDialogBar::kRunButton)->toolTip().isEmpty());
        fresh.adjustSize();
        fresh.show();
        testsupport::ProcessEvents();
        EXPECT_EQ(testsupport::FindCutTexts(&fresh), std::vector<std::string>{});
    }
}

}  // namespace
