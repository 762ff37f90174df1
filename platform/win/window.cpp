#include "platform/win/window.h"

#include "platform/win/host.h"
#include "platform/win/text.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace win {

namespace {

using TimerKey = std::pair<WindowId, uintptr_t>;

std::mutex g_registryMutex;
std::unordered_map<WindowId, MessageTarget*> g_windows;
WindowId g_lastId = 0;

std::mutex g_namesMutex;
std::map<std::string, uint32_t> g_messageNames;  // upper-cased name -> id
constexpr uint32_t kFirstRegisteredMessage = 0xC000;
constexpr uint32_t kLastRegisteredMessage = 0xFFFF;

// Timers that run, with their period; and those whose handler is running.
// Both are touched on the user-interface thread only, apart from
// UnregisterWindow, so they share one small lock.
std::mutex g_timerMutex;
std::map<TimerKey, uint32_t> g_timers;
std::set<TimerKey> g_ticking;

constexpr uint32_t kMinTimerPeriod = 10;  // USER_TIMER_MINIMUM
constexpr uint32_t kMaxTimerPeriod = 0x7FFFFFFF;

}  // namespace

WindowId RegisterWindow(MessageTarget* target)
{
    if (!target)
        return 0;
    std::lock_guard lock(g_registryMutex);
    WindowId id = g_lastId;
    do {
        ++id;  // skips 0 and live ids should the counter ever wrap
    } while (id == 0 || g_windows.count(id));
    g_lastId = id;
    g_windows.emplace(id, target);
    return id;
}

void UnregisterWindow(WindowId window)
{
    {
        std::lock_guard lock(g_registryMutex);
        if (g_windows.erase(window) == 0)
            return;
    }
    std::vector<uintptr_t> ids;
    {
        std::lock_guard lock(g_timerMutex);
        for (auto it = g_timers.begin(); it != g_timers.end();) {
            if (it->first.first == window) {
                ids.push_back(it->first.second);
                it = g_timers.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Off the user-interface thread the host's timers stay until their next
    // tick, which DeliverTimer refuses.
    Host* host = CurrentHost();
    if (host && IsUiThread()) {
        for (uintptr_t id : ids)
            host->StopTimer(window, id);
    }
}

bool IsWindow(WindowId window)
{
    if (window == 0)
        return false;
    std::lock_guard lock(g_registryMutex);
    return g_windows.count(window) != 0;
}

MessageTarget* FindWindowTarget(WindowId window)
{
    std::lock_guard lock(g_registryMutex);
    auto it = g_windows.find(window);
    return it == g_windows.end() ? nullptr : it->second;
}

bool PostMessage(WindowId window, uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(window))
        return false;
    return detail::EnqueueMessage(window, msg, wParam, lParam);
}

LRESULT SendMessage(WindowId window, uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    if (IsUiThread())
        return detail::Dispatch(window, msg, wParam, lParam);
    if (!IsWindow(window))
        return 0;
    LRESULT result = 0;
    if (!detail::CallOnUiThread([&] { result = detail::Dispatch(window, msg, wParam, lParam); },
                                detail::CallKind::Send))
        return 0;
    return result;
}

uint32_t RegisterWindowMessage(std::string_view name)
{
    if (name.empty())
        return 0;
    std::string key = AsciiUpper(name);
    std::lock_guard lock(g_namesMutex);
    auto it = g_messageNames.find(key);
    if (it != g_messageNames.end())
        return it->second;
    const uint32_t id = kFirstRegisteredMessage + static_cast<uint32_t>(g_messageNames.size());
    if (id > kLastRegisteredMessage)
        return 0;
    g_messageNames.emplace(std::move(key), id);
    return id;
}

bool SetTimer(WindowId window, uintptr_t id, uint32_t ms)
{
    Host* host = CurrentHost();
    if (!host || !IsUiThread() || !IsWindow(window))
        return false;
    ms = std::clamp(ms, kMinTimerPeriod, kMaxTimerPeriod);
    {
        std::lock_guard lock(g_timerMutex);
        g_timers[{window, id}] = ms;
    }
    host->StartTimer(window, id, ms);
    return true;
}

bool KillTimer(WindowId window, uintptr_t id)
{
    if (!IsUiThread())
        return false;
    {
        std::lock_guard lock(g_timerMutex);
        if (g_timers.erase({window, id}) == 0)
            return false;
    }
    if (Host* host = CurrentHost())
        host->StopTimer(window, id);
    return true;
}

bool DeliverTimer(WindowId window, uintptr_t id)
{
    if (!IsUiThread())
        return false;
    const TimerKey key{window, id};
    {
        std::lock_guard lock(g_timerMutex);
        if (!g_timers.count(key))
            return false;
        // A timer does not tick while its own handler runs (inside a box or a
        // pumping wait); the tick is simply skipped, as Qt does natively.
        if (!g_ticking.insert(key).second)
            return true;
    }
    struct Ticking {
        TimerKey key;
        ~Ticking()
        {
            std::lock_guard lock(g_timerMutex);
            g_ticking.erase(key);
        }
    } ticking{key};
    detail::Dispatch(window, WM_TIMER, id, 0);
    return true;
}

namespace detail {

LRESULT Dispatch(WindowId window, uint32_t msg, WPARAM wParam, LPARAM lParam)
{
    MessageTarget* target = FindWindowTarget(window);
    return target ? target->OnMessage(msg, wParam, lParam) : 0;
}

void ForgetTimers(Host* host)
{
    std::map<TimerKey, uint32_t> timers;
    {
        std::lock_guard lock(g_timerMutex);
        timers.swap(g_timers);
    }
    for (const auto& [key, period] : timers)
        host->StopTimer(key.first, key.second);
}

}  // namespace detail

}  // namespace win
