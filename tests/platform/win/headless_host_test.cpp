#include "platform/win/headless_host.h"

#include "platform/win/clock.h"
#include "platform/win/document.h"
#include "platform/win/messagebox.h"
#include "platform/win/wait.h"
#include "platform/win/window.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Ticker : win::MessageTarget {
    win::WindowId id = win::RegisterWindow(this);
    ~Ticker() override { win::UnregisterWindow(id); }
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM w, win::LPARAM) override
    {
        if (msg == win::WM_TIMER) {
            ++ticks[w];
            times.push_back(win::GetTickCount());
        }
        return 0;
    }
    std::map<win::WPARAM, int> ticks;
    std::vector<uint32_t> times;
};

class FakeTime : public ::testing::Test {
protected:
    win::FakeClock clock{0, 1000};
    win::ScopedClock useClock{clock};
    win::HeadlessHost host;
    win::ScopedHost useHost{host};
    Ticker window;
};

TEST_F(FakeTime, TimersFollowTheClockAndLateTicksComeOnce)
{
    ASSERT_TRUE(win::SetTimer(window.id, 1, 200));
    clock.Advance(199);
    host.Pump();
    EXPECT_EQ(window.ticks[1], 0);
    clock.Advance(1);
    host.Pump();
    EXPECT_EQ(window.ticks[1], 1);
    clock.Advance(1000);  // five periods late
    host.Pump();
    EXPECT_EQ(window.ticks[1], 2);
    // The next period counts from the late tick.
    clock.Advance(199);
    host.Pump();
    EXPECT_EQ(window.ticks[1], 2);
}

TEST_F(FakeTime, WaitPumpingMovesTheFakeClockTimerByTimer)
{
    ASSERT_TRUE(win::SetTimer(window.id, 1, 200));
    ASSERT_TRUE(win::SetTimer(window.id, 2, 300));
    win::WaitPumping(1000);
    EXPECT_EQ(win::GetTickCount(), 2000u);
    EXPECT_EQ(window.ticks[1], 5);
    EXPECT_EQ(window.ticks[2], 3);
    EXPECT_EQ(window.times, (std::vector<uint32_t>{1200, 1300, 1400, 1600, 1600, 1800, 1900, 2000}));
}

TEST_F(FakeTime, RestartingChangesThePeriodAndShortPeriodsAreTen)
{
    ASSERT_TRUE(win::SetTimer(window.id, 1, 500));
    ASSERT_TRUE(win::SetTimer(window.id, 1, 100));  // same id: replaced
    win::WaitPumping(300);
    EXPECT_EQ(window.ticks[1], 3);

    window.ticks.clear();
    ASSERT_TRUE(win::KillTimer(window.id, 1));
    ASSERT_TRUE(win::SetTimer(window.id, 2, 0));
    win::WaitPumping(100);
    EXPECT_EQ(window.ticks[2], 10);
    EXPECT_TRUE(host.HasTimer(window.id, 2));
}

TEST_F(FakeTime, AHandlerThatKillsItsTimerStopsIt)
{
    struct OneShot : win::MessageTarget {
        win::WindowId id = win::RegisterWindow(this);
        ~OneShot() override { win::UnregisterWindow(id); }
        win::LRESULT OnMessage(uint32_t msg, win::WPARAM w, win::LPARAM) override
        {
            if (msg == win::WM_TIMER) {
                ++ticks;
                win::KillTimer(id, w);
            }
            return 0;
        }
        int ticks = 0;
    } once;
    ASSERT_TRUE(win::SetTimer(once.id, 9, 50));
    win::WaitPumping(500);
    EXPECT_EQ(once.ticks, 1);
    EXPECT_FALSE(host.HasTimer(once.id, 9));
}

TEST(HeadlessHost, TheBoxHookIsTheBoxsModalLoop)
{
    win::HeadlessHost host;
    win::ScopedHost use(host);
    // The first box pumps while open; a posted message there opens a second.
    struct Asker : win::MessageTarget {
        win::WindowId id = win::RegisterWindow(this);
        ~Asker() override { win::UnregisterWindow(id); }
        win::LRESULT OnMessage(uint32_t, win::WPARAM, win::LPARAM) override
        {
            return win::MessageBox(id, "inner", "B", win::MB_OK);
        }
    } asker;
    host.SetBoxHook([&](const win::BoxRecord& box) {
        if (box.text == "outer") {
            win::PostMessage(asker.id, win::WM_USER, 0, 0);
            host.Pump();
            return win::IDNO;
        }
        return 0;
    });
    EXPECT_EQ(win::MessageBox(asker.id, "outer", "A", win::MB_YESNO), win::IDNO);
    const auto boxes = host.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "outer");  // in the order they opened
    EXPECT_EQ(boxes[0].answer, win::IDNO);
    EXPECT_EQ(boxes[1].text, "inner");
    EXPECT_EQ(boxes[1].answer, win::IDOK);
}

TEST(HeadlessHost, BeepsAreCountedFromAnyThread)
{
    win::HeadlessHost host;
    win::ScopedHost use(host);
    win::Beep();
    std::thread([] { win::Beep(); }).join();
    EXPECT_EQ(host.Beeps(), 1);  // the worker's beep waits for the pump
    host.Pump();
    EXPECT_EQ(host.Beeps(), 2);
}

TEST(HeadlessHost, DocumentsAreRecordedAndAnswered)
{
    testsupport::TempDir folder;
    const std::string page = folder.Write("help page.html", "<html></html>");
    EXPECT_FALSE(win::OpenDocument(page)) << "no host";
    win::HeadlessHost host;
    win::ScopedHost useHost(host);
    EXPECT_FALSE(win::OpenDocument(folder / "missing.html"));
    EXPECT_FALSE(win::OpenDocument(folder.Path())) << "a folder is no document";
    EXPECT_FALSE(win::OpenDocument(""));
    EXPECT_TRUE(win::OpenDocument(page));
    host.SetOpenDocumentResult(false);
    EXPECT_FALSE(win::OpenDocument(page));
    // From a worker the call runs on the user-interface thread.
    host.SetOpenDocumentResult(true);
    std::atomic<int> result{-1};
    std::thread worker([&] { result = win::OpenDocument(page) ? 1 : 0; });
    while (result.load() < 0)
        host.PumpFor(5);
    worker.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_EQ(host.OpenedDocuments(), (std::vector<std::string>{page, page, page}));
}

TEST(HeadlessHost, DestroyingItUninstallsIt)
{
    {
        win::HeadlessHost host;
        win::SetHost(&host);
        EXPECT_EQ(win::CurrentHost(), &host);
    }
    EXPECT_EQ(win::CurrentHost(), nullptr);
}

}  // namespace
