#pragma once
// Message boxes and prompts, from any thread. On the user-interface thread a
// box is shown through the host at once; from another thread it is shown on
// the user-interface thread while the caller waits. Prompts waiting for the
// user-interface thread can be cancelled (disconnect, shut-down): they then
// return their cancelled answer at once, and so do new ones until
// ResumePrompts. A wait of the user-interface thread for a worker pumps
// (Semaphore1::AcquirePumping), so a worker's prompt cannot deadlock it.
#include "platform/win/window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace win {

// Buttons (the low four bits of the flags).
constexpr uint32_t MB_OK = 0x0000;
constexpr uint32_t MB_OKCANCEL = 0x0001;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x0002;
constexpr uint32_t MB_YESNOCANCEL = 0x0003;
constexpr uint32_t MB_YESNO = 0x0004;
constexpr uint32_t MB_RETRYCANCEL = 0x0005;
constexpr uint32_t MB_TYPEMASK = 0x000F;
// Icons.
constexpr uint32_t MB_ICONHAND = 0x0010;
constexpr uint32_t MB_ICONERROR = MB_ICONHAND;
constexpr uint32_t MB_ICONSTOP = MB_ICONHAND;
constexpr uint32_t MB_ICONQUESTION = 0x0020;
constexpr uint32_t MB_ICONEXCLAMATION = 0x0030;
constexpr uint32_t MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr uint32_t MB_ICONASTERISK = 0x0040;
constexpr uint32_t MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr uint32_t MB_ICONMASK = 0x00F0;
// The button that Enter presses.
constexpr uint32_t MB_DEFBUTTON1 = 0x0000;
constexpr uint32_t MB_DEFBUTTON2 = 0x0100;
constexpr uint32_t MB_DEFBUTTON3 = 0x0200;
constexpr uint32_t MB_DEFMASK = 0x0F00;
// Modality (every box here is modal to the application).
constexpr uint32_t MB_APPLMODAL = 0x0000;
constexpr uint32_t MB_SYSTEMMODAL = 0x1000;
constexpr uint32_t MB_TASKMODAL = 0x2000;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The answers of a box's buttons in screen order. An unknown button type
// (6 and up) is shown as MB_OK.
std::span<const int> BoxButtons(uint32_t flags);
bool IsAnswerOf(uint32_t flags, int answer);
// The answer of the button Enter presses (MB_DEFBUTTONn; the first button
// when the box has no such button).
int DefaultAnswer(uint32_t flags);
// The answer of a box that is closed without a choice (Escape, a cancelled
// prompt, no host): IDCANCEL when the box has Cancel, IDABORT for
// Abort/Retry/Ignore, IDNO for Yes/No, IDOK for OK. Always the button that
// does the least.
int CancelAnswer(uint32_t flags);

// Shows a modal box owned by a window (0 or a dead window: no owner) and
// returns the button chosen. Texts are Windows-1252 bytes. A host's answer
// that is not one of the box's buttons, a cancelled prompt and a missing host
// give CancelAnswer(flags).
int MessageBox(WindowId owner, std::string_view text, std::string_view caption, uint32_t flags);

// Runs fn on the user-interface thread (at once when called there) and waits
// for it. True when it ran to its end; false when the prompt was cancelled
// (before it started, or while it ran) or there is no host. A cancelled fn
// never starts later, and a running one is waited for, so fn may use the
// caller's locals.
bool RunOnUiThread(std::function<void()> fn);

// RunOnUiThread for a function with a result: fn's result, or cancelled.
template <class F>
auto RunPrompt(F&& fn, std::invoke_result_t<F&> cancelled) -> std::invoke_result_t<F&>
{
    using Result = std::invoke_result_t<F&>;
    std::optional<Result> result;
    if (!RunOnUiThread([&] { result.emplace(fn()); }) || !result)
        return cancelled;
    return std::move(*result);
}

// Cancels the prompts of other threads that wait for the user-interface
// thread, and refuses new ones, until ResumePrompts. A prompt already on
// screen has its boxes closed (Host::CloseModalPrompts) and its caller gets
// the cancelled answer when it has ended. Any thread.
void CancelPrompts();
void ResumePrompts();
bool PromptsCancelled();

}  // namespace win
