#include "platform/win/headless_host.h"
#include "platform/win/messagebox.h"
#include "platform/win/wait.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

class Recorder : public win::MessageTarget {
public:
    Recorder() : id(win::RegisterWindow(this)) {}
    ~Recorder() override { win::UnregisterWindow(id); }
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM, win::LPARAM) override
    {
        got.push_back(msg);
        return 1;
    }
    const win::WindowId id;
    std::vector<uint32_t> got;
};

TEST(RegisterWindowMessage, OneIdPerNameFrom0xC000)
{
    const uint32_t grid = win::RegisterWindowMessage("VN_GRIDPAR_CHANGED");
    EXPECT_GE(grid, 0xC000u);
    EXPECT_LE(grid, 0xFFFFu);
    EXPECT_EQ(win::RegisterWindowMessage("VN_GRIDPAR_CHANGED"), grid);
    EXPECT_EQ(win::RegisterWindowMessage("vn_gridpar_changed"), grid);  // atoms ignore case
    EXPECT_NE(win::RegisterWindowMessage("WM_NVGRIDCTRL_EDIT_CHANGED"), grid);
    EXPECT_EQ(win::RegisterWindowMessage(""), 0u);
}

TEST(RegisterWindowMessage, ThreadsRegisteringTheSameNamesAgree)
{
    constexpr int kNames = 50;
    std::vector<std::vector<uint32_t>> seen(4);
    std::vector<std::thread> threads;
    for (auto& ids : seen) {
        threads.emplace_back([&ids] {
            for (int n = 0; n < kNames; ++n)
                ids.push_back(win::RegisterWindowMessage("RACE_" + std::to_string(n)));
        });
    }
    for (auto& t : threads)
        t.join();
    for (const auto& ids : seen)
        EXPECT_EQ(ids, seen[0]);
    EXPECT_EQ(std::set<uint32_t>(seen[0].begin(), seen[0].end()).size(), static_cast<size_t>(kNames));
}

TEST(Windows, IdsAreFreshAndAWindowEndsAtOnce)
{
    EXPECT_EQ(win::RegisterWindow(nullptr), 0u);
    EXPECT_FALSE(win::IsWindow(0));
    EXPECT_FALSE(win::PostMessage(0, win::WM_USER, 0, 0));

    auto first = std::make_unique<Recorder>();
    const win::WindowId firstId = first->id;
    EXPECT_TRUE(win::IsWindow(firstId));
    first.reset();
    EXPECT_FALSE(win::IsWindow(firstId));
    win::UnregisterWindow(firstId);  // again: ignored

    Recorder second;
    EXPECT_GT(second.id, firstId);
}

TEST(Queue, WithoutAHostPostsWaitAndTheRestAnswersAtOnce)
{
    win::SetHost(nullptr);
    Recorder window;
    EXPECT_TRUE(win::PostMessage(window.id, win::WM_USER + 1, 0, 0));
    EXPECT_EQ(win::SendMessage(window.id, win::WM_USER + 2, 0, 0), 0);
    EXPECT_EQ(win::MessageBox(window.id, "text", "caption", win::MB_YESNOCANCEL), win::IDCANCEL);
    EXPECT_FALSE(win::SetTimer(window.id, 1, 100));
    EXPECT_FALSE(win::IsUiThread());
    win::WaitPumping(5);
    EXPECT_TRUE(window.got.empty());

    // The post made before the host came is delivered by it.
    win::HeadlessHost host;
    {
        win::ScopedHost use(host);
        EXPECT_EQ(host.Pump(), 1u);
        EXPECT_EQ(window.got, (std::vector<uint32_t>{win::WM_USER + 1}));
        win::PostMessage(window.id, win::WM_USER + 3, 0, 0);
    }
    // Uninstalling the host dropped what was still queued.
    win::ScopedHost again(host);
    EXPECT_EQ(host.Pump(), 0u);
    EXPECT_EQ(window.got.size(), 1u);
}

TEST(Queue, AFullQueueRefusesPostsUntilItIsPumped)
{
    win::HeadlessHost host;
    win::ScopedHost use(host);
    Recorder window;
    for (size_t i = 0; i < win::kMaxQueuedMessages; ++i)
        ASSERT_TRUE(win::PostMessage(window.id, win::WM_USER, 0, 0)) << i;
    EXPECT_FALSE(win::PostMessage(window.id, win::WM_USER, 0, 0));
    host.Pump();
    EXPECT_EQ(window.got.size(), win::kMaxQueuedMessages);
    EXPECT_TRUE(win::PostMessage(window.id, win::WM_USER, 0, 0));
}

TEST(Queue, AWindowPostingToItselfCannotHoldThePump)
{
    win::HeadlessHost host;
    win::ScopedHost use(host);
    struct Echo : win::MessageTarget {
        win::WindowId id = win::RegisterWindow(this);
        ~Echo() override { win::UnregisterWindow(id); }
        win::LRESULT OnMessage(uint32_t msg, win::WPARAM, win::LPARAM) override
        {
            ++count;
            win::PostMessage(id, msg, 0, 0);
            return 0;
        }
        int count = 0;
    } echo;
    win::PostMessage(echo.id, win::WM_USER, 0, 0);
    EXPECT_EQ(win::PumpMessages(), 1u);  // only what was queued when it began
    EXPECT_EQ(echo.count, 1);
    const size_t delivered = host.Pump();  // bounded, returns
    EXPECT_GT(delivered, 1u);
    EXPECT_LT(delivered, 100000u);
}

TEST(Queue, PumpingIsForTheUiThreadOnly)
{
    win::HeadlessHost host;
    win::ScopedHost use(host);
    Recorder window;
    win::PostMessage(window.id, win::WM_USER, 0, 0);
    size_t fromWorker = 99;
    std::thread([&] { fromWorker = win::PumpMessages(); }).join();
    EXPECT_EQ(fromWorker, 0u);
    EXPECT_TRUE(window.got.empty());
    EXPECT_EQ(win::PumpMessages(), 1u);
}

}  // namespace
