// The progress-task operations and the ticker; the registry is Tasks.cpp.
#include "setup/core/NvTarvikInfo.h"

#include "platform/win/clock.h"
#include "platform/win/window.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace {

// 1 while no ticker thread runs.
std::atomic<int> g_TickerStopped{1};
std::atomic<uint64_t> g_TickerPasses{0};

// The ticker thread and what wakes it.
struct Ticker {
    std::mutex startStop;  // serialises starting and stopping the thread
    std::thread thread;    // under startStop

    std::mutex mutex;      // guards stop and wakeups
    std::condition_variable wake;
    bool stop = false;
    uint64_t wakeups = 0;

    // Wakes and joins the thread (unless called on it).
    void Stop()
    {
        std::lock_guard control(startStop);
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
            thread.join();
        g_TickerStopped = 1;
    }

    ~Ticker() { Stop(); }
};

// Made on first use, after the registry and its lock (Tasks.cpp) exist, so
// at program exit the ticker is stopped and joined before they go.
Ticker& TheTicker()
{
    static Ticker ticker;
    return ticker;
}

void StartTicker()
{
    std::lock_guard control(TheTicker().startStop);
    if (TheTicker().thread.joinable())
        return;
    {
        std::lock_guard lock(TheTicker().mutex);
        TheTicker().stop = false;
    }
    try {
        TheTicker().thread = std::thread(NvTarvikInfo::TaskTickerThreadProc, win::GetTickCount());
        g_TickerStopped = 0;
    } catch (const std::system_error&) {
        // No thread to be had: the tasks still move when their owners step them.
    }
}

// One pass: the oldest task moves when it is auto-step.
void StepOldestTask()
{
    win::CriticalSection::Guard guard(g_TaskLock);
    const std::optional<uint32_t> oldest = task_registry::Oldest();
    if (!oldest)
        return;
    const NvTask* task = task_registry::Find(*oldest);
    if (task && task->m_AutoStep == 1)
        NvTarvikInfo::StepTask(*oldest);
}

}  // namespace

void NvTarvikInfo::ResetTasks()
{
    StopTaskTicker();
    ResetTaskRegistry();
    g_TickerPasses = 0;
}

int NvTarvikInfo::AddTask(const NvTask& prototype, uint32_t* handle)
{
    bool startTicker = false;
    {
        win::CriticalSection::Guard guard(g_TaskLock);
        if (task_registry::HasTaskOf(prototype.m_Drive, prototype.m_TextId)) {
            if (handle)
                *handle = 0;
            return kTaskNotRegistered;
        }
        // After the handles wrap, one may still be held by a long-lived task;
        // there are fewer tasks than handles, so a free one comes.
        uint32_t newHandle = NextTaskHandle();
        while (task_registry::Find(newHandle) != nullptr)
            newHandle = NextTaskHandle();
        task_registry::Add(newHandle, prototype);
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
    if (!task_registry::Remove(handle))
        return kTaskToRemoveNotRegistered;
    NotifyTasksChanged();
    return kTaskDone;
}

int NvTarvikInfo::SetTaskPosition(uint32_t handle, int position)
{
    win::CriticalSection::Guard guard(g_TaskLock);
    NvTask* task = task_registry::Find(handle);
    if (!task)
        return kTaskNotRegistered;
    task->m_Pos = position;
    NotifyTasksChanged();
    return kTaskDone;
}

int NvTarvikInfo::StepTask(uint32_t handle)
{
    win::CriticalSection::Guard guard(g_TaskLock);
    NvTask* task = task_registry::Find(handle);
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
    NvTask* task = task_registry::Find(handle);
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
    return task_registry::Count();
}

bool NvTarvikInfo::GetFirstTask(NvTask* task)
{
    win::CriticalSection::Guard guard(g_TaskLock);
    const std::optional<uint32_t> oldest = task_registry::Oldest();
    return oldest && GetTask(*oldest, task);
}

bool NvTarvikInfo::GetTask(uint32_t handle, NvTask* task)
{
    win::CriticalSection::Guard guard(g_TaskLock);
    const NvTask* found = task_registry::Find(handle);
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
    TheTicker().Stop();
}

void NvTarvikInfo::WakeTaskTicker()
{
    {
        std::lock_guard lock(TheTicker().mutex);
        ++TheTicker().wakeups;
    }
    TheTicker().wake.notify_all();
}

uint64_t NvTarvikInfo::TaskTickerPasses()
{
    return g_TickerPasses.load();
}

void NvTarvikInfo::TaskTickerThreadProc(uint32_t firstTick)
{
    uint32_t due = firstTick;
    std::unique_lock lock(TheTicker().mutex);
    while (!TheTicker().stop) {
        const uint64_t seen = TheTicker().wakeups;
        const int32_t left = static_cast<int32_t>(due - win::GetTickCount());
        if (left > 0) {
            // Woken early by a stop or by a test that moved its clock.
            TheTicker().wake.wait_for(lock, std::chrono::milliseconds(left),
                                   [&] { return TheTicker().stop || TheTicker().wakeups != seen; });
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
