#include "platform/win/host.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace win {

namespace {

using detail::CallKind;

// A function marshalled from another thread. The caller waits until it is
// Done or Cancelled; Cancelled is only ever set before it starts.
struct Call {
    enum class State { Pending, Running, Done, Cancelled };
    std::function<void()> fn;
    CallKind kind = CallKind::Send;
    State state = State::Pending;
    bool cancelRequested = false;  // a running prompt answers "cancelled"
};

// One entry of the queue: a posted message, a call, or a task of our own.
struct Item {
    WindowId window = 0;
    uint32_t msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::shared_ptr<Call> call;
    std::function<void()> task;
};

// g_hostMutex keeps a host alive while another thread wakes it: SetHost
// takes it, so once SetHost(nullptr) returns no thread calls the old host.
std::mutex g_hostMutex;
std::atomic<Host*> g_host{nullptr};
std::atomic<std::thread::id> g_uiThread{};

// g_queueMutex guards the queue, the outstanding calls and the prompt state.
std::mutex g_queueMutex;
std::condition_variable g_callEnded;
std::deque<Item> g_queue;
size_t g_postedCount = 0;  // posted messages in g_queue (the limit counts only these)
std::vector<std::shared_ptr<Call>> g_calls;
bool g_promptsCancelled = false;

// User-interface thread only.
std::atomic<int> g_discardCloses{0};
std::atomic<int> g_promptDepth{0};

// Cancels every outstanding call the predicate picks, with g_queueMutex held.
// Returns true when one of them is running.
template <class Pick>
bool CancelCallsLocked(Pick pick)
{
    bool running = false;
    for (auto& call : g_calls) {
        if (!pick(*call))
            continue;
        if (call->state == Call::State::Pending) {
            call->state = Call::State::Cancelled;
        } else if (call->state == Call::State::Running) {
            call->cancelRequested = true;
            running = true;
        }
    }
    std::erase_if(g_calls, [](const auto& c) { return c->state == Call::State::Cancelled; });
    return running;
}

void RunCall(const std::shared_ptr<Call>& call)
{
    {
        std::lock_guard lock(g_queueMutex);
        if (call->state != Call::State::Pending)
            return;
        call->state = Call::State::Running;
    }
    // Ends the call even if fn leaves by an exception, so its caller wakes.
    struct Finish {
        const std::shared_ptr<Call>& call;
        ~Finish()
        {
            std::function<void()> spent;
            {
                std::lock_guard lock(g_queueMutex);
                call->state = Call::State::Done;
                spent.swap(call->fn);
                std::erase(g_calls, call);
            }
            g_callEnded.notify_all();
        }
    } finish{call};
    const bool prompt = call->kind == CallKind::Prompt;
    if (prompt)
        ++g_promptDepth;
    struct Depth {
        bool prompt;
        ~Depth()
        {
            if (prompt)
                --g_promptDepth;
        }
    } depth{prompt};
    call->fn();
}

}  // namespace

void SetHost(Host* host)
{
    Host* old = nullptr;
    {
        std::lock_guard lock(g_hostMutex);
        old = g_host.load();
        g_host.store(host);
        g_uiThread.store(host ? std::this_thread::get_id() : std::thread::id());
    }
    if (old && old != host)
        detail::ForgetTimers(old);
    if (!host) {
        {
            std::lock_guard lock(g_queueMutex);
            CancelCallsLocked([](const Call&) { return true; });
            g_queue.clear();
            g_postedCount = 0;
        }
        g_callEnded.notify_all();
        g_discardCloses.store(0);
        return;
    }
    if (HasQueuedMessages())
        detail::WakeUiThread();
}

Host* CurrentHost()
{
    return g_host.load();
}

bool IsUiThread()
{
    return g_host.load() != nullptr && g_uiThread.load() == std::this_thread::get_id();
}

size_t PumpMessages()
{
    if (!IsUiThread())
        return 0;
    size_t budget = 0;
    {
        std::lock_guard lock(g_queueMutex);
        budget = g_queue.size();
    }
    size_t taken = 0;
    while (taken < budget) {
        Item item;
        {
            std::lock_guard lock(g_queueMutex);
            if (g_queue.empty())
                break;
            item = std::move(g_queue.front());
            g_queue.pop_front();
            if (!item.call && !item.task)
                --g_postedCount;
        }
        ++taken;
        if (item.call) {
            RunCall(item.call);
        } else if (item.task) {
            item.task();
        } else if (!(item.msg == WM_CLOSE && ClosesDiscarded())) {
            detail::Dispatch(item.window, item.msg, item.wParam, item.lParam);
        }
    }
    return taken;
}

bool HasQueuedMessages()
{
    std::lock_guard lock(g_queueMutex);
    return !g_queue.empty();
}

bool ClosesDiscarded()
{
    return g_discardCloses.load() > 0;
}

bool InPromptCall()
{
    return g_promptDepth.load() > 0;
}

size_t PendingUiCalls()
{
    std::lock_guard lock(g_queueMutex);
    return g_calls.size();
}

DiscardClosesScope::DiscardClosesScope()
{
    ++g_discardCloses;
}

DiscardClosesScope::~DiscardClosesScope()
{
    if (g_discardCloses.load() > 0)
        --g_discardCloses;
}

AcceptClosesScope::AcceptClosesScope() : saved_(g_discardCloses.exchange(0)) {}

AcceptClosesScope::~AcceptClosesScope()
{
    g_discardCloses.store(saved_);
}

namespace detail {

bool CallOnUiThread(std::function<void()> fn, CallKind kind)
{
    if (IsUiThread()) {
        fn();
        return true;
    }
    auto call = std::make_shared<Call>();
    call->fn = std::move(fn);
    call->kind = kind;
    {
        std::lock_guard lock(g_queueMutex);
        // Checked under the lock that SetHost(nullptr) and CancelPrompts take,
        // so a call is either refused here or cancelled by them.
        if (!g_host.load() || (kind == CallKind::Prompt && g_promptsCancelled))
            return false;
        g_calls.push_back(call);
        Item item;
        item.call = call;
        g_queue.push_back(std::move(item));
    }
    WakeUiThread();
    std::unique_lock lock(g_queueMutex);
    g_callEnded.wait(lock, [&] {
        return call->state == Call::State::Done || call->state == Call::State::Cancelled;
    });
    return call->state == Call::State::Done && !call->cancelRequested;
}

bool EnqueueMessage(WindowId window, uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard lock(g_queueMutex);
        if (g_postedCount >= kMaxQueuedMessages)
            return false;
        Item item;
        item.window = window;
        item.msg = msg;
        item.wParam = wParam;
        item.lParam = lParam;
        g_queue.push_back(std::move(item));
        ++g_postedCount;
    }
    WakeUiThread();
    return true;
}

void WakeUiThread()
{
    std::lock_guard lock(g_hostMutex);
    if (Host* host = g_host.load())
        host->Wake();
}

void SetPromptsCancelled(bool cancelled)
{
    bool running = false;
    {
        std::lock_guard lock(g_queueMutex);
        g_promptsCancelled = cancelled;
        if (cancelled)
            running = CancelCallsLocked([](const Call& c) { return c.kind == CallKind::Prompt; });
    }
    if (!cancelled)
        return;
    g_callEnded.notify_all();
    if (!running)
        return;
    // A prompt is on screen: close its boxes on the user-interface thread.
    auto close = [] {
        if (Host* host = CurrentHost())
            host->CloseModalPrompts();
    };
    if (IsUiThread())
        close();
    else
        PostTask(close);
}

void PostTask(std::function<void()> task)
{
    {
        std::lock_guard lock(g_queueMutex);
        if (!g_host.load())
            return;
        Item item;
        item.task = std::move(task);
        g_queue.push_back(std::move(item));
    }
    WakeUiThread();
}

bool PromptsCancelled()
{
    std::lock_guard lock(g_queueMutex);
    return g_promptsCancelled;
}

}  // namespace detail

}  // namespace win
