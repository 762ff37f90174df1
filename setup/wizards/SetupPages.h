#pragma once
// The tables of the axis configuration pages (general, feedback, limits,
// homing, position loop) and the axis adjustment pages (speed loop,
// current loop): which control shows which item, the labels' texts, the
// value tables and the bit rules, and the enable rules. The pages' widgets
// are built from these; the rules are plain functions.
#include "setup/wizards/SetupControls.h"

#include <optional>
#include <string>
#include <vector>

namespace setup {

// A grid control bound to one item, on the active set or on set 0.
struct GridBinding {
    int control;
    const char* item;
    bool activeSet;
};

// A label control and the text of the page's group it shows.
struct LabelText {
    int control;
    int text;
};

struct PageTable {
    int dialog;
    int textGroup;
    const char* tabText;  // the literal text at opening
    std::vector<GridBinding> grids;
    std::vector<LabelText> labels;
};

// The axis configuration view (template 7, slot 7): the motor page (0) and
// pages 1-5, in tab order.
const std::vector<PageTable>& AxisConfigPages();
// The axis adjustment view (template 8, slot 8): speed loop, current loop.
const std::vector<PageTable>& AxisAdjustmentPages();

constexpr int kAxisConfigSlot = 7;
constexpr int kAxisAdjustmentSlot = 8;
constexpr int kSetupFormId = 134;
// The first tab's text of the adjustment view after a language change.
inline constexpr const char* kVelocityLoopTabText = "Velocity loop";

// ---- General page (380) ----
constexpr int kAp1Combo = 1279, kPp76Combo = 1280, kLp143Combo = 1281, kPp103Grid = 1101;
// AP1: selection 0-3 write "2"-"5"; a further listed value writes an empty
// text, which the core refuses.
std::string Ap1WriteText(int selection);
std::optional<int> Ap1ReadBack(const std::string& returnedText);
// PP76's three states; every write also sets bit 6.
BitChange Pp76Change(int selection);
// After a write that came back different.
std::optional<int> Pp76ReadBack(uint32_t value);
std::optional<int> Pp76Refresh(uint32_t value);
const std::vector<std::string>& Lp143Values();  // "0" "1" "2"
// RefreshValues reads LP143 as a number: 0-2 select, anything else leaves.
std::optional<int> Lp143Refresh(const std::string& valueText);
// The text combo 1280 shows against texts 3, 5 and 4 of group 32, in that
// order: text 5 enables combo 1281 and grid 1101; text 3, text 4 or no
// match disables them.
bool GeneralLoopControlsEnabled(const std::string& shown, const std::string& text3, const std::string& text5);

// ---- Feedback page (379) ----
constexpr int kPp115Combo = 1279, kPp115Bit3Check = 1283, kPp55Check = 1284, kMp1Text = 1107, kFeedbackPicture = 1315;
constexpr int kBitmapIncremental = 152, kBitmapAbsolute = 308;
BitChange Pp115Bit0Change(int selection);  // 0 sets bit 0, 1 clears it
int Pp115Bit0Selection(uint32_t value);
constexpr uint32_t kPp55FeedbackBits = Bit(0) | Bit(2) | Bit(3);
// Read back after a refused or changed write: any of the three bits.
bool Pp55FeedbackReadBack(uint32_t value);
// On refresh: bit 0 alone decides.
bool Pp55FeedbackRefresh(uint32_t value);
struct FeedbackEnables {
    bool groupA = false;  // grids 1304, 1307, 1310
    bool groupB = false;  // grids 1105, 1106, 1101, 1102, 1103, combo 1279, check box 1283
    bool groupC = false;  // check box 1284
    std::optional<int> bitmap;  // none: the picture stays
};
FeedbackEnables FeedbackEnablesFor(const std::string& ap1Text);
const std::vector<int>& FeedbackGroupA();
const std::vector<int>& FeedbackGroupB();

// ---- Limits page (378) ----
constexpr int kPp55Bit4Check = 1101;

// ---- Homing page (377) ----
constexpr int kHomingGrid = 1330, kHomingLabel = 1326, kBit3SetRadio = 1337, kBit3ClearRadio = 1336;
constexpr int kPp147Bit6Check = 1101;
// The check boxes of PP147 and their bits.
struct BitCheck {
    int control;
    int bit;
};
const std::vector<BitCheck>& HomingBitChecks();  // 1334 bit 0, 1333 bit 1, 1332 bit 5, 1101 bit 6
// Grid 1330's item and label 1326's text by bit 3 of PP147. A PP147 that
// is not a number leaves the grid on its binding and empties the label.
struct HomingGridChoice {
    const char* item;
    int labelText;  // of group 35
};
HomingGridChoice HomingGridFor(uint32_t pp147);
// Check box 1101 (bit 6) is shown on a BEXi drive from version 101, on any
// other family from 103 (version numbers as VersionToNumber gives them).
bool ShowsHomingBit6(int family, int versionNumber);

// ---- Speed and current loop pages (372, 373) ----
struct ValueCombo {
    int control;
    const char* item;
    std::vector<int> texts;          // the items' texts of the page's group, in order
    std::vector<std::string> values;  // written per selection
};
const std::vector<ValueCombo>& SpeedLoopCombos();    // SP45, SP43
const std::vector<ValueCombo>& CurrentLoopCombos();  // CP45, CP30 (text 6 listed first)
constexpr int kSpeedLoopRefresh = 1235, kCurrentLoopRefresh = 1348;
// The parameter grids RefreshValues refreshes, and the variable grids the
// refresh button reads, each in its order (items).
const std::vector<const char*>& SpeedLoopParameterOrder();
const std::vector<const char*>& SpeedLoopVariableOrder();
const std::vector<const char*>& CurrentLoopParameterOrder();
const std::vector<const char*>& CurrentLoopVariableOrder();

}  // namespace setup
