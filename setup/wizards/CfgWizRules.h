#pragma once
// The configuration wizard of the KEL, WUN and HOP drives (template 11,
// slot 11): its frame's commands and set combo, the sheet's homing-page
// rule and swap, and the motor page's choice list, rows and apply. Plain
// functions; the widgets in ui/ call them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CGroupList;

namespace setup {

constexpr int kCfgWizTemplate = 11;
constexpr int kCfgWizSlot = 11;
constexpr int kCfgWizToolBar = 161;
constexpr int kCfgWizContextMenu = 352;
constexpr int kSetPlaceholderButton = 32979;
constexpr int kCmdSaveParameters = 32982, kCmdInitParameters = 32983, kCmdRunGC4 = 32984;
constexpr int kSetComboWidth = 80;
constexpr int kSetCount = 8;

// ---- Sheet ----

// Which homing page is the sheet's last tab.
enum class HomingPage { None, Page4, Page4_1 };
// Page 4.1 when AP1 & 7 is 2, page 4 for any other number; none when the
// drive has no AP1 (nullopt) or its text does not begin with a number.
HomingPage HomingPageFor(const std::optional<std::string>& ap1Text);

// What 35002 does to the homing tab: the page to take out (None: nothing)
// and the page to add as the last tab (None: nothing); the tab texts are
// set again whenever a page is added. An AP1 that is no number changes
// nothing.
struct HomingSwap {
    HomingPage remove = HomingPage::None;
    HomingPage add = HomingPage::None;
};
HomingSwap HomingSwapFor(HomingPage inSheet, HomingPage wanted);

// 35020's argument: the set it names when its high word is the drive.
std::optional<int> ActiveSetFor(int drive, int64_t lParam);

// The set combo's entries: "<text 3 of group 9> n", n = 0-7.
std::vector<std::string> SetComboTexts(const std::string& setText);

// The commands of the frame and its set combo act on the current drive
// only: they are enabled while the wizard's drive is the current one.
bool FrameCommandsEnabled(int wizardDrive, int currentDrive);

// Command 32983: GC10 when the drive has it, else the motor-dependent
// parameters of MP1 (set 0); nothing on a motion-controller drive or one
// without MP1.
enum class InitAction { Nothing, RunGC10, InitMotor };
struct InitDecision {
    InitAction action = InitAction::Nothing;
    std::string motor;  // InitMotor: MP1's text in set 0
};
InitDecision InitParametersFor(bool motionController, bool hasGC10, const std::optional<std::string>& mp1Text);
// Command 32984: GC4 only on a drive that has it and is no motion controller.
bool RunsGC4(bool motionController, bool hasGC4);

// ---- Motor page (165) ----

constexpr int kMotorChoiceCombo = 1279, kMp1Grid = 1653, kMotorGrid = 1654, kMotorItemsGrid = 1656,
              kRv7Grid = 1662, kMotorApply = 1660;
constexpr int kApplyIcon = 207;
// The tip's buffer holds 80 characters with its end.
constexpr size_t kApplyTipChars = 79;

struct MotorChoice {
    std::string text;   // shown
    std::string value;  // what apply writes; empty for "...": the motor grid's code
    bool motorGrid;     // the motor grid is enabled with this entry
};
// "...", "USER", "DEFAULT" from version 608, "DEFAULT2" from 621, and the
// unknown motor (text 11 of group 10) for an asynchronous motor.
std::vector<MotorChoice> MotorChoices(int versionNumber, bool asynchronous, const std::string& unknownText);

// What a refresh shows for MP1's text: the entry, the motor grid, and
// whether the motor parameters can be edited (a user motor).
struct MotorPageState {
    std::string choice;
    bool motorGridEnabled;
    bool valuesEditable;
};
MotorPageState MotorPageStateFor(const std::string& mp1Text);
// The entry of the list whose text is the choice; none when it is missing.
std::optional<int> MotorChoiceIndex(const std::vector<MotorChoice>& choices, const std::string& text);

// What apply writes to MP1: the value of the entry shown (the code composed
// in the motor grid for "..."); none for no entry, and for "..." while the
// grid composes no code.
std::optional<std::string> MotorApplyValue(const std::vector<MotorChoice>& choices, int selection,
                                           const std::string& composedCode);
// The apply button's tip: "MP1= " and the value, within the tip's buffer.
std::string MotorApplyTip(const std::string& value);

// The rows of the motor parameters for a motor kind (0 synchronous, 1
// asynchronous): group M's parameters meant for that kind, each by the
// mnemonic of the first item that carries its SERCOS identifier (empty when
// none does), then the fixed CP and FP rows. Another kind gives no rows.
std::vector<std::string> MotorParameterRows(const CGroupList* groups, int motorKind);
const std::vector<std::string>& MotorTailRows(int motorKind);

}  // namespace setup
