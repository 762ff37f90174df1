#include "setup/wizards/CfgWizPage1Rules.h"

namespace setup {

namespace {

constexpr uint32_t kLowWord = 0xFFFF;
constexpr uint32_t kModeBits = Bit(0) | Bit(1) | Bit(2);
constexpr uint32_t kModeVelocity = 2;
constexpr uint32_t kModeValues[] = {kModeVelocity, 3, 4, 5};

}  // namespace

const PageTable& CfgWizPage1Table()
{
    static const PageTable table{
        164, 32, "", {{kWizPp57Grid, "PP57", true}, {kWizPp159Grid, "PP159", true}, {kWizPp103Grid, "PP103", true}},
        // The combos' labels; the grids' and the direction's are dialog texts.
        {{1282, 1}, {1284, 2}, {1285, 6}}};
    return table;
}

BitChange Ap1ModeChange(int entry)
{
    if (entry == 0)
        return {kModeVelocity, kLowWord & ~kModeVelocity};
    if (entry > 0 && entry < 4)
        return {kModeValues[entry], kModeBits & ~kModeValues[entry]};
    return {};
}

BitChange Ap1Bit3Change(int entry)
{
    if (entry == 0)
        return {0, Bit(3)};
    if (entry == 1)
        return {Bit(3), 0};
    return {};
}

std::optional<std::string> Ap1ModeText(const std::string& ap1Text, int entry, int lengthBytes)
{
    if (entry < 0 || entry > 3)
        return std::nullopt;
    const std::optional<std::string> text = BitControlText(ap1Text, Ap1ModeChange(entry), lengthBytes);
    if (!text && entry == 0)
        return std::to_string(kModeVelocity);
    return text;
}

std::optional<std::string> Ap1Bit3Text(const std::string& ap1Text, int entry, int lengthBytes)
{
    if (entry < 0 || entry > 1)
        return std::nullopt;
    return BitControlText(ap1Text, Ap1Bit3Change(entry), lengthBytes);
}

Ap1Selections Ap1SelectionsFor(std::optional<uint32_t> ap1, int modeSelection)
{
    Ap1Selections selections;
    if (!ap1)
        return selections;
    const uint32_t mode = *ap1 & kModeBits;
    for (int entry = 0; entry < 4; ++entry)
        if (mode == kModeValues[entry])
            selections.mode = entry;
    const int shown = selections.mode ? *selections.mode : modeSelection;
    selections.bit3 = shown == 0 ? 0 : (*ap1 & Bit(3)) ? 1 : 0;
    return selections;
}

BitChange WizPp76Change(int entry)
{
    switch (entry) {
    case 0:
        return {Bit(6), Bit(0) | Bit(1) | Bit(7)};
    case 1:
        return {Bit(0) | Bit(6), Bit(1) | Bit(7)};
    case 2:
        return {Bit(1) | Bit(6), Bit(0) | Bit(7)};
    case 3:
        return {Bit(1) | Bit(6) | Bit(7), Bit(0)};
    default:
        return {};
    }
}

int WizPp76Entry(uint32_t value)
{
    if (value & Bit(1))
        return (value & Bit(7)) ? 3 : 2;
    return (value & Bit(0)) ? 1 : 0;
}

Page1Enables Page1EnablesFor(const std::string& shownPp76, const std::string& text11, const std::string& text3,
                             const std::string& text5, const std::string& text4, int modeSelection)
{
    Page1Enables enables;
    for (const std::string* text : {&text11, &text3, &text5, &text4})
        if (shownPp76 == *text) {
            enables.loopControls = text == &text5;
            break;
        }
    enables.ap1Bit3 = modeSelection != 0;
    return enables;
}

// ---- Page 2.0 ----

const PageTable& CfgWizPage2_0Table()
{
    static const PageTable table{166,
                                 40,
                                 "",
                                 {{kGearNp121Grid, "NP121", true},
                                  {kGearNp122Grid, "NP122", true},
                                  {kGearNp123Grid, "NP123", true},
                                  {kGearMp1Grid, "MP1", true},
                                  {kGearGp2Grid, "GP2", true},
                                  {kGearNp116Grid, "NP116", true}},
                                 {}};
    return table;
}

std::optional<int> GearBitmapFor(const std::string& np121Text, const std::string& np122Text)
{
    const std::optional<int64_t> motor = ParseLeadingInt(np121Text);
    const std::optional<int64_t> screw = ParseLeadingInt(np122Text);
    if (!motor || !screw)
        return std::nullopt;
    if (*motor == *screw)
        return kBitmapGearEqual;
    return *motor > *screw ? kBitmapGearMotorSmaller : kBitmapGearMotorLarger;
}

GearEnables GearEnablesFor(const std::string& mp1Text, const std::string& gp2Text)
{
    GearEnables enables;
    if (mp1Text.empty() || mp1Text[0] != '0')
        return enables;
    enables.gp2 = true;
    enables.np116 = gp2Text != "0" && gp2Text != "5";
    return enables;
}

}  // namespace setup
