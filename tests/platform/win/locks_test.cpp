#include "platform/win/headless_host.h"
#include "platform/win/locks.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(CriticalSection, TheOwnerReentersAndOthersWait)
{
    win::CriticalSection section;
    win::CriticalSection::Guard outer(section);
    {
        win::CriticalSection::Guard inner(section);  // the task lock is taken recursively
        bool otherGotIt = true;
        std::thread([&] { otherGotIt = section.TryLock(); }).join();
        EXPECT_FALSE(otherGotIt);
    }
    bool stillHeld = true;
    std::thread([&] { stillHeld = !section.TryLock(); }).join();
    EXPECT_TRUE(stillHeld);  // one guard left
}

TEST(CriticalSection, GuardsACounterAcrossThreads)
{
    win::CriticalSection section;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                std::lock_guard lock(section);
                ++counter;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 40000);
}

TEST(Semaphore1, HoldsOneCountAtMost)
{
    win::Semaphore1 sem;
    EXPECT_TRUE(sem.TryAcquire());
    EXPECT_FALSE(sem.TryAcquire());
    EXPECT_FALSE(sem.TryAcquire(20));  // times out
    EXPECT_TRUE(sem.Release());
    EXPECT_FALSE(sem.Release());  // a second release does not make two counts
    EXPECT_TRUE(sem.TryAcquire());
    EXPECT_FALSE(sem.TryAcquire());

    win::Semaphore1 taken(false);
    EXPECT_FALSE(taken.TryAcquire());
}

TEST(Semaphore1, AnotherThreadMayReleaseIt)
{
    win::Semaphore1 sem(false);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sem.Release();
    });
    EXPECT_TRUE(sem.TryAcquire(win::kInfinite));
    releaser.join();
}

class PumpingWait : public ::testing::Test {
protected:
    struct Window : win::MessageTarget {
        win::WindowId id = win::RegisterWindow(this);
        ~Window() override { win::UnregisterWindow(id); }
        win::LRESULT OnMessage(uint32_t msg, win::WPARAM, win::LPARAM) override
        {
            got.push_back(msg);
            return 0;
        }
        std::vector<uint32_t> got;
    };
    win::HeadlessHost host;
    win::ScopedHost use{host};
    Window window;
};

TEST_F(PumpingWait, DeliversMessagesAndDropsClosesWhileItWaits)
{
    win::Semaphore1 sem(false);
    std::thread holder([&] {
        win::PostMessage(window.id, win::WM_USER + 1, 0, 0);
        win::PostMessage(window.id, win::WM_CLOSE, 0, 0);
        // Released only once the waiting thread has handled the post.
        win::SendMessage(window.id, win::WM_USER + 2, 0, 0);
        sem.Release();
    });
    EXPECT_TRUE(sem.AcquirePumping(10000));
    holder.join();
    EXPECT_EQ(window.got, (std::vector<uint32_t>{win::WM_USER + 1, win::WM_USER + 2}));
}

TEST_F(PumpingWait, GivesUpAfterItsTime)
{
    win::Semaphore1 sem(false);
    win::PostMessage(window.id, win::WM_USER + 1, 0, 0);
    EXPECT_FALSE(sem.AcquirePumping(30));
    EXPECT_EQ(window.got.size(), 1u);  // pumped meanwhile
}

TEST_F(PumpingWait, OnAWorkerItIsAPlainWait)
{
    win::Semaphore1 sem(false);
    win::PostMessage(window.id, win::WM_USER + 1, 0, 0);
    bool got = true;
    std::thread([&] { got = sem.AcquirePumping(20); }).join();
    EXPECT_FALSE(got);
    EXPECT_TRUE(window.got.empty());
}

}  // namespace
