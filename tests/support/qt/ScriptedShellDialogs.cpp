#include "tests/support/qt/ScriptedShellDialogs.h"

#include "setup/ui/CEditBox.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <charconv>

namespace testsupport {

namespace {

std::string Text(bool value)
{
    return value ? "1" : "0";
}

std::string Text(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The answer's field, empty when it has fewer.
std::string Field(const std::vector<std::string>& answer, size_t index)
{
    return index < answer.size() ? answer[index] : std::string();
}

int IntField(const std::vector<std::string>& answer, size_t index)
{
    const std::string text = Field(answer, index);
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double DoubleField(const std::vector<std::string>& answer, size_t index)
{
    const std::string text = Field(answer, index);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

void ScriptedShellDialogs::Answer(const std::string& dialog, std::vector<std::string> answer)
{
    answers_[dialog].push_back(std::move(answer));
}

std::vector<ScriptedShellDialogs::Request> ScriptedShellDialogs::RequestsOf(const std::string& dialog) const
{
    std::vector<Request> found;
    for (const Request& request : requests)
        if (request.dialog == dialog)
            found.push_back(request);
    return found;
}

std::optional<std::vector<std::string>> ScriptedShellDialogs::Take(const std::string& dialog,
                                                                   std::vector<std::string> arguments)
{
    requests.push_back({dialog, std::move(arguments)});
    auto queued = answers_.find(dialog);
    if (queued == answers_.end() || queued->second.empty())
        return std::nullopt;
    std::vector<std::string> answer = std::move(queued->second.front());
    queued->second.pop_front();
    return answer;
}

bool ScriptedShellDialogs::OpenPreferences(QWidget*)
{
    return Take("OpenPreferences", {}).has_value();
}

bool ScriptedShellDialogs::OpenAccessLevel(QWidget*, bool applyAtOnce, const std::string&)
{
    // The password is never recorded.
    return Take("OpenAccessLevel", {Text(applyAtOnce)}).has_value();
}

bool ScriptedShellDialogs::AskQuestion(QWidget*, const std::string& caption, const std::string& question,
                                       const std::string& okText, const std::string& cancelText)
{
    return Take("AskQuestion", {caption, question, okText, cancelText}).has_value();
}

std::optional<int> ScriptedShellDialogs::ChooseFromList(QWidget*, const std::string& caption,
                                                        const std::vector<std::string>& entries, int preselected)
{
    std::vector<std::string> arguments{caption, std::to_string(preselected)};
    arguments.insert(arguments.end(), entries.begin(), entries.end());
    const auto answer = Take("ChooseFromList", std::move(arguments));
    if (!answer)
        return std::nullopt;
    return IntField(*answer, 0);
}

std::optional<ShellServices::DeviceChoice> ScriptedShellDialogs::SelectDevice(
    QWidget*, const ShellServices::DeviceChoice& initial)
{
    const auto answer = Take("SelectDevice", {initial.versionFolder, std::to_string(initial.driveKind),
                                              std::to_string(initial.family)});
    if (!answer)
        return std::nullopt;
    ShellServices::DeviceChoice choice;
    choice.versionFolder = Field(*answer, 0);
    choice.driveKind = IntField(*answer, 1);
    choice.family = IntField(*answer, 2);
    return choice;
}

std::optional<std::string> ScriptedShellDialogs::SelectVersionFolder(QWidget*, int driveKind,
                                                                     const std::string& sought)
{
    const auto answer = Take("SelectVersionFolder", {std::to_string(driveKind), sought});
    if (!answer)
        return std::nullopt;
    return Field(*answer, 0);
}

std::optional<ShellDialogs::ItemChoice> ScriptedShellDialogs::SelectItem(QWidget*, const ItemRequest& request)
{
    const auto answer = Take("SelectItem", {std::to_string(request.x), std::to_string(request.y), request.item,
                                            Text(request.check), Text(request.selectionEnabled)});
    if (!answer)
        return std::nullopt;
    return ItemChoice{Field(*answer, 0), Field(*answer, 1) == "1"};
}

std::optional<ShellDialogs::TimeBase> ScriptedShellDialogs::SelectTimeBase(QWidget*, const TimeBase& initial)
{
    const auto answer = Take("SelectTimeBase", {std::to_string(initial.samples), Text(initial.period)});
    if (!answer)
        return std::nullopt;
    return TimeBase{static_cast<uint32_t>(IntField(*answer, 0)), DoubleField(*answer, 1)};
}

bool ScriptedShellDialogs::OpenEditBox(QWidget* owner, const std::string& text, int requestCode)
{
    const auto answer = Take("OpenEditBox", {text, std::to_string(requestCode)});
    if (!answer)
        return false;
    // As the box does: the owner hears of it when the box closes, for the
    // watch page's request only, and never once it is gone.
    if (requestCode == CEditBox::kRequestWatchName) {
        QPointer<QWidget> guarded(owner);
        const std::string typed = Field(*answer, 0);
        QTimer::singleShot(0, [guarded, typed] {
            if (auto* receiver = dynamic_cast<EditBoxResultReceiver*>(guarded.data()))
                receiver->OnEditBoxResult(true, typed);
        });
    }
    return true;
}

std::optional<std::string> ScriptedShellDialogs::InputValue(QWidget*, const std::string& caption,
                                                            const std::string& value, bool digitsOnly)
{
    const auto answer = Take("InputValue", {caption, value, Text(digitsOnly)});
    if (!answer)
        return std::nullopt;
    return Field(*answer, 0);
}

std::optional<std::pair<std::string, std::string>> ScriptedShellDialogs::InputTwoValues(
    QWidget*, const std::string& caption, const std::string& firstLabel, const std::string& secondLabel,
    bool digitsOnly)
{
    const auto answer = Take("InputTwoValues", {caption, firstLabel, secondLabel, Text(digitsOnly)});
    if (!answer)
        return std::nullopt;
    return std::make_pair(Field(*answer, 0), Field(*answer, 1));
}

std::optional<std::string> ScriptedShellDialogs::AskServiceCode(QWidget*, const std::string& caption)
{
    const auto answer = Take("AskServiceCode", {caption});
    if (!answer)
        return std::nullopt;
    return Field(*answer, 0);
}

std::string ScriptedShellDialogs::AskBootLevel(QWidget*, const std::string& levelWord)
{
    const auto answer = Take("AskBootLevel", {levelWord});
    return answer ? Field(*answer, 0) : levelWord;
}

}  // namespace testsupport
