#pragma once
// The time sources of the program, replaceable in tests.
#include <cstdint>
#include <ctime>

namespace win {

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t TickCount() = 0;     // milliseconds, wraps as GetTickCount
    virtual std::time_t WallTime() = 0;   // seconds since the epoch
    virtual void Sleep(uint32_t ms) = 0;
};

// The clock in use: the system clock unless a test installed another.
Clock& CurrentClock();
// Installs a clock (not owned); nullptr restores the system clock.
void SetClock(Clock* clock);

inline uint32_t GetTickCount() { return CurrentClock().TickCount(); }
inline std::time_t WallTime() { return CurrentClock().WallTime(); }
inline void Sleep(uint32_t ms) { CurrentClock().Sleep(ms); }

// A clock for tests: time moves only when told, and Sleep advances it.
class FakeClock : public Clock {
public:
    explicit FakeClock(std::time_t wall = 0, uint32_t tick = 0) : wall_(wall), tick_(tick) {}
    uint32_t TickCount() override { return tick_; }
    std::time_t WallTime() override { return wall_ + static_cast<std::time_t>(tick_ / 1000); }
    void Sleep(uint32_t ms) override { tick_ += ms; }
    void Advance(uint32_t ms) { tick_ += ms; }

private:
    std::time_t wall_;
    uint32_t tick_;
};

// Installs a clock for the lifetime of a scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) { SetClock(&clock); }
    ~ScopedClock() { SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace win
