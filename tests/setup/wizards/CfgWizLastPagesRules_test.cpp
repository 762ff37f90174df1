// The rules of the wizard's options, limits and homing pages: the diagram's
// twelve rows and the boxes each layout shows, the bit boxes with their
// partners over decimal and bit-field parameters, LV160 only on WUN drives,
// the home-position rows and pictures by PP147, and the fixed tips.
#include "setup/wizards/CfgWizLastPagesRules.h"

#include "setup/model/CVariable.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/ParameterKinds.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using setup::Bit;
using setup::OptionsLayout;

TEST(CfgWizOptions, TheDiagramFollowsTheLayoutAndTheThreeBits)
{
    const struct {
        uint32_t ap1;
        uint32_t pp55, pp115, sp43;
        OptionsLayout layout;
        int bitmap;
    } cases[] = {
        // Layout A: AP1 & 7 == 2; PP55 bit 0, PP115 bit 3, SP43 bit 0.
        {2, 1, 8, 1, OptionsLayout::A, 318},
        {2, 1, 8, 0, OptionsLayout::A, 314},
        {2, 1, 0, 1, OptionsLayout::A, 317},
        {2, 1, 0, 0, OptionsLayout::A, 313},
        {2, 0, 8, 1, OptionsLayout::A, 316},
        {2, 0, 8, 0, OptionsLayout::A, 312},
        {2, 0, 0, 1, OptionsLayout::A, 315},
        {2, 0, 0, 0, OptionsLayout::A, 179},
        // Layout B for any other low three bits; SP43 does not count.
        {3, 1, 8, 1, OptionsLayout::B, 311},
        {3, 1, 8, 0, OptionsLayout::B, 311},
        {3, 1, 0, 1, OptionsLayout::B, 310},
        {3, 0, 8, 1, OptionsLayout::B, 309},
        {3, 0, 0, 1, OptionsLayout::B, 178},
        // Only the low three bits of AP1 decide; only the named bits count.
        {10, 0xFFFE, 0xFFF7, 0xFFFE, OptionsLayout::A, 179},
        {18, 1, 0, 0, OptionsLayout::A, 313},
        {6, 1, 0, 0, OptionsLayout::B, 310},
        {0, 0, 0, 0, OptionsLayout::B, 178},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "AP1 " << c.ap1 << " PP55 " << c.pp55 << " PP115 " << c.pp115 << " SP43 "
                                        << c.sp43);
        const std::optional<setup::OptionsView> view = setup::OptionsViewFor({c.pp55, c.ap1, c.pp115, c.sp43});
        ASSERT_TRUE(view);
        EXPECT_EQ(view->layout, c.layout);
        EXPECT_EQ(view->bitmap, c.bitmap);
    }
}

std::map<int, setup::OptionsBoxState> ByControl(const setup::OptionsView& view)
{
    std::map<int, setup::OptionsBoxState> boxes;
    for (const setup::OptionsBoxState& box : view.boxes)
        boxes[box.control] = box;
    return boxes;
}

TEST(CfgWizOptions, EachLayoutShowsItsBoxesCheckedByBitZeroOrThree)
{
    // PP55 = 4 (bits 2 only): the boxes writing bits 0, 2, 3 show bit 0 alone.
    {
        SCOPED_TRACE("layout A");
        const auto view = setup::OptionsViewFor({4, 2, 8, 1});
        ASSERT_TRUE(view);
        auto boxes = ByControl(*view);
        ASSERT_EQ(boxes.size(), 7u);
        for (int shown : {1381, 1382, 1103, 1383})
            EXPECT_TRUE(boxes[shown].shown) << shown;
        for (int hidden : {1648, 1385, 1104})
            EXPECT_FALSE(boxes[hidden].shown) << hidden;
        EXPECT_FALSE(boxes[1381].checked);
        EXPECT_TRUE(boxes[1382].checked);
        EXPECT_TRUE(boxes[1103].checked);
        EXPECT_TRUE(boxes[1383].checked);
    }
    {
        SCOPED_TRACE("layout B");
        const auto view = setup::OptionsViewFor({1, 3, 0, 1});
        ASSERT_TRUE(view);
        auto boxes = ByControl(*view);
        for (int shown : {1648, 1385, 1104})
            EXPECT_TRUE(boxes[shown].shown) << shown;
        for (int hidden : {1381, 1382, 1103, 1383})
            EXPECT_FALSE(boxes[hidden].shown) << hidden;
        EXPECT_TRUE(boxes[1648].checked);
        EXPECT_TRUE(boxes[1385].checked);
        EXPECT_FALSE(boxes[1104].checked);
    }
}

TEST(CfgWizOptions, MissingValuesLeaveTheirBoxesDisabled)
{
    // Without PP55 or AP1 nothing is shown: the page disables every box.
    EXPECT_FALSE(setup::OptionsViewFor({std::nullopt, 2u, 8u, 1u}));
    EXPECT_FALSE(setup::OptionsViewFor({1u, std::nullopt, 8u, 1u}));
    // Without PP115 or SP43: counted as 0 for the picture, their boxes off.
    const auto view = setup::OptionsViewFor({1u, 2u, std::nullopt, std::nullopt});
    ASSERT_TRUE(view);
    EXPECT_EQ(view->bitmap, 313);
    auto boxes = ByControl(*view);
    EXPECT_TRUE(boxes[1381].enabled);
    EXPECT_TRUE(boxes[1648].enabled);
    EXPECT_TRUE(boxes[1385].enabled);
    for (int off : {1382, 1104, 1103, 1383}) {
        EXPECT_FALSE(boxes[off].enabled) << off;
        EXPECT_FALSE(boxes[off].checked) << off;
    }
}

TEST(CfgWizBitBoxes, EachBoxWritesItsBitsAndReadsBackAnyOfThem)
{
    const struct {
        const std::vector<setup::BitBox>* table;
        int control;
        const char* parameter;
        uint32_t bits;
        int partner;
    } cases[] = {
        {&setup::OptionsBitBoxes(), 1382, "PP115", Bit(3), 0},
        {&setup::OptionsBitBoxes(), 1104, "PP115", Bit(3), 0},
        {&setup::OptionsBitBoxes(), 1381, "PP55", Bit(0) | Bit(2) | Bit(3), 0},
        {&setup::OptionsBitBoxes(), 1648, "PP55", Bit(0) | Bit(2) | Bit(3), 1385},
        {&setup::OptionsBitBoxes(), 1385, "PP55", Bit(0) | Bit(2) | Bit(3), 1648},
        {&setup::OptionsBitBoxes(), 1103, "SP43", Bit(0) | Bit(2), 1383},
        {&setup::OptionsBitBoxes(), 1383, "SP43", Bit(0) | Bit(2), 1103},
        {&setup::LimitsBitBoxes(), 1101, "PP55", Bit(4), 0},
        {&setup::HomingBitBoxes(), 1334, "PP147", Bit(0), 0},
        {&setup::HomingBitBoxes(), 1333, "PP147", Bit(1), 0},
        {&setup::HomingBitBoxes(), 1332, "PP147", Bit(5), 0},
        {&setup::HomingBitBoxes(), 1101, "PP147", Bit(6), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const setup::BitBox* box = setup::FindBitBox(*c.table, c.control);
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->parameter, c.parameter);
        EXPECT_EQ(box->partner, c.partner);
        EXPECT_EQ(setup::BitBoxChange(*box, true).set, c.bits);
        EXPECT_EQ(setup::BitBoxChange(*box, true).clear, 0u);
        EXPECT_EQ(setup::BitBoxChange(*box, false).clear, c.bits);
        EXPECT_EQ(setup::BitBoxChange(*box, false).set, 0u);
        // Checked when any written bit came back set, each bit alone.
        for (int bit = 0; bit < 32; ++bit)
            EXPECT_EQ(setup::BitBoxReadBack(*box, Bit(bit)), (c.bits & Bit(bit)) != 0) << bit;
    }
    EXPECT_EQ(setup::FindBitBox(setup::OptionsBitBoxes(), 1101), nullptr);
    EXPECT_EQ(setup::FindBitBox(setup::HomingBitBoxes(), 1382), nullptr);
}

DataFields Fields(uint16_t length, uint16_t dataType)
{
    DataFields fields;
    fields.number = 115;
    fields.length = length;
    fields.dataType = dataType;
    return fields;
}

TEST(CfgWizBitBoxes, WritesKeepEveryOtherBitInDecimalAndBitFieldTexts)
{
    const CVParameter decimal(Fields(2, 0), false, false, "0", "65535");
    const CVParameter wide(Fields(4, 0), false, false, "0", "4294967295");
    const CBParameter byte(Fields(1, 2), false, {});
    const CBParameter word(Fields(2, 2), false, {});
    const CBParameter longWord(Fields(4, 2), false, {});
    const setup::BitChange set3{Bit(3), 0}, clear3{0, Bit(3)}, set0and2{Bit(0) | Bit(2), 0};
    const struct {
        const char* name;
        const CParametro* item;
        std::string current;
        setup::BitChange change;
        std::optional<std::string> written;
    } cases[] = {
        {"decimal set", &decimal, "112", set3, "120"},
        {"decimal clear", &decimal, "120", clear3, "112"},
        {"decimal already set", &decimal, "8", set3, "8"},
        {"decimal, two bits", &decimal, "16", set0and2, "21"},
        {"decimal bits above 15 kept", &wide, "10485760", set3, "10485768"},
        {"no item: two bytes", nullptr, "1", set3, "9"},
        {"decimal no number", &decimal, "x", set3, std::nullopt},
        {"bit field byte", &byte, "00100001", set3, "00101001"},
        {"bit field word", &word, "0000000000100001", clear3, "0000000000100001"},
        {"bit field word, set", &word, "1000000000100001", set3, "1000000000101001"},
        {"bit field short text padded", &word, "1", set3, "0000000000001001"},
        {"bit field long word", &longWord, "10000000000000000000000000000000", set3,
         "10000000000000000000000000001000"},
        {"bit field blanks", &byte, " 101 ", set3, "00001101"},
        {"bit field not binary", &byte, "102", set3, std::nullopt},
        {"bit field never set", &byte, "-", set3, std::nullopt},
        {"bit field empty", &byte, "", set3, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(setup::BitWriteText(c.item, c.current, c.change), c.written);
    }
}

TEST(CfgWizBitBoxes, ValuesReadInTheParametersOwnBase)
{
    const CVParameter decimal(Fields(2, 0), false, false, "0", "65535");
    const CBParameter word(Fields(2, 2), false, {});
    EXPECT_EQ(setup::BitValueOf(&decimal, "1000"), 1000u);
    EXPECT_EQ(setup::BitValueOf(&decimal, "12 rpm"), 12u);
    EXPECT_EQ(setup::BitValueOf(&decimal, "-"), std::nullopt);
    EXPECT_EQ(setup::BitValueOf(nullptr, "7"), 7u);
    EXPECT_EQ(setup::BitValueOf(nullptr, ""), std::nullopt);
    EXPECT_EQ(setup::BitValueOf(&word, "0000000000001000"), 8u);
    EXPECT_EQ(setup::BitValueOf(&word, "1000"), 8u);
    EXPECT_EQ(setup::BitValueOf(&word, "-"), std::nullopt);
    EXPECT_EQ(setup::BitValueOf(&word, "12"), std::nullopt);
    EXPECT_EQ(setup::BitValueOf(&word, std::string(33, '1')), std::nullopt);
}

TEST(CfgWizLimits, Lv160IsReadOnlyOnWunDrives)
{
    const struct {
        int family;
        int status;
        setup::Lv160Refresh refresh;
    } cases[] = {
        {FamilyWUN, 1, setup::Lv160Refresh::Read},
        {FamilyWUN, 0, setup::Lv160Refresh::ShowDash},
        {FamilyWUN, 2, setup::Lv160Refresh::ShowDash},
        {FamilyKEL, 1, setup::Lv160Refresh::Skip},
        {FamilyKEL, 0, setup::Lv160Refresh::Skip},
        {FamilyPUX, 1, setup::Lv160Refresh::Skip},
        {FamilyNone, 1, setup::Lv160Refresh::Skip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " status " << c.status);
        EXPECT_EQ(setup::Lv160RefreshFor(c.family, c.status), c.refresh);
        EXPECT_EQ(setup::ShowsLv160(c.family), c.family == FamilyWUN);
    }
}

TEST(CfgWizLimits, Lv160ShowsTheVariablesTextOrADash)
{
    DataFields fields;
    fields.number = 160;
    fields.scale = -10;
    fields.isSigned = true;
    fields.length = 4;
    const CVVariable variable(fields, "NOSEN", "NOSEN");
    const CVParameter parameter(Fields(2, 0), false, false, "0", "65535");
    EXPECT_EQ(setup::Lv160CellText(false, "1234", &variable), "-");
    EXPECT_EQ(setup::Lv160CellText(true, "1234", &variable), variable.GetValueText("1234", true));
    EXPECT_NE(setup::Lv160CellText(true, "1234", &variable), "1234");
    EXPECT_EQ(setup::Lv160CellText(true, "1234", &parameter), "1234");
    EXPECT_EQ(setup::Lv160CellText(true, "1234", nullptr), "1234");
}

TEST(CfgWizLimits, SetChangesMoveTheFourGridsButNotLv160)
{
    EXPECT_EQ(setup::LimitsSetGrids(), (std::vector<int>{1670, 1105, 1100, 1102}));
    std::vector<int> bound;
    for (const setup::GridBinding& grid : setup::CfgWizLimitsTable().grids) {
        EXPECT_TRUE(grid.activeSet) << grid.item;
        bound.push_back(grid.control);
    }
    EXPECT_EQ(bound, (std::vector<int>{1100, 1102, 1105, 1670}));
}

TEST(CfgWizHoming, BitThreeChoosesTheRowsTheRadioAndThePositionPicture)
{
    const struct {
        uint32_t pp147;
        std::array<std::string, 3> rows;
        int radio;
        int switchBitmap;
        int positionBitmap;
    } cases[] = {
        {0, {"PP52", "PP150", "PP177"}, 1336, 180, 184},
        {8, {"PP54", "PP151", "PP178"}, 1337, 180, 319},
        {2, {"PP52", "PP150", "PP177"}, 1336, 181, 184},
        {1, {"PP52", "PP150", "PP177"}, 1336, 182, 184},
        {3, {"PP52", "PP150", "PP177"}, 1336, 183, 184},
        {11, {"PP54", "PP151", "PP178"}, 1337, 183, 319},
        {0xFFF4, {"PP52", "PP150", "PP177"}, 1336, 180, 184},
        {0x10008, {"PP54", "PP151", "PP178"}, 1337, 180, 319},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pp147);
        const auto& rows = setup::HomePositionRows(c.pp147);
        EXPECT_EQ((std::array<std::string, 3>{rows[0], rows[1], rows[2]}), c.rows);
        EXPECT_EQ(setup::HomingCheckedRadio(c.pp147), c.radio);
        EXPECT_EQ(setup::HomingSwitchBitmap(c.pp147), c.switchBitmap);
        EXPECT_EQ(setup::HomingPositionBitmap(c.pp147), c.positionBitmap);
    }
    EXPECT_EQ(setup::HomingRadioChange(1337).set, Bit(3));
    EXPECT_EQ(setup::HomingRadioChange(1337).clear, 0u);
    EXPECT_EQ(setup::HomingRadioChange(1336).clear, Bit(3));
    EXPECT_EQ(setup::HomingRadioChange(1336).set, 0u);
}

TEST(CfgWizToolTips, OnlyTheOptionsPageAnswersTheFixedTable)
{
    const struct {
        int dialog;
        int control;
        std::optional<std::string> tip;
    } cases[] = {
        {389, 1103, "SP43- bit 0"},
        {389, 1104, "PP115- bit 3"},
        {389, 1381, "PP55- bit 0, bit 2, bit 3"},
        {389, 1382, "PP115- bit 3"},
        {389, 1383, "SP43- bit 2"},
        {389, 1385, "PP55- bit 2, bit 3"},
        {389, 1648, "PP55- bit 0"},
        {389, 1378, std::nullopt},   // the picture
        {389, 1101, std::nullopt},
        // The limits page holds none of the table's controls.
        {177, 1101, std::nullopt},
        {177, 1103, std::nullopt},
        {177, 1670, std::nullopt},
        // The homing pages only have their grids' tips.
        {388, 1101, std::nullopt},
        {388, 1381, std::nullopt},
        {390, 1336, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dialog << "/" << c.control);
        EXPECT_EQ(setup::FixedToolTip(c.dialog, c.control), c.tip);
    }
}

}  // namespace
