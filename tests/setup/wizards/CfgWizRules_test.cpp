// The configuration wizard's sheet, frame and motor page rules.
#include "setup/wizards/CfgWizRules.h"

#include "setup/model/CGrupo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace setup;

TEST(CfgWizSheet, HomingPageFollowsTheLowBitsOfAp1)
{
    struct Case {
        std::optional<std::string> ap1;
        HomingPage page;
    };
    const Case cases[] = {
        {"2", HomingPage::Page4_1},  {"10", HomingPage::Page4_1}, {"18", HomingPage::Page4_1},
        {"3", HomingPage::Page4},    {"4", HomingPage::Page4},    {"5", HomingPage::Page4},
        {"0", HomingPage::Page4},    {" 26 rpm", HomingPage::Page4_1}, {"-6", HomingPage::Page4_1},
        {"x", HomingPage::None},     {"", HomingPage::None},      {std::nullopt, HomingPage::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomingPageFor(c.ap1), c.page) << c.ap1.value_or("(missing)");
}

TEST(CfgWizSheet, HomingTabIsSwappedOnlyWhenTheRuleGivesTheOtherPage)
{
    // What the sheet holds over a sequence of AP1 values as 35002 brings them.
    const std::optional<std::string> sequence[] = {"3", "2", "2", "10", "5", "x", std::nullopt, "18"};
    HomingPage inSheet = HomingPageFor(std::string("3"));
    std::vector<HomingPage> shown;
    int swaps = 0;
    for (const auto& ap1 : sequence) {
        const HomingSwap swap = HomingSwapFor(inSheet, HomingPageFor(ap1));
        if (swap.add != HomingPage::None) {
            EXPECT_EQ(swap.remove, inSheet);
            inSheet = swap.add;
            ++swaps;
        } else {
            EXPECT_EQ(swap.remove, HomingPage::None);
        }
        shown.push_back(inSheet);
    }
    const std::vector<HomingPage> expected = {HomingPage::Page4,   HomingPage::Page4_1, HomingPage::Page4_1,
                                              HomingPage::Page4_1, HomingPage::Page4,   HomingPage::Page4,
                                              HomingPage::Page4,   HomingPage::Page4_1};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(swaps, 3);
    // A sheet opened without a readable AP1 gets its homing page when AP1 reads.
    const HomingSwap first = HomingSwapFor(HomingPage::None, HomingPage::Page4);
    EXPECT_EQ(first.remove, HomingPage::None);
    EXPECT_EQ(first.add, HomingPage::Page4);
}

TEST(CfgWizSheet, ActiveSetNoticeCountsOnlyForTheWizardsDrive)
{
    EXPECT_EQ(ActiveSetFor(2, (int64_t{2} << 16) | 3), 3);
    EXPECT_EQ(ActiveSetFor(0, 7), 7);
    EXPECT_EQ(ActiveSetFor(1, (int64_t{2} << 16) | 3), std::nullopt);
    EXPECT_EQ(ActiveSetFor(0, (int64_t{1} << 16)), std::nullopt);
}

TEST(CfgWizFrame, SetComboListsEightSetsAfterTheText)
{
    const std::vector<std::string> texts = SetComboTexts("Set");
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts.front(), "Set 0");
    EXPECT_EQ(texts.back(), "Set 7");
}

TEST(CfgWizFrame, CommandsActOnlyOnTheWizardsOwnCurrentDrive)
{
    EXPECT_TRUE(FrameCommandsEnabled(0, 0));
    EXPECT_TRUE(FrameCommandsEnabled(3, 3));
    EXPECT_FALSE(FrameCommandsEnabled(0, 1));
    EXPECT_FALSE(FrameCommandsEnabled(-1, -1));
}

TEST(CfgWizFrame, InitialisingAndValidatingByFamilyAndCommands)
{
    struct Case {
        const char* name;
        bool motionController;
        bool hasGC10;
        std::optional<std::string> mp1;
        InitAction action;
        std::string motor;
    };
    const Case cases[] = {
        {"motion controller", true, true, "MQA22", InitAction::Nothing, ""},
        {"GC10 first", false, true, "MQA22", InitAction::RunGC10, ""},
        {"GC10 without MP1", false, true, std::nullopt, InitAction::RunGC10, ""},
        {"MP1's motor", false, false, "MQA22.30A", InitAction::InitMotor, "MQA22.30A"},
        {"user motor", false, false, "0", InitAction::InitMotor, "0"},
        {"no MP1", false, false, std::nullopt, InitAction::Nothing, ""},
    };
    for (const Case& c : cases) {
        const InitDecision decision = InitParametersFor(c.motionController, c.hasGC10, c.mp1);
        EXPECT_EQ(decision.action, c.action) << c.name;
        EXPECT_EQ(decision.motor, c.motor) << c.name;
    }
    EXPECT_TRUE(RunsGC4(false, true));
    EXPECT_FALSE(RunsGC4(true, true));
    EXPECT_FALSE(RunsGC4(false, false));
}

std::vector<std::string> Texts(const std::vector<MotorChoice>& choices)
{
    std::vector<std::string> texts;
    for (const MotorChoice& choice : choices)
        texts.push_back(choice.text);
    return texts;
}

TEST(CfgWizMotorPage, ChoiceListByVersionAndMotorKind)
{
    using List = std::vector<std::string>;
    struct Case {
        int version;
        bool asynchronous;
        List texts;
    };
    const Case cases[] = {
        {607, false, {"...", "USER"}},
        {607, true, {"...", "USER", "(unknown)"}},
        {608, false, {"...", "USER", "DEFAULT"}},
        {608, true, {"...", "USER", "DEFAULT", "(unknown)"}},
        {620, false, {"...", "USER", "DEFAULT"}},
        {620, true, {"...", "USER", "DEFAULT", "(unknown)"}},
        {621, false, {"...", "USER", "DEFAULT", "DEFAULT2"}},
        {621, true, {"...", "USER", "DEFAULT", "DEFAULT2", "(unknown)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(MotorChoices(c.version, c.asynchronous, "(unknown)")), c.texts)
            << c.version << (c.asynchronous ? " asynchronous" : " synchronous");
}

TEST(CfgWizMotorPage, RefreshShowsTheEntryOfMp1AndWhatCanBeEdited)
{
    struct Case {
        std::string mp1;
        std::string choice;
        bool motorGrid;
        bool editable;
    };
    const Case cases[] = {
        {"0", "USER", false, true},
        {"0MY-MOTOR", "USER", false, true},
        {"DEFAULT", "DEFAULT", false, false},
        {"DEFAULT2", "DEFAULT2", false, false},
        {"default", "...", true, false},
        {"UNKNOWN", "...", true, false},
        {"MQA22.30A.I0.100", "...", true, false},
        {"", "...", true, false},
    };
    for (const Case& c : cases) {
        const MotorPageState state = MotorPageStateFor(c.mp1);
        EXPECT_EQ(state.choice, c.choice) << c.mp1;
        EXPECT_EQ(state.motorGridEnabled, c.motorGrid) << c.mp1;
        EXPECT_EQ(state.valuesEditable, c.editable) << c.mp1;
    }
}

TEST(CfgWizMotorPage, ApplyWritesTheValueOfTheEntryShown)
{
    const std::vector<MotorChoice> choices = MotorChoices(621, true, "(unknown)");
    const std::string code = "MQA22.30A.I0.100";
    struct Case {
        int selection;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {0, code}, {1, "0"}, {2, "DEFAULT"}, {3, "DEFAULT2"}, {4, "UNKNOWN"}, {-1, std::nullopt}, {5, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MotorApplyValue(choices, c.selection, code), c.value) << c.selection;
    // No catalogue, no code: "..." writes nothing rather than an empty reference.
    EXPECT_EQ(MotorApplyValue(choices, 0, ""), std::nullopt);
    EXPECT_EQ(MotorApplyValue(choices, 1, ""), "0");
}

TEST(CfgWizMotorPage, ApplyTipNamesTheValueWithinItsBuffer)
{
    EXPECT_EQ(MotorApplyTip("DEFAULT"), "MP1= DEFAULT");
    EXPECT_EQ(MotorApplyTip(""), "MP1= ");
    const std::string tip = MotorApplyTip(std::string(200, 'A'));
    EXPECT_EQ(tip.size(), kApplyTipChars);
    EXPECT_EQ(tip.substr(0, 6), "MP1= A");
}

TEST(CfgWizMotorPage, MotorRowsByKindWithTheirIdentifiersMnemonics)
{
    CGroupList groups;
    // mnemonic, visible, identifier, access, motor kind (0 sync, 1 async, 2 both), level, ...
    const char* const lines[] = {
        "CP20,1,77,2,2,1,0,0,0,0,2,1,0,0,100", "MP1,1,501,2,2,1,0,0,1",
        "MP2,1,502,2,1,1,0,0,0,0,2,1,0,0,100", "MP3,1,503,2,0,3,0,0,0,0,2,1,0,0,100",
        "MP4,1,,2,2,1,0,0,0,0,2,1,0,0,100",    "MP6,1,77,2,2,1,0,0,0,0,2,1,0,0,100",
    };
    for (const char* line : lines)
        ASSERT_TRUE(groups.AddItemLine(false, "0602", line)) << line;
    const std::vector<std::string> synchronous = {"MP1", "MP3", "", "CP20", "CP1", "CP2", "CP8"};
    EXPECT_EQ(MotorParameterRows(&groups, 0), synchronous);
    std::vector<std::string> asynchronous = {"MP1", "MP2", "", "CP20"};
    asynchronous.insert(asynchronous.end(), MotorTailRows(1).begin(), MotorTailRows(1).end());
    EXPECT_EQ(MotorParameterRows(&groups, 1), asynchronous);
    EXPECT_EQ(asynchronous.back(), "FP40");
    EXPECT_TRUE(MotorParameterRows(&groups, 2).empty());
    // Without a group M only the fixed rows remain.
    CGroupList none;
    EXPECT_EQ(MotorParameterRows(&none, 0), MotorTailRows(0));
    EXPECT_EQ(MotorParameterRows(nullptr, 1), MotorTailRows(1));
}

}  // namespace
