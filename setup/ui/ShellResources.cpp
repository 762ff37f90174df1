#include "setup/ui/ShellResources.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/core/LanguageLibrary.h"

#include <optional>
#include <string_view>

namespace {

bool StartsWithWord(const std::string& key, std::string_view word)
{
    if (key.size() < word.size() || !win::EqualNoCase(std::string_view(key).substr(0, word.size()), word))
        return false;
    return key.size() == word.size() || key[word.size()] == ' ';
}

std::optional<int> CommandId(const std::string& key)
{
    const std::optional<int32_t> id = win::ParseInt(key);
    if (!id || *id <= 0 || *id > 0xFFFF)
        return std::nullopt;
    return static_cast<int>(*id);
}

}  // namespace

std::vector<MenuPopup> LoadMenuResource(const LanguageLibrary& library, int id)
{
    return LoadMenuResource(library, std::to_string(id));
}

std::vector<MenuPopup> LoadMenuResource(const LanguageLibrary& library, const std::string& name)
{
    std::vector<MenuPopup> popups;
    for (const LanguageLibrary::Entry& entry : library.GetSection("MENU " + name)) {
        if (StartsWithWord(entry.key, "POPUP")) {
            popups.push_back({entry.text, {}});
            continue;
        }
        if (popups.empty())
            continue;
        if (StartsWithWord(entry.key, "SEPARATOR")) {
            popups.back().entries.push_back({0, {}});
        } else if (const auto command = CommandId(entry.key)) {
            popups.back().entries.push_back({*command, entry.text});
        }
    }
    return popups;
}

std::vector<int> LoadToolbarResource(const LanguageLibrary& library, int id)
{
    return LoadToolbarResource(library, std::to_string(id));
}

std::vector<int> LoadToolbarResource(const LanguageLibrary& library, const std::string& name)
{
    std::vector<int> buttons;
    for (const LanguageLibrary::Entry& entry : library.GetSection("TOOLBAR " + name)) {
        if (StartsWithWord(entry.key, "SEPARATOR"))
            buttons.push_back(0);
        else if (const auto command = CommandId(entry.key))
            buttons.push_back(*command);
    }
    return buttons;
}

CommandPrompt SplitCommandString(const std::string& text)
{
    const size_t newline = text.find('\n');
    if (newline == std::string::npos)
        return {text, text};
    return {text.substr(0, newline), text.substr(newline + 1)};
}
