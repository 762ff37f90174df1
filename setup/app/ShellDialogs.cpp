#include "setup/app/ShellDialogs.h"

namespace {

ShellDialogs g_CancelEverything;
ShellDialogs* g_Dialogs = &g_CancelEverything;

}  // namespace

bool ShellDialogs::OpenPreferences(QWidget* frame)
{
    (void)frame;
    return false;
}

bool ShellDialogs::OpenAccessLevel(QWidget* frame, bool applyAtOnce, const std::string& password)
{
    (void)frame;
    (void)applyAtOnce;
    (void)password;
    return false;
}

bool ShellDialogs::AskQuestion(QWidget* parent, const std::string& caption, const std::string& question,
                               const std::string& okText, const std::string& cancelText)
{
    (void)parent;
    (void)caption;
    (void)question;
    (void)okText;
    (void)cancelText;
    return false;
}

std::optional<int> ShellDialogs::ChooseFromList(QWidget* parent, const std::string& caption,
                                                const std::vector<std::string>& entries, int preselected)
{
    (void)parent;
    (void)caption;
    (void)entries;
    (void)preselected;
    return std::nullopt;
}

std::optional<ShellServices::DeviceChoice> ShellDialogs::SelectDevice(QWidget* frame,
                                                                     const ShellServices::DeviceChoice& initial)
{
    (void)frame;
    (void)initial;
    return std::nullopt;
}

std::optional<std::string> ShellDialogs::SelectVersionFolder(QWidget* frame, int driveKind,
                                                             const std::string& sought)
{
    (void)frame;
    (void)driveKind;
    (void)sought;
    return std::nullopt;
}

void SetShellDialogs(ShellDialogs* dialogs)
{
    g_Dialogs = dialogs ? dialogs : &g_CancelEverything;
}

ShellDialogs& CurrentShellDialogs()
{
    return *g_Dialogs;
}
