#include "platform/win/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace win {

namespace {

class SystemClock : public Clock {
public:
    uint32_t TickCount() override
    {
        using namespace std::chrono;
        auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        return static_cast<uint32_t>(ms);  // wraps after 49.7 days, as GetTickCount does
    }
    std::time_t WallTime() override { return std::time(nullptr); }
    void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

SystemClock g_systemClock;
std::atomic<Clock*> g_clock{nullptr};

}  // namespace

Clock& CurrentClock()
{
    Clock* c = g_clock.load();
    return c ? *c : g_systemClock;
}

void SetClock(Clock* clock)
{
    g_clock.store(clock);
}

}  // namespace win
