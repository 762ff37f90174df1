#pragma once
// Waiting in a test for what another thread brings about: the condition is
// looked at every millisecond until it holds or a generous deadline passes,
// so a loaded machine makes the test slower, never wrong. For the
// user-interface thread, which must keep pumping meanwhile, use the pumping
// waits of the widget and host tests instead.
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

inline constexpr std::chrono::seconds kGenerousWait{30};

// True once condition holds; false when the deadline passed first.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds deadline = kGenerousWait)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
