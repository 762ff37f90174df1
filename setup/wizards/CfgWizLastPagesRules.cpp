#include "setup/wizards/CfgWizLastPagesRules.h"

#include "setup/model/CParametro.h"
#include "setup/model/CVariable.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/ParameterKinds.h"

#include <algorithm>

namespace setup {


// ---- Tables ----

const PageTable& CfgWizOptionsTable()
{
    static const PageTable table{389, 42, "", {}, {}};
    return table;
}

const PageTable& CfgWizLimitsTable()
{
    // LV160 is bound by the page itself, on WUN drives only.
    static const PageTable table{177,
                                 34,
                                 "",
                                 {{kLimitsPp49Grid, "PP49", true},
                                  {kLimitsPp50Grid, "PP50", true},
                                  {kLimitsSp10Grid, "SP10", true},
                                  {kLimitsCp20Grid, "CP20", true}},
                                 {{1286, 7}, {1284, 1}, {1316, 3}, {1317, 4}, {1285, 5}}};
    return table;
}

const PageTable& CfgWizHomingTable()
{
    static const PageTable table{388, 35, "", {}, {{1331, 7}}};
    return table;
}

const PageTable& CfgWizHoming1Table()
{
    static const PageTable table{390, 35, "", {}, {}};
    return table;
}

// ---- Bit check boxes ----

const std::vector<BitBox>& OptionsBitBoxes()
{
    constexpr uint32_t kPp55Bits = Bit(0) | Bit(2) | Bit(3);
    constexpr uint32_t kSp43Bits = Bit(0) | Bit(2);
    static const std::vector<BitBox> boxes = {
        {1382, "PP115", Bit(3), 0},   {1104, "PP115", Bit(3), 0},   {1381, "PP55", kPp55Bits, 0},
        {1648, "PP55", kPp55Bits, 1385}, {1385, "PP55", kPp55Bits, 1648}, {1103, "SP43", kSp43Bits, 1383},
        {1383, "SP43", kSp43Bits, 1103},
    };
    return boxes;
}

const std::vector<BitBox>& LimitsBitBoxes()
{
    static const std::vector<BitBox> boxes = {{kLimitsPp55Check, "PP55", Bit(4), 0}};
    return boxes;
}

const std::vector<BitBox>& HomingBitBoxes()
{
    static const std::vector<BitBox> boxes = {
        {1334, "PP147", Bit(0), 0}, {1333, "PP147", Bit(1), 0}, {1332, "PP147", Bit(5), 0}, {1101, "PP147", Bit(6), 0}};
    return boxes;
}

const BitBox* FindBitBox(const std::vector<BitBox>& boxes, int control)
{
    const auto found = std::find_if(boxes.begin(), boxes.end(), [control](const BitBox& b) { return b.control == control; });
    return found == boxes.end() ? nullptr : &*found;
}

BitChange BitBoxChange(const BitBox& box, bool checked)
{
    return checked ? BitChange{box.bits, 0} : BitChange{0, box.bits};
}

bool BitBoxReadBack(const BitBox& box, uint32_t value)
{
    return (value & box.bits) != 0;
}

// ---- Page 2.2 ----

OptionsLayout OptionsLayoutFor(uint32_t ap1)
{
    return (ap1 & 7) == 2 ? OptionsLayout::A : OptionsLayout::B;
}

int OptionsBitmap(OptionsLayout layout, bool pp55Bit0, bool pp115Bit3, bool sp43Bit0)
{
    if (layout == OptionsLayout::B) {
        static constexpr int kB[2][2] = {{178, 309}, {310, 311}};  // [PP55 bit 0][PP115 bit 3]
        return kB[pp55Bit0][pp115Bit3];
    }
    static constexpr int kA[2][2][2] = {{{179, 315}, {312, 316}}, {{313, 317}, {314, 318}}};
    return kA[pp55Bit0][pp115Bit3][sp43Bit0];
}

const std::vector<int>& OptionsBoxes()
{
    static const std::vector<int> boxes = {1381, 1382, 1103, 1383, 1648, 1385, 1104};
    return boxes;
}

std::optional<OptionsView> OptionsViewFor(const OptionsValues& values)
{
    if (!values.pp55 || !values.ap1)
        return std::nullopt;
    const bool pp55 = (*values.pp55 & Bit(0)) != 0;
    const bool pp115 = values.pp115 && (*values.pp115 & Bit(3)) != 0;
    const bool sp43 = values.sp43 && (*values.sp43 & Bit(0)) != 0;
    OptionsView view;
    view.layout = OptionsLayoutFor(*values.ap1);
    view.bitmap = OptionsBitmap(view.layout, pp55, pp115, sp43);
    const bool a = view.layout == OptionsLayout::A;
    const bool hasPp115 = values.pp115.has_value(), hasSp43 = values.sp43.has_value();
    view.boxes = {
        {1381, a, pp55, true},          {1382, a, pp115, hasPp115},      {1103, a, sp43, hasSp43},
        {1383, a, sp43, hasSp43},       {1648, !a, pp55, true},          {1385, !a, pp55, true},
        {1104, !a, pp115, hasPp115},
    };
    return view;
}

// ---- Page 3 ----

const std::vector<int>& LimitsSetGrids()
{
    static const std::vector<int> grids = {kLimitsCp20Grid, kLimitsSp10Grid, kLimitsPp49Grid, kLimitsPp50Grid};
    return grids;
}

const std::vector<int>& LimitsControls()
{
    static const std::vector<int> controls = {kLimitsCp20Grid,  kLimitsPp55Check,  kLimitsSp10Grid, kLimitsPp50Grid,
                                              kLimitsPp49Grid,  kLimitsLv160Grid,  kLimitsLv160Label, 1284,
                                              1285,             1286,              1316,            1317};
    return controls;
}

bool ShowsLv160(int family)
{
    return family == FamilyWUN;
}

Lv160Refresh Lv160RefreshFor(int family, int connectionStatus)
{
    if (!ShowsLv160(family))
        return Lv160Refresh::Skip;
    return connectionStatus == 1 ? Lv160Refresh::Read : Lv160Refresh::ShowDash;
}

std::string Lv160CellText(bool readOk, const std::string& raw, const CItemRegulador* item)
{
    if (!readOk)
        return kNoValueText;
    if (const auto* variable = dynamic_cast<const CVariable*>(item))
        return variable->GetValueText(raw, true);
    return raw;
}

// ---- Pages 4 and 4.1 ----

const std::array<const char*, 3>& HomePositionRows(uint32_t pp147)
{
    static const std::array<const char*, 3> kPp54 = {"PP54", "PP151", "PP178"};
    static const std::array<const char*, 3> kPp52 = {"PP52", "PP150", "PP177"};
    return (pp147 & kHomePositionBit) ? kPp54 : kPp52;
}

const std::array<const char*, 3>& HomingFixedRows()
{
    static const std::array<const char*, 3> rows = {"PP1", "PP41", "PP42"};
    return rows;
}

BitChange HomingRadioChange(int radio)
{
    return radio == kHomeInPp54Radio ? BitChange{kHomePositionBit, 0} : BitChange{0, kHomePositionBit};
}

int HomingCheckedRadio(uint32_t pp147)
{
    return (pp147 & kHomePositionBit) ? kHomeInPp54Radio : kHomeInPp52Radio;
}

int HomingSwitchBitmap(uint32_t pp147)
{
    static constexpr int kBitmaps[4] = {180, 182, 181, 183};  // by bits 1 and 0
    return kBitmaps[pp147 & 3];
}

int HomingPositionBitmap(uint32_t pp147)
{
    return (pp147 & kHomePositionBit) ? 319 : 184;
}

// ---- Tool tips ----

std::optional<std::string> FixedToolTip(int dialog, int control)
{
    static const struct {
        int control;
        const char* text;
    } kTips[] = {
        {1103, "SP43- bit 0"},
        {1104, "PP115- bit 3"},
        {1381, "PP55- bit 0, bit 2, bit 3"},
        {1382, "PP115- bit 3"},
        {1383, "SP43- bit 2"},
        {1385, "PP55- bit 2, bit 3"},
        {1648, "PP55- bit 0"},
    };
    // The options and limits pages answer the table for the controls their
    // templates hold; the homing pages have no fixed tips.
    const std::vector<int>* held = nullptr;
    if (dialog == CfgWizOptionsTable().dialog)
        held = &OptionsBoxes();
    else if (dialog == CfgWizLimitsTable().dialog)
        held = &LimitsControls();
    if (!held || std::find(held->begin(), held->end(), control) == held->end())
        return std::nullopt;
    for (const auto& tip : kTips)
        if (tip.control == control)
            return std::string(tip.text);
    return std::nullopt;
}

}  // namespace setup
