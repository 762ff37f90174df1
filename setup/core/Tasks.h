#pragma once
// Progress tasks: long operations (connecting, reading parameters, file
// transfers, drive commands) show their progress in the status bar as a task.
// An owner registers a prototype with NvTarvikInfo::AddTask, keeps the
// handle, moves, steps and renames its task and removes it on every way out;
// each change posts APPN_TASKSCHANGED to the main frame, which shows the
// oldest task. Those operations are declared with the information object
// (NvTarvikInfo.h) and defined in NvTarvikInfo_Tasks.cpp, with the ticker;
// the registry they keep the tasks in is here (Tasks.cpp).
#include "platform/win/locks.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

struct NvTask {
    int m_Drive = 0;     // index of the drive the task belongs to
    int m_Min = 0;
    int m_Max = 100;
    int m_Pos = 0;
    int m_Step = 10;     // added to the position by each step
    int m_TextId = 0;    // string id of the text; with the drive it identifies the task
    std::string m_Text;  // the text shown
    int m_AutoStep = 1;  // 1: the ticker advances the task while it is the oldest
};

// Results of the registry.
inline constexpr int kTaskDone = 0;
inline constexpr int kTaskNotRegistered = -1;
inline constexpr int kTaskToRemoveNotRegistered = 1000;

// Handles run from kFirstTaskHandle to kLastTaskHandle, then begin again.
inline constexpr uint32_t kFirstTaskHandle = 5000;
inline constexpr uint32_t kLastTaskHandle = 10000000;
// Period of the ticker.
inline constexpr uint32_t kTaskTickMs = 1000;

// Guards the registry; recursive. The main frame holds it while it reads the
// oldest task (NvTarvikInfo::GetFirstTask does that for it).
extern win::CriticalSection g_TaskLock;
// The next handle NvTarvikInfo::NextTaskHandle gives.
extern std::atomic<uint32_t> g_NextTaskHandle;

// The registry: tasks by handle, in the order they came. Each call takes
// g_TaskLock; hold it across calls that must see one state.
namespace task_registry {
// Stores a copy under handle, as the newest task.
void Add(uint32_t handle, const NvTask& task);
// False when the handle names no task.
bool Remove(uint32_t handle);
// The task of a handle, or null. Valid while g_TaskLock is held and the
// task is not removed.
NvTask* Find(uint32_t handle);
// Whether a task of that drive and text id is registered.
bool HasTaskOf(int drive, int textId);
int Count();
std::optional<uint32_t> Oldest();
}  // namespace task_registry

// Forgets every task and starts the handles at kFirstTaskHandle again: the
// state at program load (with the ticker stopped first). For tests, which
// start up many times in one process.
void ResetTaskRegistry();
