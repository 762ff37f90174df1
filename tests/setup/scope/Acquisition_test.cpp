// The acquisition against a scripted drive: the exact order and text of
// every access of a start, the refused start, roll mode and re-arming; a
// failure at any access ends the run; values out of bounds and long domain
// answers end it with one message; the 32-bit test reports a failed restore.
#include "setup/scope/Acquisition.h"

#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "setup/model/DriveFamily.h"
#include "tests/setup/scope/ScopeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using scope::Acquisition;
using scope::ScopeModel;
using Transcript = std::vector<std::string>;

std::string Hex16(int count, int first)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += win::FormatHex(static_cast<uint16_t>(first + i), true, 4);
    return text;
}

class AcquisitionTest : public ::testing::Test {
protected:
    AcquisitionTest()
    {
        drive.items["SV2"] = scopetest::MakeVariable(2, 4, true, -10, "rpm");
        drive.items["CV3"] = scopetest::MakeVariable(3, 2, false);
        drive.values = {{"JP5", "0"}, {"JP6", "0"}, {"JV11", "16385"}, {"JV16", "3"}, {"JV10", "0"}};
        drive.keep = {"JV10"};
        model = std::make_unique<ScopeModel>(drive, window);
        acquisition = std::make_unique<Acquisition>(*model);
        model->jp15Class = 1;
        model->SetChannelItem(0, "SV2");
        model->SetChannelItem(1, "CV3");
        model->EnableChannel(0, true);
        model->EnableChannel(1, true);
        // 16 samples of 62.5 µs.
        model->timeBase.SetTimeBaseText("0,0");
    }

    // Ticks until the run has ended and been tidied up; the accesses made.
    Transcript RunToIdle(int maxTicks = 200)
    {
        drive.transcript.clear();
        for (int tick = 0; tick < maxTicks && acquisition->phase != -1; ++tick)
            acquisition->OnTimer();
        acquisition->OnTimer();  // the tidy-up
        return drive.transcript;
    }

    Transcript Ticks(int count)
    {
        drive.transcript.clear();
        for (int tick = 0; tick < count; ++tick)
            acquisition->OnTimer();
        return drive.transcript;
    }

    static bool Contains(const Transcript& transcript, const Transcript& part)
    {
        return std::search(transcript.begin(), transcript.end(), part.begin(), part.end()) != transcript.end();
    }

    scopetest::ScriptedDrive drive;
    scopetest::RecordingWindow window;
    std::unique_ptr<ScopeModel> model;
    std::unique_ptr<Acquisition> acquisition;
};

TEST_F(AcquisitionTest, ASingleStartWritesTheSetUpInOrderAndReadsOneCapture)
{
    drive.domains["JV5"] = std::string(128, '0');
    drive.domains["JV6"] = Hex16(32, 0);
    acquisition->OnSingleAcquisition(true);
    EXPECT_EQ(acquisition->phase, 1);
    EXPECT_TRUE(window.timerRunning);
    const Transcript expected = {
        // The silent test of 32-bit samples, then the set-up.
        "R JP5", "W JP5=16384", "W JP5=0", "W JP1=SV2", "W JP2=CV3",
        // SV2 is 4 bytes long and the drive took bit 14: 32-bit samples.
        "W JP5=16384", "W JP6=0", "W JP18=-1", "W JP19=1", "W JP20=0", "W JP14=10", "W JP12=1", "W JP9=16",
        "W JP15=2", "W JV10=1", "R JV10",
        // The capture: status, start index, buffers of 16 x 4 bytes.
        "R JV11", "R JV16", "D JV5 64", "D JV6 64",
    };
    EXPECT_EQ(RunToIdle(), expected);
    EXPECT_EQ(std::vector<bool>(drive.reports.begin(), drive.reports.begin() + 3), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(acquisition->wideCapable);
    EXPECT_TRUE(model->wideSamples);
    EXPECT_EQ(model->bufferStart, 3);
    EXPECT_EQ(model->channels[0].Samples(), 16);
    EXPECT_FALSE(acquisition->single);
    EXPECT_FALSE(window.timerRunning);
    EXPECT_EQ(window.uiStates, (std::vector<int>{scope::kUiStarting, scope::kUiAcquiring, scope::kUiReady}));
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(AcquisitionTest, ADriveWithoutChannelWordsIsOnlyProbed)
{
    drive.channelWords = false;
    acquisition->OnSingleAcquisition(true);
    // Steps 2 and 3 are passed over: the start takes 11 ticks.
    const Transcript start = Ticks(11);
    const Transcript expected = {"R JP5",    "W JP5=16384", "W JP5=0",   "W JP1=SV2", "W JP2=CV3",
                                 "W JP18=-1", "W JP19=1",    "W JP13=0",  "W JP14=10", "W JP12=1",
                                 "W JP9=16",  "W JP15=2",    "W JV10=1",  "R JV10"};
    EXPECT_EQ(start, expected);
    EXPECT_EQ(acquisition->phase, 2);
}

TEST_F(AcquisitionTest, ARefusedStartTakesTheDrivesPeriodOnlyWhenTheUserAgrees)
{
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        model->timeBase.SetTimeBaseText("3,0");  // 160 x 62.5 µs
        acquisition->phase = -1;
        drive.answers["JV10"] = {"1", "0"};
        // The drive keeps a period it takes: 250 µs.
        drive.values["JP12"] = "4";
        drive.keep.insert("JP12");
        window.answers = {yes ? win::IDYES : win::IDNO};
        window.boxes.clear();
        acquisition->OnSingleAcquisition(true);
        const Transcript transcript = Ticks(yes ? 20 : 14);
        ASSERT_EQ(window.boxes.size(), 1u);
        EXPECT_EQ(window.boxes[0].caption, "T22.25");
        EXPECT_EQ(window.boxes[0].flags, win::MB_YESNO | win::MB_ICONEXCLAMATION);
        if (yes) {
            // Position, period, samples, mode and start again.
            EXPECT_TRUE(Contains(transcript, {"W JV10=1", "R JV10", "R JP12", "W JP14=10", "W JP12=4", "W JP9=40",
                                              "W JP15=2", "W JV10=1", "R JV10", "R JV11"}));
            EXPECT_EQ(model->timeBase.OptionOf(3), 2);
        } else {
            EXPECT_EQ(transcript.back(), "R JP12");
            EXPECT_EQ(acquisition->phase, -1);
            EXPECT_EQ(model->timeBase.OptionOf(3), 0);
        }
    }
}

TEST_F(AcquisitionTest, RollModeReadsOverAndOverAndReArmsOnStatus3)
{
    model->timeBase.SetTimeBaseText("11,0");  // 500 ms: 1000 x 5 ms
    model->timeBase.ApplyTimeBase();
    drive.values["JV11"] = "0";
    drive.domains["JV5"] = Hex16(3, 7);
    drive.domains["JV6"] = Hex16(3, 9);
    acquisition->OnContinuousAcquisition(true);
    const Transcript start = Ticks(13);
    EXPECT_TRUE(Contains(start, {"W JP15=3", "W JV10=1", "R JV10"}));
    EXPECT_EQ(model->triggerEdge, 3);
    // Status 0: zeros stand for the samples not come yet; the buffers are read.
    const Transcript reads = Ticks(6);
    EXPECT_EQ(reads, (Transcript{"R JV11", "D JV5 2000", "D JV6 2000", "R JV11"}));
    EXPECT_EQ(model->channels[0].buffer.size(), 4000u);
    EXPECT_EQ(model->rollTotals[0], 2);
    // Status 3: the mode and the start are written again.
    drive.values["JV11"] = "3";
    const Transcript rearm = Ticks(9);
    EXPECT_TRUE(Contains(rearm, {"R JV11", "W JP15=3", "W JV10=1", "R JV10"}));
    EXPECT_EQ(window.statusText, "T22.31");
}

TEST_F(AcquisitionTest, ContinuousAcquisitionReArmsWithTheSameSetUp)
{
    acquisition->OnContinuousAcquisition(true);
    Ticks(13);
    const Transcript first = Ticks(9);
    EXPECT_EQ(first, (Transcript{"R JV11", "R JV16", "D JV5 64", "D JV6 64", "W JV10=1", "R JV10", "R JV11"}));
    EXPECT_EQ(acquisition->phase, 2);
    // The check stops it at the next tick, wherever it is.
    acquisition->OnContinuousAcquisition(false);
    EXPECT_EQ(acquisition->phase, -1);
    EXPECT_EQ(Ticks(1), Transcript{});
    EXPECT_EQ(window.uiStates.back(), scope::kUiReady);
}

TEST_F(AcquisitionTest, AFailureAtAnyAccessEndsTheRunAtTheNextTick)
{
    acquisition->OnSingleAcquisition(true);
    const size_t accesses = RunToIdle().size();
    ASSERT_EQ(accesses, 20u);
    for (int k = 0; k < static_cast<int>(accesses); ++k) {
        SCOPED_TRACE(k);
        drive.accesses = 0;
        drive.failAt = k;
        window.uiStates.clear();
        acquisition->OnSingleAcquisition(true);
        const Transcript transcript = RunToIdle();
        EXPECT_EQ(acquisition->phase, -1);
        EXPECT_FALSE(acquisition->single);
        EXPECT_FALSE(acquisition->continuous);
        EXPECT_FALSE(window.timerRunning);
        EXPECT_EQ(window.uiStates.back(), scope::kUiReady);
        if (k == 0) {
            // The 32-bit test is silent and never stops a start; without
            // JP5 read it writes nothing.
            EXPECT_EQ(transcript.size(), accesses - 2);
        } else if (k < 3) {
            EXPECT_EQ(transcript.size(), accesses);
        } else {
            EXPECT_EQ(transcript.size(), static_cast<size_t>(k + 1));
        }
    }
}

TEST_F(AcquisitionTest, ValuesOutOfBoundsEndTheRunWithOneMessage)
{
    const struct {
        const char* name;
        const char* value;
        int phase;
    } cases[] = {
        {"JP9", "0", 0},      {"JP9", "65536", 0}, {"JP9", "-1", 0},   {"JP9", "12x", 0},
        {"JP14", "101", 0},   {"JP14", "-1", 0},   {"JV16", "16", 2},  {"JV16", "-1", 2},
        {"JV16", "abc", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        drive.values = {{"JP1", "SV2"}, {"JP2", "CV3"}, {"JP5", "0"}, {"JP6", "0"},   {"JP9", "16"},
                        {"JP12", "1"},  {"JP13", "0"},  {"JP14", "10"}, {"JP15", "2"}, {"JP18", "-1"},
                        {"JP19", "1"},  {"JV11", "1"},  {"JV16", "0"},  {"JV10", "0"}};
        drive.values[c.name] = c.value;
        window.boxes.clear();
        if (c.phase == 0)
            acquisition->StartReadingSetup();
        else
            acquisition->OnSingleAcquisition(true);
        const Transcript transcript = RunToIdle();
        ASSERT_EQ(window.boxes.size(), 1u);
        EXPECT_EQ(window.boxes[0].text, std::string("S50604 ") + c.name + " " + c.value);
        EXPECT_EQ(transcript.back(), std::string("R ") + c.name);
        EXPECT_EQ(acquisition->phase, -1);
    }
    // A trigger position of 100 is held at 99, inside the capture.
    drive.values["JP14"] = "100";
    window.boxes.clear();
    acquisition->StartReadingSetup();
    Ticks(11);
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_EQ(model->TriggerPercent(), 99);
    EXPECT_EQ(model->triggerSample, 15);
}

TEST_F(AcquisitionTest, DomainAnswersAreCutAtTheLengthAndNeverLongerThanAsked)
{
    // The library says 40 bytes came but hands more text: 80 digits are kept.
    drive.domains["JV5"] = std::string(200, 'A');
    drive.deliveredLength["JV5"] = 40;
    drive.domains["JV6"] = Hex16(32, 0);
    acquisition->OnSingleAcquisition(true);
    Ticks(13 + 3);
    EXPECT_EQ(acquisition->rawBuffers[0].size(), 80u);
    EXPECT_EQ(acquisition->rawLengths[0], 40);
    // A delivery longer than asked ends the run.
    drive.deliveredLength["JV6"] = 65;
    Ticks(1);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].text, "S50604 JV6 65");
    EXPECT_EQ(acquisition->phase, -1);
}

TEST_F(AcquisitionTest, AChannelNotReadLeavesNoBufferOfAnEarlierOne)
{
    drive.values["JV11"] = "1";
    drive.domains["JV5"] = Hex16(16, 1);
    drive.domains["JV6"] = Hex16(16, 100);
    acquisition->OnSingleAcquisition(true);
    RunToIdle();
    ASSERT_TRUE(model->channels[1].HasRaw());
    model->EnableChannel(1, false);
    acquisition->OnSingleAcquisition(true);
    const Transcript transcript = RunToIdle();
    EXPECT_FALSE(Contains(transcript, {"D JV6 32"}));
    EXPECT_TRUE(Contains(transcript, {"D JV5 32"}));
    EXPECT_EQ(acquisition->rawBuffers[1], "");
    EXPECT_FALSE(model->channels[1].HasRaw());
    EXPECT_FALSE(window.Trace(1, true).attached);
}

TEST_F(AcquisitionTest, AFailedRestoreOfTheChannelWordIsReported)
{
    drive.values["JP5"] = "5";
    drive.failWrite["JP5=5"] = 4003;
    acquisition->OnSingleAcquisition(true);
    const Transcript start = Ticks(3);
    EXPECT_EQ(start, (Transcript{"R JP5", "W JP5=16384", "W JP5=5", "W JP1=SV2", "W JP2=CV3", "W JP5=0"}));
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].text, "S50605 5 ");
    // Not taken back: no 32-bit samples are asked for.
    EXPECT_FALSE(acquisition->wideCapable);
    EXPECT_EQ(acquisition->phase, 1);
}

TEST_F(AcquisitionTest, ReadingTheDrivesSetUpAwaitsTheCaptureItMakes)
{
    const struct {
        const char* name;
        bool channelWords;
        const char* jp18;
        const char* jp19;
        const char* trigger;  // selected entry, "" none
        bool missing;         // string 50603 shown
    } cases[] = {
        {"analogue trigger", true, "-1", "2", "ACH2", false},
        {"digital trigger", true, "3", "1", "DCH1", false},
        {"no such source", true, "-1", "5", "", true},
        {"no channel words", false, "-1", "1", "ACH1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drive.channelWords = c.channelWords;
        drive.values = {{"JP1", "SV2"}, {"JP2", "CV3"}, {"JP5", "16388"}, {"JP6", "2"}, {"JP9", "800"},
                        {"JP12", "1"},  {"JP13", "-5"}, {"JP14", "25"},   {"JP15", "3"}, {"JP18", c.jp18},
                        {"JP19", c.jp19}};
        window.boxes.clear();
        window.uiStates.clear();
        model->ResetChannels();
        model->triggerSelected = -1;
        model->triggerList.clear();
        acquisition->StartReadingSetup();
        const Transcript transcript = Ticks(c.channelWords ? 11 : 9);
        Transcript expected = {"R JP1", "R JP2", "R JP5", "R JP6", "R JP9", "R JP12",
                               "R JP13", "R JP14", "R JP15", "R JP18", "R JP19"};
        if (!c.channelWords)
            expected.erase(expected.begin() + 2, expected.begin() + 4);
        EXPECT_EQ(transcript, expected);
        EXPECT_EQ(model->channels[0].mnemonic, "SV2");
        EXPECT_TRUE(model->channels[1].enabled);
        if (c.channelWords) {
            EXPECT_EQ(model->channelWords[0], 4);
        }
        EXPECT_EQ(model->timeBase.samples, 800);
        EXPECT_EQ(model->timeBase.TimeDivText(), "5 ms");
        EXPECT_EQ(model->triggerLevelText, "-5");
        EXPECT_EQ(model->TriggerPercent(), 25);
        EXPECT_EQ(model->triggerSample, 200);
        // A roll-mode set-up (3) shows as Auto.
        EXPECT_EQ(model->triggerMode, 2);
        const std::string selected =
            model->triggerSelected >= 0 ? model->triggerList[static_cast<size_t>(model->triggerSelected)].text : "";
        if (!c.missing) {
            EXPECT_EQ(selected, c.trigger);
        }
        EXPECT_EQ(window.boxes.size(), c.missing ? 1u : 0u);
        // The capture the set-up makes is awaited as a single one.
        EXPECT_EQ(acquisition->phase, 2);
        EXPECT_TRUE(acquisition->single);
        EXPECT_EQ(window.uiStates, (std::vector<int>{scope::kUiReadingSetup, scope::kUiAcquiring}));
        if (std::string(c.trigger) == "DCH1") {
            EXPECT_EQ(model->digital[0].sourceChannel, 0);
            EXPECT_EQ(model->digital[0].bit, 3);
            EXPECT_TRUE(model->digital[0].enabled);
        }
    }
}

TEST_F(AcquisitionTest, PowerSuppliesGiveTheirBuffersAsVariables)
{
    drive.family = FamilyZAL;
    drive.channelWords = false;
    drive.values["JV11"] = "1";
    drive.values["JV5"] = Hex16(20, 1);  // four samples more than asked
    drive.values["JV6"] = Hex16(16, 5);
    acquisition->OnSingleAcquisition(true);
    const Transcript transcript = RunToIdle();
    EXPECT_TRUE(Contains(transcript, {"R JV16", "R JV5", "R JV6"}));
    EXPECT_EQ(acquisition->rawBuffers[0], Hex16(16, 1));
    EXPECT_EQ(acquisition->rawLengths[0], 32);
    EXPECT_EQ(model->channels[0].raw[0], 4);  // rotated by the start index 3
}

TEST_F(AcquisitionTest, TriggerControlsRestartARunningAcquisitionOnly)
{
    acquisition->OnTriggerLevelChange("12");
    EXPECT_EQ(acquisition->phase, -1);
    acquisition->OnSingleAcquisition(true);
    Ticks(15);
    ASSERT_EQ(acquisition->phase, 2);
    window.uiStates.clear();
    acquisition->OnTriggerLevelChange("12.0000");
    EXPECT_EQ(acquisition->phase, 1);
    EXPECT_EQ(acquisition->step, 0);
    EXPECT_EQ(window.uiStates, std::vector<int>{scope::kUiStarting});
    // The stepped level text counts with its whole value.
    const Transcript rewrite = Ticks(7);
    EXPECT_TRUE(Contains(rewrite, {"W JP20=12"}));

    // Class 1: a click on the button already chosen keeps it and restarts nothing.
    acquisition->phase = 2;
    acquisition->OnTriggerButton(2, false);
    EXPECT_TRUE(acquisition->triggerButtons[2]);
    EXPECT_EQ(acquisition->phase, 2);
    acquisition->OnTriggerButton(0, true);
    EXPECT_EQ(acquisition->triggerButtons, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(model->triggerMode, 0);
    EXPECT_EQ(acquisition->phase, 1);

    // Class 2: independent edges, bit 8 for Auto.
    model->jp15Class = 2;
    acquisition->triggerButtons = {false, false, false};
    model->triggerMode = 2;
    acquisition->OnTriggerButton(2, true);
    EXPECT_EQ(model->triggerMode, 10);
    acquisition->OnTriggerButton(0, true);
    EXPECT_EQ(model->triggerMode, 8);
    acquisition->OnTriggerButton(1, true);
    EXPECT_EQ(model->triggerMode, 12);
    acquisition->OnTriggerButton(2, false);
    EXPECT_EQ(model->triggerMode, 4);

    // A new trigger source restarts too.
    acquisition->phase = 2;
    model->SelectTrigger("ACH2");
    EXPECT_EQ(acquisition->phase, 1);
    EXPECT_EQ(model->triggerSource, 2);
}

}  // namespace
