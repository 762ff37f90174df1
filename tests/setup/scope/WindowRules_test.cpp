// The window's own rules as tables: the channel pick's effects, the label
// clicks, the cursor and level enables, the scale spin and typed scales.
#include "setup/scope/WindowRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(WindowRules, TheChannelPickBindsAndSwitchesWhatChanged)
{
    const struct {
        const char* mnemonic;
        bool shown;
        const char* chosen;
        bool check;
        bool rebind;
        bool switchChannel;
    } cases[] = {
        {"", true, "SV2", true, true, true},       // a shown channel without a variable is bound: a trigger source
        {"SV2", true, "SV2", true, false, false},  // nothing changed
        {"SV2", true, "SV2", false, false, true},  // switched off only
        {"SV2", false, "SV2", true, false, true},  // switched on only
        {"SV2", true, "CV3", false, true, true},   // another variable, off
        {"SV2", false, "CV3", false, true, false}, // another variable, still off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mnemonic) + " -> " + c.chosen);
        const scope::ChannelPickEffect effect = scope::ChannelPickEffectOf(c.mnemonic, c.shown, c.chosen, c.check);
        EXPECT_EQ(effect.rebind, c.rebind);
        EXPECT_EQ(effect.switchChannel, c.switchChannel);
        EXPECT_EQ(effect.shown, c.check);
    }
}

TEST(WindowRules, LabelsTakeClicksOnlyOnTheIdleConnectedChannelPage)
{
    const struct {
        bool single, continuous;
        int connection, page;
        bool allowed;
    } cases[] = {
        {false, false, 1, 0, true}, {true, false, 1, 0, false}, {false, true, 1, 0, false},
        {false, false, 0, 0, false}, {false, false, 2, 0, false}, {false, false, 1, 1, false},
        {false, false, 1, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scope::LabelClicksAllowed(c.single, c.continuous, c.connection, c.page), c.allowed)
            << c.single << c.continuous << " status " << c.connection << " page " << c.page;
}

TEST(WindowRules, EnablesOfTheCursorsAndTheTriggerLevel)
{
    EXPECT_TRUE(scope::CursorControlsEnabled(true, true));
    EXPECT_FALSE(scope::CursorControlsEnabled(true, false));
    EXPECT_FALSE(scope::CursorControlsEnabled(false, true));
    EXPECT_TRUE(scope::TriggerLevelEnabled(true, -1));
    EXPECT_FALSE(scope::TriggerLevelEnabled(true, 0));
    EXPECT_FALSE(scope::TriggerLevelEnabled(true, 15));
    EXPECT_FALSE(scope::TriggerLevelEnabled(false, -1));
}

TEST(WindowRules, ScaleSpinsAndTypedScales)
{
    EXPECT_FALSE(scope::ScaleSpinIsFiner(1));
    EXPECT_TRUE(scope::ScaleSpinIsFiner(-1));
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2.5", 2.5}, {" 12", 12.0}, {"1e3", 1000.0}, {"-0.5", -0.5}, {"3abc", 3.0},
        {"", std::nullopt}, {"abc", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scope::TypedScale(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
