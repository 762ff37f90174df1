// Wizard pages 1 and 2.0 as plain rules: what the AP1 and PP76 combos
// write (every bit they do not name kept, also above bit 15 of a wider
// parameter), what a refresh selects, and both pages' enables and picture.
#include "setup/wizards/CfgWizPage1Rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using setup::Ap1Bit3Text;
using setup::Ap1ModeText;

constexpr std::nullopt_t kNone = std::nullopt;

TEST(CfgWizPage1Rules, Ap1CombosWriteOnlyTheBitsTheyName)
{
    // 0xA50000 | 13: bits above 15, bit 3 and mode 5.
    const std::string wide = std::to_string(0xA5000Du);
    const struct {
        const char* what;
        std::string current;
        bool modeCombo;
        int entry;
        int length;
        std::optional<std::string> written;
    } cases[] = {
        {"velocity from 13", "13", true, 0, 2, "2"},
        {"velocity clears bits 3-15, not 16-31", wide, true, 0, 4, std::to_string(0xA50002u)},
        {"velocity clears bits 3-15 of a word", std::to_string(0xFF0Du), true, 0, 2, "2"},
        {"velocity without a number", "x", true, 0, 2, "2"},
        {"velocity from an empty text", "", true, 0, 2, "2"},
        {"mode 4 from 10 keeps bit 3", "10", true, 2, 2, "12"},
        {"mode 3 from 13", "13", true, 1, 2, "11"},
        {"mode 5 from 2", "2", true, 3, 2, "5"},
        {"mode 3 keeps bits 3-31", wide, true, 1, 4, std::to_string(0xA5000Bu)},
        {"mode 4 keeps bits 4-15", std::to_string(0x1F2u), true, 2, 2, std::to_string(0x1F4u)},
        {"a mode without a number writes nothing", "x", true, 1, 2, kNone},
        {"no such mode entry", "3", true, 4, 2, kNone},
        {"no selection", "3", true, -1, 2, kNone},
        {"direction reversed", "3", false, 1, 2, "11"},
        {"direction normal", "11", false, 0, 2, "3"},
        {"direction keeps bits 16-31", wide, false, 0, 4, std::to_string(0xA50005u)},
        {"direction without a number writes nothing", "x", false, 1, 2, kNone},
        {"no such direction entry", "3", false, 2, 2, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> written =
            c.modeCombo ? Ap1ModeText(c.current, c.entry, c.length) : Ap1Bit3Text(c.current, c.entry, c.length);
        EXPECT_EQ(written, c.written);
    }
}

TEST(CfgWizPage1Rules, Ap1RefreshSelectsByModeAndDirection)
{
    const struct {
        std::optional<uint32_t> ap1;
        int modeShown;
        std::optional<int> mode;
        std::optional<int> bit3;
    } cases[] = {
        {10u, 2, 0, 0},            // velocity reversed: the direction shows normal
        {2u, -1, 0, 0},
        {3u, -1, 1, 0},
        {11u, 0, 1, 1},            // the mode's new entry decides, not the one shown before
        {12u, -1, 2, 1},
        {5u, 3, 3, 0},
        {0x10005u, -1, 3, 0},      // bits above 15 play no part
        {0x1000Du, -1, 3, 1},
        {7u, 2, kNone, 0},         // mode 7: combo left, bit 3 by the entry shown
        {15u, 2, kNone, 1},
        {8u, 0, kNone, 0},         // mode 0 while velocity is shown
        {9u, -1, kNone, 1},        // no selection counts as not velocity
        {kNone, 1, kNone, kNone},  // AP1 missing or no number: both left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ap1 ? std::to_string(*c.ap1) : "none");
        const setup::Ap1Selections shown = setup::Ap1SelectionsFor(c.ap1, c.modeShown);
        EXPECT_EQ(shown.mode, c.mode);
        EXPECT_EQ(shown.bit3, c.bit3);
    }
}

TEST(CfgWizPage1Rules, Pp76EntriesWriteTheirBitsAndReadBack)
{
    const struct {
        uint32_t before;
        int entry;
        uint32_t after;
    } writes[] = {
        {67, 0, 64},      // linear and rotary cleared, bit 6 kept
        {67, 3, 194},
        {65, 2, 66},
        {194, 1, 65},
        {0x1234 | 67, 0, 0x1234 | 64},  // bits it does not name kept
        {0, 3, 194},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(std::to_string(w.before) + " entry " + std::to_string(w.entry));
        const std::optional<std::string> text =
            setup::BitControlText(std::to_string(w.before), setup::WizPp76Change(w.entry), 2);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, std::to_string(w.after));
        // What an entry writes is shown by that entry again.
        EXPECT_EQ(setup::WizPp76Entry(w.after), w.entry);
    }
    const struct {
        uint32_t value;
        int entry;
    } reads[] = {{67, 2}, {65, 1}, {64, 0}, {0, 0}, {194, 3}, {195, 3}, {130, 3}, {129, 1}, {128, 0}, {2, 2}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(setup::WizPp76Entry(r.value), r.entry);
    }
    EXPECT_EQ(setup::WizPp76Change(4).set | setup::WizPp76Change(4).clear, 0u);
}

TEST(CfgWizPage1Rules, Page1EnablesFollowTheShownAxisKindAndTheMode)
{
    const struct {
        const char* what;
        std::string shown;
        std::string text11, text3, text5, text4;
        int mode;
        bool loop;
        bool bit3;
    } cases[] = {
        {"modulo", "Rotary modulo", "None", "Linear", "Rotary modulo", "Rotary", 1, true, true},
        {"linear", "Linear", "None", "Linear", "Rotary modulo", "Rotary", 1, false, true},
        {"rotary", "Rotary", "None", "Linear", "Rotary modulo", "Rotary", 3, false, true},
        {"none", "None", "None", "Linear", "Rotary modulo", "Rotary", 2, false, true},
        {"no match", "", "None", "Linear", "Rotary modulo", "Rotary", -1, false, true},
        {"velocity", "Rotary modulo", "None", "Linear", "Rotary modulo", "Rotary", 0, true, false},
        // The first equal text decides: text 11 before text 5.
        {"texts 11 and 5 alike", "Same", "Same", "Linear", "Same", "Rotary", 1, false, true},
        {"texts 3 and 5 alike", "Same", "None", "Same", "Same", "Rotary", 1, false, true},
        {"texts 5 and 4 alike", "Same", "None", "Linear", "Same", "Same", 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const setup::Page1Enables enables =
            setup::Page1EnablesFor(c.shown, c.text11, c.text3, c.text5, c.text4, c.mode);
        EXPECT_EQ(enables.loopControls, c.loop);
        EXPECT_EQ(enables.ap1Bit3, c.bit3);
    }
}

TEST(CfgWizPage1Rules, GearPictureAndUserMotorEnables)
{
    const struct {
        std::string np121, np122;
        std::optional<int> bitmap;
    } pictures[] = {
        {"3", "1", 169}, {"1", "3", 168}, {"2", "2", 167}, {"10", "9", 169},
        {"-", "2", kNone}, {"2", "", kNone}, {"x", "y", kNone}, {" 4", "4 rev", 167},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.np121 + "/" + p.np122);
        EXPECT_EQ(setup::GearBitmapFor(p.np121, p.np122), p.bitmap);
    }
    const struct {
        std::string mp1, gp2;
        bool gp2Enabled, np116Enabled;
    } enables[] = {
        {"0", "5", true, false},
        {"0", "0", true, false},
        {"0", "1", true, true},
        {"0", "4", true, true},
        {"0", "50", true, true},  // exactly "0" or "5" only
        {"0", " 5", true, true},
        {"0123", "2", true, true},
        {"MQA22.30A.I0.100", "1", false, false},
        {"", "1", false, false},
        {" 0", "1", false, false},
    };
    for (const auto& e : enables) {
        SCOPED_TRACE(e.mp1 + " " + e.gp2);
        const setup::GearEnables shown = setup::GearEnablesFor(e.mp1, e.gp2);
        EXPECT_EQ(shown.gp2, e.gp2Enabled);
        EXPECT_EQ(shown.np116, e.np116Enabled);
    }
}

}  // namespace
