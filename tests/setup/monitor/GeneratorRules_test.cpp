// Signal generators: which fields are written when, their checks, the run
// state of the V4 dialog and the apply and stop of the classic one.
#include "setup/monitor/GeneratorRules.h"

#include "platform/win/numbers.h"
#include "tests/setup/monitor/MonitorToolFixture.h"

#include <gtest/gtest.h>

using monitortooltest::Call;
using monitortooltest::R;
using monitortooltest::ScriptDrive;
using monitortooltest::W;

namespace {

// Numbers valid from 0 to 100; option values that are not their positions.
GeneratorVariables Variables()
{
    auto range = [](const std::string& text) {
        const std::optional<int32_t> value = win::ParseInt(text);
        return value && *value >= 0 && *value <= 100;
    };
    GeneratorVariables variables;
    for (const char* name : {"WV2", "WV3", "WV6", "WV7", "WV9"})
        variables[name] = {true, range, std::string(" [0, 100] ") + name, {}};
    variables["WV1"] = {true, {}, "", {{"Sine", 0}, {"Square", 1}, {"Free", 3}}};
    variables["WV4"] = {true, {}, "", {{"Off", 0}, {"Current", 2}, {"Speed", 5}}};
    variables["WV8"] = {true, {}, "", {}};
    return variables;
}

struct Generator {
    explicit Generator(GeneratorVariant kind, GeneratorVariables variables = Variables())
        : presenter(kind, std::move(variables), [](int index) { return "T" + std::to_string(index); },
                    {[this](const std::string& message) { messages.push_back(message); },
                     [this](int control) { selected.push_back(control); }})
    {
        drive.values = {{"WV1", "0"}, {"WV2", "10"}, {"WV3", "20"}, {"WV4", "2"},
                        {"WV6", "30"}, {"WV7", "40"}, {"WV8", "0"}, {"WV9", "50"}};
    }
    ScriptDrive drive;
    std::vector<std::string> messages;
    std::vector<int> selected;
    GeneratorPresenter presenter;
};

TEST(Generator, ReadsInTheDialogsOrderAndSelectsByListedValue)
{
    struct Case {
        GeneratorVariant kind;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {GeneratorVariant::V5, {"WV4", "WV1", "WV3", "WV2", "WV9", "WV6"}},
        {GeneratorVariant::V4, {"WV1", "WV3", "WV2", "WV9", "WV7", "WV6", "WV8"}},
        {GeneratorVariant::Classic, {"WV4", "WV1", "WV3", "WV2"}},
    };
    for (const Case& c : cases) {
        Generator generator(c.kind);
        generator.drive.values["WV1"] = "3";
        generator.presenter.ReadValues(generator.drive.Io());
        std::vector<Call> expected;
        for (const std::string& name : c.order)
            expected.push_back(R(name));
        EXPECT_EQ(generator.drive.calls, expected);
        EXPECT_EQ(generator.presenter.View().selections.at(1025), 2);  // "Free", listed value 3
        EXPECT_EQ(generator.presenter.View().numbers.at(1026), "20");
        if (c.kind != GeneratorVariant::V4) {
            EXPECT_EQ(generator.presenter.View().selections.at(1161), 1);  // value 2
        }
    }
}

TEST(Generator, AFailedReadEndsTheSequence)
{
    Generator generator(GeneratorVariant::V4);
    generator.drive.failing = {"WV2"};
    generator.presenter.ReadValues(generator.drive.Io());
    EXPECT_EQ(generator.drive.calls, (std::vector<Call>{R("WV1"), R("WV3"), R("WV2")}));
    EXPECT_EQ(generator.presenter.View().numbers.at(1026), "20");
    EXPECT_EQ(generator.presenter.View().numbers.at(1028), "0");
}

// Leaving each number field, itself valid or not, with WV3 (the first of
// the checks) valid or not: only a valid field is written, whatever WV3
// holds.
TEST(Generator, TheFieldLeftIsCheckedOnItsOwnBeforeItIsWritten)
{
    struct Field {
        int control;
        const char* name;
    };
    const Field v5Fields[] = {{1026, "WV3"}, {1027, "WV2"}, {1028, "WV9"}, {1030, "WV6"}};
    const Field v4Fields[] = {{1026, "WV3"}, {1027, "WV2"}, {1028, "WV9"}, {1031, "WV7"}, {1030, "WV6"}};
    for (GeneratorVariant kind : {GeneratorVariant::V5, GeneratorVariant::V4}) {
        const auto& fields = kind == GeneratorVariant::V5 ? std::vector<Field>(std::begin(v5Fields), std::end(v5Fields))
                                                       : std::vector<Field>(std::begin(v4Fields), std::end(v4Fields));
        for (const Field& field : fields) {
            for (bool fieldValid : {true, false}) {
                for (bool earlierValid : {true, false}) {
                    SCOPED_TRACE(std::string(kind == GeneratorVariant::V5 ? "V5 " : "V4 ") + field.name +
                                 (fieldValid ? " valid" : " invalid") + (earlierValid ? ", WV3 valid" : ", WV3 invalid"));
                    Generator generator(kind);
                    generator.presenter.SetSelection(1025, 0);
                    generator.presenter.SetNumber(1026, earlierValid ? "5" : "500");
                    generator.presenter.SetNumber(field.control, fieldValid ? "7" : "700");
                    generator.presenter.LeaveField(field.control, generator.drive.Io());
                    if (fieldValid) {
                        EXPECT_EQ(generator.drive.Writes(), (std::vector<Call>{W(field.name, "7")}));
                        EXPECT_TRUE(generator.messages.empty());
                    } else {
                        EXPECT_TRUE(generator.drive.Writes().empty());
                        EXPECT_EQ(generator.selected, (std::vector<int>{field.control}));
                        // Only the two fields that stay editable while running speak.
                        const bool speaks = field.control == 1026 || field.control == 1028;
                        EXPECT_EQ(generator.messages.size(), speaks ? 1u : 0u);
                    }
                }
            }
        }
    }
}

TEST(Generator, MessagesNameTheFieldAndItsRange)
{
    Generator generator(GeneratorVariant::V5);
    generator.presenter.SetNumber(1028, "-1");
    generator.presenter.LeaveField(1028, generator.drive.Io());
    EXPECT_EQ(generator.messages, (std::vector<std::string>{"T10 [0, 100] WV9"}));
}

TEST(Generator, FreeSignalTypeSkipsTheRangeOfWV2)
{
    for (GeneratorVariant kind : {GeneratorVariant::V5, GeneratorVariant::V4}) {
        Generator generator(kind);
        generator.presenter.SelectSignal(2);  // listed value 3
        generator.presenter.SetNumber(1027, "5000");
        generator.presenter.LeaveField(1027, generator.drive.Io());
        EXPECT_EQ(generator.drive.Writes(), (std::vector<Call>{W("WV2", "5000")}));

        generator.drive.calls.clear();
        generator.presenter.SelectSignal(1);  // listed value 1
        generator.presenter.LeaveField(1027, generator.drive.Io());
        EXPECT_TRUE(generator.drive.Writes().empty());
    }
}

TEST(Generator, NonNumbersAndMissingVariablesAreNeverWritten)
{
    GeneratorVariables variables = Variables();
    variables["WV9"].present = false;
    Generator generator(GeneratorVariant::V5, variables);
    generator.presenter.SetNumber(1026, "1.5");
    generator.presenter.LeaveField(1026, generator.drive.Io());
    generator.presenter.SetNumber(1028, "5");
    generator.presenter.LeaveField(1028, generator.drive.Io());
    EXPECT_TRUE(generator.drive.calls.empty());
}

TEST(Generator, OptionListsWriteTheListedValue)
{
    Generator generator(GeneratorVariant::V5);
    generator.presenter.SetSelection(1161, 2);
    generator.presenter.LeaveField(1161, generator.drive.Io());
    generator.presenter.SetSelection(1025, 1);
    generator.presenter.LeaveField(1025, generator.drive.Io());
    generator.presenter.SetSelection(1025, -1);
    generator.presenter.LeaveField(1025, generator.drive.Io());
    EXPECT_EQ(generator.drive.Writes(), (std::vector<Call>{W("WV4", "5"), W("WV1", "1")}));
}

TEST(Generator, SignalTypeEnablesTheWidth)
{
    for (GeneratorVariant kind : {GeneratorVariant::V5, GeneratorVariant::V4}) {
        Generator generator(kind);
        struct Case {
            int position;
            bool enabled;
        };
        for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
            generator.presenter.SelectSignal(c.position);
            EXPECT_EQ(generator.presenter.View().enabled.at(1030), c.enabled) << c.position;
            EXPECT_EQ(generator.presenter.View().enabled.at(1117), c.enabled) << c.position;
        }
    }
}

TEST(Generator, V4RunStateFollowsWV8)
{
    struct Case {
        const char* wv8;
        int icon;
        bool fieldsEnabled;
        const char* written;  // by the OK button
    };
    const Case cases[] = {
        {"0", 206, true, "1"},
        {"1", 205, false, "0"},
        {"2", 205, false, "0"},  // counts as running; the OK button checks and stops
    };
    for (const Case& c : cases) {
        Generator generator(GeneratorVariant::V4);
        generator.drive.values["WV1"] = "1";
        generator.drive.values["WV8"] = c.wv8;
        generator.presenter.ReadValues(generator.drive.Io());
        const GeneratorView& view = generator.presenter.View();
        EXPECT_EQ(view.runIcon, c.icon) << c.wv8;
        for (int control : {1025, 1113, 1027, 1115, 1031, 1118, 1030, 1117})
            EXPECT_EQ(view.enabled.at(control), c.fieldsEnabled) << c.wv8 << " " << control;
        EXPECT_TRUE(view.enabled.at(1026));
        EXPECT_TRUE(view.enabled.at(1028));

        generator.drive.calls.clear();
        generator.presenter.PressRun(generator.drive.Io());
        EXPECT_EQ(generator.drive.Writes(), (std::vector<Call>{W("WV8", c.written)})) << c.wv8;
        EXPECT_EQ(generator.presenter.View().runValue, std::string(c.written) == "1" ? 1 : 0);
    }
}

TEST(Generator, V4StartShowsTheFirstFailingCheckAndWritesNothing)
{
    Generator generator(GeneratorVariant::V4);
    generator.presenter.ReadValues(generator.drive.Io());
    generator.drive.calls.clear();
    generator.presenter.SetNumber(1031, "101");
    generator.presenter.PressRun(generator.drive.Io());
    EXPECT_TRUE(generator.drive.calls.empty());
    EXPECT_EQ(generator.messages, (std::vector<std::string>{"T11 [0, 100] WV7"}));
    EXPECT_EQ(generator.selected, (std::vector<int>{1031}));
    EXPECT_EQ(generator.presenter.View().runValue, 0);
}

TEST(Generator, V5StopWritesTheOffValue)
{
    Generator generator(GeneratorVariant::V5);
    generator.presenter.ReadValues(generator.drive.Io());
    generator.drive.calls.clear();
    generator.presenter.Stop(generator.drive.Io());
    EXPECT_EQ(generator.drive.Writes(), (std::vector<Call>{W("WV4", "0")}));
    EXPECT_EQ(generator.presenter.View().selections.at(1161), 0);
}

TEST(Generator, ClassicApplyWritesTheChangedFieldsInOrder)
{
    Generator generator(GeneratorVariant::Classic);
    generator.presenter.ReadValues(generator.drive.Io());
    EXPECT_EQ(generator.presenter.View().runIcon, 206);  // a read leaves the look
    generator.drive.calls.clear();

    generator.presenter.Apply(generator.drive.Io());
    EXPECT_TRUE(generator.drive.calls.empty());  // nothing changed
    EXPECT_EQ(generator.presenter.View().runIcon, 184);  // WV3 20: running
    EXPECT_TRUE(generator.presenter.View().stopShown);

    generator.presenter.SetNumber(1026, "0");
    generator.presenter.SetSelection(1161, 2);
    generator.presenter.SetNumber(1027, "11");
    generator.presenter.Apply(generator.drive.Io());
    EXPECT_EQ(generator.drive.Writes(), (std::vector<Call>{W("WV4", "5"), W("WV2", "11"), W("WV3", "0")}));
    EXPECT_EQ(generator.presenter.View().runIcon, 206);
    EXPECT_FALSE(generator.presenter.View().stopShown);

    generator.drive.calls.clear();
    generator.presenter.Apply(generator.drive.Io());
    EXPECT_TRUE(generator.drive.calls.empty());
}

TEST(Generator, ClassicApplyStopsAtAFailureAndKeepsItChanged)
{
    Generator generator(GeneratorVariant::Classic);
    generator.presenter.ReadValues(generator.drive.Io());
    generator.drive.calls.clear();
    generator.drive.failing = {"WV1"};
    generator.presenter.SetSelection(1025, 1);
    generator.presenter.SetNumber(1027, "12");
    generator.presenter.Apply(generator.drive.Io());
    EXPECT_EQ(generator.drive.Writes(), (std::vector<Call>{W("WV1", "1")}));
    generator.drive.failing.clear();
    generator.drive.calls.clear();
    generator.presenter.Apply(generator.drive.Io());
    EXPECT_EQ(generator.drive.Writes(), (std::vector<Call>{W("WV1", "1"), W("WV2", "12")}));
}

TEST(Generator, ClassicApplyChecksWV3ThenWV2WithoutTheSignalException)
{
    Generator generator(GeneratorVariant::Classic);
    generator.presenter.ReadValues(generator.drive.Io());
    generator.drive.calls.clear();
    generator.presenter.SetSelection(1025, 2);  // listed value 3
    generator.presenter.SetNumber(1027, "500");
    generator.presenter.Apply(generator.drive.Io());
    generator.presenter.SetNumber(1026, "-5");
    generator.presenter.Apply(generator.drive.Io());
    EXPECT_TRUE(generator.drive.calls.empty());
    EXPECT_EQ(generator.messages, (std::vector<std::string>{"T6 [0, 100] WV2", "T5 [0, 100] WV3"}));
    EXPECT_TRUE(generator.selected.empty());
}

TEST(Generator, ClassicStopClearsOnlyAfterTheWriteSucceeds)
{
    Generator generator(GeneratorVariant::Classic);
    generator.presenter.ReadValues(generator.drive.Io());
    generator.presenter.Apply(generator.drive.Io());
    generator.drive.failing = {"WV4"};
    generator.presenter.Stop(generator.drive.Io());
    EXPECT_EQ(generator.presenter.View().numbers.at(1026), "20");
    EXPECT_TRUE(generator.presenter.View().stopShown);

    generator.drive.failing.clear();
    generator.drive.calls.clear();
    generator.presenter.Stop(generator.drive.Io());
    EXPECT_EQ(generator.drive.Writes(), (std::vector<Call>{W("WV4", "0")}));
    EXPECT_EQ(generator.presenter.View().numbers.at(1026), "0");
    EXPECT_EQ(generator.presenter.View().selections.at(1161), 0);
    EXPECT_FALSE(generator.presenter.View().stopShown);
    // Applied values follow: a second apply writes nothing.
    generator.drive.calls.clear();
    generator.presenter.Apply(generator.drive.Io());
    EXPECT_TRUE(generator.drive.calls.empty());
}

TEST(Generator, Notifications)
{
    struct Case {
        GeneratorVariant kind;
        int code;
        bool enabled;
        GeneratorNotice notice;
    };
    const Case cases[] = {
        {GeneratorVariant::V5, 35000, false, GeneratorNotice::Close},
        {GeneratorVariant::V4, 35001, false, GeneratorNotice::Close},
        {GeneratorVariant::Classic, 35000, true, GeneratorNotice::None},
        {GeneratorVariant::V5, 35002, true, GeneratorNotice::ReadAgain},
        {GeneratorVariant::V4, 35002, true, GeneratorNotice::ReadAgain},
        {GeneratorVariant::Classic, 35002, true, GeneratorNotice::None},
        {GeneratorVariant::Classic, 35003, true, GeneratorNotice::TextsAgain},
        {GeneratorVariant::V4, 35013, false, GeneratorNotice::None},
    };
    for (const Case& c : cases) {
        Generator generator(c.kind);
        EXPECT_EQ(generator.presenter.Notify(c.code, c.enabled), c.notice) << c.code;
    }
}

}  // namespace
