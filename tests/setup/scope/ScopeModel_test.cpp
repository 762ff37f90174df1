// The channel model: scaling (steps, typed scales, automatic scale, the
// offset toggle), the trigger list, stored buffers, references, resets and
// the processing of a capture into traces, with the faults it must not
// have: a zero scale, stale channels, a time axis shorter than its traces.
#include "setup/scope/ScopeModel.h"

#include "platform/win/numbers.h"
#include "setup/scope/SampleDecoding.h"
#include "tests/setup/scope/ScopeTestSupport.h"
#include "platform/win/paths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using scope::ChannelRecord;
using scopetest::RecordingWindow;
using scopetest::ScriptedDrive;

std::string Hex16(const std::vector<int>& values)
{
    std::string text;
    for (int v : values)
        text += win::FormatHex(static_cast<uint16_t>(v), true, 4);
    return text;
}

std::string Hex32(const std::vector<int64_t>& values)
{
    std::string text;
    for (int64_t v : values) {
        const std::string digits = win::FormatHex(static_cast<uint32_t>(v), true, 8);
        text += digits.substr(4) + digits.substr(0, 4);
    }
    return text;
}

class ScopeModelTest : public ::testing::Test {
protected:
    ScopeModelTest()
    {
        // SV2: 4 bytes, signed, one decimal (raw = shown x 10); CV3: 2 bytes, unsigned.
        drive.items["SV2"] = scopetest::MakeVariable(2, 4, true, -10, "rpm");
        drive.items["CV3"] = scopetest::MakeVariable(3, 2, false);
        drive.parameters["JP5"] = "16388";
        drive.parameters["JP6"] = "3";
    }

    // A capture of the texts as the acquisition leaves it: samples, period,
    // the buffers, then the processing.
    void Capture(int samples, double period, const std::string& text1, const std::string& text2, bool wide = false)
    {
        model.timeBase.samples = samples;
        model.timeBase.period = period;
        model.timeBase.timePerDivision = samples * period / 10;
        model.wideSamples = wide;
        model.channels[0].buffer = text1;
        model.channels[1].buffer = text2;
        model.ProcessCapture();
    }

    void Bind()
    {
        model.SetChannelItem(0, "SV2");
        model.SetChannelItem(1, "CV3");
        model.EnableChannel(0, true);
        model.EnableChannel(1, true);
    }

    ScriptedDrive drive;
    RecordingWindow window;
    scope::ScopeModel model{drive, window};
};

TEST_F(ScopeModelTest, ScaleStepsTypedScalesAndAutomaticScale)
{
    const struct {
        const char* name;
        const char* mnemonic;  // "" no item
        double scale;
        bool finer;
        int step;
        double expected;
    } steps[] = {
        {"finer from 2e9", "", 2e9, true, 1, 1e9},
        {"coarser from 1", "", 1, false, 27, 2},
        {"zero finer", "", 0.0, true, 28, 1},
        {"zero coarser", "", 0.0, false, 28, 1},
        {"above the coarsest", "", 5e9, false, 0, 2e9},
        {"between steps finer", "", 300, true, 21, 200},
        {"between steps coarser", "", 300, false, 20, 500},
        // In the item's units: 50 rpm are 500 raw per division.
        {"item finer", "SV2", 50, true, 21, 20},
        {"item coarser", "SV2", 50, false, 19, 100},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        ChannelRecord& record = model.channels[0];
        record.mnemonic = s.mnemonic;
        record.item = model.FindChannelVariable(s.mnemonic);
        record.scale = s.scale;
        model.StepScale(0, false, s.finer);
        EXPECT_EQ(record.scaleStep, s.step);
        EXPECT_DOUBLE_EQ(record.scale, s.expected);
    }

    // Typed scales stay inside 1 .. 2e9 raw per division.
    model.channels[0].item = nullptr;
    model.SetScale(0, false, 0.25);
    EXPECT_DOUBLE_EQ(model.channels[0].scale, 1.0);
    model.SetScale(0, false, 3e9);
    EXPECT_DOUBLE_EQ(model.channels[0].scale, 2e9);
    model.channels[0].item = model.FindChannelVariable("SV2");
    model.SetScale(0, false, 1e9);
    EXPECT_DOUBLE_EQ(model.channels[0].scale, 2e8);
    model.SetScale(0, false, 0.01);
    EXPECT_DOUBLE_EQ(model.channels[0].scale, 0.1);
    model.SetScale(0, false, std::nan(""));
    EXPECT_DOUBLE_EQ(model.channels[0].scale, 0.1);

    // Automatic scale: a peak of 3e9 raw fits at 1e9 per division, not 5e8.
    ChannelRecord& record = model.channels[1];
    record.item = nullptr;
    record.raw = {0, -3e9, 1};
    record.plotted.assign(3, 0);
    model.AutoScaleRecord(1, false);
    EXPECT_EQ(record.scaleStep, 1);
    EXPECT_DOUBLE_EQ(record.scale, 1e9);
    record.raw = {0, 1, 0};
    model.AutoScaleRecord(1, false);
    EXPECT_EQ(record.scaleStep, 28);
    record.raw = {6e9};
    model.AutoScaleRecord(1, false);
    EXPECT_EQ(record.scaleStep, 0);
}

TEST_F(ScopeModelTest, ShiftFollowsTheScaleWithZoomSettings)
{
    Bind();
    Capture(4, 1.0, Hex16({10, 20, 30, 40}), Hex16({1, 2, 3, 4}));
    ChannelRecord& record = model.channels[1];
    record.scale = 1000;
    record.shift = 7;
    drive.zoom = false;
    model.StepScale(1, false, true);  // 500
    EXPECT_EQ(record.shift, 7);
    drive.zoom = true;
    model.StepScale(1, false, true);  // 200: 7 x 500 / 200 = 17.5
    EXPECT_EQ(record.shift, 17);
    EXPECT_DOUBLE_EQ(window.offsets[1], 17 * 2e8);
    EXPECT_DOUBLE_EQ(record.plotted[0], 1 * 2e9 / 200 + 17 * 2e8);
}

TEST_F(ScopeModelTest, OffsetToggleRescalesWithTheScaleTheBoxShows)
{
    Bind();
    Capture(3, 1.0, Hex16({10, 20, 30}), Hex16({1, 2, 3}));
    ChannelRecord& record = model.channels[0];
    // A typed scale leaves the step where it was (0, 2e9 raw): the trace
    // must still be drawn at the typed scale.
    model.SetScale(0, false, 50);  // 500 raw per division
    ASSERT_EQ(record.scaleStep, 0);
    model.ToggleOffset(0, false);
    EXPECT_EQ(record.offsetFlag, 1);
    EXPECT_DOUBLE_EQ(record.offset, 20);
    EXPECT_DOUBLE_EQ(record.plotted[0], -10 * 2e9 / 500);
    EXPECT_DOUBLE_EQ(record.plotted[2], 10 * 2e9 / 500);
    model.ToggleOffset(0, false);
    EXPECT_EQ(record.offsetFlag, 0);
    EXPECT_DOUBLE_EQ(record.plotted[0], 10 * 2e9 / 500);

    // Without samples the toggle only flips the flag.
    ChannelRecord& reference = model.references[0];
    model.ToggleOffset(0, true);
    EXPECT_EQ(reference.offsetFlag, 1);
    EXPECT_DOUBLE_EQ(reference.offset, 0);
}

TEST_F(ScopeModelTest, NoZeroScaleReachesThePlottedValues)
{
    Bind();
    // As a channel stands before anything restored its scale.
    model.channels[0].scale = 0.0;
    model.channels[0].scaleStep = 20;  // 500 raw
    model.channels[1].scale = 0.0;
    model.channels[1].scaleStep = 28;
    Capture(2, 1.0, Hex16({1000, -1000}), Hex16({7, 0}));
    EXPECT_DOUBLE_EQ(model.channels[0].plotted[0], 4e9);
    EXPECT_DOUBLE_EQ(model.channels[0].plotted[1], -4e9);
    EXPECT_DOUBLE_EQ(model.channels[1].plotted[0], 7 * 2e9);
    for (const ChannelRecord& record : model.channels)
        for (double value : record.plotted)
            EXPECT_TRUE(std::isfinite(value));
}

TEST_F(ScopeModelTest, ACaptureBecomesTracesOverOneTimeAxis)
{
    Bind();
    model.digital[0].sourceChannel = 1;
    model.digital[0].bit = 0;
    model.digital[2].sourceChannel = 1;
    model.digital[2].bit = 2;
    model.EnableDigitalChannel(0, true);
    model.SetTriggerPosition("40");
    model.bufferStart = 3;
    model.channels[1].scale = 1;
    // Circular buffers starting at sample 3.
    Capture(5, 0.5, Hex16({40, 50, 10, 20, 30}), Hex16({4, 5, 1, 2, 3}));

    EXPECT_EQ(model.channels[0].raw, (std::vector<double>{20, 30, 40, 50, 10}));
    EXPECT_EQ(model.channels[1].raw, (std::vector<double>{2, 3, 4, 5, 1}));
    EXPECT_EQ(model.timeAxis, (std::vector<double>{0, 0.5, 1.0, 1.5, 2.0}));
    EXPECT_EQ(model.digital[0].bits, (std::vector<double>{0, 1, 0, 1, 1}));
    EXPECT_DOUBLE_EQ(model.digital[0].plotted[1], 1.8e9 + 3 * 2e9);
    EXPECT_EQ(model.digital[2].bits, (std::vector<double>{0, 0, 1, 1, 0}));
    EXPECT_DOUBLE_EQ(model.digital[2].plotted[2], 1.8e9 + 1 * 2e9);

    const scopetest::TraceState& first = window.Trace(0, true);
    EXPECT_TRUE(first.attached);
    EXPECT_TRUE(first.shown);
    EXPECT_EQ(first.name, "ANALOG CHANNEL 1");
    EXPECT_EQ(first.x, model.timeAxis);
    EXPECT_EQ(first.y, model.channels[0].plotted);
    EXPECT_EQ(window.Trace(0, false).name, "DIGITAL CHANNEL 1");
    EXPECT_TRUE(window.Trace(0, false).shown);
    EXPECT_TRUE(window.Trace(2, false).attached);
    EXPECT_FALSE(window.Trace(2, false).shown);  // set up, not enabled
    EXPECT_FALSE(window.Trace(5, false).attached);
    // Both cursors start at the trigger: 40 % of 5 samples.
    EXPECT_EQ(model.triggerSample, 2);
    EXPECT_EQ(window.cursors[0], 2);
    EXPECT_EQ(window.cursors[1], 2);
    EXPECT_EQ(window.timeBase[2], 2);

    // The next capture of the same set-up reuses the arrays and redraws.
    const int redraws = window.redraws;
    model.bufferStart = 0;
    Capture(5, 0.5, Hex16({1, 2, 3, 4, 5}), Hex16({9, 9, 9, 9, 9}));
    EXPECT_EQ(window.redraws, redraws + 1);
    EXPECT_EQ(window.Trace(0, true).y, model.channels[0].plotted);
    EXPECT_EQ(model.digital[0].bits, (std::vector<double>{1, 1, 1, 1, 1}));
}

TEST_F(ScopeModelTest, AChannelNotReadKeepsNothingOfAnEarlierCapture)
{
    Bind();
    model.digital[1].sourceChannel = 1;
    model.digital[1].bit = 1;
    model.EnableDigitalChannel(1, true);
    Capture(3, 1.0, Hex16({1, 2, 3}), Hex16({3, 3, 3}));
    ASSERT_TRUE(model.channels[1].HasRaw());
    ASSERT_TRUE(window.Trace(1, true).attached);
    ASSERT_TRUE(window.Trace(1, false).attached);
    // Channel 2 was not read this time: its buffer came back empty.
    Capture(3, 1.0, Hex16({4, 5, 6}), "");
    EXPECT_FALSE(model.channels[1].HasRaw());
    EXPECT_FALSE(model.channels[1].trace);
    EXPECT_FALSE(window.Trace(1, true).attached);
    EXPECT_TRUE(model.digital[1].bits.empty());
    EXPECT_FALSE(window.Trace(1, false).attached);
    EXPECT_EQ(model.channels[0].raw, (std::vector<double>{4, 5, 6}));
}

TEST_F(ScopeModelTest, AReferenceOnAShorterAxisNeverHasTracesReadPastIt)
{
    Bind();
    Capture(4, 1.0, Hex16({1, 2, 3, 4}), Hex16({1, 2, 3, 4}));
    model.CopyToReference(0, 0);
    const ChannelRecord& reference = model.references[0];
    ASSERT_TRUE(reference.enabled);
    ASSERT_EQ(reference.raw, (std::vector<double>{1, 2, 3, 4}));
    ASSERT_TRUE(window.Trace(2, true).attached);
    EXPECT_EQ(window.Trace(2, true).name, "ANALOG CHANNEL 3");

    // A capture of more samples while the reference keeps the old axis.
    model.rebuild = true;
    Capture(9, 1.0, Hex16({1, 2, 3, 4, 5, 6, 7, 8, 9}), Hex16({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_GE(model.timeAxis.size(), 9u);
    // The old points keep their times; the axis goes on at its own step.
    EXPECT_EQ(model.timeAxis, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    for (int index = 0; index < 4; ++index) {
        const scopetest::TraceState& trace = window.Trace(index, true);
        if (!trace.attached)
            continue;
        EXPECT_LE(trace.count, static_cast<int>(model.timeAxis.size())) << index;
        EXPECT_EQ(trace.xPointer, model.timeAxis.data()) << index;
    }
    EXPECT_EQ(window.Trace(0, true).count, 9);
    EXPECT_EQ(window.Trace(2, true).count, 4);
    // The reference's trace was put back on the new axis.
    EXPECT_TRUE(window.Trace(2, true).attached);
    window.RedrawAll();

    model.HideReference(0);
    EXPECT_FALSE(model.references[0].enabled);
    EXPECT_FALSE(window.Trace(2, true).attached);
}

TEST_F(ScopeModelTest, ReferencesDecodeTheirOwnWidthWithoutThePlugin)
{
    scope::ScopePlugin plugin;
    ASSERT_TRUE(plugin.Load(SCOPEFIX_TEST_PLUGIN)) << plugin.IsLoaded();
    scope::ScopeModel withPlugin(drive, window, &plugin);
    withPlugin.SetChannelItem(0, "SV2");
    withPlugin.SetChannelItem(1, "CV3");
    withPlugin.timeBase.samples = 2;
    withPlugin.timeBase.period = 1.0;
    withPlugin.wideSamples = true;
    withPlugin.channels[0].buffer = Hex32({10, -20});
    withPlugin.channels[1].buffer = Hex32({65535, 3});
    withPlugin.ProcessCapture();
    // The plug-in added 1 to the live samples.
    EXPECT_EQ(withPlugin.channels[0].raw, (std::vector<double>{11, -19}));
    EXPECT_EQ(withPlugin.channels[1].raw, (std::vector<double>{65536, 4}));
    withPlugin.CopyToReference(0, 1);
    EXPECT_TRUE(withPlugin.references[1].wide);
    EXPECT_EQ(withPlugin.references[1].raw, (std::vector<double>{10, -20}));

    // A library without the export, and none at all, change nothing.
    scope::ScopePlugin none;
    EXPECT_FALSE(none.Load("/nonexistent/Scopefix.so"));
    double sample = 5;
    none.Apply(&sample, nullptr, 1);
    EXPECT_DOUBLE_EQ(sample, 5);
}

TEST_F(ScopeModelTest, ThePluginIsFoundInTheProgramFolderOnly)
{
    testsupport::TempDir home;
    std::filesystem::copy_file(SCOPEFIX_TEST_PLUGIN, home.Path() + "/Scopefix.so");
    win::SetProgramFolder(home.Path());
    scope::ScopePlugin plugin;
    EXPECT_TRUE(plugin.LoadFromProgramFolder());
    double a = 1, b = 2;
    plugin.Apply(&a, &b, 1);
    EXPECT_DOUBLE_EQ(a + b, 5);
    win::SetProgramFolder("");
    testsupport::TempDir empty;
    win::SetProgramFolder(empty.Path());
    scope::ScopePlugin missing;
    EXPECT_FALSE(missing.LoadFromProgramFolder());
    win::SetProgramFolder("");
}

TEST_F(ScopeModelTest, TheTriggerListFollowsTheChannels)
{
    int changes = 0;
    model.onTriggerChanged = [&] { ++changes; };
    model.SetChannelItem(0, "SV2");
    model.EnableChannel(0, true);
    ASSERT_EQ(model.triggerList.size(), 1u);
    EXPECT_EQ(model.triggerList[0].text, "ACH1");
    EXPECT_EQ(model.triggerList[0].data, (1u << 16) | 0xFFFFu);
    EXPECT_EQ(model.triggerSelected, 0);
    EXPECT_EQ(model.triggerSource, 1);
    EXPECT_EQ(model.triggerBit, -1);

    model.digital[3].sourceChannel = 0;
    model.digital[3].bit = 5;
    model.EnableDigitalChannel(3, true);
    ASSERT_TRUE(model.IsTriggerEntry("DCH4"));
    EXPECT_TRUE(model.SelectTrigger("DCH4"));
    EXPECT_EQ(model.triggerSource, 1);
    EXPECT_EQ(model.triggerBit, 5);
    EXPECT_FALSE(model.SelectTrigger("NONE"));
    EXPECT_EQ(model.triggerSelected, 0);

    // A digital channel of a channel not in the list gets no entry.
    model.digital[4].sourceChannel = 1;
    model.digital[4].bit = 1;
    model.EnableDigitalChannel(4, true);
    EXPECT_FALSE(model.IsTriggerEntry("DCH5"));

    // Re-binding clears the channel's digital channels; disabling drops its entry.
    model.SetChannelItem(0, "CV3");
    EXPECT_FALSE(model.IsTriggerEntry("DCH4"));
    EXPECT_EQ(model.digital[3].sourceChannel, -1);
    model.EnableChannel(0, false);
    EXPECT_TRUE(model.triggerList.empty());
    EXPECT_EQ(model.triggerSelected, -1);
    EXPECT_EQ(model.triggerSource, -1);
    EXPECT_GT(changes, 4);
    EXPECT_EQ(model.DigitalLabel(3), "");
    model.digital[3] = {1, 4, "CV3", {}, {}, false, false, "Brake"};
    EXPECT_EQ(model.DigitalLabel(3), "Brake ( CV3[4] )");
}

TEST_F(ScopeModelTest, StoredBuffersInAndOutOfRollMode)
{
    model.timeBase.samples = 3;
    model.StoreBuffer(0, Hex16({1, 2, 3}), 6, false);
    EXPECT_EQ(model.channels[0].buffer, Hex16({1, 2, 3}));
    EXPECT_EQ(model.readCounts[0], 3);
    // A triggered roll-mode capture keeps the capture's samples only.
    model.triggered = true;
    model.StoreBuffer(0, Hex16({1, 2, 3, 4}), 8, true);
    EXPECT_EQ(model.channels[0].buffer, Hex16({1, 2, 3}));
    // Roll data: the first sample repeats the last one read.
    model.triggered = false;
    model.StoreBuffer(0, Hex16({3, 4, 5}), 6, true);
    EXPECT_EQ(model.rollBuffers[0], Hex16({4, 5}));
    EXPECT_EQ(model.rollTotals[0], 2);
    EXPECT_EQ(model.readCounts[0], 2);
    // No new data.
    model.StoreBuffer(0, "", 0, true);
    EXPECT_EQ(model.readCounts[0], 0);
    EXPECT_EQ(model.rollTotals[0], 2);
    // Channel 1 disabled takes channel 2's count.
    model.channels[0].enabled = false;
    model.wideSamples = true;
    model.StoreBuffer(1, Hex32({1, 2, 3}), 12, true);
    EXPECT_EQ(model.readCounts[1], 2);
    EXPECT_EQ(model.readCounts[0], 2);
}

TEST_F(ScopeModelTest, ResetsAndTheTriggerPosition)
{
    Bind();
    Capture(2, 1.0, Hex16({1, 2}), Hex16({1, 2}));
    model.triggerMode = 1;
    model.ResetChannels();
    // The descriptor's channel words with bit 14 cleared.
    EXPECT_EQ(model.channelWords[0], 4);
    EXPECT_EQ(model.channelWords[1], 3);
    EXPECT_EQ(model.triggerEdge, 1);
    EXPECT_EQ(model.channels[0].mnemonic, "");
    EXPECT_TRUE(model.channels[0].enabled);
    EXPECT_FALSE(model.references[0].enabled);
    EXPECT_DOUBLE_EQ(model.channels[0].scale, 0.0);
    EXPECT_EQ(model.digital[0].sourceChannel, -1);
    EXPECT_TRUE(model.timeAxis.empty());
    for (const scopetest::TraceState& trace : window.analogue)
        EXPECT_FALSE(trace.attached);

    // A descriptor without JP5 and JP6 gives channel word 0.
    drive.parameters.clear();
    model.ResetChannels();
    EXPECT_EQ(model.channelWords[0], 0);
    EXPECT_EQ(model.channelWords[1], 0);

    // Record resets keep the scale and the width.
    model.channels[1].scale = 5;
    model.channels[1].wide = true;
    model.channels[1].mnemonic = "CV3";
    model.ResetChannelRecord(1);
    EXPECT_EQ(model.channels[1].mnemonic, "");
    EXPECT_DOUBLE_EQ(model.channels[1].scale, 5);
    EXPECT_TRUE(model.channels[1].wide);
    model.ResetDigitalRecord(2);
    EXPECT_EQ(model.digital[2].sourceChannel, 0);
    EXPECT_EQ(model.digital[2].bit, 0);

    // The position is held in 0-99, so the trigger sample lies in the capture.
    const struct {
        const char* text;
        int percent;
        int sampleOf1000;
    } positions[] = {{"10", 10, 100}, {"150", 99, 990}, {"100", 99, 990}, {"-5", 0, 0}, {"abc", 0, 0}, {"99", 99, 990}};
    for (const auto& p : positions) {
        model.SetTriggerPosition(p.text);
        EXPECT_EQ(model.TriggerPercent(), p.percent) << p.text;
        EXPECT_EQ(model.TriggerPositionText(), std::to_string(p.percent));
        EXPECT_EQ(model.TriggerSampleOf(1000), p.sampleOf1000) << p.text;
    }
    model.SetTriggerPosition("99");
    EXPECT_EQ(model.TriggerSampleOf(1), 0);
    EXPECT_EQ(model.TriggerSampleOf(0), 0);
}

TEST_F(ScopeModelTest, ChannelsWithoutAnItemAreUnsignedAndUnscaled)
{
    model.SetChannelItem(0, "XV9");
    EXPECT_EQ(model.channels[0].item, nullptr);
    EXPECT_DOUBLE_EQ(model.channels[0].scale, 1.0);
    EXPECT_EQ(model.UnitsPerDivisionText(0, false), "*/Div");
    model.SetScale(0, false, 100);
    Capture(2, 1.0, Hex16({0xFFFF, 2}), "");
    EXPECT_EQ(model.channels[0].raw, (std::vector<double>{65535, 2}));
    EXPECT_DOUBLE_EQ(model.channels[0].plotted[1], 2 * 2e9 / 100);
    model.SetChannelItem(0, "SV2");
    EXPECT_DOUBLE_EQ(model.channels[0].scale, 2e8);
    EXPECT_EQ(model.UnitsPerDivisionText(0, false), "rpm/Div");
    EXPECT_EQ(model.ScaleText(0, false), "2e+08");
}

}  // namespace
