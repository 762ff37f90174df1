// Digital inputs and outputs: the polling cycle, the LEDs, the output
// switches and the assignment labels.
#include "setup/monitor/DigitalIoRules.h"

#include "tests/setup/monitor/MonitorToolFixture.h"

#include <gtest/gtest.h>

using monitortooltest::Call;
using monitortooltest::R;
using monitortooltest::ScriptDrive;
using monitortooltest::W;

namespace {

TEST(DigitalIoLabels, Assignments)
{
    const ItemNameLookup names = [](char group, bool parameter, int number) -> std::optional<std::string> {
        if (group == 'S' && !parameter && number == 1)
            return "Speed";
        if (group == 'A' && parameter && number == 12)
            return std::string(40, 'n');
        return std::nullopt;
    };
    struct Case {
        bool input;
        int number;
        std::optional<std::string> value;
        const char* label;
        bool free;
    };
    const Case cases[] = {
        {true, 1, "XV1", "I1 = 1", false},
        {true, 2, "XV2", "I2 = 0", false},
        {false, 3, "0", "O3 = free", true},
        {false, 1, "SV1", "O1 = SV1 (Speed)", false},
        {true, 4, "AP12", "I4 = AP12 (nnnnnnnnnnnnnnnnnnnn)", false},  // cut at 31 characters
        {false, 2, "QV9", "O2 = QV9", false},                          // no such item
        {false, 4, "S", "O4 = S", false},
        {false, 4, "SVx", "O4 = SVx", false},
        {true, 3, std::nullopt, "I3 = ?", false},
    };
    for (const Case& c : cases) {
        const AssignmentLabel label = BuildAssignmentLabel(c.input, c.number, c.value, "free", names);
        EXPECT_EQ(label.text, c.label) << c.label;
        EXPECT_EQ(label.free, c.free) << c.label;
        EXPECT_LE(label.text.size(), kMaxLabelLength + 1) << c.label;
    }
}

struct Window {
    explicit Window(DigitalIoFacts facts = {}) : presenter(facts)
    {
        drive.values = {{"BV14", "31"}, {"IV10", "5"}, {"OV10", "0"}, {"OV5", "0"}, {"DV32", "49152"},
                        {"TV100", "1"}};
    }
    void Cycle(int ticks = 6)
    {
        for (int i = 0; i < ticks; ++i)
            presenter.Tick(drive.Io());
    }
    ScriptDrive drive;
    DigitalIoPresenter presenter;
};

TEST(DigitalIo, OneVariablePerTickInTurnAndTheLedsFollow)
{
    Window window;
    window.Cycle(7);
    EXPECT_EQ(window.drive.calls, (std::vector<Call>{R("BV14"), R("IV10"), R("OV10"), R("OV5"), R("DV32"),
                                                     R("TV100"), R("BV14")}));
    struct Case {
        int led;
        bool lit;
    };
    for (const Case& c : {Case{1338, true}, Case{1340, true}, Case{1325, true}, Case{1326, false}, Case{1327, true},
                          Case{1350, true}, Case{1351, true}, Case{1352, false}, Case{1353, true}, Case{1329, false}})
        EXPECT_EQ(window.presenter.BindingOfLed(c.led)->lit, c.lit) << c.led;
}

TEST(DigitalIo, MissingVariablesAreNotPolledAndAFailureIsReportedOnce)
{
    DigitalIoFacts facts;
    facts.hasVariable[3] = false;  // no OV5
    facts.hasVariable[5] = false;  // no TV100
    Window window(facts);
    window.drive.failing = {"DV32"};
    window.Cycle(8);
    EXPECT_EQ(window.drive.calls, (std::vector<Call>{R("BV14"), R("IV10"), R("OV10"), R("DV32"), R("BV14"),
                                                     R("IV10"), R("OV10"), R("DV32", false)}));
    window.drive.failing.clear();
    window.drive.calls.clear();
    window.Cycle(4);
    window.drive.failing = {"DV32"};
    window.Cycle(4);
    EXPECT_EQ(window.drive.calls.back(), R("DV32"));  // reported again after a success
}

TEST(DigitalIo, PausedBetween35013And35014)
{
    Window window;
    window.presenter.Pause();
    window.Cycle(3);
    EXPECT_TRUE(window.drive.calls.empty());
    window.presenter.Resume();
    window.Cycle(1);
    EXPECT_EQ(window.drive.calls, (std::vector<Call>{R("BV14")}));
}

TEST(DigitalIo, ToggleOutputComposesTheFreeOutputs)
{
    Window window;
    window.presenter.SetOutputFree(0, true);
    window.presenter.SetOutputFree(2, true);
    window.drive.values["OV10"] = "15";  // 2 and 4 are assigned: their bits count for nothing
    window.Cycle(3);
    window.drive.calls.clear();
    window.presenter.ToggleOutput(0, window.drive.Io());
    EXPECT_EQ(window.drive.Writes(), (std::vector<Call>{W("OV10", "4")}));
    window.presenter.ToggleOutput(2, window.drive.Io());
    EXPECT_EQ(window.drive.Writes().back(), W("OV10", "0"));
    window.presenter.ToggleOutput(1, window.drive.Io());  // not free
    EXPECT_EQ(window.drive.Writes().back(), W("OV10", "0"));
}

TEST(DigitalIo, EveryReadResetsTheRememberedStateAfterAFailedWrite)
{
    Window window;
    window.presenter.SetOutputFree(0, true);
    window.drive.failing = {"OV10"};
    window.presenter.ToggleOutput(0, window.drive.Io());  // asks for on, fails
    EXPECT_EQ(window.drive.Writes().back(), W("OV10", "1"));
    window.drive.failing.clear();
    window.Cycle(3);  // OV10 still reads 0
    EXPECT_FALSE(window.presenter.BindingOfButton(1333)->state);
    EXPECT_EQ(window.presenter.BindingOfButton(1333)->buttonIcon, kIconOutputOff);
    window.presenter.ToggleOutput(0, window.drive.Io());
    EXPECT_EQ(window.drive.Writes().back(), W("OV10", "1"));  // on, as the user meant
    window.drive.values["OV10"] = "1";
    window.Cycle(6);
    EXPECT_EQ(window.presenter.BindingOfButton(1333)->buttonIcon, kIconOutputOn);
    window.presenter.ToggleOutput(0, window.drive.Io());
    EXPECT_EQ(window.drive.Writes().back(), W("OV10", "0"));
}

TEST(DigitalIo, ToggleOV5)
{
    Window window;
    window.presenter.ToggleOV5(window.drive.Io());
    window.presenter.ToggleOV5(window.drive.Io());
    EXPECT_EQ(window.drive.Writes(), (std::vector<Call>{W("OV5", "1"), W("OV5", "0")}));

    DigitalIoFacts facts;
    facts.hv8 = 0;
    Window gated(facts);
    gated.presenter.ToggleOV5(gated.drive.Io());
    EXPECT_TRUE(gated.drive.calls.empty());
}

TEST(DigitalIo, SwitchesByFreedomAndLevel)
{
    Window window;
    window.presenter.SetOutputFree(1, true);
    struct Case {
        int button;
        int level;
        bool enabled;
    };
    const Case cases[] = {{1334, 1, true}, {1334, 0, false}, {1333, 2, false}, {1345, 1, true}, {1345, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(window.presenter.SwitchEnabled(c.button, c.level), c.enabled) << c.button << " " << c.level;
}

TEST(DigitalIo, HardwareGates)
{
    struct Case {
        uint32_t hv5;
        uint32_t hv8;
        bool hasOV5;
        int readMode;
        DigitalIoGates gates;
    };
    const Case cases[] = {
        {1, 1, true, 0, {true, true, true}},
        {0, 1, true, 0, {false, true, true}},
        {1, 0, true, 0, {true, false, true}},
        {1, 1, false, 0, {true, false, true}},
        {1, 1, true, 2, {true, true, false}},
    };
    for (const Case& c : cases) {
        DigitalIoFacts facts;
        facts.hv5 = c.hv5;
        facts.hv8 = c.hv8;
        facts.hasVariable[3] = c.hasOV5;
        facts.paramReadMode = c.readMode;
        const DigitalIoGates gates = DigitalIoGatesOf(facts);
        EXPECT_EQ(gates.outputs34, c.gates.outputs34);
        EXPECT_EQ(gates.ov5, c.gates.ov5);
        EXPECT_EQ(gates.bv14Upper, c.gates.bv14Upper);
    }
    // Without outputs 3 and 4 they never switch.
    DigitalIoFacts facts;
    facts.hv5 = 0;
    DigitalIoPresenter presenter(facts);
    presenter.SetOutputFree(3, true);
    EXPECT_FALSE(presenter.SwitchEnabled(1336, 2));
    // HV8 not 1 hides OV5's controls but the variable is still read.
    facts = {};
    facts.hv8 = 0;
    Window window(facts);
    window.Cycle(4);
    EXPECT_EQ(window.drive.calls.back(), R("OV5"));
}

}  // namespace
