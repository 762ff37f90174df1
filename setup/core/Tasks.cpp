#include "setup/core/Tasks.h"

#include <deque>
#include <map>
#include <memory>

win::CriticalSection g_TaskLock;
std::atomic<uint32_t> g_NextTaskHandle{kFirstTaskHandle};

namespace {

// Guarded by g_TaskLock. The head of the order is the oldest task.
std::map<uint32_t, std::unique_ptr<NvTask>> g_Tasks;
std::deque<uint32_t> g_TaskOrder;

}  // namespace

namespace task_registry {

void Add(uint32_t handle, const NvTask& task)
{
    win::CriticalSection::Guard guard(g_TaskLock);
    g_Tasks[handle] = std::make_unique<NvTask>(task);
    g_TaskOrder.push_back(handle);
}

bool Remove(uint32_t handle)
{
    win::CriticalSection::Guard guard(g_TaskLock);
    if (g_Tasks.erase(handle) == 0)
        return false;
    for (auto it = g_TaskOrder.begin(); it != g_TaskOrder.end(); ++it) {
        if (*it == handle) {
            g_TaskOrder.erase(it);
            break;
        }
    }
    return true;
}

NvTask* Find(uint32_t handle)
{
    win::CriticalSection::Guard guard(g_TaskLock);
    const auto found = g_Tasks.find(handle);
    return found == g_Tasks.end() ? nullptr : found->second.get();
}

bool HasTaskOf(int drive, int textId)
{
    win::CriticalSection::Guard guard(g_TaskLock);
    for (const auto& [handle, task] : g_Tasks)
        if (task->m_Drive == drive && task->m_TextId == textId)
            return true;
    return false;
}

int Count()
{
    win::CriticalSection::Guard guard(g_TaskLock);
    return static_cast<int>(g_Tasks.size());
}

std::optional<uint32_t> Oldest()
{
    win::CriticalSection::Guard guard(g_TaskLock);
    if (g_TaskOrder.empty())
        return std::nullopt;
    return g_TaskOrder.front();
}

}  // namespace task_registry

void ResetTaskRegistry()
{
    win::CriticalSection::Guard guard(g_TaskLock);
    g_Tasks.clear();
    g_TaskOrder.clear();
    g_NextTaskHandle = kFirstTaskHandle;
}
