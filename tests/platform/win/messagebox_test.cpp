#include "platform/win/headless_host.h"
#include "platform/win/messagebox.h"
#include "platform/win/wait.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(BoxAnswers, ButtonsDefaultsAndCancelAnswersFollowTheFlags)
{
    using win::IDABORT, win::IDCANCEL, win::IDIGNORE, win::IDNO, win::IDOK, win::IDRETRY, win::IDYES;
    struct Case {
        const char* name;
        uint32_t flags;
        std::vector<int> buttons;
        int defaultAnswer;
        int cancelAnswer;
    };
    const Case cases[] = {
        {"ok", win::MB_OK | win::MB_ICONINFORMATION, {IDOK}, IDOK, IDOK},
        {"ok-cancel, second default", win::MB_OKCANCEL | win::MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
        {"abort-retry-ignore, third default", win::MB_ABORTRETRYIGNORE | win::MB_DEFBUTTON3 | win::MB_ICONERROR,
         {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE, IDABORT},
        {"yes-no-cancel", win::MB_YESNOCANCEL | win::MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}, IDYES, IDCANCEL},
        {"yes-no, second default", win::MB_YESNO | win::MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, IDNO},
        {"yes-no, default past the last button", win::MB_YESNO | win::MB_DEFBUTTON3, {IDYES, IDNO}, IDYES, IDNO},
        {"retry-cancel", win::MB_RETRYCANCEL | win::MB_SYSTEMMODAL, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
        {"unknown type shows OK", 0x0006, {IDOK}, IDOK, IDOK},
    };
    for (const Case& c : cases) {
        const auto buttons = win::BoxButtons(c.flags);
        EXPECT_EQ(std::vector<int>(buttons.begin(), buttons.end()), c.buttons) << c.name;
        EXPECT_EQ(win::DefaultAnswer(c.flags), c.defaultAnswer) << c.name;
        EXPECT_EQ(win::CancelAnswer(c.flags), c.cancelAnswer) << c.name;
        EXPECT_TRUE(win::IsAnswerOf(c.flags, c.cancelAnswer)) << c.name;
    }
}

class BoxTest : public ::testing::Test {
protected:
    win::HeadlessHost host;
    win::ScopedHost use{host};
};

TEST_F(BoxTest, BoxesAreRecordedAndAnsweredFromTheScriptInOrder)
{
    host.ScriptAnswers({win::IDNO, win::IDRETRY});
    EXPECT_EQ(win::MessageBox(7, "Load motor parameters?", "Setup", win::MB_YESNO | win::MB_ICONQUESTION), win::IDNO);
    EXPECT_EQ(win::MessageBox(0, "<ERROR 3><1.PAR>", "Error", win::MB_ABORTRETRYIGNORE), win::IDRETRY);
    // Script empty: the default button, as Enter would press it.
    EXPECT_EQ(win::MessageBox(0, "Exit?", "Setup", win::MB_OKCANCEL | win::MB_DEFBUTTON2), win::IDCANCEL);
    // Windows-1252 bytes are kept as they are.
    EXPECT_EQ(win::MessageBox(0, "Configuraci\xF3n", "A\xF1o", win::MB_OK), win::IDOK);

    const auto boxes = host.Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].owner, 7u);
    EXPECT_EQ(boxes[0].text, "Load motor parameters?");
    EXPECT_EQ(boxes[0].caption, "Setup");
    EXPECT_EQ(boxes[0].flags, win::MB_YESNO | win::MB_ICONQUESTION);
    EXPECT_EQ(boxes[0].answer, win::IDNO);
    EXPECT_EQ(boxes[1].text, "<ERROR 3><1.PAR>");
    EXPECT_EQ(boxes[2].answer, win::IDCANCEL);
    EXPECT_EQ(boxes[3].text, "Configuraci\xF3n");
    EXPECT_EQ(boxes[3].caption, "A\xF1o");
}

TEST_F(BoxTest, AnAnswerTheBoxCannotGiveBecomesItsCancelAnswer)
{
    host.ScriptAnswers({win::IDYES, win::IDOK});
    EXPECT_EQ(win::MessageBox(0, "Retry?", "Error", win::MB_ABORTRETRYIGNORE), win::IDABORT);
    host.SetDefaultAnswer(win::IDIGNORE);
    EXPECT_EQ(win::MessageBox(0, "Continue?", "Setup", win::MB_YESNO), win::IDNO);  // IDOK is not Yes/No
    EXPECT_EQ(win::MessageBox(0, "Retry?", "Error", win::MB_ABORTRETRYIGNORE), win::IDIGNORE);
}

TEST_F(BoxTest, PromptsFromAWorkerCarryAnyResult)
{
    std::optional<std::string> folder;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        folder = win::RunPrompt([]() -> std::optional<std::string> { return "0602"; }, std::nullopt);
        done = true;
    });
    for (int i = 0; i < 2000 && !done; ++i)
        win::WaitPumping(5);
    worker.join();
    EXPECT_EQ(folder, std::optional<std::string>("0602"));
}

TEST_F(BoxTest, OnTheUiThreadAPromptRunsAtOnceEvenWhenPromptsAreCancelled)
{
    win::CancelPrompts();
    EXPECT_TRUE(win::PromptsCancelled());
    EXPECT_EQ(win::RunPrompt([] { return 3; }, -1), 3);
    EXPECT_EQ(win::MessageBox(0, "Shown", "Setup", win::MB_YESNO), win::IDYES);
    win::ResumePrompts();
    EXPECT_FALSE(win::PromptsCancelled());
}

TEST_F(BoxTest, UninstallingTheHostReleasesEveryWaitingCaller)
{
    struct Window : win::MessageTarget {
        win::WindowId id = win::RegisterWindow(this);
        ~Window() override { win::UnregisterWindow(id); }
        win::LRESULT OnMessage(uint32_t, win::WPARAM, win::LPARAM) override { return 5; }
    } window;
    win::LRESULT sent = -1;
    int boxed = 0;
    std::thread sender([&] { sent = win::SendMessage(window.id, win::WM_USER, 0, 0); });
    std::thread prompter([&] { boxed = win::MessageBox(window.id, "Exit?", "Setup", win::MB_YESNOCANCEL); });
    ASSERT_TRUE(testsupport::WaitUntil([] { return win::PendingUiCalls() >= 2; }));
    ASSERT_EQ(win::PendingUiCalls(), 2u);
    win::SetHost(nullptr);  // shut-down: nobody will pump any more
    sender.join();
    prompter.join();
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(boxed, win::IDCANCEL);
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(win::PendingUiCalls(), 0u);
}

}  // namespace
