// Analogue outputs: what Apply writes, what Read stores and where.
#include "setup/monitor/AnalogOutputsRules.h"

#include "platform/win/numbers.h"
#include "tests/setup/monitor/MonitorToolFixture.h"

#include <gtest/gtest.h>

using monitortooltest::Call;
using monitortooltest::R;
using monitortooltest::ScriptDrive;
using monitortooltest::W;

namespace {

// The descriptor copy of OP1-OP4 over eight sets.
struct Copy {
    std::map<std::string, std::array<std::string, 8>> values;
    int broadcasts = 0;
    std::vector<std::pair<std::string, int>> refusals;

    std::array<AnalogParameter, 4> Parameters(bool sets, bool mc)
    {
        std::array<AnalogParameter, 4> parameters;
        const char* names[4] = {"OP1", "OP2", "OP3", "OP4"};
        for (size_t i = 0; i < 4; ++i) {
            const std::string name = names[i];
            values[name].fill(i < 2 ? (mc ? "SV1" : "SV2") : "10");
            AnalogParameter& parameter = parameters[i];
            parameter.present = true;
            parameter.hasSets = sets;
            parameter.valueOfSet = [this, name](int set) { return values[name][static_cast<size_t>(set)]; };
            parameter.store = [this, name](const std::string& text, int set) {
                values[name][static_cast<size_t>(set)] = text;
            };
            if (i >= 2) {
                // A signed 16-bit number from -1000 to 1000.
                parameter.validate = [](const std::string& text) {
                    const std::optional<int32_t> value = win::ParseInt(text);
                    return value && *value >= -1000 && *value <= 1000;
                };
                parameter.extraText = " [-1000, 1000]";
                parameter.parseNumber = [](const std::string& text) -> std::optional<long> {
                    const std::optional<int32_t> value = win::ParseInt(text);
                    if (!value || *value < -32768 || *value > 32767)
                        return std::nullopt;
                    return *value;
                };
            } else if (mc) {
                parameter.options = {{"SV1", "SV1  Speed"}, {"SV2", "SV2  Position"}, {"CV3", "CV3  Current"}};
            }
        }
        return parameters;
    }
};

struct Outputs {
    Outputs(bool sets, bool mc)
        : presenter(mc, copy.Parameters(sets, mc), [](int index) { return "T" + std::to_string(index); },
                    {[this](const std::string& message, int focus) { copy.refusals.push_back({message, focus}); },
                     [this] { ++copy.broadcasts; }})
    {
        presenter.ShowAll();
    }
    Copy copy;
    ScriptDrive drive;
    AnalogOutputsPresenter presenter;
};

TEST(AnalogOutputs, ApplyWritesOnlyTheChangedFieldsWithTheSetSuffix)
{
    struct Case {
        bool sets;
        bool mc;
        std::vector<Call> writes;
    };
    const Case cases[] = {
        {false, false, {W("OP2", "AV7"), W("OP3", "-5")}},
        {true, false, {W("OP2.3", "AV7"), W("OP3.3", "-5")}},
        {true, true, {W("OP2.3", "CV3"), W("OP3.3", "-5")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sets ? "sets" : "no sets") + (c.mc ? ", motion controller" : ""));
        Outputs outputs(c.sets, c.mc);
        if (c.sets)
            outputs.presenter.ChooseSet(3);
        outputs.presenter.Apply(outputs.drive.Io());
        EXPECT_TRUE(outputs.drive.calls.empty());

        outputs.presenter.SetSource(1, 2, "AV7");
        outputs.presenter.SetNumber(0, -5);
        outputs.presenter.Apply(outputs.drive.Io());
        EXPECT_EQ(outputs.drive.Writes(), c.writes);
        const size_t set = c.sets ? 3 : 0;
        EXPECT_EQ(outputs.copy.values["OP3"][set], "-5");
        EXPECT_EQ(outputs.copy.values["OP2"][set], c.mc ? "CV3" : "AV7");
        EXPECT_EQ(outputs.copy.broadcasts, 2);

        outputs.drive.calls.clear();
        outputs.presenter.Apply(outputs.drive.Io());
        EXPECT_TRUE(outputs.drive.calls.empty());
    }
}

TEST(AnalogOutputs, AFailedWriteKeepsTheCopyAndDoesNotStopTheOthers)
{
    Outputs outputs(false, false);
    outputs.drive.failing = {"OP3"};
    outputs.presenter.SetNumber(0, 7);
    outputs.presenter.SetNumber(1, 8);
    outputs.presenter.Apply(outputs.drive.Io());
    EXPECT_EQ(outputs.drive.Writes(), (std::vector<Call>{W("OP3", "7"), W("OP4", "8")}));
    EXPECT_EQ(outputs.copy.values["OP3"][0], "10");
    EXPECT_EQ(outputs.presenter.Applied()[2], "10");
    EXPECT_EQ(outputs.copy.values["OP4"][0], "8");
    EXPECT_EQ(outputs.presenter.View().number[0], 7);
}

TEST(AnalogOutputs, NumbersOutOfRangeAreRefusedOffMotionControllers)
{
    Outputs outputs(false, false);
    outputs.presenter.SetNumber(1, 5000);
    outputs.presenter.Apply(outputs.drive.Io());
    EXPECT_TRUE(outputs.drive.calls.empty());
    ASSERT_EQ(outputs.copy.refusals.size(), 1u);
    EXPECT_EQ(outputs.copy.refusals[0], std::make_pair(std::string("T2 2 : T5 [-1000, 1000]"), 1037));

    Outputs mc(false, true);
    mc.presenter.SetNumber(1, 5000);
    mc.presenter.Apply(mc.drive.Io());
    EXPECT_EQ(mc.drive.Writes(), (std::vector<Call>{W("OP4", "5000")}));
}

TEST(AnalogOutputs, ReadStoresTheShownSetsOwnValues)
{
    Outputs outputs(true, false);
    outputs.presenter.ChooseSet(3);
    outputs.drive.values = {{"OP1", "AV1"},   {"OP1.3", "AV3"}, {"OP2", "BV1"},
                            {"OP2.3", "BV3"}, {"OP3", "5"},     {"OP3.3", "7"},
                            {"OP4", "6"},     {"OP4.3", "-1"}};
    outputs.presenter.Read(outputs.drive.Io());
    EXPECT_EQ(outputs.drive.calls, (std::vector<Call>{R("OP1.3"), R("OP2.3"), R("OP3.3"), R("OP4.3")}));
    EXPECT_EQ(outputs.copy.values["OP3"][3], "7");
    EXPECT_EQ(outputs.copy.values["OP3"][0], "10");
    EXPECT_EQ(outputs.copy.values["OP4"][3], "-1");
    EXPECT_EQ(outputs.presenter.View().number[1], -1);
    EXPECT_EQ(outputs.presenter.View().sourceText[0], "AV3");
    EXPECT_EQ(outputs.copy.broadcasts, 4);
}

TEST(AnalogOutputs, ReadStopsAtAFailureAndSkipsAnswersTheFieldCannotHold)
{
    Outputs outputs(false, true);
    outputs.drive.values = {{"OP1", "CV3"}, {"OP2", "ZZ9"}, {"OP3", "70000"}};
    outputs.presenter.Read(outputs.drive.Io());
    EXPECT_EQ(outputs.drive.calls, (std::vector<Call>{R("OP1"), R("OP2"), R("OP3"), R("OP4")}));
    EXPECT_EQ(outputs.presenter.View().sourceSelection[0], 2);
    EXPECT_EQ(outputs.copy.values["OP1"][0], "CV3");
    EXPECT_EQ(outputs.copy.values["OP2"][0], "SV1");  // no option of that value
    EXPECT_EQ(outputs.copy.values["OP3"][0], "10");   // not a number of the item
    EXPECT_EQ(outputs.copy.broadcasts, 1);
}

TEST(AnalogOutputs, SetComboAndNotifications)
{
    Outputs plain(false, false);
    EXPECT_FALSE(plain.presenter.View().setComboShown);
    Outputs sets(true, false);
    EXPECT_TRUE(sets.presenter.View().setComboShown);

    EXPECT_EQ(plain.presenter.Notify(35002, 103, true), AnalogNotice::None);
    EXPECT_EQ(plain.presenter.Notify(35002, 0, true), AnalogNotice::ShowAll);
    EXPECT_EQ(plain.presenter.Notify(35000, 0, false), AnalogNotice::Close);
    EXPECT_EQ(plain.presenter.Notify(35001, 0, true), AnalogNotice::None);
    EXPECT_EQ(plain.presenter.Notify(35003, 0, true), AnalogNotice::TextsAgain);
}

TEST(AnalogOutputs, AnUnchosenSourceIsNeitherShownNorWritten)
{
    Outputs outputs(false, true);
    outputs.copy.values["OP1"][0] = "QQ1";
    outputs.presenter.ShowAll();
    EXPECT_EQ(outputs.presenter.View().sourceSelection[0], -1);
    outputs.presenter.Apply(outputs.drive.Io());
    EXPECT_TRUE(outputs.drive.calls.empty());
}

}  // namespace
