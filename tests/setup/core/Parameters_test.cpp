// The parameter services: SetParameter against the simulated drive and
// offline, the gear-ratio warning, the motor initialisation by version, and
// the small lookups.
#include "tests/setup/core/SimulatedDrive.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/LineTiming.h"
#include "platform/win/headless_host.h"
#include "platform/win/host.h"
#include "platform/win/messagebox.h"
#include "platform/win/window.h"
#include "setup/core/CoreServices.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CComando.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/DriveArray.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/NvDriveInfo.h"
#include "sim/drive/DriveFaults.h"
#include "sim/drive/DriveModel.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using coretest::RecordingWindow;
using coretest::Route;
using coretest::SimulatedDrive;

class RecordingShell : public ShellServices {
public:
    void UpdateMainFrameControls() override {}
    void OpenView(int) override {}
    void ResendAccessCode(const std::string&) override {}
    std::optional<DeviceChoice> SelectDevice(const DeviceChoice&) override { return std::nullopt; }
    bool RunDriveCommand(const std::string& mnemonic) override
    {
        commands.push_back(mnemonic);
        return true;
    }
    std::vector<std::string> commands;
};

// The APPN_VALUESREAD notifications the window got, by argument.
std::vector<win::LPARAM> ValuesReadArguments(const RecordingWindow& window)
{
    std::vector<win::LPARAM> arguments;
    for (const RecordingWindow::Message& m : window.Messages())
        if (m.msg == win::WM_APPNOTIFY && m.wParam == APPN_VALUESREAD)
            arguments.push_back(m.lParam);
    return arguments;
}

// Test parameters of one kind that differ only in their affects-parameters
// value (the shipped descriptor has none with 2): numeric 0-100, no sets.
constexpr const char* kAffectsLines =
    "AP90,1,40090,2,2,0,0,0,0,0,2,1,0,0,100\r\n"
    "AP91,1,40091,2,2,0,1,0,0,0,2,1,0,0,100\r\n"
    "AP92,1,40092,2,2,0,2,0,0,0,2,1,0,0,100\r\n"
    "AP93,1,40093,2,2,0,3,0,0,0,2,1,0,0,100\r\n";

// Drive 0 with the descriptor of folder 0602 (a KEL axis), offline or
// connected to the kel-axis simulator. The simulator loads the same folder
// of the program folder, so lines added to it reach both.
class Parameters : public ::testing::Test {
protected:
    void SetUp() override { NvTarvikInfo::SetShellServices(&shell); }
    void TearDown() override { NvTarvikInfo::SetShellServices(nullptr); }

    void AddParameterLines(const std::string& lines)
    {
        sim.home.Write("DESCRIP/0602/PAR.DSC", sim.home.Read("DESCRIP/0602/PAR.DSC") + lines);
    }

    void LoadDescriptor()
    {
        NvDriveInfo& drive = sim.Drive();
        drive.m_Family = FamilyKEL;
        drive.m_VersionFolder = "0602";
        ASSERT_TRUE(drive.LoadDescriptor("ENGLISH").Succeeded());
    }

    void Offline(int status)
    {
        if (g_Drives.GetCount() < 1)
            g_Drives.SetSize(1);
        g_Drives.SetCurrentIndex(0);
        LoadDescriptor();
        g_ConnStatus = status;
    }

    // beforeCopyLoads runs after the simulator has read the descriptor, so
    // what it changes reaches the descriptor copy alone.
    void Connect(Route route = Route::InProcess, const std::function<void()>& beforeCopyLoads = {})
    {
        ASSERT_TRUE(sim.Attach("kel-axis", route));
        ASSERT_EQ(sim.Open(), 0);
        if (beforeCopyLoads)
            beforeCopyLoads();
        LoadDescriptor();
        g_ConnStatus = kConnected;
        sim.Simulator().SetLog([this](const std::string& line) {
            std::lock_guard lock(traceMutex_);
            trace_.push_back(line);
        });
    }

    // "write PP159.3", "read MP1": what the drive heard since the last call.
    std::vector<std::string> TakeRequests()
    {
        std::lock_guard lock(traceMutex_);
        std::vector<std::string> requests;
        for (const std::string& line : trace_) {
            std::istringstream words(line);
            std::string word, function, name;
            for (int i = 0; i < 5; ++i)
                words >> word;  // native node N seq S
            words >> function >> name;
            requests.push_back(function + " " + name);
        }
        trace_.clear();
        return requests;
    }

    std::string DriveValue(const std::string& name)
    {
        std::string value;
        sim.Simulator().With([&](drivesim::DriveModel& model) { model.Read(name, value); });
        return value;
    }

    // The same raw value in the drive and in the descriptor copy.
    void Seed(const std::string& mnemonic, int set, const std::string& raw)
    {
        const std::string name = set == 0 ? mnemonic : mnemonic + "." + std::to_string(set);
        if (sim.SimulatorPtr()) {
            sim.Simulator().With([&](drivesim::DriveModel& model) {
                EXPECT_EQ(model.SetValue(name, raw), drivesim::Status::Done) << name;
            });
        }
        Copy(mnemonic)->SetValueText(raw, false, set);
    }

    CParametro* Copy(const std::string& mnemonic) { return sim.Drive().m_Groups.FindItem(mnemonic); }
    std::string CopyText(const std::string& mnemonic, int set) { return Copy(mnemonic)->GetValueText(true, set); }

    std::vector<win::LPARAM> ValuesRead()
    {
        sim.Pump();
        return ValuesReadArguments(sim.MainWindow());
    }

    SimulatedDrive sim;
    RecordingShell shell;

private:
    std::mutex traceMutex_;
    std::vector<std::string> trace_;
};

class ParametersOnRoutes : public Parameters, public ::testing::WithParamInterface<Route> {};

TEST_P(ParametersOnRoutes, AcceptedValueReachesTheDriveUnderItsSetName)
{
    Connect(GetParam());
    Seed("PP159", 0, "100");
    Seed("PP159", 3, "100");
    TakeRequests();

    std::string value = "12.5";
    NvTarvikInfo::SetParameter(0, value, "PP159", 3);
    EXPECT_EQ(value, "12.5");
    EXPECT_EQ(DriveValue("PP159.3"), "125");
    EXPECT_EQ(DriveValue("PP159"), "100") << "set 0 is another value";
    EXPECT_EQ(CopyText("PP159", 3), "12.5");
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"write PP159.3"});

    value = "7";
    NvTarvikInfo::SetParameter(0, value, "PP159", 0);
    EXPECT_EQ(DriveValue("PP159"), "70");
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"write PP159"});

    EXPECT_EQ(ValuesRead(), (std::vector<win::LPARAM>{100, 100}));
    EXPECT_TRUE(sim.host.Boxes().empty());
}

TEST_P(ParametersOnRoutes, MotorCodeIsReadBackAfterTheWrite)
{
    Connect(GetParam());
    Seed("MP1", 2, "MQA22.30A.I0.100");
    TakeRequests();

    std::string value = "MQB40.20A.E1.300";
    NvTarvikInfo::SetParameter(0, value, "MP1", 2);
    EXPECT_EQ(TakeRequests(), (std::vector<std::string>{"write MP1.2", "read MP1.2"}));
    EXPECT_EQ(value, "MQB40.20A.E1.300");
    EXPECT_EQ(CopyText("MP1", 2), "MQB40.20A.E1.300");
    EXPECT_EQ(ValuesRead(), std::vector<win::LPARAM>{100});
}

INSTANTIATE_TEST_SUITE_P(Routes, ParametersOnRoutes, ::testing::Values(Route::InProcess, Route::Pty),
                         [](const auto& info) { return std::string(coretest::RouteName(info.param)); });

TEST_F(Parameters, FailedMotorCodeReadBackKeepsTheWrittenText)
{
    Connect();
    Seed("MP1", 0, "MQA22.30A.I0.100");
    drivesim::DriveFaults faults;
    faults.silentAfterFrames = 1;  // the write is answered, the read back is not
    sim.Simulator().SetFaults(faults);

    std::string value = "MQB40.20A.E1.300";
    NvTarvikInfo::SetParameter(0, value, "MP1", 0);
    EXPECT_EQ(value, "MQB40.20A.E1.300");
    EXPECT_EQ(CopyText("MP1", 0), "MQB40.20A.E1.300");
    EXPECT_EQ(ValuesRead(), std::vector<win::LPARAM>{100});
    ASSERT_EQ(sim.host.Boxes().size(), 1u);
    EXPECT_EQ(sim.host.Boxes()[0].text.rfind("<ERROR 4001><MP1>", 0), 0u) << sim.host.Boxes()[0].text;
}

TEST_F(Parameters, InvalidValueIsRefusedWithABoxAndNothingIsWritten)
{
    struct Case {
        const char* name;
        const char* typed;
    };
    const Case cases[] = {
        {"above the maximum", "120.1"},
        {"below the minimum", "-1"},
        {"empty", ""},
        {"not a number", "abc"},
        {"decimal comma", "12,5"},
        {"number with a tail", "12.5x"},
    };
    Connect();
    Seed("PP159", 3, "100");
    TakeRequests();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.host.ClearBoxes();
        std::string value = c.typed;
        NvTarvikInfo::SetParameter(0, value, "PP159", 3);
        EXPECT_EQ(value, "10") << "the caller's text goes back to the old value";
        EXPECT_EQ(CopyText("PP159", 3), "10");
        EXPECT_EQ(DriveValue("PP159.3"), "100");
        EXPECT_TRUE(TakeRequests().empty());
        const std::vector<win::BoxRecord> boxes = sim.host.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].owner, sim.MainWindow().Id());
        EXPECT_EQ(boxes[0].text, NvTarvikInfo::GetText(kTextInvalidValue));
        EXPECT_FALSE(boxes[0].text.empty());
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_EQ(boxes[0].flags, win::MB_OK | win::MB_ICONERROR);
    }
    EXPECT_TRUE(ValuesRead().empty());
}

TEST_F(Parameters, ValueTheDriveRefusesIsRestored)
{
    struct Case {
        const char* name;
        const char* mnemonic;
        int set;
        const char* start;  // raw, in the drive and the copy
        const char* oldText;
        const char* typed;
        const char* refusedName;  // a RefusedNames fault, or null
        const char* boxStart;
    };
    const Case cases[] = {
        {"unknown to the drive", "PP159", 3, "100", "10", "12.5", "PP159.3", "<ERROR 4005><PP159.3>"},
        {"read-only on the drive", "AP94", 0, "5", "5", "7", nullptr, "<ERROR 4003><AP94>"},
        {"beyond the drive's range", "AP95", 0, "5", "5", "500", nullptr, "<ERROR 4003><AP95>"},
    };
    const std::string driveRange = "AP95,1,40095,2,2,0,1,0,0,0,2,1,0,0,100\r\n";
    AddParameterLines("AP94,1,40094,0,2,0,1,0,0,0,2,1,0,0,100\r\n" + driveRange);
    // The copy's descriptor allows AP95 up to 1000, the drive's up to 100.
    Connect(Route::InProcess, [&] {
        std::string text = sim.home.Read("DESCRIP/0602/PAR.DSC");
        text.replace(text.find(driveRange), driveRange.size(), "AP95,1,40095,2,2,0,1,0,0,0,2,1,0,0,1000\r\n");
        sim.home.Write("DESCRIP/0602/PAR.DSC", text);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seed(c.mnemonic, c.set, c.start);
        drivesim::DriveFaults faults;
        if (c.refusedName)
            faults.refusedNames = {c.refusedName};
        sim.Simulator().SetFaults(faults);
        sim.host.ClearBoxes();
        TakeRequests();

        std::string value = c.typed;
        NvTarvikInfo::SetParameter(0, value, c.mnemonic, c.set);
        EXPECT_EQ(value, c.oldText);
        EXPECT_EQ(CopyText(c.mnemonic, c.set), c.oldText);
        EXPECT_EQ(TakeRequests().size(), 1u) << "one write, nothing read back";
        const std::vector<win::BoxRecord> boxes = sim.host.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text.rfind(c.boxStart, 0), 0u) << boxes[0].text;
        sim.Simulator().SetFaults({});
        EXPECT_EQ(DriveValue(c.set == 0 ? c.mnemonic : std::string(c.mnemonic) + "." + std::to_string(c.set)),
                  c.start);
    }
    EXPECT_TRUE(ValuesRead().empty());
}

// A write that may have reached the drive without its answer coming back is
// read back: the copy and the caller's text show what the drive holds, or
// "-" when that cannot be read either; a refusal keeps the old value.
TEST_F(Parameters, WriteWhoseAnswerIsLostShowsWhatTheDriveHolds)
{
    struct Case {
        const char* name;
        std::function<void(drivesim::DriveFaults&)> fault;
        const char* shown;      // the caller's text and the copy afterwards
        const char* held;       // the drive's value afterwards
        const char* boxStart;
        bool valuesRead;        // APPN_VALUESREAD (100) for the windows
    };
    const Case cases[] = {
        {"every attempt's answer lost, the read back answered",
         [](drivesim::DriveFaults& f) { f.loseAnswers = vcom::kAttempts; }, "55", "55", "<ERROR 4001><AP3>", true},
        {"every answer lost", [](drivesim::DriveFaults& f) { f.loseAnswers = -1; }, "-", "55", "<ERROR 4001><AP3>",
         true},
        {"answers damaged",
         [](drivesim::DriveFaults& f) {
             f.corruptRate = 0.3;
             f.corruptSeed = 7;
         },
         "-", "55", "<ERROR 4002><AP3>", true},
        {"the drive fell silent", [](drivesim::DriveFaults& f) { f.silentAfterFrames = 1; }, "-", "0",
         "<ERROR 4001><AP3>", true},
        {"refused: nothing to read back", [](drivesim::DriveFaults& f) { f.refusedNames = {"AP3"}; }, "0", "0",
         "<ERROR 4005><AP3>", false},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.Simulator().SetFaults({});
        Seed("AP3", 0, "0");
        ValuesRead();
        sim.MainWindow().Clear();
        sim.host.ClearBoxes();
        drivesim::DriveFaults faults;
        c.fault(faults);
        // SilentAfterFrames counts from here: the drive's next answer is its last.
        sim.Simulator().SetFaults(faults);
        if (faults.silentAfterFrames > 0) {
            std::string unused;
            ASSERT_EQ(NvTarvikInfo::ReadVar(0, "AP1", unused, false), 0);
        }

        std::string value = "55";
        NvTarvikInfo::SetParameter(0, value, "AP3", 0);
        EXPECT_EQ(value, c.shown);
        EXPECT_EQ(CopyText("AP3", 0), c.shown);
        sim.Simulator().SetFaults({});
        EXPECT_EQ(DriveValue("AP3"), c.held);
        const std::vector<win::BoxRecord> boxes = sim.host.Boxes();
        ASSERT_EQ(boxes.size(), 1u) << "the write's box alone: the read back is silent";
        EXPECT_EQ(boxes[0].text.rfind(c.boxStart, 0), 0u) << boxes[0].text;
        EXPECT_EQ(ValuesRead(), c.valuesRead ? std::vector<win::LPARAM>{100} : std::vector<win::LPARAM>{});
    }
}

// The parameter view writes raw texts under its own drive names.
TEST_F(Parameters, RawWriteReadsBackUnderTheSetName)
{
    Connect();
    Seed("PP159", 3, "100");
    Seed("PP159", 0, "40");
    drivesim::DriveFaults faults;
    faults.loseAnswers = vcom::kAttempts;
    sim.Simulator().SetFaults(faults);
    TakeRequests();
    EXPECT_EQ(NvTarvikInfo::WriteParameterValue(0, "PP159.3", "125"), vcom::kNoAnswer);
    const std::vector<std::string> requests = TakeRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), "read PP159.3");
    EXPECT_EQ(CopyText("PP159", 3), "12.5");
    EXPECT_EQ(CopyText("PP159", 0), "4") << "another set is not touched";
}

TEST_F(Parameters, UnchangedValueGoesOnlyForAffectsZeroAndTwo)
{
    struct Case {
        const char* mnemonic;
        int affects;
        const char* stored;  // raw, in the copy (and the drive when it is a valid value)
        bool sent;
        bool refused;  // the box of an invalid value
    };
    const Case cases[] = {
        {"AP90", 0, "50", true, false},   {"AP91", 1, "50", false, false}, {"AP92", 2, "50", true, false},
        {"AP93", 3, "50", false, false},
        // Out of range in the copy only: an unchanged value is not even checked for 1 and 3.
        {"AP90", 0, "150", false, true},  {"AP91", 1, "150", false, false},
        {"AP92", 2, "150", false, true},  {"AP93", 3, "150", false, false},
    };
    AddParameterLines(kAffectsLines);
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mnemonic) + " " + c.stored);
        ASSERT_NE(Copy(c.mnemonic), nullptr);
        ASSERT_EQ(Copy(c.mnemonic)->GetAffectsParameters(), c.affects);
        if (std::string(c.stored) == "50")
            Seed(c.mnemonic, 0, c.stored);
        else
            Copy(c.mnemonic)->SetValueText(c.stored, false, 0);
        sim.host.ClearBoxes();
        sim.Pump();
        sim.MainWindow().Clear();
        TakeRequests();

        std::string value = c.stored;
        NvTarvikInfo::SetParameter(0, value, c.mnemonic, 0);
        EXPECT_EQ(value, c.stored);
        const std::vector<std::string> requests = TakeRequests();
        EXPECT_EQ(requests.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(ValuesRead().size(), c.sent ? 1u : 0u);
        EXPECT_EQ(sim.host.Boxes().size(), c.refused ? 1u : 0u);
    }
}

TEST_F(Parameters, OfflineBootAndConnectingOnlyStoreAndNotify)
{
    for (int status : {kDisconnected, kBootInProgress, kConnecting}) {
        SCOPED_TRACE(status);
        Offline(status);
        sim.Pump();
        sim.MainWindow().Clear();
        std::string value = "12.5";
        NvTarvikInfo::SetParameter(0, value, "PP159", 3);
        EXPECT_EQ(CopyText("PP159", 3), "12.5");
        EXPECT_EQ(ValuesRead(), std::vector<win::LPARAM>{100});
        // No link is open: a write would have failed with a box.
        EXPECT_TRUE(sim.host.Boxes().empty());
    }
}

TEST_F(Parameters, NothingChangesForAnUnknownParameterOrDrive)
{
    Offline(kDisconnected);
    std::string value = "5";
    NvTarvikInfo::SetParameter(0, value, "GV2", 0);  // a variable, not a parameter
    NvTarvikInfo::SetParameter(0, value, "XP999", 0);
    NvTarvikInfo::SetParameter(7, value, "PP159", 0);
    NvTarvikInfo::SetParameter(-1, value, "PP159", 0);
    EXPECT_EQ(value, "5");
    EXPECT_TRUE(ValuesRead().empty());
    EXPECT_TRUE(sim.host.Boxes().empty());
}

TEST_F(Parameters, NothingIsStoredWhileADescriptorReloadRuns)
{
    Offline(kConnecting);
    Copy("PP159")->SetValueText("100", false, 0);
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool release = false;
    std::thread loader([&] {
        win::CriticalSection::Guard guard(g_ReloadLock);
        std::unique_lock lock(mutex);
        held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return held; });
    }
    std::string value = "12.5";
    NvTarvikInfo::SetParameter(0, value, "PP159", 0);
    std::string text = "untouched";
    EXPECT_EQ(NvTarvikInfo::GetParameterText(0, text, "PP159", 0), 0);
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    loader.join();

    EXPECT_EQ(CopyText("PP159", 0), "10");
    EXPECT_TRUE(ValuesRead().empty());
}

// ---- Gear ratio --------------------------------------------------------------

// A drive of its own, built from descriptor lines: the gear ratio NP121 and
// NP122, the motor code MP1, and CP20, the parameter that is changed.
class GearRatio : public ::testing::Test {
protected:
    void SetUp() override
    {
        NvTarvikInfo::ResetProcessState();
        main = std::make_unique<RecordingWindow>();
        g_hMainWnd = main->Id();
        g_Drives.SetSize(1);
        g_Drives.SetCurrentIndex(0);
    }
    void TearDown() override
    {
        g_hMainWnd = 0;
        main.reset();
        NvTarvikInfo::ResetProcessState();
    }
    NvDriveInfo& Drive() { return *g_Drives.GetAt(0); }
    void AddLine(const char* line) { ASSERT_TRUE(Drive().m_Groups.AddItemLine(false, "0602", line)) << line; }
    void Store(const char* mnemonic, const std::string& raw, int set)
    {
        Drive().m_Groups.FindItem(mnemonic)->SetValueText(raw, false, set);
    }
    // The boxes that followed a change of CP20 in that set.
    std::vector<win::BoxRecord> Change(int set, const char* typed = "1")
    {
        host.ClearBoxes();
        std::string value = typed;
        NvTarvikInfo::SetParameter(0, value, "CP20", set);
        return host.Boxes();
    }

    win::HeadlessHost host;
    win::ScopedHost scoped{host};
    std::unique_ptr<RecordingWindow> main;
};

constexpr const char* kNP121 = "NP121,1,32920,2,2,1,1,1,0,0,4,1,0,1,32767";
constexpr const char* kNP122 = "NP122,1,32921,2,2,1,1,1,0,0,4,1,0,1,32767";
constexpr const char* kMP1 = "MP1,1,32891,2,2,1,0,1,1";
constexpr const char* kCP20 = "CP20,1,32787,2,2,1,1,1,0,0,2,-100,0,0,15000";

std::string OverflowText(const std::string& in, const std::string& pulses, const std::string& out)
{
    return "Overflow:  iInRev * iNPos * (iOutRev+1) > pow(2,31) ; " + in + " * " + pulses + " * (" + out +
           "+1) > pow(2,31)";
}

TEST_F(GearRatio, WarnsWhenTheProductExceedsTwoToThe31)
{
    struct Case {
        const char* name;
        int family;
        const char* in;
        const char* out;
        const char* motor;  // null: no MP1 in the descriptor
        bool hasOut;
        const char* pulses;  // in the warning; null: no warning
    };
    const Case cases[] = {
        {"encoder E1, 40960", FamilyBEX, "10", "0", "MQA22.30A.E1.100", true, nullptr},
        {"incremental I0, 6e9", FamilyBEX, "600000", "0", "MQA22.30A.I0.100", true, "10000"},
        {"exactly 2^31 passes", FamilyBEX, "8192", "63", "MQA22.30A.E2.100", true, nullptr},
        {"one step above 2^31", FamilyBEX, "8193", "63", "MQA22.30A.E2.100", true, "4096"},
        {"beyond 64 bits", FamilyBEXi, "2147483647", "2147483647", "MQA22.30A.I0.100", true, "10000"},
        {"I0 wins over E1", FamilyBEXi, "600000", "0", "MQA22.30A.E1.I0", true, "10000"},
        {"a KEL is not checked", FamilyKEL, "600000", "0", "MQA22.30A.I0.100", true, nullptr},
        {"a PUX is not checked", FamilyPUX, "600000", "0", "MQA22.30A.I0.100", true, nullptr},
        {"no feedback word", FamilyBEX, "600000", "0", "MQA22.30A.X9.100", true, nullptr},
        {"no NP122", FamilyBEX, "600000", "0", "MQA22.30A.I0.100", false, nullptr},
        {"no MP1", FamilyBEX, "600000", "0", nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drive().m_Groups.RemoveAll();
        Drive().m_Family = c.family;
        AddLine(kNP121);
        if (c.hasOut)
            AddLine(kNP122);
        if (c.motor)
            AddLine(kMP1);
        AddLine(kCP20);
        Store("NP121", c.in, 0);
        if (c.hasOut)
            Store("NP122", c.out, 0);
        if (c.motor)
            Store("MP1", c.motor, 0);

        const std::vector<win::BoxRecord> boxes = Change(0);
        if (!c.pulses) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, OverflowText(c.in, c.pulses, c.out));
        EXPECT_EQ(boxes[0].caption, "");
        EXPECT_EQ(boxes[0].flags, win::MB_OK | win::MB_ICONEXCLAMATION);
        EXPECT_EQ(boxes[0].owner, main->Id());
        EXPECT_EQ(Drive().m_Groups.FindItem("CP20")->GetValueText(true, 0), "1") << "the value stays";
    }
}

class GearRatioDrive : public GearRatio {
protected:
    void SetUp() override
    {
        GearRatio::SetUp();
        Drive().m_Family = FamilyBEX;
        for (const char* line : {kNP121, kNP122, kMP1, kCP20})
            AddLine(line);
        // Only set 2 overflows.
        for (int set = 0; set < 8; ++set) {
            Store("CP20", "500", set);
            Store("NP121", set == 2 ? "600000" : "10", set);
            Store("NP122", "0", set);
            Store("MP1", "MQA22.30A.I0.100", set);
        }
    }
};

TEST_F(GearRatioDrive, ChecksTheSetThatChanged)
{
    EXPECT_TRUE(Change(0).empty());
    const std::vector<win::BoxRecord> boxes = Change(2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, OverflowText("600000", "10000", "0"));
}

TEST_F(GearRatioDrive, ChecksAlsoAfterAFailedWrite)
{
    g_ConnStatus = kConnected;  // but no link: the write fails
    const std::vector<win::BoxRecord> boxes = Change(2);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text.rfind("<ERROR ", 0), 0u) << boxes[0].text;
    EXPECT_EQ(boxes[1].text, OverflowText("600000", "10000", "0"));
    EXPECT_EQ(Drive().m_Groups.FindItem("CP20")->GetValueText(true, 2), "5") << "the old value is back";
}

TEST_F(GearRatioDrive, NoCheckWhenTheChangeStoppedEarlier)
{
    const std::vector<win::BoxRecord> refused = Change(2, "not a number");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].flags, win::MB_OK | win::MB_ICONERROR);

    Change(2, "1");
    EXPECT_TRUE(Change(2, "1").empty()) << "CP20 affects 1: an unchanged value goes nowhere";
}

// ---- Motor initialisation ----------------------------------------------------------

TEST_F(Parameters, MotorInitialisationByFamilyAndVersion)
{
    struct Case {
        const char* version;
        bool mcFamily;
        bool writesGV10;  // otherwise GC10 runs
    };
    const Case cases[] = {
        {"V06.05", false, true},  {"V06.09", false, true},  {"V06.10", false, false}, {"V06.99", false, false},
        {"V07.00", false, true},  {"V08.00", false, true},  {"V08.01", false, false}, {"V06.02", true, false},
    };
    Connect();
    const std::string motor = "MQA22.30A.I0.100";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        sim.Drive().m_SoftwareVersion = c.version;
        sim.Drive().m_IsMcFamily = c.mcFamily;
        sim.Simulator().With([](drivesim::DriveModel& model) { model.SetValue("GV10", ""); });
        shell.commands.clear();
        sim.host.ClearBoxes();
        if (c.writesGV10)
            sim.host.ScriptAnswers({win::IDYES});

        NvTarvikInfo::InitMotorParameters(0, motor);
        if (c.writesGV10) {
            EXPECT_EQ(DriveValue("GV10"), motor);
            const std::vector<win::BoxRecord> boxes = sim.host.Boxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, NvTarvikInfo::GetText(kTextSaveInitialisedMotor));
            EXPECT_EQ(boxes[0].caption, NvTarvikInfo::GetText(kTextParametersCaption));
            EXPECT_EQ(boxes[0].flags & win::MB_TYPEMASK, win::MB_YESNO);
            EXPECT_EQ(shell.commands, std::vector<std::string>{"GC1"});
        } else {
            EXPECT_EQ(DriveValue("GV10"), "");
            EXPECT_TRUE(sim.host.Boxes().empty());
            EXPECT_EQ(shell.commands, std::vector<std::string>{"GC10"});
        }
    }
}

TEST_F(Parameters, MotorInitialisationAnsweredNoReadsTheValuesBack)
{
    struct Case {
        const char* name;
        int readMode;
        const char* driveRaw;  // PP159 on the drive after the initialisation
        const char* copyText;
    };
    const Case cases[] = {
        // The reread uploads the table to TMP\TMP.TMP; No loads that copy.
        {"table copy", NvDriveInfo::kReadTable, "77", "7.7"},
        // The parameter stream, which ends with the notification.
        {"parameter stream", NvDriveInfo::kReadStream, "88", "8.8"},
    };
    Connect();
    sim.Drive().m_SoftwareVersion = "V06.02";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.Drive().m_ParamReadMode = c.readMode;
        sim.Simulator().With([&](drivesim::DriveModel& model) { model.SetValue("PP159", c.driveRaw); });
        sim.Pump();
        sim.MainWindow().Clear();
        sim.host.ScriptAnswers({win::IDNO});

        NvTarvikInfo::InitMotorParameters(0, "MQA22.30A.I0.100");
        EXPECT_EQ(CopyText("PP159", 0), c.copyText);
        EXPECT_TRUE(shell.commands.empty());
        sim.Pump();
        std::vector<uint32_t> codes = sim.MainWindow().Notifications();
        std::erase(codes, APPN_TASKSCHANGED);  // progress tasks of the reads
        EXPECT_EQ(codes, (std::vector<uint32_t>{APPN_REREADPARAMS, APPN_VALUESREAD}));
    }
}

TEST_F(Parameters, FailedMotorWriteEndsTheInitialisation)
{
    Connect();
    sim.Drive().m_SoftwareVersion = "V06.02";
    drivesim::DriveFaults faults;
    faults.refusedNames = {"GV10"};
    sim.Simulator().SetFaults(faults);
    NvTarvikInfo::InitMotorParameters(0, "MQA22.30A.I0.100");
    sim.Pump();
    ASSERT_EQ(sim.host.Boxes().size(), 1u) << "the write's own report, no question";
    EXPECT_EQ(sim.host.Boxes()[0].text.rfind("<ERROR 4005><GV10>", 0), 0u);
    EXPECT_TRUE(sim.MainWindow().Notifications().empty());
    EXPECT_TRUE(shell.commands.empty());
}

TEST_F(Parameters, CommandsGoToTheShell)
{
    EXPECT_TRUE(NvTarvikInfo::RunCommand("GC4"));
    EXPECT_EQ(NvTarvikInfo::RunGC1(5), 1);
    EXPECT_EQ(shell.commands, (std::vector<std::string>{"GC4", "GC1"}));
    NvTarvikInfo::SetShellServices(nullptr);
    EXPECT_FALSE(NvTarvikInfo::RunCommand("GC4"));
    EXPECT_EQ(NvTarvikInfo::RunGC1(0), 1);
}

// ---- Reads and lookups ---------------------------------------------------------

TEST_F(Parameters, ParameterTextAndRawValue)
{
    Offline(kDisconnected);
    Copy("PP159")->SetValueText("125", false, 3);
    struct Case {
        const char* mnemonic;
        int set;
        int textResult;
        const char* text;  // "untouched" when not found
        int valueResult;
        int32_t value;  // 77 when untouched
    };
    const Case cases[] = {
        {"PP159", 3, 1, "12.5", 0, 125},
        {"PP159", 1, 1, "-", -1, 77},  // a set never stored
        {"MP1", 0, 1, "-", -1, 77},    // a text never stored
        {"XP999", 0, 0, "untouched", -1, 77},
        {"GV2", 0, 0, "untouched", -1, 77},  // variables are not parameters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mnemonic) + "." + std::to_string(c.set));
        std::string text = "untouched";
        EXPECT_EQ(NvTarvikInfo::GetParameterText(0, text, c.mnemonic, c.set), c.textResult);
        EXPECT_EQ(text, c.text);
        int32_t value = 77;
        EXPECT_EQ(NvTarvikInfo::GetParameterValue(0, &value, c.mnemonic, c.set), c.valueResult);
        EXPECT_EQ(value, c.value);
    }
    std::string text = "untouched";
    EXPECT_EQ(NvTarvikInfo::GetParameterText(3, text, "PP159", 0), 0);
    EXPECT_EQ(NvTarvikInfo::GetParameterValue(3, nullptr, "PP159", 0), -1);
}

TEST_F(Parameters, FindItemSearchesParametersThenVariablesThenCommands)
{
    Offline(kDisconnected);
    CGroupList& groups = sim.Drive().m_Groups;
    struct Case {
        const char* mnemonic;
        const CItemRegulador* expected;
    };
    const Case cases[] = {
        {"PP159", groups.FindItem("PP159")},
        {"GV2", groups.FindVariable("GV2")},
        {"GV11", groups.FindVariable("GV11")},  // a variable and a command: the variable
        {"GC1", sim.Drive().m_Commands.FindByMnemonic("GC1")},
        {"XX9", nullptr},
        {"", nullptr},
        {"PP159x", nullptr},
    };
    ASSERT_NE(cases[0].expected, nullptr);
    ASSERT_NE(cases[1].expected, nullptr);
    ASSERT_NE(cases[2].expected, nullptr);
    ASSERT_NE(cases[3].expected, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mnemonic);
        EXPECT_EQ(NvTarvikInfo::FindItem(0, c.mnemonic), c.expected);
        EXPECT_EQ(NvTarvikInfo::HasItem(0, c.mnemonic), c.expected != nullptr);
    }
    EXPECT_EQ(NvTarvikInfo::FindItem(1, "PP159"), nullptr);
    EXPECT_FALSE(NvTarvikInfo::HasItem(-1, "PP159"));
}

TEST_F(Parameters, ActiveSetNotifiesWithTheCurrentDrive)
{
    g_Drives.SetSize(2);
    g_Drives.SetCurrentIndex(1);
    sim.Pump();
    sim.MainWindow().Clear();

    NvTarvikInfo::SetActiveSet(0, 3);
    EXPECT_EQ(NvTarvikInfo::GetActiveSet(0), 3);
    EXPECT_EQ(NvTarvikInfo::GetActiveSet(1), 0);
    NvTarvikInfo::SetActiveSet(1, 7);
    NvTarvikInfo::SetActiveSet(1, 8);  // no such set
    NvTarvikInfo::SetActiveSet(2, 1);  // no such drive
    EXPECT_EQ(NvTarvikInfo::GetActiveSet(1), 7);
    EXPECT_EQ(NvTarvikInfo::GetActiveSet(2), 0);

    sim.Pump();
    std::vector<win::LPARAM> arguments;
    for (const RecordingWindow::Message& m : sim.MainWindow().Messages())
        if (m.msg == win::WM_APPNOTIFY && m.wParam == APPN_ACTIVESET)
            arguments.push_back(m.lParam);
    EXPECT_EQ(arguments, (std::vector<win::LPARAM>{(1 << 16) | 3, (1 << 16) | 7}));
}

TEST(SplitSetSuffix, Table)
{
    struct Case {
        const char* text;
        const char* name;
        int set;  // the caller's set is 5 before the call
    };
    const Case cases[] = {
        {"PP159.2", "PP159", 2},  {"PP159", "PP159", 0},     {"PP159.x", "PP159.x", 5},
        {"PP159.", "PP159.", 5},  {"PP159. 3", "PP159", 3},  {"PP159.3x", "PP159", 3},
        {"PP159.2.5", "PP159", 2}, {"PP159.-1", "PP159", -1}, {".4", "", 4},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string name = "before";
        int set = 5;
        EXPECT_EQ(NvTarvikInfo::SplitSetSuffix(c.text, name, set), 0);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(set, c.set);
    }
}

}  // namespace
