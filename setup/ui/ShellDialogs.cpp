#include "setup/ui/ShellDialogs.h"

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

std::optional<ShellDialogs::ItemChoice> ShellDialogs::SelectItem(QWidget* parent, const ItemRequest& request)
{
    (void)parent;
    (void)request;
    return std::nullopt;
}

std::optional<ShellDialogs::TimeBase> ShellDialogs::SelectTimeBase(QWidget* parent, const TimeBase& initial)
{
    (void)parent;
    (void)initial;
    return std::nullopt;
}

bool ShellDialogs::OpenEditBox(QWidget* owner, const std::string& text, int requestCode)
{
    (void)owner;
    (void)text;
    (void)requestCode;
    return false;
}

std::optional<std::string> ShellDialogs::InputValue(QWidget* parent, const std::string& caption,
                                                    const std::string& value, bool digitsOnly)
{
    (void)parent;
    (void)caption;
    (void)value;
    (void)digitsOnly;
    return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> ShellDialogs::InputTwoValues(QWidget* parent,
                                                                                const std::string& caption,
                                                                                const std::string& firstLabel,
                                                                                const std::string& secondLabel,
                                                                                bool digitsOnly)
{
    (void)parent;
    (void)caption;
    (void)firstLabel;
    (void)secondLabel;
    (void)digitsOnly;
    return std::nullopt;
}

std::optional<std::string> ShellDialogs::AskServiceCode(QWidget* parent, const std::string& caption)
{
    (void)parent;
    (void)caption;
    return std::nullopt;
}

std::string ShellDialogs::AskBootLevel(QWidget* parent, const std::string& levelWord)
{
    (void)parent;
    return levelWord;
}

void SetShellDialogs(ShellDialogs* dialogs)
{
    g_Dialogs = dialogs ? dialogs : &g_CancelEverything;
}

ShellDialogs& CurrentShellDialogs()
{
    return *g_Dialogs;
}
