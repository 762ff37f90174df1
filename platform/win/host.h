#pragma once
// The host: what wakes the user-interface thread, lets it work for a while,
// runs window timers and shows message boxes. The program installs the Qt
// host (platform/win/qt/QtHost.h); tests install the headless host
// (platform/win/headless_host.h). The thread that installs a host becomes the
// user-interface thread.
//
// Without a host nothing is delivered or shown: posts wait in the queue,
// SendMessage and boxes answer at once (0 and the box's cancel answer),
// timers do not start and waits only sleep.
#include "platform/win/window.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace win {

class Host {
public:
    virtual ~Host() = default;

    // Any thread: the queue has work, or a condition a pumping wait checks may
    // have changed. Must not block. The host makes the user-interface thread
    // call PumpMessages soon, and makes a running PumpFor return early.
    virtual void Wake() = 0;
    // User-interface thread: lets the thread work for up to ms milliseconds
    // (queued messages, timers and, in the Qt host, every other event), and
    // returns early after a Wake. Never spins: it waits for work in between.
    virtual void PumpFor(uint32_t ms) = 0;
    // User-interface thread: shows a modal box and returns the button chosen.
    // While the box is open the thread keeps delivering messages and ticks.
    // Texts are Windows-1252 bytes.
    virtual int ShowMessageBox(WindowId owner, std::string_view text, std::string_view caption,
                               uint32_t flags) = 0;
    // User-interface thread: (re)starts or stops the ticks of a window's
    // timer. Each tick calls DeliverTimer; a false answer ends the timer.
    virtual void StartTimer(WindowId window, uintptr_t id, uint32_t ms) = 0;
    virtual void StopTimer(WindowId window, uintptr_t id) = 0;
    virtual void Beep() {}
    // User-interface thread: opens a document (a help page) with the
    // program the desktop associates with it; not waited for. True when
    // the desktop took it. Without an override nothing opens.
    virtual bool OpenDocument(const std::string& path)
    {
        (void)path;
        return false;
    }
    // User-interface thread: prompts were cancelled while one is on screen;
    // close the boxes shown for it as if the user pressed Escape.
    virtual void CloseModalPrompts() {}
};

// Installs a host (not owned). The calling thread becomes the user-interface
// thread. nullptr uninstalls: the queued messages are dropped, every waiting
// SendMessage and prompt returns its cancelled answer, and the timers end.
void SetHost(Host* host);
Host* CurrentHost();
// True on the thread that installed the current host.
bool IsUiThread();

// Installs a host for the lifetime of a scope.
class ScopedHost {
public:
    explicit ScopedHost(Host& host) { SetHost(&host); }
    ~ScopedHost() { SetHost(nullptr); }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;
};

// --- For hosts (user-interface thread) ----------------------------------

// Delivers the messages that were queued when it was called (not those queued
// meanwhile, so a window that posts to itself cannot hold the thread) and
// returns how many items it took. Nested calls from handlers are fine.
size_t PumpMessages();
bool HasQueuedMessages();  // any thread
// One tick of a window timer: WM_TIMER when the timer still runs and the
// window exists. False when the timer is gone; the host then stops it.
bool DeliverTimer(WindowId window, uintptr_t id);
// The target of a live window, or nullptr. User-interface thread only.
MessageTarget* FindWindowTarget(WindowId window);
// True while a pumping wait runs (WaitPumping, Semaphore1::AcquirePumping):
// close requests taken meanwhile are dropped. A host that has close requests
// of its own (a window's close button) drops them too.
bool ClosesDiscarded();
// True while a prompt that another thread is waiting for runs.
bool InPromptCall();
// Calls marshalled from other threads and not yet finished (diagnostics).
size_t PendingUiCalls();

// Drops close requests for the life of a scope (user-interface thread).
class DiscardClosesScope {
public:
    DiscardClosesScope();
    ~DiscardClosesScope();
    DiscardClosesScope(const DiscardClosesScope&) = delete;
    DiscardClosesScope& operator=(const DiscardClosesScope&) = delete;
};

// A modal loop of its own (a box) takes close requests again for its life.
class AcceptClosesScope {
public:
    AcceptClosesScope();
    ~AcceptClosesScope();
    AcceptClosesScope(const AcceptClosesScope&) = delete;
    AcceptClosesScope& operator=(const AcceptClosesScope&) = delete;

private:
    int saved_;
};

namespace detail {

// Runs fn on the user-interface thread and waits for it. True when fn ran to
// its end; false when it was cancelled before it started, when a prompt was
// cancelled while it ran, or when there is no host. A cancelled call never
// starts later, so fn may refer to the caller's locals.
enum class CallKind { Prompt, Send };
bool CallOnUiThread(std::function<void()> fn, CallKind kind);

// Queue and registry internals shared by the files of this folder.
bool EnqueueMessage(WindowId window, uint32_t msg, WPARAM wParam, LPARAM lParam);
LRESULT Dispatch(WindowId window, uint32_t msg, WPARAM wParam, LPARAM lParam);
void WakeUiThread();
// Queues a function for the user-interface thread, not waited for.
void PostTask(std::function<void()> task);
void ForgetTimers(Host* host);
void SetPromptsCancelled(bool cancelled);
bool PromptsCancelled();

}  // namespace detail

}  // namespace win
