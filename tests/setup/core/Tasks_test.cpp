#include "setup/core/Tasks.h"

#include "platform/win/clock.h"
#include "platform/win/headless_host.h"
#include "setup/core/NvTarvikInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

// A clock that only moves when the test moves it, safe to read from the
// ticker's thread. Moving it wakes the ticker so it looks again.
class TestClock : public win::Clock {
public:
    uint32_t TickCount() override { return tick_.load(); }
    std::time_t WallTime() override { return static_cast<std::time_t>(tick_.load() / 1000); }
    void Sleep(uint32_t ms) override { tick_ += ms; }
    void Advance(uint32_t ms)
    {
        tick_ += ms;
        NvTarvikInfo::WakeTaskTicker();
    }

private:
    std::atomic<uint32_t> tick_{0xFFFFF800u};  // the tick count wraps during a test
};

class RecordingWindow : public win::MessageTarget {
public:
    RecordingWindow() : id(win::RegisterWindow(this)) {}
    ~RecordingWindow() override { win::UnregisterWindow(id); }
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override
    {
        if (msg == win::WM_APPNOTIFY && wParam == APPN_TASKSCHANGED && lParam == 0)
            ++tasksChanged;
        else
            ++others;
        return 0;
    }
    const win::WindowId id;
    int tasksChanged = 0;
    int others = 0;
};

NvTask Task(int drive, int textId, int autoStep = 0)
{
    NvTask task;
    task.m_Drive = drive;
    task.m_TextId = textId;
    task.m_Text = "text " + std::to_string(textId);
    task.m_AutoStep = autoStep;
    return task;
}

int Position(uint32_t handle)
{
    NvTask task;
    return NvTarvikInfo::GetTask(handle, &task) ? task.m_Pos : INT_MIN;
}

// The ticker runs on its own thread: wait (with a generous bound) until it
// has made that many passes.
bool WaitForPasses(uint64_t passes)
{
    for (int i = 0; i < 10000; ++i) {
        if (NvTarvikInfo::TaskTickerPasses() >= passes)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class ProgressTasks : public ::testing::Test {
protected:
    void SetUp() override
    {
        NvTarvikInfo::ResetProcessState();
        NvTarvikInfo::SetMainWindow(frame.id);
    }
    void TearDown() override { NvTarvikInfo::ResetProcessState(); }
    // The notifications posted since the last call.
    int Posted()
    {
        host.Pump();
        const int count = frame.tasksChanged;
        frame.tasksChanged = 0;
        return count;
    }

    win::HeadlessHost host;
    win::ScopedHost scoped{host};
    RecordingWindow frame;
};

}  // namespace

TEST_F(ProgressTasks, OneTaskPerDriveAndText)
{
    struct Case {
        const char* name;
        NvTask prototype;
        int result;
    };
    const Case cases[] = {
        {"first", Task(0, 50100), 0},
        {"same drive and text id", Task(0, 50100), -1},
        {"another drive", Task(1, 50100), 0},
        {"another text id", Task(0, 50102), 0},
        {"same again, other fields differ", Task(1, 50100, 1), -1},
    };
    std::vector<uint32_t> handles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t handle = 1234;
        EXPECT_EQ(NvTarvikInfo::AddTask(c.prototype, &handle), c.result);
        EXPECT_EQ(Posted(), c.result == 0 ? 1 : 0);
        if (c.result == 0)
            handles.push_back(handle);
        else
            EXPECT_EQ(handle, 0u) << "a refused owner holds no handle of another task";
    }
    EXPECT_EQ(handles, (std::vector<uint32_t>{5000, 5001, 5002}));
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 3);
    EXPECT_FALSE(NvTarvikInfo::IsTaskTickerRunning()) << "the refused auto-step task started nothing";

    // The registry keeps its own copy of every field.
    NvTask stored;
    ASSERT_TRUE(NvTarvikInfo::GetTask(5002, &stored));
    EXPECT_EQ(stored.m_Drive, 0);
    EXPECT_EQ(stored.m_TextId, 50102);
    EXPECT_EQ(stored.m_Text, "text 50102");
    EXPECT_EQ(stored.m_Max, 100);
    EXPECT_EQ(stored.m_Step, 10);

    // Once removed, the same drive and text may register again.
    EXPECT_EQ(NvTarvikInfo::RemoveTask(5000), 0);
    uint32_t again = 0;
    EXPECT_EQ(NvTarvikInfo::AddTask(Task(0, 50100), &again), 0);
    EXPECT_EQ(again, 5003u);
}

TEST_F(ProgressTasks, Steps)
{
    struct Case {
        const char* name;
        int min, max, step, pos;
        int want;
    };
    const Case cases[] = {
        {"below the maximum", 0, 100, 10, 50, 60},
        {"reaches the maximum", 0, 100, 10, 90, 100},
        {"beyond the maximum wraps to the minimum", 0, 100, 10, 100, 0},
        {"minimum not 0", 5, 50, 10, 45, 5},
        {"no overflow", 0, INT_MAX, INT_MAX, INT_MAX, 0},
        {"negative step", 0, 100, -30, 10, -20},
        {"no underflow", -10, 100, INT_MIN, -10, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvTask task = Task(0, 1);
        task.m_Min = c.min;
        task.m_Max = c.max;
        task.m_Step = c.step;
        task.m_Pos = c.pos;
        uint32_t handle = 0;
        ASSERT_EQ(NvTarvikInfo::AddTask(task, &handle), 0);
        EXPECT_EQ(NvTarvikInfo::StepTask(handle), 0);
        EXPECT_EQ(Position(handle), c.want);
        NvTarvikInfo::RemoveTask(handle);
    }
}

TEST_F(ProgressTasks, OwnersChangeTheirTasks)
{
    uint32_t first = 0;
    uint32_t second = 0;
    ASSERT_EQ(NvTarvikInfo::AddTask(Task(0, 1), &first), 0);
    ASSERT_EQ(NvTarvikInfo::AddTask(Task(0, 2), &second), 0);
    Posted();

    EXPECT_EQ(NvTarvikInfo::SetTaskPosition(second, 42), 0);
    EXPECT_EQ(NvTarvikInfo::SetTaskText(second, "Conectando con el nodo 0 a 57600 baudios..."), 0);
    EXPECT_EQ(NvTarvikInfo::StepTask(second), 0);
    EXPECT_EQ(Posted(), 3);
    NvTask task;
    ASSERT_TRUE(NvTarvikInfo::GetTask(second, &task));
    EXPECT_EQ(task.m_Pos, 52);
    EXPECT_EQ(task.m_Text, "Conectando con el nodo 0 a 57600 baudios...");

    // The status bar shows the oldest task.
    ASSERT_TRUE(NvTarvikInfo::GetFirstTask(&task));
    EXPECT_EQ(task.m_TextId, 1);
    EXPECT_EQ(NvTarvikInfo::RemoveTask(first), 0);
    ASSERT_TRUE(NvTarvikInfo::GetFirstTask(&task));
    EXPECT_EQ(task.m_TextId, 2);
    EXPECT_EQ(NvTarvikInfo::RemoveTask(second), 0);
    EXPECT_FALSE(NvTarvikInfo::GetFirstTask(&task));
    EXPECT_EQ(Posted(), 2);
    EXPECT_EQ(frame.others, 0);
}

TEST_F(ProgressTasks, HandlesThatNameNoTaskChangeNothing)
{
    uint32_t handle = 0;
    ASSERT_EQ(NvTarvikInfo::AddTask(Task(0, 1), &handle), 0);
    Posted();
    for (uint32_t unknown : {0u, 4999u, handle + 1, 0xFFFFFFFFu}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(NvTarvikInfo::RemoveTask(unknown), 1000);
        EXPECT_EQ(NvTarvikInfo::StepTask(unknown), -1);
        EXPECT_EQ(NvTarvikInfo::SetTaskPosition(unknown, 5), -1);
        EXPECT_EQ(NvTarvikInfo::SetTaskText(unknown, "x"), -1);
        EXPECT_FALSE(NvTarvikInfo::GetTask(unknown, nullptr));
    }
    EXPECT_EQ(Posted(), 0);
    EXPECT_EQ(Position(handle), 0);
    EXPECT_EQ(NvTarvikInfo::RemoveTask(handle), 0);
    EXPECT_EQ(NvTarvikInfo::RemoveTask(handle), 1000) << "removed twice";
}

TEST_F(ProgressTasks, HandleSequenceWraps)
{
    EXPECT_EQ(NvTarvikInfo::NextTaskHandle(), 5000u);
    EXPECT_EQ(NvTarvikInfo::NextTaskHandle(), 5001u);
    g_NextTaskHandle = 9999999;
    EXPECT_EQ(NvTarvikInfo::NextTaskHandle(), 9999999u);
    EXPECT_EQ(NvTarvikInfo::NextTaskHandle(), 10000000u);
    EXPECT_EQ(NvTarvikInfo::NextTaskHandle(), 5000u);

    // After the wrap a handle still held by a task is passed over.
    NvTarvikInfo::ResetProcessState();
    uint32_t longLived = 0;
    ASSERT_EQ(NvTarvikInfo::AddTask(Task(0, 1), &longLived), 0);
    ASSERT_EQ(longLived, 5000u);
    g_NextTaskHandle = 10000000;
    uint32_t last = 0;
    uint32_t wrapped = 0;
    ASSERT_EQ(NvTarvikInfo::AddTask(Task(0, 2), &last), 0);
    ASSERT_EQ(NvTarvikInfo::AddTask(Task(0, 3), &wrapped), 0);
    EXPECT_EQ(last, 10000000u);
    EXPECT_EQ(wrapped, 5001u);
    NvTask task;
    ASSERT_TRUE(NvTarvikInfo::GetTask(5000, &task));
    EXPECT_EQ(task.m_TextId, 1) << "the long-lived task is still its own";
}

TEST_F(ProgressTasks, NotificationsGoToALiveMainFrameOnly)
{
    RecordingWindow other;
    uint32_t handle = 0;
    ASSERT_EQ(NvTarvikInfo::AddTask(Task(0, 1), &handle), 0);
    EXPECT_EQ(Posted(), 1);
    EXPECT_EQ(other.tasksChanged, 0) << "not a broadcast";

    NvTarvikInfo::SetMainWindow(0);
    EXPECT_EQ(NvTarvikInfo::StepTask(handle), 0);
    const win::WindowId gone = win::RegisterWindow(&other);
    win::UnregisterWindow(gone);
    NvTarvikInfo::SetMainWindow(gone);
    EXPECT_EQ(NvTarvikInfo::StepTask(handle), 0);
    EXPECT_EQ(Posted(), 0);
    EXPECT_EQ(Position(handle), 20) << "the task moves all the same";
}

TEST_F(ProgressTasks, TaskWithoutAutoStepStartsNoTicker)
{
    uint32_t handle = 0;
    ASSERT_EQ(NvTarvikInfo::AddTask(Task(0, 1, 0), &handle), 0);
    EXPECT_FALSE(NvTarvikInfo::IsTaskTickerRunning());
    EXPECT_EQ(NvTarvikInfo::TaskTickerPasses(), 0u);
}

TEST_F(ProgressTasks, TickerStepsTheOldestAutoTaskOnly)
{
    TestClock clock;
    win::ScopedClock useClock(clock);

    uint32_t oldest = 0;
    ASSERT_EQ(NvTarvikInfo::AddTask(Task(0, 1, 1), &oldest), 0);
    EXPECT_TRUE(NvTarvikInfo::IsTaskTickerRunning());
    ASSERT_TRUE(WaitForPasses(1)) << "the first pass comes at once";
    EXPECT_EQ(Position(oldest), 10);

    uint32_t newer = 0;
    ASSERT_EQ(NvTarvikInfo::AddTask(Task(0, 2, 1), &newer), 0);
    clock.Advance(kTaskTickMs);
    ASSERT_TRUE(WaitForPasses(2));
    EXPECT_EQ(Position(oldest), 20);
    EXPECT_EQ(Position(newer), 0) << "stands still until it is the oldest";

    NvTarvikInfo::RemoveTask(oldest);
    clock.Advance(kTaskTickMs);
    ASSERT_TRUE(WaitForPasses(3));
    EXPECT_EQ(Position(newer), 10);

    // A task that is not auto-step is left alone even as the oldest, and
    // the ticker goes on while there are no auto-step tasks.
    NvTarvikInfo::RemoveTask(newer);
    uint32_t manual = 0;
    ASSERT_EQ(NvTarvikInfo::AddTask(Task(0, 3, 0), &manual), 0);
    uint32_t waiting = 0;
    ASSERT_EQ(NvTarvikInfo::AddTask(Task(0, 4, 1), &waiting), 0);
    clock.Advance(kTaskTickMs);
    ASSERT_TRUE(WaitForPasses(4));
    EXPECT_EQ(Position(manual), 0);
    EXPECT_EQ(Position(waiting), 0);
    EXPECT_TRUE(NvTarvikInfo::IsTaskTickerRunning());

    host.Pump();
    EXPECT_GE(frame.tasksChanged, 3) << "each pass that stepped posted the change";
}

TEST_F(ProgressTasks, StoppedTickerIsJoinedAndStill)
{
    TestClock clock;
    win::ScopedClock useClock(clock);
    uint32_t handle = 0;
    ASSERT_EQ(NvTarvikInfo::AddTask(Task(0, 1, 1), &handle), 0);
    ASSERT_TRUE(WaitForPasses(1));

    // Stopping waits for the thread: it returns with the ticker gone, even
    // while the ticker waits for a second that never comes on this clock.
    NvTarvikInfo::StopTaskTicker();
    EXPECT_FALSE(NvTarvikInfo::IsTaskTickerRunning());
    const uint64_t passes = NvTarvikInfo::TaskTickerPasses();
    const int position = Position(handle);
    clock.Advance(5 * kTaskTickMs);
    EXPECT_EQ(NvTarvikInfo::TaskTickerPasses(), passes);
    EXPECT_EQ(Position(handle), position);
    NvTarvikInfo::StopTaskTicker();  // a second stop does nothing

    // The next auto-step task starts a fresh ticker.
    uint32_t next = 0;
    ASSERT_EQ(NvTarvikInfo::AddTask(Task(0, 2, 1), &next), 0);
    EXPECT_TRUE(NvTarvikInfo::IsTaskTickerRunning());
    ASSERT_TRUE(WaitForPasses(passes + 1));
    EXPECT_EQ(Position(handle), position + 10) << "the oldest task is the one that moves";
}

TEST_F(ProgressTasks, ShutDownJoinsTheTicker)
{
    TestClock clock;
    win::ScopedClock useClock(clock);
    {
        NvTarvikInfo info;
        uint32_t handle = 0;
        ASSERT_EQ(NvTarvikInfo::AddTask(Task(0, 1, 1), &handle), 0);
        ASSERT_TRUE(WaitForPasses(1));
    }
    EXPECT_FALSE(NvTarvikInfo::IsTaskTickerRunning());
}
