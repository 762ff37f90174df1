#pragma once
// The last pages of the configuration wizard: the options diagram (389),
// the limits (177) and the two homing pages (388, and 390 when AP1 & 7 is
// 2). Their tables, the bit check boxes with their partners and read-back,
// the PP147 radio pair and the home-position rows it chooses, the diagram
// pictures, LV160 on WUN drives and the fixed tool tips. Plain functions;
// the pages in ui/ call them with what they read from the descriptor copy.
#include "setup/wizards/SetupPages.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CItemRegulador;
class CParametro;

namespace setup {

// ---- Tables ----

const PageTable& CfgWizOptionsTable();   // 389, group 42
const PageTable& CfgWizLimitsTable();    // 177, group 34
const PageTable& CfgWizHomingTable();    // 388, group 35
const PageTable& CfgWizHoming1Table();   // 390, group 35

// ---- Bit check boxes ----

// A check box that sets or clears bits of a parameter (set 0). Its partner
// (0: none) takes the same state before the write.
struct BitBox {
    int control;
    const char* parameter;
    uint32_t bits;
    int partner;
};
const std::vector<BitBox>& OptionsBitBoxes();  // page 2.2
const std::vector<BitBox>& LimitsBitBoxes();   // page 3: PP55 bit 4
const std::vector<BitBox>& HomingBitBoxes();   // page 4: PP147 bits 0, 1, 5, 6
// The box of a page's table; null for a control it does not hold.
const BitBox* FindBitBox(const std::vector<BitBox>& boxes, int control);
BitChange BitBoxChange(const BitBox& box, bool checked);
// After a write whose value came back different: checked when any of the
// written bits is set.
bool BitBoxReadBack(const BitBox& box, uint32_t value);

// The item-aware BitValueOf and BitWriteText are in SetupControls.h.

// ---- Page 2.2: the options diagram ----

constexpr int kOptionsPicture = 1378;
enum class OptionsLayout { A, B };
// A when AP1 & 7 is 2, else B.
OptionsLayout OptionsLayoutFor(uint32_t ap1);
// The diagram by layout and PP55 bit 0, PP115 bit 3 and SP43 bit 0 (B does
// not show SP43).
int OptionsBitmap(OptionsLayout layout, bool pp55Bit0, bool pp115Bit3, bool sp43Bit0);

// What a refresh reads: each value as a number, none when the parameter is
// missing or its text is no number.
struct OptionsValues {
    std::optional<uint32_t> pp55;
    std::optional<uint32_t> ap1;
    std::optional<uint32_t> pp115;
    std::optional<uint32_t> sp43;
};
struct OptionsBoxState {
    int control;
    bool shown;
    bool checked;
    bool enabled;  // its parameter was read
};
struct OptionsView {
    OptionsLayout layout;
    int bitmap;
    std::vector<OptionsBoxState> boxes;  // all seven boxes of the page
};
// None without PP55 or AP1: the page then disables every box and leaves the
// picture. A missing PP115 or SP43 counts as 0 for the picture and leaves
// its boxes disabled. The boxes show bit 0 of PP55 and SP43 although they
// write more bits.
std::optional<OptionsView> OptionsViewFor(const OptionsValues& values);
const std::vector<int>& OptionsBoxes();  // 1381, 1382, 1103, 1383, 1648, 1385, 1104

// ---- Page 3: limits ----

constexpr int kLimitsCp20Grid = 1670, kLimitsSp10Grid = 1105, kLimitsPp50Grid = 1102, kLimitsPp49Grid = 1100,
              kLimitsLv160Grid = 1107, kLimitsLv160Label = 1318, kLimitsPp55Check = 1101;
// The grids SetParameterSet moves, in its order; LV160 is not among them.
const std::vector<int>& LimitsSetGrids();
// Every control of template 177.
const std::vector<int>& LimitsControls();
// LV160 is shown, bound and read only on a WUN drive.
bool ShowsLv160(int family);
// What a refresh does with LV160's cell.
enum class Lv160Refresh { Skip, Read, ShowDash };
// Skip off WUN (never read); on WUN read while the connection status is 1,
// else "-".
Lv160Refresh Lv160RefreshFor(int family, int connectionStatus);
inline constexpr const char* kNoValueText = "-";
// The cell after a read: "-" when it failed; the item's display text when
// the drive's item is a variable, else the raw text.
std::string Lv160CellText(bool readOk, const std::string& raw, const CItemRegulador* item);

// ---- Pages 4 and 4.1: homing ----

constexpr int kHomingItemGrid = 1673, kHomingSwitchPicture = 1649, kHomingPositionPicture = 1650;
constexpr int kHomeInPp52Radio = 1336, kHomeInPp54Radio = 1337;
// Bit 3 of PP147 chooses where the home position is kept.
constexpr uint32_t kHomePositionBit = Bit(3);
// PP54, PP151, PP178 with bit 3 set, else PP52, PP150, PP177.
const std::array<const char*, 3>& HomePositionRows(uint32_t pp147);
// Page 4's fixed rows 0-2, bound to the set of its first showing.
const std::array<const char*, 3>& HomingFixedRows();  // PP1, PP41, PP42
BitChange HomingRadioChange(int radio);                 // 1337 sets bit 3, 1336 clears it
int HomingCheckedRadio(uint32_t pp147);                 // 1337 or 1336
// Picture 1649: 180 bits 0 and 1 clear, 181 bit 1 alone, 182 bit 0 alone,
// 183 both. Picture 1650: 319 with bit 3, else 184.
int HomingSwitchBitmap(uint32_t pp147);
int HomingPositionBitmap(uint32_t pp147);

// ---- Tool tips ----

// The fixed tip of a control of a page's template (by dialog id): the
// table's text where the template holds the control, else none.
std::optional<std::string> FixedToolTip(int dialog, int control);

}  // namespace setup
