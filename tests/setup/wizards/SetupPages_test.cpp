#include "setup/wizards/SetupPages.h"

#include "setup/model/DriveFamily.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using setup::Bit;
using setup::BitControlText;

uint32_t Apply(uint32_t value, setup::BitChange change)
{
    return static_cast<uint32_t>(std::stoul(*BitControlText(std::to_string(value), change, 2)));
}

TEST(GeneralPage, Pp76StatesWriteTheirBitsAndAlwaysBit6)
{
    // From a value with every other bit set: only bits 0, 1, 6 and 7 move.
    const uint32_t others = 0xFF3C;
    EXPECT_EQ(Apply(others, setup::Pp76Change(0)), (others | Bit(0) | Bit(6)) & ~(Bit(1) | Bit(7)));
    EXPECT_EQ(Apply(others, setup::Pp76Change(1)), (others | Bit(1) | Bit(6)) & ~(Bit(0) | Bit(7)));
    EXPECT_EQ(Apply(0, setup::Pp76Change(2)), Bit(1) | Bit(6) | Bit(7));
}

TEST(GeneralPage, Pp76ReadBackAndRefreshDifferWhenBits0And1AreBothSet)
{
    struct Case {
        uint32_t value;
        std::optional<int> readBack;
        std::optional<int> refresh;
    };
    const Case cases[] = {
        {Bit(0), 0, 0},
        {Bit(1), 1, 1},
        {Bit(1) | Bit(7), 2, 2},
        {Bit(0) | Bit(1), 0, 1},
        {Bit(0) | Bit(1) | Bit(7), 0, 2},
        {Bit(7), std::nullopt, std::nullopt},
        {0, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setup::Pp76ReadBack(c.value), c.readBack) << c.value;
        EXPECT_EQ(setup::Pp76Refresh(c.value), c.refresh) << c.value;
    }
}

TEST(GeneralPage, Ap1AndLp143MapSelectionsToValues)
{
    EXPECT_EQ(setup::Ap1WriteText(0), "2");
    EXPECT_EQ(setup::Ap1WriteText(3), "5");
    EXPECT_EQ(setup::Ap1WriteText(4), "");  // refused by the core
    EXPECT_EQ(setup::Ap1ReadBack("4"), 2);
    EXPECT_EQ(setup::Ap1ReadBack("6"), std::nullopt);
    EXPECT_EQ(setup::Lp143Refresh("2"), 2);
    EXPECT_EQ(setup::Lp143Refresh("3"), std::nullopt);
    EXPECT_EQ(setup::Lp143Refresh("-"), std::nullopt);
}

TEST(GeneralPage, OnlyTheThirdPp76ItemEnablesTheLoopControls)
{
    EXPECT_FALSE(setup::GeneralLoopControlsEnabled("A", "A", "C"));
    EXPECT_FALSE(setup::GeneralLoopControlsEnabled("B", "A", "C"));  // text 4
    EXPECT_TRUE(setup::GeneralLoopControlsEnabled("C", "A", "C"));
    EXPECT_FALSE(setup::GeneralLoopControlsEnabled("", "A", "C"));
    // Texts 3 and 5 alike (a missing translation): text 3 is compared first.
    EXPECT_FALSE(setup::GeneralLoopControlsEnabled("", "", ""));
}

TEST(FeedbackPage, Ap1DecidesTheThreeGroupsAndThePicture)
{
    struct Case {
        const char* ap1;
        bool a, b, c;
        std::optional<int> bitmap;
    };
    const Case cases[] = {
        {"2", false, false, false, std::nullopt}, {"3", true, false, true, 152}, {"4", false, true, true, 308},
        {"5", true, true, true, 308},             {"7", false, false, false, std::nullopt},
        {"x", false, false, false, std::nullopt}, {"-", false, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const setup::FeedbackEnables enables = setup::FeedbackEnablesFor(c.ap1);
        EXPECT_EQ(enables.groupA, c.a) << c.ap1;
        EXPECT_EQ(enables.groupB, c.b) << c.ap1;
        EXPECT_EQ(enables.groupC, c.c) << c.ap1;
        EXPECT_EQ(enables.bitmap, c.bitmap) << c.ap1;
    }
}

TEST(FeedbackPage, Pp55CheckReadsBackOnAnyBitButRefreshesOnBit0)
{
    // PP55 = 4 (bit 2 alone): unchecked on refresh, checked after a refused
    // write restores it.
    EXPECT_FALSE(setup::Pp55FeedbackRefresh(4));
    EXPECT_TRUE(setup::Pp55FeedbackReadBack(4));
    EXPECT_TRUE(setup::Pp55FeedbackRefresh(1));
    EXPECT_FALSE(setup::Pp55FeedbackReadBack(Bit(1) | Bit(4)));
    EXPECT_EQ(Apply(Bit(1), setup::BitChange{setup::kPp55FeedbackBits, 0}), Bit(0) | Bit(1) | Bit(2) | Bit(3));
    EXPECT_EQ(setup::Pp115Bit0Selection(Bit(0)), 0);
    EXPECT_EQ(setup::Pp115Bit0Selection(Bit(3)), 1);
}

TEST(HomingPage, Bit3OfPp147ChoosesTheGridAndItsLabel)
{
    EXPECT_STREQ(setup::HomingGridFor(Bit(3)).item, "PP54");
    EXPECT_EQ(setup::HomingGridFor(Bit(3)).labelText, 6);
    EXPECT_STREQ(setup::HomingGridFor(Bit(0) | Bit(5)).item, "PP52");
    EXPECT_EQ(setup::HomingGridFor(0).labelText, 5);
}

TEST(HomingPage, Bit6CheckShowsByFamilyAndVersion)
{
    struct Case {
        int family;
        int version;
        bool shown;
    };
    const Case cases[] = {
        {FamilyBEXi, 100, false}, {FamilyBEXi, 101, true}, {FamilyKEL, 102, false}, {FamilyKEL, 103, true},
        {FamilyBEX, 101, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(setup::ShowsHomingBit6(c.family, c.version), c.shown) << c.family << " " << c.version;
}

TEST(SetupPageTables, PagesHoldTheirControlsOnceAndTheLoopOrdersNameTheirGrids)
{
    for (const auto* pages : {&setup::AxisConfigPages(), &setup::AxisAdjustmentPages()}) {
        for (const setup::PageTable& page : *pages) {
            std::set<int> controls;
            for (const setup::GridBinding& grid : page.grids)
                EXPECT_TRUE(controls.insert(grid.control).second) << page.dialog << " " << grid.control;
            for (const setup::LabelText& label : page.labels)
                EXPECT_TRUE(controls.insert(label.control).second) << page.dialog << " " << label.control;
        }
    }
    // Each refresh order is a permutation of the page's grids of that kind.
    const auto itemsOf = [](const setup::PageTable& page, char kind) {
        std::multiset<std::string> items;
        for (const setup::GridBinding& grid : page.grids)
            if (std::string(grid.item)[1] == kind)
                items.insert(grid.item);
        return items;
    };
    const auto asSet = [](const std::vector<const char*>& order) {
        return std::multiset<std::string>(order.begin(), order.end());
    };
    const auto& adjustment = setup::AxisAdjustmentPages();
    EXPECT_EQ(asSet(setup::SpeedLoopParameterOrder()), itemsOf(adjustment[0], 'P'));
    EXPECT_EQ(asSet(setup::SpeedLoopVariableOrder()), itemsOf(adjustment[0], 'V'));
    EXPECT_EQ(asSet(setup::CurrentLoopParameterOrder()), itemsOf(adjustment[1], 'P'));
    EXPECT_EQ(asSet(setup::CurrentLoopVariableOrder()), itemsOf(adjustment[1], 'V'));
    // CP30 lists text 6 before text 5; its first item writes "0".
    const setup::ValueCombo& cp30 = setup::CurrentLoopCombos()[1];
    EXPECT_EQ(cp30.texts, (std::vector<int>{6, 5}));
    EXPECT_EQ(cp30.values[0], "0");
}

}  // namespace
