// The acquisition's pure rules: the status word, the trigger-mode codes of
// both JP15 classes, the roll and buffer-length gates, and what the window's
// controls may do in each state.
#include "setup/scope/Acquisition.h"

#include "tests/setup/scope/ScopeTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace scope;

TEST(AcquisitionRules, StatusWords)
{
    const struct {
        const char* text;
        int status;
        bool wide;
    } cases[] = {{"16385", 1, true}, {"16387", 3, true}, {"2", 2, false}, {"0", 0, false},
                 {"1", 1, false},    {"-49151", 1, true}, {"65535", 0xBFFF, true}, {"x", 0, false}};
    for (const auto& c : cases) {
        const RecorderStatus status = DecodeStatus(c.text);
        EXPECT_EQ(status.status, c.status) << c.text;
        EXPECT_EQ(status.wide, c.wide) << c.text;
    }
}

TEST(AcquisitionRules, TriggerModesOfBothClasses)
{
    const struct {
        std::array<bool, 3> buttons;
        int jp15Class;
        int mode;
    } cases[] = {
        {{true, false, false}, 1, 0},  {{false, true, false}, 1, 1},  {{false, false, true}, 1, 2},
        {{true, true, true}, 1, 0},    {{false, false, false}, 1, 2}, {{true, true, true}, 2, 12},
        {{false, false, false}, 2, 2}, {{true, false, false}, 2, 0},  {{false, true, true}, 2, 9},
        {{true, true, false}, 2, 4},   {{false, false, true}, 2, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TriggerModeOf(c.buttons, c.jp15Class), c.mode)
            << c.buttons[0] << c.buttons[1] << c.buttons[2] << " class " << c.jp15Class;
}

TEST(AcquisitionRules, RollAndBufferLengthGates)
{
    scopetest::ScriptedDrive drive;
    scopetest::RecordingWindow window;
    ScopeModel model(drive, window);
    Acquisition acquisition(model);
    const struct {
        const char* version;
        int mode;
        int division;  // index into the divisions
        bool roll;
    } cases[] = {
        {"v03.03", 2, 11, true},  {"v03.03", 2, 10, false}, {"v03.03", 1, 11, false},
        {"V03.02", 2, 11, false}, {"V06.02", 2, 12, true},  {"V06.02", 0, 17, false},
        {"V06.02", 10, 13, true}, {"V10.00", 2, 11, true},
    };
    for (const auto& c : cases) {
        drive.version = c.version;
        model.triggerMode = c.mode;
        model.timeBase.timeDivIndex = c.division;
        EXPECT_EQ(acquisition.CanRoll(), c.roll) << c.version << " mode " << c.mode << " " << model.timeBase.TimeDivText();
    }
    model.timeBase.samples = 800;
    drive.version = "V03.02";
    model.wideSamples = false;
    EXPECT_EQ(acquisition.GetBufferLength(), 3200);
    drive.version = "V03.03";
    EXPECT_EQ(acquisition.GetBufferLength(), 1600);
    model.wideSamples = true;
    EXPECT_EQ(acquisition.GetBufferLength(), 3200);
}

TEST(AcquisitionRules, ControlsPerState)
{
    const ControlEnables previous{true, true, true, false, true, true};
    const struct {
        int state;
        EnableInputs inputs;
        ControlEnables expected;
    } cases[] = {
        {kUiOffline, {false, true, false, false}, {false, false, false, false, false, true}},
        {kUiReadingSetup, {false, true, false, false}, {false, false, false, false, true, true}},
        {kUiReady, {false, true, false, false}, {true, true, true, true, true, true}},
        {kUiReady, {false, false, false, false}, {true, true, false, false, true, true}},
        // A reference in use holds the trigger and the time base.
        {kUiReady, {true, true, false, false}, {false, false, true, true, true, true}},
        {kUiStarting, {false, true, true, false}, {true, true, true, false, true, true}},
        {kUiAcquiring, {false, true, false, true}, {true, true, false, true, true, true}},
        // Neither check or both: as they were.
        {kUiAcquiring, {true, true, true, true}, {false, false, true, false, true, true}},
    };
    for (const auto& c : cases) {
        const ControlEnables e = EnablesFor(c.state, c.inputs, previous);
        SCOPED_TRACE(c.state);
        EXPECT_EQ(e.trigger, c.expected.trigger);
        EXPECT_EQ(e.timeBase, c.expected.timeBase);
        EXPECT_EQ(e.single, c.expected.single);
        EXPECT_EQ(e.continuous, c.expected.continuous);
        EXPECT_EQ(e.grid, c.expected.grid);
    }
    EXPECT_EQ(IconsFor(kUiAcquiring, true, true).single, 282);
    EXPECT_EQ(IconsFor(kUiAcquiring, true, true).continuous, 269);
    EXPECT_EQ(IconsFor(kUiAcquiring, false, true).continuous, 273);
    EXPECT_EQ(IconsFor(kUiStarting, true, false).single, 283);
}

}  // namespace
