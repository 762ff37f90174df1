#pragma once
// Message-host cases that every host must pass, written once and run against
// each host through a small driver (the headless host in test_win_host_test,
// the Qt host under offscreen Qt in test_winqt_qthost_test).
#include "platform/win/host.h"
#include "platform/win/locks.h"
#include "platform/win/messagebox.h"
#include "platform/win/wait.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace hostcases {

// How one box is answered by the driver.
struct BoxStep {
    int answer = win::IDOK;          // 0: press nothing, the box must close by itself
    uint32_t holdMs = 0;             // the box stays open this long first
    std::function<void()> whileOpen;  // runs on the user-interface thread once it is open
};

inline BoxStep Press(int answer, uint32_t holdMs = 0)
{
    return BoxStep{answer, holdMs, nullptr};
}

// A box as the user saw it.
struct ShownBox {
    std::string text;      // Windows-1252
    std::string caption;
    uint32_t buttons = 0;  // MB_OK ... MB_RETRYCANCEL
    uint32_t icon = 0;     // MB_ICONERROR ... or 0
};

class HostDriver {
public:
    virtual ~HostDriver() = default;
    virtual win::Host& Host() = 0;
    // How the next boxes are answered, in order.
    virtual void ScriptBoxes(std::vector<BoxStep> steps) = 0;
    virtual std::vector<ShownBox> ShownBoxes() = 0;
};

struct HostKind {
    const char* name;
    std::function<std::unique_ptr<HostDriver>()> make;
};

inline void PrintTo(const HostKind& kind, std::ostream* os)
{
    *os << kind.name;
}

inline std::string HostName(const ::testing::TestParamInfo<HostKind>& info)
{
    return info.param.name;
}

// Lets the user-interface thread work until done() holds; false after timeoutMs.
inline bool PumpUntil(const std::function<bool()>& done, uint32_t timeoutMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        win::WaitPumping(5);
    }
    return true;
}

// A window whose messages go to a function.
class FnWindow : public win::MessageTarget {
public:
    using Handler = std::function<win::LRESULT(uint32_t, win::WPARAM, win::LPARAM)>;
    explicit FnWindow(Handler handler) : handler_(std::move(handler)), id_(win::RegisterWindow(this)) {}
    ~FnWindow() override { win::UnregisterWindow(id_); }
    win::WindowId Id() const { return id_; }
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override
    {
        return handler_(msg, wParam, lParam);
    }

private:
    Handler handler_;
    win::WindowId id_;
};

struct Received {
    uint32_t msg;
    win::WPARAM wParam;
    win::LPARAM lParam;
    std::thread::id thread;
};

// A window that records what it receives.
class Recorder : public FnWindow {
public:
    Recorder()
        : FnWindow([this](uint32_t msg, win::WPARAM w, win::LPARAM l) {
              got.push_back({msg, w, l, std::this_thread::get_id()});
              return win::LRESULT{0};
          })
    {
    }
    std::vector<Received> got;
};

// A worker thread. Should a test fail while the worker still waits for the
// user-interface thread, the host is taken away so that it returns.
class Worker {
public:
    explicit Worker(std::function<void()> fn)
        : thread_([this, fn = std::move(fn)] {
              fn();
              done_ = true;
          })
    {
    }
    ~Worker()
    {
        if (!done_) {
            win::CancelPrompts();
            win::SetHost(nullptr);
        }
        Join();
    }
    bool Done() const { return done_; }
    void Join()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Waits (without pumping) until n calls wait for the user-interface thread.
inline bool WaitForPendingCalls(size_t n)
{
    for (int i = 0; i < 2000 && win::PendingUiCalls() < n; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return win::PendingUiCalls() >= n;
}

class HostCases : public ::testing::TestWithParam<HostKind> {
protected:
    void SetUp() override
    {
        driver_ = GetParam().make();
        win::SetHost(&driver_->Host());
        win::ResumePrompts();
    }
    void TearDown() override
    {
        win::SetHost(nullptr);
        win::ResumePrompts();
        driver_.reset();
    }
    HostDriver& Driver() { return *driver_; }

private:
    std::unique_ptr<HostDriver> driver_;
};

TEST_P(HostCases, PostsFromFourWorkersArriveCompleteAndInSenderOrder)
{
    constexpr int kSenders = 4;
    constexpr int kEach = 2000;
    Recorder window;
    const auto ui = std::this_thread::get_id();
    {
        std::vector<std::unique_ptr<Worker>> workers;
        for (int sender = 0; sender < kSenders; ++sender) {
            workers.push_back(std::make_unique<Worker>([&window, sender] {
                for (int seq = 0; seq < kEach; ++seq) {
                    while (!win::PostMessage(window.Id(), win::WM_USER + 1, static_cast<win::WPARAM>(sender), seq)) {
                        if (!win::CurrentHost())
                            return;
                        std::this_thread::yield();  // queue full: the UI thread catches up
                    }
                }
            }));
        }
        ASSERT_TRUE(PumpUntil([&] { return window.got.size() >= kSenders * kEach; }));
    }
    ASSERT_EQ(window.got.size(), static_cast<size_t>(kSenders * kEach));
    std::vector<win::LPARAM> next(kSenders, 0);
    for (const Received& r : window.got) {
        ASSERT_LT(r.wParam, static_cast<win::WPARAM>(kSenders));
        EXPECT_EQ(r.lParam, next[r.wParam]) << "sender " << r.wParam;
        next[r.wParam] = r.lParam + 1;
        EXPECT_EQ(r.thread, ui);
    }
}

TEST_P(HostCases, MessageToADestroyedWindowIsDropped)
{
    int toGone = 0;
    auto gone = std::make_unique<FnWindow>([&](uint32_t, win::WPARAM, win::LPARAM) {
        ++toGone;
        return win::LRESULT{0};
    });
    Recorder kept;
    const win::WindowId goneId = gone->Id();
    ASSERT_TRUE(win::PostMessage(goneId, win::WM_USER, 1, 0));
    ASSERT_TRUE(win::PostMessage(kept.Id(), win::WM_USER, 2, 0));
    gone.reset();

    EXPECT_FALSE(win::IsWindow(goneId));
    EXPECT_FALSE(win::PostMessage(goneId, win::WM_USER, 3, 0));
    EXPECT_EQ(win::SendMessage(goneId, win::WM_USER, 4, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return kept.got.size() == 1; }));
    win::WaitPumping(20);
    EXPECT_EQ(toGone, 0);
    EXPECT_EQ(kept.got.size(), 1u);

    Recorder later;  // ids are not given out again
    EXPECT_NE(later.Id(), goneId);
    EXPECT_GT(later.Id(), kept.Id());
}

TEST_P(HostCases, SendFromAWorkerRunsOnTheUiThreadAndReturnsItsAnswer)
{
    std::vector<uint32_t> order;
    std::thread::id ranOn;
    FnWindow window([&](uint32_t msg, win::WPARAM, win::LPARAM l) {
        order.push_back(msg);
        ranOn = std::this_thread::get_id();
        return win::LRESULT{l * 2};
    });
    win::LRESULT answer = 0;
    win::LRESULT toGone = -1;
    Worker worker([&] {
        win::PostMessage(window.Id(), win::WM_USER + 1, 0, 0);
        answer = win::SendMessage(window.Id(), win::WM_USER + 2, 0, 21);
        toGone = win::SendMessage(0xFFFFFF00u, win::WM_USER + 2, 0, 21);
    });
    ASSERT_TRUE(PumpUntil([&] { return worker.Done(); }));
    worker.Join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(toGone, 0);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // The send waited behind the same worker's earlier post.
    EXPECT_EQ(order, (std::vector<uint32_t>{win::WM_USER + 1, win::WM_USER + 2}));
    // On the user-interface thread the window is called at once.
    EXPECT_EQ(win::SendMessage(window.Id(), win::WM_USER + 3, 0, 5), 10);
}

TEST_P(HostCases, WorkerPromptIsAnsweredWhileTheUiThreadWaitsForItsLock)
{
    Recorder owner;
    win::Semaphore1 connection;
    std::promise<void> held;
    int answer = 0;
    Driver().ScriptBoxes({Press(win::IDRETRY)});
    Worker worker([&] {
        connection.Acquire();
        held.set_value();
        answer = win::MessageBox(owner.Id(), "Table upload failed", "Error",
                                 win::MB_ABORTRETRYIGNORE | win::MB_ICONERROR);
        connection.Release();
    });
    held.get_future().wait();
    // A plain wait here would deadlock: the worker waits for its box.
    ASSERT_TRUE(connection.AcquirePumping(10000));
    worker.Join();
    connection.Release();
    EXPECT_EQ(answer, win::IDRETRY);
    const auto boxes = Driver().ShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Table upload failed");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].buttons, win::MB_ABORTRETRYIGNORE);
    EXPECT_EQ(boxes[0].icon, win::MB_ICONERROR);
}

TEST_P(HostCases, TimersTickUntilKilledOrTheirWindowEnds)
{
    std::atomic<int> ticks{0};
    std::atomic<int> otherIds{0};
    FnWindow window([&](uint32_t msg, win::WPARAM id, win::LPARAM) {
        if (msg == win::WM_TIMER)
            ++(id == 7 ? ticks : otherIds);
        return win::LRESULT{0};
    });
    ASSERT_TRUE(win::SetTimer(window.Id(), 7, 10));
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 3; }));
    EXPECT_TRUE(win::KillTimer(window.Id(), 7));
    EXPECT_FALSE(win::KillTimer(window.Id(), 7));
    const int stopped = ticks;
    win::WaitPumping(100);
    EXPECT_EQ(ticks, stopped);
    EXPECT_EQ(otherIds, 0);

    std::atomic<int> orphanTicks{0};
    auto orphan = std::make_unique<FnWindow>([&](uint32_t msg, win::WPARAM, win::LPARAM) {
        if (msg == win::WM_TIMER)
            ++orphanTicks;
        return win::LRESULT{0};
    });
    const win::WindowId orphanId = orphan->Id();
    ASSERT_TRUE(win::SetTimer(orphanId, 1, 10));
    orphan.reset();
    win::WaitPumping(60);
    EXPECT_EQ(orphanTicks, 0);
    EXPECT_FALSE(win::SetTimer(orphanId, 1, 10));

    bool fromWorker = true;
    Worker worker([&] { fromWorker = win::SetTimer(window.Id(), 8, 10); });
    worker.Join();
    EXPECT_FALSE(fromWorker);
}

// A polling window in the way the program writes them: one OnTimer for all
// its timers, guarded by one flag. Its poll shows a box (a failed read).
// While the box is open the host keeps delivering ticks: the poll timer does
// not tick again inside its own handler, and the other timer's ticks find the
// guard set and do nothing.
TEST_P(HostCases, TimerTickDuringAModalBoxDoesNotReenterTheHandler)
{
    constexpr uintptr_t kPoll = 1;
    constexpr uintptr_t kOther = 2;
    bool inTimer = false;
    int pollEntries = 0;
    int bodies = 0;
    int depth = 0;
    int maxDepth = 0;
    int skipped = 0;
    bool boxDone = false;
    win::WindowId self = 0;
    FnWindow window([&](uint32_t msg, win::WPARAM id, win::LPARAM) {
        if (msg != win::WM_TIMER)
            return win::LRESULT{0};
        if (id == kPoll)
            ++pollEntries;
        win::ReentryGuard guard(inTimer);
        if (!guard) {
            ++skipped;
            return win::LRESULT{0};
        }
        ++bodies;
        maxDepth = std::max(maxDepth, ++depth);
        if (id == kPoll) {
            win::MessageBox(self, "<ERROR 3><GV2>", "Error", win::MB_OK | win::MB_ICONINFORMATION);
            win::KillTimer(self, kPoll);
            boxDone = true;
        }
        --depth;
        return win::LRESULT{0};
    });
    self = window.Id();
    Driver().ScriptBoxes({Press(win::IDOK, 200)});
    ASSERT_TRUE(win::SetTimer(self, kPoll, 10));
    ASSERT_TRUE(win::SetTimer(self, kOther, 10));
    ASSERT_TRUE(PumpUntil([&] { return boxDone; }));
    win::KillTimer(self, kOther);

    EXPECT_EQ(pollEntries, 1);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_GT(skipped, 0) << "ticks kept coming while the box was open";
    EXPECT_FALSE(inTimer);
    ASSERT_EQ(Driver().ShownBoxes().size(), 1u);
    EXPECT_EQ(Driver().ShownBoxes()[0].text, "<ERROR 3><GV2>");
}

TEST_P(HostCases, WaitPumpingDeliversMessagesAndDropsCloseRequests)
{
    Recorder window;
    win::PostMessage(window.Id(), win::WM_USER + 3, 0, 0);
    win::PostMessage(window.Id(), win::WM_CLOSE, 0, 0);
    win::PostMessage(window.Id(), win::WM_USER + 4, 0, 0);
    win::WaitPumping(50);
    ASSERT_EQ(window.got.size(), 2u);
    EXPECT_EQ(window.got[0].msg, win::WM_USER + 3);
    EXPECT_EQ(window.got[1].msg, win::WM_USER + 4);

    // Outside a wait a close request arrives as any message does.
    win::PostMessage(window.Id(), win::WM_CLOSE, 0, 0);
    for (int i = 0; i < 200 && window.got.size() < 3; ++i)
        Driver().Host().PumpFor(10);
    ASSERT_EQ(window.got.size(), 3u);
    EXPECT_EQ(window.got[2].msg, win::WM_CLOSE);

    // On a worker it only sleeps: nothing is delivered there.
    win::PostMessage(window.Id(), win::WM_USER + 5, 0, 0);
    Worker worker([] { win::WaitPumping(30); });
    worker.Join();
    EXPECT_EQ(window.got.size(), 3u);
}

TEST_P(HostCases, CancelledPromptsAnswerAtOnceAndShowNothing)
{
    Recorder owner;
    int pending = 0;
    {
        Worker worker([&] {
            pending = win::MessageBox(owner.Id(), "Files missing. Continue?", "Setup",
                                      win::MB_YESNO | win::MB_ICONQUESTION);
        });
        ASSERT_TRUE(WaitForPendingCalls(1));
        win::CancelPrompts();  // the user-interface thread has not pumped yet
        worker.Join();
    }
    EXPECT_EQ(pending, win::IDNO);

    int refused = 0;
    int value = 0;
    {
        Worker worker([&] {
            refused = win::MessageBox(owner.Id(), "Save?", "Setup", win::MB_OKCANCEL);
            value = win::RunPrompt([] { return 5; }, -1);
        });
        worker.Join();
    }
    EXPECT_EQ(refused, win::IDCANCEL);
    EXPECT_EQ(value, -1);
    win::WaitPumping(20);
    EXPECT_TRUE(Driver().ShownBoxes().empty());

    win::ResumePrompts();
    Driver().ScriptBoxes({Press(win::IDYES)});
    int answered = 0;
    Worker worker([&] { answered = win::MessageBox(owner.Id(), "Again?", "Setup", win::MB_YESNO); });
    ASSERT_TRUE(PumpUntil([&] { return worker.Done(); }));
    EXPECT_EQ(answered, win::IDYES);
    EXPECT_EQ(Driver().ShownBoxes().size(), 1u);
}

TEST_P(HostCases, CancellingClosesAPromptOnScreen)
{
    Recorder owner;
    // Nobody answers this box: another thread cancels the prompts while it
    // is open (a shut-down), and the box must go away by itself.
    Driver().ScriptBoxes({BoxStep{0, 50, [] { std::thread([] { win::CancelPrompts(); }).join(); }}});
    int answer = 0;
    Worker worker([&] { answer = win::MessageBox(owner.Id(), "Retry?", "Error", win::MB_RETRYCANCEL); });
    ASSERT_TRUE(PumpUntil([&] { return worker.Done(); }));
    EXPECT_EQ(answer, win::IDCANCEL);
    EXPECT_EQ(Driver().ShownBoxes().size(), 1u);
}

}  // namespace hostcases
