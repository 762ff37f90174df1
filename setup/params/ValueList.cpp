#include "setup/params/ValueList.h"

#include "setup/model/CVariable.h"
#include "setup/model/Helpers.h"
#include "setup/model/ParameterKinds.h"

namespace {

template <typename Item>
void AddNumbered(const Item& item, std::vector<ListedEntry>& entries)
{
    for (int i = 0; i < item.GetEnumCount(); ++i)
        entries.push_back({item.GetEnumValueText(i), item.GetEnumText(i)});
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::vector<ListedEntry> ListedEntriesOf(const CData& item)
{
    std::vector<ListedEntry> entries;
    if (const auto* numeric = dynamic_cast<const CVParameter*>(&item)) {
        AddNumbered(*numeric, entries);
    } else if (const auto* text = dynamic_cast<const CSParameter*>(&item)) {
        for (int i = 0; i < text->GetListCount(); ++i)
            entries.push_back({text->GetListValue(i), text->GetListText(i)});
    } else if (const auto* numericVariable = dynamic_cast<const CVVariable*>(&item)) {
        AddNumbered(*numericVariable, entries);
    } else if (const auto* textVariable = dynamic_cast<const CSVariable*>(&item)) {
        AddNumbered(*textVariable, entries);
    }
    return entries;
}

std::string EntryText(const ListedEntry& entry)
{
    return entry.value + "  " + entry.text;
}

int FindListedEntry(const std::vector<ListedEntry>& entries, const std::string& valueText)
{
    const std::string wanted = Trimmed(valueText);
    for (size_t i = 0; i < entries.size(); ++i)
        if (Trimmed(entries[i].value) == wanted)
            return static_cast<int>(i);
    return -1;
}
