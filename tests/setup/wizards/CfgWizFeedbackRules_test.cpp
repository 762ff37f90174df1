#include "setup/wizards/CfgWizFeedbackRules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace setup;

TEST(FeedbackPp115, ReadsDecimalOrBinaryText)
{
    const struct {
        const char* text;
        bool bitKind;
        std::optional<uint32_t> value;
    } cases[] = {
        {"34", false, 34},
        {" 3 ", false, 3},
        {"0000000000100000", true, Bit(5)},
        {" 101 ", true, 5},
        // A binary text is never read as decimal, nor the other way.
        {"100", false, 100},
        {"100", true, 4},
        {"12", true, std::nullopt},
        {"", true, std::nullopt},
        {"-", true, std::nullopt},
        {"-", false, std::nullopt},
        {"000000000000000000000000000000001", true, std::nullopt},  // 33 digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pp115Value(c.text, c.bitKind), c.value) << c.text << " bit kind " << c.bitKind;
}

TEST(FeedbackPp115, WritesOnlyItsBitAndKeepsTheRestUpToTheLength)
{
    const BitChange setBit5{Bit(5), 0};
    const struct {
        const char* name;
        const char* current;
        bool bitKind;
        int length;
        BitChange change;
        std::optional<std::string> written;
    } cases[] = {
        {"bit kind, two bytes, bit 5", "0000000000000000", true, 2, setBit5, "0000000000100000"},
        {"bit kind keeps bits 8-15", "1000000100000001", true, 2, {0, Bit(0)}, "1000000100000000"},
        {"bit kind, one byte", "00000001", true, 1, {Bit(1), 0}, "00000011"},
        {"bit kind, four bytes keep bits 16-31", "10000000000000010000000000000000", true, 4, setBit5,
         "10000000000000010000000000100000"},
        {"decimal keeps bits above 15", "65537", false, 4, {0, Bit(0)}, "65536"},
        {"decimal layout entry 0", "2", false, 2, Pp115LayoutChange(0), "3"},
        {"decimal layout entry 1", "3", false, 2, Pp115LayoutChange(1), "2"},
        {"not a number", "-", false, 2, setBit5, std::nullopt},
        {"bit kind not binary", "12", true, 2, setBit5, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pp115WriteText(c.current, c.bitKind, c.length, c.change), c.written) << c.name;
}

TEST(FeedbackPp115, ControlsFollowBits0_1And5)
{
    const struct {
        uint32_t value;
        int layout;
        bool marks;
        bool negative;
    } cases[] = {
        {0, 1, false, false},
        {Bit(0), 0, false, false},
        {Bit(1), 1, true, false},
        {Bit(5), 1, false, true},
        {Bit(0) | Bit(1) | Bit(5) | Bit(3) | Bit(16), 0, true, true},
    };
    for (const auto& c : cases) {
        const Pp115Controls got = Pp115ControlsFor(c.value);
        EXPECT_EQ(got.layoutEntry, c.layout) << c.value;
        EXPECT_EQ(got.marks, c.marks) << c.value;
        EXPECT_EQ(got.negativeMark, c.negative) << c.value;
    }
}

TEST(FeedbackPage, TableBindsElevenGridsOnTheActiveSet)
{
    const PageTable& page = CfgWizFeedbackPage();
    EXPECT_EQ(page.dialog, 171);
    EXPECT_EQ(page.textGroup, 41);
    std::vector<std::string> items;
    std::set<int> controls;
    for (const GridBinding& grid : page.grids) {
        items.push_back(grid.item);
        controls.insert(grid.control);
        EXPECT_TRUE(grid.activeSet) << grid.control;
    }
    EXPECT_EQ(items, (std::vector<std::string>{"GP10", "NP117", "NP117", "NP118", "NP131", "NP132", "NP133", "NP165",
                                               "NP166", "NP165", "NP166"}));
    EXPECT_EQ(std::set<int>(FeedbackRefreshOrder().begin(), FeedbackRefreshOrder().end()), controls);
    EXPECT_EQ(FeedbackRefreshOrder().size(), 11u);
    EXPECT_EQ(FeedbackMasterControls().size(), 16u);
}

TEST(FeedbackPage, EncoderPresetsWriteTheMarkDistances)
{
    const std::vector<EncoderPreset>& presets = EncoderPresets();
    ASSERT_EQ(presets.size(), 4u);
    const struct {
        const char* text;
        const char* np166;
        const char* np165;
    } expect[] = {{"VELTO K,N,P,R", "1000", "1001"}, {"VELTO T", "1000", "1001"}, {"VELTO W", "2000", "2001"},
                  {"...", nullptr, nullptr}};
    for (size_t i = 0; i < presets.size(); ++i) {
        EXPECT_STREQ(presets[i].text, expect[i].text);
        EXPECT_EQ(presets[i].np166 ? std::string(presets[i].np166) : "", expect[i].np166 ? expect[i].np166 : "");
        EXPECT_EQ(presets[i].np165 ? std::string(presets[i].np165) : "", expect[i].np165 ? expect[i].np165 : "");
    }
    EXPECT_EQ(kEncoderOwnEntry, 3);
}

TEST(FeedbackPage, GearPictureByBothRatios)
{
    const struct {
        int64_t c, d, e, f;
        int bitmap;
    } cases[] = {
        {1, 1, 1, 1, 189}, {1, 1, 2, 1, 193}, {1, 1, 1, 2, 186}, {2, 1, 1, 1, 188}, {2, 1, 2, 1, 191},
        {2, 1, 1, 2, 185}, {1, 2, 1, 1, 190}, {1, 2, 2, 1, 192}, {1, 2, 1, 2, 187},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GearBitmap(c.c, c.d, c.e, c.f), c.bitmap) << c.c << " " << c.d << " " << c.e << " " << c.f;
}

// ---- View state ----

FeedbackInputs Linear(bool marks)
{
    FeedbackInputs in;
    in.master = true;
    in.marks = marks;
    in.layoutEntry = 0;
    return in;
}

FeedbackInputs Rotary(bool marks)
{
    FeedbackInputs in = Linear(marks);
    in.layoutEntry = 1;
    in.np131Text = "1";
    in.np132Text = "1";
    return in;
}

std::set<int> Shown(const FeedbackView& view)
{
    std::set<int> shown;
    for (const auto& [id, state] : view.controls)
        if (state.shown)
            shown.insert(id);
    return shown;
}

TEST(FeedbackView, LayoutAndMarksChooseGridsPicturesAndCombo)
{
    // Always shown: the switch, its grid, the PP115 controls, the layout label.
    const std::set<int> common = {kFbMasterCheck, kFbGp10Grid, kFbLayoutCombo, kFbLayoutLabel, kFbMarksCheck,
                                  kFbNegativeMarkCheck};
    const auto with = [&common](std::set<int> more) {
        more.insert(common.begin(), common.end());
        return more;
    };
    const struct {
        const char* name;
        FeedbackInputs in;
        std::set<int> shown;
        int linearBitmap;
        int rotaryBitmap;
        int encoderEntry;
    } cases[] = {
        {"linear, marks: combo on its own entry",
         Linear(true),
         with({kFbLinearPeriodGrid, kFbNp118Grid, kFbOwnNp118Check, kFbLinearPicture, kFbLinearFixedGrid,
               kFbLinearVariableGrid, kFbEncoderCombo, kFbEncoderLabel}),
         173, 172, 3},
        {"linear, no marks",
         Linear(false),
         with({kFbLinearPeriodGrid, kFbNp118Grid, kFbOwnNp118Check, kFbLinearPicture, kFbLinearVariableGrid}), 209,
         208, -1},
        {"rotary, marks: no combo",
         Rotary(true),
         with({kFbRotaryPeriodGrid, kFbNp131Grid, kFbNp132Grid, kFbNp133Grid, kFbRotaryPicture, kFbGearPicture,
               kFbMotorLabel, kFbRotaryFixedGrid, kFbRotaryVariableGrid}),
         173, 172, 3},
        {"rotary, no marks",
         Rotary(false),
         with({kFbRotaryPeriodGrid, kFbNp131Grid, kFbNp132Grid, kFbNp133Grid, kFbRotaryPicture, kFbGearPicture,
               kFbMotorLabel, kFbRotaryVariableGrid}),
         209, 208, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FeedbackView view = FeedbackViewFor(c.in);
        EXPECT_EQ(Shown(view), c.shown);
        EXPECT_EQ(view.linearBitmap, c.linearBitmap);
        EXPECT_EQ(view.rotaryBitmap, c.rotaryBitmap);
        EXPECT_EQ(view.encoderEntry, c.encoderEntry);
    }
}

TEST(FeedbackView, EncoderComboKeepsTheUsersChoiceWhileShown)
{
    // Shown in the linear layout: the user's preset stays and locks the
    // mark grids; "..." unlocks them.
    for (int entry = 0; entry < 4; ++entry) {
        SCOPED_TRACE(entry);
        FeedbackInputs in = Linear(true);
        in.encoderShown = true;
        in.encoderEntry = entry;
        const FeedbackView view = FeedbackViewFor(in);
        EXPECT_EQ(view.encoderEntry, entry);
        EXPECT_TRUE(view.controls.at(kFbEncoderCombo).shown);
        for (int id : {kFbLinearFixedGrid, kFbLinearVariableGrid, kFbRotaryFixedGrid, kFbRotaryVariableGrid})
            EXPECT_EQ(view.controls.at(id).enabled, entry == 3) << id;
    }
    // Going rotary hides it and frees the grids; coming back puts it on "...".
    FeedbackInputs in = Rotary(true);
    in.encoderShown = true;
    in.encoderEntry = 2;
    FeedbackView view = FeedbackViewFor(in);
    EXPECT_FALSE(view.controls.at(kFbEncoderCombo).shown);
    EXPECT_TRUE(view.controls.at(kFbRotaryFixedGrid).enabled);
    in = Linear(true);
    in.encoderShown = false;
    in.encoderEntry = 2;
    view = FeedbackViewFor(in);
    EXPECT_TRUE(view.controls.at(kFbEncoderCombo).shown);
    EXPECT_EQ(view.encoderEntry, 3);
    // Without marks it is hidden whatever it was.
    in = Linear(false);
    in.encoderShown = true;
    in.encoderEntry = 1;
    view = FeedbackViewFor(in);
    EXPECT_FALSE(view.controls.at(kFbEncoderCombo).shown);
    EXPECT_TRUE(view.controls.at(kFbLinearVariableGrid).enabled);
}

TEST(FeedbackView, MasterOffDisablesAllButTheSwitchPicturesAndLabels)
{
    const std::set<int> alwaysEnabled = {kFbMasterCheck,   kFbLinearPicture, kFbRotaryPicture, kFbGearPicture,
                                         kFbMotorLabel,    kFbLayoutLabel,   kFbEncoderLabel};
    const FeedbackInputs variants[] = {Linear(true), Linear(false), Rotary(true), Rotary(false)};
    for (FeedbackInputs in : variants) {
        for (bool own : {false, true}) {
            in.master = false;
            in.ownNp118 = own;
            in.encoderShown = true;
            in.encoderEntry = 3;
            const FeedbackView view = FeedbackViewFor(in);
            for (const auto& [id, state] : view.controls)
                EXPECT_EQ(state.enabled, alwaysEnabled.count(id) == 1) << id << " rotary " << in.layoutEntry;
        }
    }
}

TEST(FeedbackView, MasterOnEnablesByMarksAndOwnNp118)
{
    const struct {
        const char* name;
        FeedbackInputs in;
        bool ownNp118;
        bool negativeMark;
        bool np118Grid;
    } cases[] = {
        {"linear, marks, NP118 follows", Linear(true), false, true, false},
        {"linear, marks, NP118 its own", Linear(true), true, true, true},
        {"linear, no marks", Linear(false), true, false, true},
        {"rotary: the NP118 box is not looked at", Rotary(true), false, true, true},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        c.in.ownNp118 = c.ownNp118;
        const FeedbackView view = FeedbackViewFor(c.in);
        EXPECT_EQ(view.controls.at(kFbNegativeMarkCheck).enabled, c.negativeMark);
        EXPECT_EQ(view.controls.at(kFbNp118Grid).enabled, c.np118Grid);
        for (int id : {kFbMasterCheck, kFbGp10Grid, kFbLayoutCombo, kFbMarksCheck, kFbLinearPeriodGrid,
                       kFbRotaryPeriodGrid, kFbNp131Grid, kFbNp132Grid, kFbNp133Grid, kFbOwnNp118Check})
            EXPECT_TRUE(view.controls.at(id).enabled) << id;
    }
}

TEST(FeedbackView, WithoutPp115OrGp10TheirControlsStayDisabled)
{
    // No readable PP115: the linear layout, whatever the combo says, and
    // its three controls disabled while the switch is on.
    FeedbackInputs in = Rotary(true);
    in.pp115Readable = false;
    FeedbackView view = FeedbackViewFor(in);
    EXPECT_TRUE(view.linear);
    EXPECT_TRUE(view.controls.at(kFbLinearPeriodGrid).shown);
    EXPECT_FALSE(view.controls.at(kFbRotaryPeriodGrid).shown);
    EXPECT_FALSE(view.controls.at(kFbGearPicture).shown);
    for (int id : {kFbLayoutCombo, kFbMarksCheck, kFbNegativeMarkCheck})
        EXPECT_FALSE(view.controls.at(id).enabled) << id;
    EXPECT_TRUE(view.controls.at(kFbLinearPeriodGrid).enabled);
    EXPECT_TRUE(view.controls.at(kFbGp10Grid).enabled);

    // No readable GP10: its switch and everything under it disabled, even
    // with the box left checked.
    in = Linear(true);
    in.gp10Readable = false;
    view = FeedbackViewFor(in);
    EXPECT_FALSE(view.controls.at(kFbMasterCheck).enabled);
    for (int id : FeedbackMasterControls())
        EXPECT_FALSE(view.controls.at(id).enabled) << id;
}

TEST(FeedbackView, GearPictureFromNumbersOnly)
{
    const struct {
        const char* name;
        const char* np131;
        const char* np132;
        const char* np121;
        const char* np122;
        std::optional<int> bitmap;
    } cases[] = {
        {"equal encoder ratio, motor faster", "3", "3", "5", "2", 193},
        {"encoder ratio larger, motor slower", "4", "3", "2", "5", 185},
        {"missing motor ratio counts 0", "1", "2", "", "-", 190},
        {"encoder ratio not a number: picture stays", "-", "3", "5", "2", std::nullopt},
        {"second encoder value missing", "3", "", "5", "2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FeedbackInputs in = Rotary(false);
        in.np131Text = c.np131;
        in.np132Text = c.np132;
        in.np121Text = c.np121;
        in.np122Text = c.np122;
        EXPECT_EQ(FeedbackViewFor(in).gearBitmap, c.bitmap);
    }
    // The linear layout never looks at the gear.
    FeedbackInputs linear = Linear(false);
    linear.np131Text = linear.np132Text = "1";
    EXPECT_EQ(FeedbackViewFor(linear).gearBitmap, std::nullopt);
}

TEST(FeedbackView, Np118FollowsNp117OnlyWhenTheyDifferInTheLinearLayout)
{
    const struct {
        bool linear;
        bool own;
        const char* np117;
        const char* np118;
        std::optional<std::string> written;
    } cases[] = {
        {true, false, "20", "40", "20"},
        {true, false, "20", "20", std::nullopt},
        {true, true, "20", "40", std::nullopt},
        {false, false, "20", "40", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Np118FollowText(c.linear, c.own, c.np117, c.np118), c.written)
            << c.linear << c.own << c.np117 << c.np118;
    EXPECT_TRUE(OwnNp118Checked("20", "40"));
    EXPECT_FALSE(OwnNp118Checked("20", "20"));
}

}  // namespace
