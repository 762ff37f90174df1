#pragma once
// Waiting without freezing the user-interface thread.
#include <cstdint>

namespace win {

// Returns after ms milliseconds of the clock in use (platform/win/clock.h).
// On the user-interface thread it lets the thread work meanwhile: queued
// messages, timers and the host's own events are delivered, and close
// requests (WM_CLOSE posted, and in the Qt host a window's close button) taken
// meanwhile are dropped, so nothing is closed in the middle of a transfer.
// It waits for work in between, never spinning. On any other thread, and
// without a host, it only sleeps. 0 returns at once.
void WaitPumping(uint32_t ms);

// The default sound of the system (the host's; nothing without one).
void Beep();

}  // namespace win
