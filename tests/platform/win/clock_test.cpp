#include "platform/win/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, FakeClockReplacesTheSystemClockForAScope)
{
    win::FakeClock fake(1000000, 500);
    {
        win::ScopedClock scoped(fake);
        EXPECT_EQ(win::GetTickCount(), 500u);
        win::Sleep(1500);  // returns at once, time moves
        EXPECT_EQ(win::GetTickCount(), 2000u);
        EXPECT_EQ(win::WallTime(), 1000002);
    }
    // Back on the system clock: wall time is now, not the fake's.
    EXPECT_GT(win::WallTime(), 1600000000);
}

TEST(Clock, SystemTickCountMovesForward)
{
    uint32_t before = win::GetTickCount();
    win::Sleep(20);
    EXPECT_GE(static_cast<uint32_t>(win::GetTickCount() - before), 15u);
}

}  // namespace
