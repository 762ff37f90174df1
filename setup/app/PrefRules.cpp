#include "setup/app/PrefRules.h"

#include "platform/win/paths.h"
#include "platform/win/ports.h"
#include "platform/win/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>

namespace pref {

NodeCombo FillNodeCombo(int count, int previousEntries, int previousSelection)
{
    NodeCombo combo;
    if (count <= 1) {
        combo.entries = {"0"};
        combo.selected = 0;
        combo.enabled = false;
        return combo;
    }
    for (int node = 1; node <= count; ++node)
        combo.entries.push_back(std::to_string(node));
    if (previousEntries == 1)
        combo.selected = 0;
    else if (previousSelection < 0 || previousSelection >= count)
        combo.selected = count - 1;
    else
        combo.selected = previousSelection;
    return combo;
}

std::optional<int> ForcedLine(int protocol)
{
    if (protocol == 0)
        return 0;
    if (protocol == 1)
        return 1;
    return std::nullopt;
}

std::optional<int> PortOfText(const std::string& text)
{
    if (text.size() < 4 || text.compare(0, 3, "COM") != 0)
        return std::nullopt;
    return win::ParsePortNumber(text);
}

std::optional<int> NodeOfText(const std::string& text)
{
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr == text.data() || value > 65535)
        return std::nullopt;
    return static_cast<int>(value);
}

std::vector<std::string> LanguageNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const win::DirEntry& entry : win::ListDirectory(win::JoinPath(folder, "*.LEN"))) {
        if (entry.isFolder)
            continue;
        names.push_back(win::AsciiUpper(entry.name.substr(0, entry.name.find('.'))));
    }
    return names;
}

int LanguageIndex(const std::vector<std::string>& names, const std::string& language)
{
    const std::string wanted = win::AsciiUpper(language);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == wanted)
            return static_cast<int>(i);
    if (wanted.empty())
        return -1;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].compare(0, wanted.size(), wanted) == 0)
            return static_cast<int>(i);
    return -1;
}

int BootTypeShown(int bootType)
{
    return bootType >= 0 && bootType < static_cast<int>(std::size(kBootWords)) ? bootType : 0;
}

}  // namespace pref
