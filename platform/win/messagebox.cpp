#include "platform/win/messagebox.h"

#include "platform/win/host.h"

#include <algorithm>
#include <array>

namespace win {

namespace {

constexpr std::array<int, 1> kOk{IDOK};
constexpr std::array<int, 2> kOkCancel{IDOK, IDCANCEL};
constexpr std::array<int, 3> kAbortRetryIgnore{IDABORT, IDRETRY, IDIGNORE};
constexpr std::array<int, 3> kYesNoCancel{IDYES, IDNO, IDCANCEL};
constexpr std::array<int, 2> kYesNo{IDYES, IDNO};
constexpr std::array<int, 2> kRetryCancel{IDRETRY, IDCANCEL};

// On the user-interface thread.
int ShowHere(WindowId owner, std::string_view text, std::string_view caption, uint32_t flags)
{
    Host* host = CurrentHost();
    if (!host)
        return CancelAnswer(flags);
    // The box's own loop takes close requests, even inside a pumping wait.
    AcceptClosesScope accept;
    const int answer = host->ShowMessageBox(owner, text, caption, flags);
    return IsAnswerOf(flags, answer) ? answer : CancelAnswer(flags);
}

}  // namespace

std::span<const int> BoxButtons(uint32_t flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return kOkCancel;
    case MB_ABORTRETRYIGNORE:
        return kAbortRetryIgnore;
    case MB_YESNOCANCEL:
        return kYesNoCancel;
    case MB_YESNO:
        return kYesNo;
    case MB_RETRYCANCEL:
        return kRetryCancel;
    default:
        return kOk;
    }
}

bool IsAnswerOf(uint32_t flags, int answer)
{
    const auto buttons = BoxButtons(flags);
    return std::find(buttons.begin(), buttons.end(), answer) != buttons.end();
}

int DefaultAnswer(uint32_t flags)
{
    const auto buttons = BoxButtons(flags);
    const size_t index = (flags & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

int CancelAnswer(uint32_t flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

int MessageBox(WindowId owner, std::string_view text, std::string_view caption, uint32_t flags)
{
    if (IsUiThread())
        return ShowHere(owner, text, caption, flags);
    return RunPrompt([&] { return ShowHere(owner, text, caption, flags); }, CancelAnswer(flags));
}

bool RunOnUiThread(std::function<void()> fn)
{
    return detail::CallOnUiThread(std::move(fn), detail::CallKind::Prompt);
}

void CancelPrompts()
{
    detail::SetPromptsCancelled(true);
}

void ResumePrompts()
{
    detail::SetPromptsCancelled(false);
}

bool PromptsCancelled()
{
    return detail::PromptsCancelled();
}

}  // namespace win
