// Operation status: the LEDs of DV10's bits, and polling that stops for
// good after one failed read.
#include "setup/monitor/OpStatusRules.h"

#include "tests/setup/monitor/MonitorToolFixture.h"

#include <gtest/gtest.h>

#include <set>

using monitortooltest::ScriptDrive;

namespace {

std::set<int> Lit(const std::vector<LedState>& states)
{
    std::set<int> lit;
    for (const LedState& state : states)
        if (state.on)
            lit.insert(state.control);
    return lit;
}

TEST(OpStatus, StatusBitsLightTheirLeds)
{
    struct Case {
        const char* answer;
        std::set<int> lit;
    };
    const Case cases[] = {
        {"255", {1263, 1260, 1262, 1258, 1259, 1261, 1257}},  // bit 6 has no LED
        {"256", {}},
        {"65537", {1263}},  // truncated to 16 bits
        {"64", {}},
        {"128", {1257}},
        {"9", {1263, 1258}},
    };
    for (const Case& c : cases) {
        ScriptDrive drive;
        drive.values["DV10"] = c.answer;
        OpStatusPoller poller;
        const std::vector<LedState> states = poller.Tick(drive.Io());
        EXPECT_EQ(states.size(), 7u) << c.answer;
        EXPECT_EQ(Lit(states), c.lit) << c.answer;
    }
}

TEST(OpStatus, OneFailedReadStopsPollingForGood)
{
    ScriptDrive drive;
    drive.values["DV10"] = "1";
    OpStatusPoller poller;
    EXPECT_FALSE(poller.Tick(drive.Io()).empty());
    drive.failing = {"DV10"};
    EXPECT_TRUE(poller.Tick(drive.Io()).empty());
    EXPECT_FALSE(poller.Polling());
    drive.failing.clear();
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_TRUE(poller.Tick(drive.Io()).empty());
    EXPECT_EQ(drive.calls.size(), 2u);
    EXPECT_EQ(poller.LastStatus(), 1);
}

TEST(OpStatus, ATickDuringARunningReadDoesNothing)
{
    ScriptDrive drive;
    drive.values["DV10"] = "1";
    OpStatusPoller poller;
    ToolDriveIo io = drive.Io();
    ToolDriveIo inner = io;
    int nested = -1;
    io.read = [&](const std::string& name, std::string& value, bool report) {
        // An error box pumping messages lets the timer in again.
        nested = static_cast<int>(poller.Tick(inner).size());
        return inner.read(name, value, report);
    };
    EXPECT_EQ(poller.Tick(io).size(), 7u);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(drive.calls.size(), 1u);
}

}  // namespace
