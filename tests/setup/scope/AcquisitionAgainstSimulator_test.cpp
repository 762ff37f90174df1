// The acquisition through the core against the in-process simulated drive,
// on the drive's clock (200 ms a tick): every access in order for a single
// start with the 32-bit test, a drive without channel words, a refused
// start answered yes and no, roll mode with its overflow, continuous
// re-arming, and a refused name at every step ending the run.
#include "setup/scope/Acquisition.h"

#include "platform/win/clock.h"
#include "platform/win/messagebox.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/core/FamilyCapabilities.h"
#include "setup/model/DriveFamily.h"
#include "setup/scope/CoreScopeDrive.h"
#include "sim/drive/ScopeRecorder.h"
#include "tests/setup/core/SimulatedDrive.h"
#include "tests/setup/scope/ScopeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using coretest::Route;
using Transcript = std::vector<std::string>;

// The core's drive, with every access written down.
class RecordingDrive : public scope::CoreScopeDrive {
public:
    RecordingDrive() : CoreScopeDrive(0) {}
    int ReadVar(const std::string& name, std::string& value, bool report) override
    {
        transcript.push_back("R " + name);
        return CoreScopeDrive::ReadVar(name, value, report);
    }
    int WriteVar(const std::string& name, const std::string& value, bool report) override
    {
        transcript.push_back("W " + name + "=" + value);
        return CoreScopeDrive::WriteVar(name, value, report);
    }
    int ReadDomain(const std::string& name, std::string& hex, int* length) override
    {
        transcript.push_back("D " + name + " " + std::to_string(*length));
        return CoreScopeDrive::ReadDomain(name, hex, length);
    }
    Transcript transcript;
};

class ScopeAgainstSimulator : public ::testing::Test {
protected:
    ScopeAgainstSimulator()
    {
        EXPECT_TRUE(sim.Attach("kel-axis", Route::InProcess));
        NvDriveInfo& record = sim.Drive();
        record.m_Family = FamilyKEL;
        record.SetVersionString("V06.02 AXIS");
        ApplyFamilyCapabilities(record, GetFamilyCapabilities(FamilyKEL, 602));
        record.m_VersionFolder = "0602";
        EXPECT_TRUE(record.LoadDescriptor("ENGLISH").Succeeded());
        EXPECT_EQ(sim.Open(), 0);
        NvTarvikInfo::SetConnectionStatus(kConnected);
    }

    // The model and acquisition, made once the drive record is as the test wants it.
    void Make(int channelWordsMode = NvDriveInfo::kReadStream)
    {
        sim.Drive().m_ParamReadMode = channelWordsMode;
        model = std::make_unique<scope::ScopeModel>(drive, window);
        acquisition = std::make_unique<scope::Acquisition>(*model);
        model->jp15Class = drive.JP15Class();
        model->SetChannelItem(0, "SV2");
        model->SetChannelItem(1, "CV3");
        model->EnableChannel(0, true);
        model->EnableChannel(1, true);
    }

    void Recorder(const std::function<void(drivesim::RecorderProfile&)>& change)
    {
        sim.Simulator().With([&](drivesim::DriveModel& m) {
            drivesim::RecorderProfile profile = m.Recorder().Profile();
            change(profile);
            m.Recorder().SetProfile(profile);
        });
    }

    // One tick of the window's timer, 200 ms after the last.
    void Tick()
    {
        clock.Advance(200);
        acquisition->OnTimer();
    }
    Transcript Ticks(int count)
    {
        drive.transcript.clear();
        for (int i = 0; i < count; ++i)
            Tick();
        return drive.transcript;
    }
    Transcript RunToIdle(int maxTicks = 100)
    {
        drive.transcript.clear();
        for (int i = 0; i < maxTicks && acquisition->phase != -1; ++i)
            Tick();
        Tick();
        return drive.transcript;
    }
    static bool Contains(const Transcript& transcript, const Transcript& part)
    {
        return std::search(transcript.begin(), transcript.end(), part.begin(), part.end()) != transcript.end();
    }

    win::FakeClock clock{0, 5003};
    win::ScopedClock scopedClock{clock};
    coretest::SimulatedDrive sim;
    RecordingDrive drive;
    scopetest::RecordingWindow window;
    std::unique_ptr<scope::ScopeModel> model;
    std::unique_ptr<scope::Acquisition> acquisition;
};

TEST_F(ScopeAgainstSimulator, ASingleCaptureWithThe32BitTest)
{
    Make();
    model->timeBase.SetTimeBaseText("3,0");  // 160 x 62.5 µs
    acquisition->triggerButtons = {true, false, false};
    const Transcript transcript = RunToIdle();
    EXPECT_EQ(transcript, Transcript{});  // nothing before a start
    acquisition->OnSingleAcquisition(true);
    const Transcript run = RunToIdle();
    const Transcript expected = {
        "R JP5", "W JP5=16384", "W JP5=0", "W JP1=SV2", "W JP2=CV3", "W JP5=16384", "W JP6=0", "W JP18=-1",
        "W JP19=1", "W JP20=0", "W JP14=10", "W JP12=1", "W JP9=160", "W JP15=0", "W JV10=1", "R JV10",
        "R JV11", "R JV16", "D JV5 640", "D JV6 640",
    };
    EXPECT_EQ(run, expected);
    EXPECT_TRUE(sim.host.Boxes().empty());
    ASSERT_TRUE(model->wideSamples);
    const std::vector<double>& speed = model->channels[0].raw;
    ASSERT_EQ(speed.size(), 160u);
    // The sine of the drive rises through 0 at the trigger sample (10 %).
    EXPECT_EQ(model->triggerSample, 16);
    EXPECT_LT(speed[15], 0);
    EXPECT_GE(speed[16], 0);
    for (double value : speed)
        EXPECT_LE(std::fabs(value), 30000);
    // CV3 counts every 5 ms; the capture spans 10 ms.
    const std::vector<double>& count = model->channels[1].raw;
    EXPECT_LE(count.back() - count.front(), 2);
    EXPECT_EQ(window.Trace(0, true).count, 160);
}

TEST_F(ScopeAgainstSimulator, ADriveWithoutChannelWordsGets16BitSamples)
{
    Make(NvDriveInfo::kReadTable);
    model->timeBase.SetTimeBaseText("3,0");
    acquisition->OnSingleAcquisition(true);
    const Transcript run = RunToIdle();
    const Transcript expected = {
        "R JP5", "W JP5=16384", "W JP5=0", "W JP1=SV2", "W JP2=CV3", "W JP18=-1", "W JP19=1", "W JP13=0",
        "W JP14=10", "W JP12=1", "W JP9=160", "W JP15=2", "W JV10=1", "R JV10",
        "R JV11", "R JV16", "D JV5 320", "D JV6 320",
    };
    EXPECT_EQ(run, expected);
    EXPECT_FALSE(model->wideSamples);
    EXPECT_EQ(model->channels[0].Samples(), 160);
}

TEST_F(ScopeAgainstSimulator, ARefusedStartAnsweredYesAndNo)
{
    Make();
    Recorder([](drivesim::RecorderProfile& p) { p.minimumPeriod = 4; });
    window.texts[{22, 26}] = "Use %s (%s, %s)?";
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // 800 x 62.5 µs; the drive takes 250 µs at least.
        model->timeBase.SetTimeBaseText("5,0");
        window.answers = {yes ? win::IDYES : win::IDNO};
        window.boxes.clear();
        acquisition->OnSingleAcquisition(true);
        const Transcript run = RunToIdle();
        ASSERT_EQ(window.boxes.size(), 1u);
        EXPECT_NE(window.boxes[0].text.find("250 \xB5s"), std::string::npos) << window.boxes[0].text;
        if (!yes) {
            EXPECT_EQ(run.back(), "R JP12");
            continue;
        }
        EXPECT_TRUE(Contains(run, {"R JV10", "R JP12", "W JP14=10", "W JP12=4", "W JP9=200", "W JP15=2", "W JV10=1",
                                   "R JV10", "R JV11"}));
        EXPECT_EQ(model->timeBase.samples, 200);
        EXPECT_EQ(model->channels[0].Samples(), 200);
        EXPECT_TRUE(sim.host.Boxes().empty());
    }
}

TEST_F(ScopeAgainstSimulator, RollModeStreamsAndReArmsAfterAnOverflow)
{
    Make();
    model->timeBase.SetTimeBaseText("11,0");  // 500 ms: 1000 x 5 ms
    acquisition->OnContinuousAcquisition(true);
    const Transcript start = Ticks(13);
    EXPECT_TRUE(Contains(start, {"W JP12=80", "W JP9=1000", "W JP15=3", "W JV10=1", "R JV10"}));
    // Every cycle reads the status and both buffers: about 200 new samples a second.
    const Transcript cycles = Ticks(25);
    EXPECT_EQ(std::count(cycles.begin(), cycles.end(), "R JV11"), 5);
    EXPECT_EQ(std::count(cycles.begin(), cycles.end(), "D JV5 4000"), 5);
    EXPECT_GT(model->rollTotals[0], 800);
    EXPECT_EQ(model->channels[0].buffer.size(), 8000u);
    EXPECT_EQ(model->channels[0].Samples(), 1000);
    // The newest samples sit at the end of the window: CV3 counts every 5 ms.
    const std::vector<double>& count = model->channels[1].raw;
    EXPECT_EQ(count[999] - count[998], 1);
    // The program away for six seconds: the drive's buffer overflows.
    clock.Advance(6000);
    const Transcript rearm = Ticks(10);
    EXPECT_TRUE(Contains(rearm, {"R JV11", "W JP15=3", "W JV10=1", "R JV10"}));
    acquisition->OnContinuousAcquisition(false);
    RunToIdle();
    EXPECT_TRUE(sim.host.Boxes().empty());
}

TEST_F(ScopeAgainstSimulator, ContinuousCapturesReArmTheSameSetUp)
{
    Make();
    model->timeBase.SetTimeBaseText("6,3");  // 100 x 1 ms
    acquisition->OnContinuousAcquisition(true);
    Ticks(13);
    const Transcript cycle = Ticks(12);
    EXPECT_TRUE(Contains(cycle, {"R JV11", "R JV16", "D JV5 400", "D JV6 400", "W JV10=1", "R JV10", "R JV11"}));
    EXPECT_FALSE(Contains(cycle, {"W JP1=SV2"}));
    EXPECT_EQ(acquisition->phase, 2);
    acquisition->OnContinuousAcquisition(false);
    RunToIdle();
    EXPECT_EQ(window.uiStates.back(), scope::kUiReady);
}

TEST_F(ScopeAgainstSimulator, ARefusedNameAtAnyStepEndsTheRunIdle)
{
    Make();
    model->timeBase.SetTimeBaseText("3,0");
    for (const char* name : {"JP1", "JP2", "JP6", "JP18", "JP19", "JP20", "JP14", "JP12", "JP9", "JP15", "JV10",
                             "JV11", "JV16", "JV5", "JV6"}) {
        SCOPED_TRACE(name);
        drivesim::DriveFaults faults;
        faults.refusedNames = {name};
        sim.Simulator().SetFaults(faults);
        sim.host.ClearBoxes();
        window.uiStates.clear();
        acquisition->OnSingleAcquisition(true);
        const Transcript run = RunToIdle();
        EXPECT_EQ(acquisition->phase, -1);
        EXPECT_FALSE(acquisition->single);
        EXPECT_EQ(window.uiStates.back(), scope::kUiReady);
        EXPECT_FALSE(window.timerRunning);
        // The core's box names the variable; nothing is asked after it.
        ASSERT_EQ(sim.host.Boxes().size(), 1u);
        EXPECT_NE(sim.host.Boxes()[0].text.find(name), std::string::npos) << sim.host.Boxes()[0].text;
        const std::string last = run.back();
        EXPECT_NE(last.find(name), std::string::npos) << last;
    }
    sim.Simulator().SetFaults({});
}

}  // namespace
