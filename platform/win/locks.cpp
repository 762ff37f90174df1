#include "platform/win/locks.h"

#include "platform/win/host.h"

#include <algorithm>
#include <chrono>

namespace win {

namespace {

// How long a pumping wait lets the host work before it looks again. A release
// wakes the host at once, so this only bounds a missed wake.
constexpr uint32_t kPumpSlice = 50;

}  // namespace

void Semaphore1::Acquire()
{
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return available_; });
    available_ = false;
}

bool Semaphore1::TryAcquire(uint32_t ms)
{
    std::unique_lock lock(mutex_);
    if (ms == kInfinite)
        released_.wait(lock, [this] { return available_; });
    else if (!released_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return available_; }))
        return false;
    available_ = false;
    return true;
}

bool Semaphore1::AcquirePumping(uint32_t ms)
{
    if (!IsUiThread())
        return TryAcquire(ms);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms == kInfinite ? 0 : ms);
    DiscardClosesScope discard;
    ++pumpingWaiters_;  // before the first try, so a release after it wakes us
    struct Leave {
        std::atomic<int>& waiters;
        ~Leave() { --waiters; }
    } leave{pumpingWaiters_};
    for (;;) {
        if (TryAcquire(0))
            return true;
        uint32_t slice = kPumpSlice;
        if (ms != kInfinite) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            slice = std::min<uint32_t>(slice, static_cast<uint32_t>(left));
        }
        Host* host = CurrentHost();
        if (!host || !IsUiThread()) {  // a handler uninstalled the host
            if (ms == kInfinite)
                return TryAcquire(kInfinite);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            return TryAcquire(static_cast<uint32_t>(std::max<long long>(left, 0)));
        }
        host->PumpFor(slice);
    }
}

bool Semaphore1::Release()
{
    {
        std::lock_guard lock(mutex_);
        if (available_)
            return false;
        available_ = true;
    }
    released_.notify_one();
    if (pumpingWaiters_.load() > 0)
        detail::WakeUiThread();
    return true;
}

}  // namespace win
