#pragma once
// Wizard page 1 (dialog 164: AP1's mode and direction, PP76, LP143) and
// page 2.0 (dialog 166: the gear ratio, GP2 and NP116 of a user motor):
// their tables, the values their combos write, what a refresh selects and
// their enable rules. Plain functions; ui/CfgWizPg1KEL.cpp calls them with
// the texts it reads from the drive's descriptor copy.
#include "setup/wizards/SetupControls.h"
#include "setup/wizards/SetupPages.h"

#include <cstdint>
#include <optional>
#include <string>

namespace setup {

// ---- Page 1 (164, group 32) ----

const PageTable& CfgWizPage1Table();
constexpr int kWizAp1ModeCombo = 1664, kWizAp1Bit3Combo = 1668, kWizPp76Combo = 1280, kWizLp143Combo = 1281;
constexpr int kWizPp57Grid = 1292, kWizPp159Grid = 1295, kWizPp103Grid = 1101;
// The combos' items: strings of the language library, texts of group 32.
constexpr int kAp1ModeStrings[] = {50650, 50651, 50652, 50653};
constexpr int kAp1Bit3Strings[] = {50654, 50655};
constexpr int kWizPp76Texts[] = {11, 3, 4, 5};
constexpr int kWizLp143Texts[] = {7, 8, 9};
// The labels no text of group 32 names: texts of dialog 164.
constexpr int kAp1Bit3Label = 1669;

// AP1's mode combo: entry 0 makes bits 0-15 the value 2 (velocity, bit 3
// cleared with them), entries 1-3 set bits 0-2 to 3, 4 and 5 and keep
// bit 3. Any other entry changes nothing.
BitChange Ap1ModeChange(int entry);
// AP1's direction combo: entry 0 clears bit 3, entry 1 sets it.
BitChange Ap1Bit3Change(int entry);
// The text a change of one of the AP1 combos writes: every bit the change
// does not name is kept up to AP1's length. When AP1's text is no number,
// entry 0 of the mode combo still writes "2" (it needs no current value);
// anything else writes nothing. A drive without AP1 is not asked.
std::optional<std::string> Ap1ModeText(const std::string& ap1Text, int entry, int lengthBytes);
std::optional<std::string> Ap1Bit3Text(const std::string& ap1Text, int entry, int lengthBytes);

// What a refresh selects in the two AP1 combos (none: the combo is left).
// AP1 & 7 of 2-5 selects mode entry 0-3; another mode leaves the mode combo.
// The direction combo follows bit 3 unless the mode combo then shows entry
// 0 (velocity), when it shows entry 0. A missing AP1 leaves both.
struct Ap1Selections {
    std::optional<int> mode;
    std::optional<int> bit3;
};
Ap1Selections Ap1SelectionsFor(std::optional<uint32_t> ap1, int modeSelection);

// PP76's four entries: bits 0, 1 and 7 as the entry says, bit 6 always set.
BitChange WizPp76Change(int entry);
// The entry a value shows, after a refresh and after a write that came back
// different: bits 1 and 7 give 3, bit 1 alone 2, bit 0 (bit 1 clear) 1,
// bits 0 and 1 clear 0.
int WizPp76Entry(uint32_t value);

// Page 1's enables. The text combo 1280 shows is compared with text 11,
// text 3, text 5 and text 4 of group 32, in that order; the first equal one
// decides: text 5 enables LP143's combo (1281) and PP103's grid (1101), any
// other and no match disable them. The direction combo is enabled unless
// the mode combo shows entry 0 (velocity).
struct Page1Enables {
    bool loopControls = false;
    bool ap1Bit3 = false;
};
Page1Enables Page1EnablesFor(const std::string& shownPp76, const std::string& text11, const std::string& text3,
                             const std::string& text5, const std::string& text4, int modeSelection);

// ---- Page 2.0 (166, group 40) ----

const PageTable& CfgWizPage2_0Table();
constexpr int kGearNp121Grid = 1304, kGearNp122Grid = 1307, kGearNp123Grid = 1310, kGearMp1Grid = 1107,
              kGearGp2Grid = 1665, kGearNp116Grid = 1666, kGearPicture = 1315;
constexpr int kBitmapGearEqual = 167, kBitmapGearMotorLarger = 168, kBitmapGearMotorSmaller = 169;
// The grids SetParameterSet moves: the gear ratio.
constexpr int kGearSetGrids[] = {kGearNp121Grid, kGearNp122Grid, kGearNp123Grid};

// The gear picture for NP121 (motor revolutions) and NP122 (ball screw
// revolutions): 167 when equal, 169 when the motor turns more (a smaller
// motor wheel), 168 when it turns less; none (the picture stays) unless both
// texts begin with a number.
std::optional<int> GearBitmapFor(const std::string& np121Text, const std::string& np122Text);

// GP2 and NP116 are the user motor's: enabled only while MP1's text begins
// with '0'; NP116 then stays disabled when GP2 is exactly "0" (no feedback)
// or "5" (resolver), which have no pulse count.
struct GearEnables {
    bool gp2 = false;
    bool np116 = false;
};
GearEnables GearEnablesFor(const std::string& mp1Text, const std::string& gp2Text);

}  // namespace setup
