#include "setup/core/Extensions.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/model/Helpers.h"

#include <cstring>

NvExtensionsList g_Extensions;

int NvExtensionsList::Add(const NvExtensionData& entry)
{
    m_Entries.push_back(entry);
    return static_cast<int>(m_Entries.size()) - 1;
}

const NvExtensionData* NvExtensionsList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &m_Entries[static_cast<size_t>(index)];
}

bool NvExtensionsList::Admits(const NvExtensionData& entry, const ExtensionRequest& request) const
{
    // Record flag -> the request flag that admits it. Flags 2 and 3 are
    // crossed, as the dialogs have always asked for them.
    static constexpr int kRequestOfFlag[6] = {0, 2, 1, 3, 4, 5};
    for (int flag = 1; flag <= 6; ++flag) {
        if (entry.GetFlag(flag) != 0 && request[static_cast<size_t>(kRequestOfFlag[flag - 1])] == 0)
            return false;
    }
    return true;
}

namespace {

// "<description>(*.<ext>)" NUL "*.<ext>" NUL
std::string FilterPair(const NvExtensionData& entry)
{
    std::string pair = entry.m_Description + "(*." + entry.m_Extension + ")";
    pair += '\0';
    pair += "*." + entry.m_Extension;
    pair += '\0';
    return pair;
}

}  // namespace

std::string NvExtensionsList::BuildFilterText(const ExtensionRequest& request) const
{
    std::string text;
    for (const NvExtensionData& entry : m_Entries) {
        if (Admits(entry, request))
            text += FilterPair(entry);
    }
    text += '\0';
    return text;
}

bool NvExtensionsList::BuildFilter(char* out, size_t size, const ExtensionRequest& request,
                                   const std::string& /*unused*/) const
{
    if (!out || size == 0)
        return false;
    size_t used = 0;
    for (const NvExtensionData& entry : m_Entries) {
        if (!Admits(entry, request))
            continue;
        const std::string pair = FilterPair(entry);
        // One byte stays free for the final NUL.
        if (pair.size() >= size - used)
            break;
        std::memcpy(out + used, pair.data(), pair.size());
        used += pair.size();
    }
    out[used] = '\0';
    return true;
}

int ExtensionDescriptionColumn(const std::string& language)
{
    if (language == "CASTELLANO")
        return 0;
    if (language == "EUSKERA")
        return 2;
    return 1;
}

std::optional<NvExtensionData> ParseExtensionLine(std::string_view line, const std::string& language)
{
    std::string rest = win::TrimLeft(line);
    if (rest.empty() || rest[0] == ';')
        return std::nullopt;

    NvExtensionData entry;
    entry.m_Extension = win::Trim(GetNextToken(rest, ','));
    if (entry.m_Extension.empty())
        return std::nullopt;

    const int column = ExtensionDescriptionColumn(language);
    for (int n = 0; n < 3; ++n) {
        std::string description = GetNextToken(rest, ',');
        if (n == column)
            entry.m_Description = win::Trim(description);
    }
    if (entry.m_Description.empty())
        return std::nullopt;

    // The six columns go to flags 1-5 and 7.
    static constexpr int kFlagOfColumn[6] = {1, 2, 3, 4, 5, 7};
    for (int flag : kFlagOfColumn) {
        // A line that ran out of fields gives empty ones.
        const std::string field = GetNextToken(rest, ',');
        if (win::Trim(field).empty())
            return std::nullopt;
        entry.SetFlag(flag, win::LeadingInt(field));
    }
    return entry;
}
