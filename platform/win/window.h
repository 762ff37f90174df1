#pragma once
// Window handles and messages. A window is a WindowId from one process-wide
// registry; messages go through one queue that belongs to the user-interface
// thread (the thread that installed the host, platform/win/host.h) and are
// delivered there in the order they were posted. The host only wakes that
// thread, runs timers and shows boxes; the registry and the queue are ours.
//
// Windows register and unregister on the user-interface thread, and their
// OnMessage runs only there. IsWindow and PostMessage work from any thread.
#include <cstdint>
#include <string_view>

namespace win {

using WindowId = uint32_t;  // 0 is no window
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_TIMER = 0x0113;  // wParam: the timer id
constexpr uint32_t WM_USER = 0x0400;
constexpr uint32_t WM_APP = 0x8000;
// The application notification: wParam a code (35000...), lParam its argument.
constexpr uint32_t WM_APPNOTIFY = WM_USER + 1000;
static_assert(WM_APPNOTIFY == 2024);

// What a window is to the message system: one entry for every message.
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual LRESULT OnMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) = 0;
};

// Enters a target (not owned) and returns its new id; ids grow and are not
// given out again in the life of the process. nullptr gives 0.
WindowId RegisterWindow(MessageTarget* target);
// Forgets the window: it stops being a window at once, the messages still
// queued for it are dropped when their turn comes, and its timers end.
// Unknown ids and 0 are ignored.
void UnregisterWindow(WindowId window);
bool IsWindow(WindowId window);

// Queues a message for the window, from any thread. False when the window
// does not exist or the queue is full (kMaxQueuedMessages waiting), as
// Windows refuses a post to a full queue.
constexpr size_t kMaxQueuedMessages = 10000;
bool PostMessage(WindowId window, uint32_t msg, WPARAM wParam, LPARAM lParam);

// Delivers a message and returns the window's answer. On the user-interface
// thread the window is called at once; from another thread the message is
// queued behind that thread's earlier posts, run on the user-interface thread
// and waited for. 0 when the window does not exist (or stops existing before
// its turn), and when there is no host to run it.
LRESULT SendMessage(WindowId window, uint32_t msg, WPARAM wParam, LPARAM lParam);

// The message id of a name: the same id for the same name (ASCII case
// ignored, as Windows' atoms), new names from 0xC000 up to 0xFFFF; 0 for an
// empty name or when every id is taken. Any thread.
uint32_t RegisterWindowMessage(std::string_view name);

// Starts (or restarts with a new period) timer id of a window: WM_TIMER with
// wParam = id arrives every ms milliseconds (at least 10, as on Windows) while
// the user-interface thread pumps. Ticks do not pile up: a tick that falls due
// while the thread is busy arrives once when it pumps again. A modal box or a
// pumping wait keeps ticks coming, so a handler that can show a box or wait
// guards itself with ReentryGuard. User-interface thread only; false from
// another thread, without a host, or for a window that does not exist.
bool SetTimer(WindowId window, uintptr_t id, uint32_t ms);
// Ends the timer; false when it was not running.
bool KillTimer(WindowId window, uintptr_t id);

// The re-entry guard of a timer handler: a tick that comes while the previous
// one still runs (inside its box or wait) does nothing.
//
//     win::ReentryGuard guard(m_InTimer);
//     if (!guard) return 0;
class ReentryGuard {
public:
    explicit ReentryGuard(bool& busy) : busy_(busy), entered_(!busy) { busy_ = true; }
    ~ReentryGuard()
    {
        if (entered_)
            busy_ = false;
    }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;
    explicit operator bool() const { return entered_; }

private:
    bool& busy_;
    bool entered_;
};

}  // namespace win
