#include "setup/core/Tasks.h"

#include "platform/win/clock.h"
#include "platform/win/window.h"
#include "setup/core/NvTarvikInfo.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <system_error>
#include <memory>
#include <mutex>
#include <thread>

win::CriticalSection g_TaskLock;
std::atomic<uint32_t> g_NextTaskHandle{kFirstTaskHandle};

namespace {

// Guarded by g_TaskLock. The head of the order is the oldest task.
std::map<uint32_t, std::unique_ptr<NvTask>> g_Tasks;
std::deque<uint32_t> g_TaskOrder;

// 1 while no ticker thread runs.
std::atomic<int> g_TickerStopped{1};
std::atomic<uint64_t> g_TickerPasses{0};

// The ticker thread and what wakes it. Declared after the registry, so that
// at program exit it is stopped and joined before the registry goes.
struct Ticker {
    std::mutex startStop;  // serialises starting and stopping the thread
    std::thread thread;    // under startStop

    std::mutex mutex;      // guards stop and wakeups
    std::condition_variable wake;
    bool stop = false;
    uint64_t wakeups = 0;

    ~Ticker() { NvTarvikInfo::StopTaskTicker(); }
};
Ticker g_Ticker;

NvTask* FindTask(uint32_t handle)
{
    const auto found = g_Tasks.find(handle);
    return found == g_Tasks.end() ? nullptr : found->second.get();
}

void StartTicker()
{
    std::lock_guard control(g_Ticker.startStop);
    if (g_Ticker.thread.joinable())
        return;
    {
        std::lock_guard lock(g_Ticker.mutex);
        g_Ticker.stop = false;
    }
    try {
        g_Ticker.thread = std::thread(NvTarvikInfo::TaskTickerThreadProc, win::GetTickCount());
        g_TickerStopped = 0;
    } catch (const std::system_error&) {
        // No thread to be had: the tasks still move when their owners step them.
    }
}

// One pass: the oldest task moves when it is auto-step.
void StepOldestTask()
{
    win::CriticalSection::Guard guard(g_TaskLock);
    if (g_TaskOrder.empty())
        return;
    const uint32_t oldest = g_TaskOrder.front();
    const NvTask* task = FindTask(oldest);
    if (task && task->m_AutoStep == 1)
        NvTarvikInfo::StepTask(oldest);
}

}  // namespace

void ResetTaskRegistry()
{
    NvTarvikInfo::StopTaskTicker();
    win::CriticalSection::Guard guard(g_TaskLock);
    g_Tasks.clear();
    g_TaskOrder.clear();
    g_NextTaskHandle = kFirstTaskHandle;
    g_TickerPasses = 0;
}

int NvTarvikInfo::AddTask(const NvTask& prototype, uint32_t* handle)
{
    bool startTicker = false;
    {
        win::CriticalSection::Guard guard(g_TaskLock);
        for (const auto& [registered, task] : g_Tasks) {
            if (task->m_Drive == prototype.m_Drive && task->m_TextId == prototype.m_TextId) {
                if (handle)
                    *handle = 0;
                return kTaskNotRegistered;
            }
        }
        // After the handles wrap, one may still be held by a long-lived task;
        // there are fewer tasks than handles, so a free one comes.
        uint32_t newHandle = NextTaskHandle();
        while (g_Tasks.count(newHandle) != 0)
            newHandle = NextTaskHandle();
        g_Tasks.emplace(newHandle, std::make_unique<NvTask>(prototype));
        g_TaskOrder.push_back(newHandle);
        if (handle)
            *handle = newHandle;
        startTicker = prototype.m_AutoStep == 1 && g_TickerStopped.load() != 0;
    }
    // Started outside the registry's lock: stopping the ticker joins it, and
    // the ticker needs that lock to finish a pass.
    if (startTicker)
        StartTicker();
    NotifyTasksChanged();
    return kTaskDone;
}

int NvTarvikInfo::RemoveTask(uint32_t handle)
{
    win::CriticalSection::Guard guard(g_TaskLock);
    const auto found = g_Tasks.find(handle);
    if (found == g_Tasks.end())
        return kTaskToRemoveNotRegistered;
    g_Tasks.erase(found);
    for (auto it = g_TaskOrder.begin(); it != g_TaskOrder.end(); ++it) {
        if (*it == handle) {
            g_TaskOrder.erase(it);
            break;
        }
    }
    NotifyTasksChanged();
    return kTaskDone;
}

int NvTarvikInfo::SetTaskPosition(uint32_t handle, int position)
{
    win::CriticalSection::Guard guard(g_TaskLock);
    NvTask* task = FindTask(handle);
    if (!task)
        return kTaskNotRegistered;
    task->m_Pos = position;
    NotifyTasksChanged();
    return kTaskDone;
}

int NvTarvikInfo::StepTask(uint32_t handle)
{
    win::CriticalSection::Guard guard(g_TaskLock);
    NvTask* task = FindTask(handle);
    if (!task)
        return kTaskNotRegistered;
    const int64_t next = static_cast<int64_t>(task->m_Pos) + task->m_Step;
    if (next > task->m_Max || next < std::numeric_limits<int>::min())
        task->m_Pos = task->m_Min;
    else
        task->m_Pos = static_cast<int>(next);
    NotifyTasksChanged();
    return kTaskDone;
}

int NvTarvikInfo::SetTaskText(uint32_t handle, const std::string& text)
{
    win::CriticalSection::Guard guard(g_TaskLock);
    NvTask* task = FindTask(handle);
    if (!task)
        return kTaskNotRegistered;
    task->m_Text = text;
    NotifyTasksChanged();
    return kTaskDone;
}

uint32_t NvTarvikInfo::NextTaskHandle()
{
    uint32_t handle = g_NextTaskHandle.load();
    uint32_t next = 0;
    do {
        next = handle >= kLastTaskHandle ? kFirstTaskHandle : handle + 1;
    } while (!g_NextTaskHandle.compare_exchange_weak(handle, next));
    return handle;
}

void NvTarvikInfo::NotifyTasksChanged()
{
    const win::WindowId mainWindow = g_hMainWnd.load();
    if (win::IsWindow(mainWindow))
        win::PostMessage(mainWindow, win::WM_APPNOTIFY, APPN_TASKSCHANGED, 0);
}

int NvTarvikInfo::GetTaskCount()
{
    win::CriticalSection::Guard guard(g_TaskLock);
    return static_cast<int>(g_Tasks.size());
}

bool NvTarvikInfo::GetFirstTask(NvTask* task)
{
    win::CriticalSection::Guard guard(g_TaskLock);
    if (g_TaskOrder.empty())
        return false;
    return GetTask(g_TaskOrder.front(), task);
}

bool NvTarvikInfo::GetTask(uint32_t handle, NvTask* task)
{
    win::CriticalSection::Guard guard(g_TaskLock);
    const NvTask* found = FindTask(handle);
    if (!found)
        return false;
    if (task)
        *task = *found;
    return true;
}

bool NvTarvikInfo::IsTaskTickerRunning()
{
    return g_TickerStopped.load() == 0;
}

void NvTarvikInfo::StopTaskTicker()
{
    std::lock_guard control(g_Ticker.startStop);
    {
        std::lock_guard lock(g_Ticker.mutex);
        g_Ticker.stop = true;
    }
    g_Ticker.wake.notify_all();
    if (g_Ticker.thread.joinable() && g_Ticker.thread.get_id() != std::this_thread::get_id())
        g_Ticker.thread.join();
    g_TickerStopped = 1;
}

void NvTarvikInfo::WakeTaskTicker()
{
    {
        std::lock_guard lock(g_Ticker.mutex);
        ++g_Ticker.wakeups;
    }
    g_Ticker.wake.notify_all();
}

uint64_t NvTarvikInfo::TaskTickerPasses()
{
    return g_TickerPasses.load();
}

void NvTarvikInfo::TaskTickerThreadProc(uint32_t firstTick)
{
    uint32_t due = firstTick;
    std::unique_lock lock(g_Ticker.mutex);
    while (!g_Ticker.stop) {
        const uint64_t seen = g_Ticker.wakeups;
        const int32_t left = static_cast<int32_t>(due - win::GetTickCount());
        if (left > 0) {
            // Woken early by a stop or by a test that moved its clock.
            g_Ticker.wake.wait_for(lock, std::chrono::milliseconds(left),
                                   [&] { return g_Ticker.stop || g_Ticker.wakeups != seen; });
            continue;
        }
        lock.unlock();
        StepOldestTask();
        ++g_TickerPasses;
        due += kTaskTickMs;
        const uint32_t now = win::GetTickCount();
        // A pass that came late does not bring a burst of passes after it.
        if (static_cast<int32_t>(due - now) <= 0)
            due = now + kTaskTickMs;
        lock.lock();
    }
}
