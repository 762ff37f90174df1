// The cursor read-outs: times from the trigger, values in the variable's
// decimals, channels without a variable, samples outside the capture; the
// growing step of the held cursor spin.
#include "setup/scope/ScopeReadouts.h"

#include "tests/setup/scope/ScopeTestSupport.h"

#include <gtest/gtest.h>

namespace {

using scope::ChannelRecord;

TEST(ScopeReadouts, TimesFromTheTrigger)
{
    const std::vector<double> axis = {0, 0.5, 1.0, 1.5};
    EXPECT_EQ(scope::TimeReadout(scope::CursorTime(axis, 3, 1)), "T : 1");
    EXPECT_EQ(scope::TimeReadout(scope::CursorTime(axis, 0, 1)), "T : -0.5");
    // A trigger or cursor past the capture reads nothing past the axis.
    EXPECT_EQ(scope::TimeReadout(scope::CursorTime(axis, 4, 1)), "T : -");
    EXPECT_EQ(scope::TimeReadout(scope::CursorTime(axis, 1, 100)), "T : -");
    EXPECT_EQ(scope::DeltaReadout(0.25, -1.0), "rT : 1.25");
    EXPECT_EQ(scope::DeltaReadout(std::nullopt, 1.0), "rT : -");
}

TEST(ScopeReadouts, ValuesInTheVariablesDecimals)
{
    auto speed = scopetest::MakeVariable(2, 4, true, -10, "rpm");      // one decimal
    auto fine = scopetest::MakeVariable(4, 4, true, -100000, "mm");    // five decimals
    ChannelRecord record;
    record.raw = {125, -7};
    record.plotted = {0, 0};
    record.trace = true;
    const struct {
        const CData* item;
        int sample;
        bool reference;
        const char* text;
    } cases[] = {
        {speed.get(), 0, false, "CH1 : 12.5"},  {speed.get(), 1, false, "CH1 : -0.7"},
        {nullptr, 0, false, "CH1 : 125"},       {fine.get(), 0, false, ""},
        {speed.get(), 0, true, "RCH1 : 12.500000"}, {speed.get(), 2, false, "CH1 : -"},
        {speed.get(), -1, true, "RCH1 : -"},
    };
    for (const auto& c : cases) {
        record.item = c.item;
        EXPECT_EQ(scope::ChannelReadout(record, 0, c.sample, c.reference), c.text) << c.text;
    }
    record.trace = false;
    EXPECT_EQ(scope::ChannelReadout(record, 1, 0, false), "CH2 : -");
}

TEST(ScopeReadouts, TheHeldCursorSpinSpeedsUp)
{
    std::vector<int> steps;
    int step = 1;
    for (int notification = 0; notification < 8; ++notification) {
        step = scope::NextCursorStep(step, notification > 0, 1000);
        steps.push_back(step);
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 4, 8, 16, 32, 50, 50}));
    EXPECT_EQ(scope::NextCursorStep(50, false, 1000), 1);
    EXPECT_EQ(scope::NextCursorStep(1, true, 10), 1);
}

}  // namespace
