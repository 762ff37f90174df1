#include "setup/params/ItemTable.h"

#include "setup/model/CGrupo.h"

#include <algorithm>
#include <cctype>

bool ListFilter::Passes(const CData& item) const
{
    if (!item.IsVisible())
        return false;
    if (showUpperLevels != 1 && item.GetAccessLevel() > accessLevel)
        return false;
    return item.IsForMotorKind(motorKind) && item.IsForDriveKind(driveKind);
}

int ItemCount(const CGrupo& group, ItemKind kind)
{
    return kind == ItemKind::Parameters ? group.GetParameterCount(3, 3) : group.GetVariableCount(3, 3);
}

const CData* ItemAt(const CGrupo& group, ItemKind kind, int index)
{
    if (kind == ItemKind::Parameters)
        return group.GetParameterAt(index);
    return group.GetVariableAt(index);
}

namespace {

const CData* FindNumber(const CGrupo& group, ItemKind kind, uint16_t number)
{
    if (kind == ItemKind::Variables)
        return group.FindVariable(number);
    if (const CParametro* item = group.FindParameter(number, 'P'))
        return item;
    return group.FindParameter(number, 'V');
}

int GroupCount(const CGrupo& group, ItemKind kind, const ListFilter& filter)
{
    const int level = filter.showUpperLevels == 1 ? 3 : filter.accessLevel;
    return kind == ItemKind::Parameters ? group.CountShownParameters(filter.driveKind, filter.motorKind, level)
                                        : group.CountShownVariables(filter.driveKind, filter.motorKind, level);
}

void AddGroupRows(const CGroupList& groups, ItemKind kind, const ListFilter& filter, int groupIndex,
                  std::vector<uint32_t>& keys)
{
    const CGrupo* group = groups.GetGroupAt(groupIndex);
    if (!group)
        return;
    const int count = ItemCount(*group, kind);
    for (int i = 0; i < count; ++i)
        if (const CData* item = ItemAt(*group, kind, i); item && filter.Passes(*item))
            keys.push_back(MakeRowKey(groupIndex, item->GetNumber()));
}

const CData* FindByName(const CGrupo& group, ItemKind kind, const std::string& text, bool after, uint16_t number)
{
    if (kind == ItemKind::Parameters)
        return group.FindParameterByName(text, after, number);
    return group.FindVariableByName(text, after, number);
}

// The first item from the start whose name holds the text and that is listed.
const CData* FindListedByName(const CGrupo& group, ItemKind kind, const ListFilter& filter, const std::string& text,
                              bool after, uint16_t number)
{
    const int limit = ItemCount(group, kind) + 1;
    for (int guard = 0; guard < limit; ++guard) {
        const CData* item = FindByName(group, kind, text, after, number);
        if (!item || filter.Passes(*item))
            return item;
        after = true;
        number = item->GetNumber();
    }
    return nullptr;
}

std::optional<uint16_t> MnemonicNumber(const std::string& text)
{
    if (text.size() <= 2)
        return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        value = (value * 10 + static_cast<uint32_t>(text[i] - '0')) & 0xFFFF;
    }
    return static_cast<uint16_t>(value);
}

int EntryOfGroup(const std::vector<GroupEntry>& entries, int groupIndex)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].data == groupIndex)
            return static_cast<int>(i);
    return 0;
}

}  // namespace

const CData* ItemOfKey(const CGroupList& groups, ItemKind kind, uint32_t key)
{
    const CGrupo* group = groups.GetGroupAt(KeyGroupIndex(key));
    return group ? FindNumber(*group, kind, KeyNumber(key)) : nullptr;
}

std::string RowMnemonic(const CGroupList& groups, ItemKind kind, uint32_t key, int set)
{
    const CGrupo* group = groups.GetGroupAt(KeyGroupIndex(key));
    const CData* item = ItemOfKey(groups, kind, key);
    if (!group || !item)
        return {};
    std::string text(1, group->GetLetter());
    if (kind == ItemKind::Variables) {
        text += 'V';
        return text + std::to_string(item->GetNumber());
    }
    const auto* parameter = static_cast<const CParametro*>(item);
    text += parameter->IsSavedInParTable() ? 'V' : 'P';
    text += std::to_string(item->GetNumber());
    if (parameter->HasSets() && set >= 0)
        text += "." + std::to_string(set);
    return text;
}

std::vector<GroupEntry> BuildGroupEntries(const CGroupList& groups, ItemKind kind, const ListFilter& filter,
                                          const std::string& allGroupsText)
{
    std::vector<GroupEntry> entries;
    for (int i = 0; i < groups.GetGroupCount(); ++i) {
        const CGrupo* group = groups.GetGroupAt(i);
        if (group && GroupCount(*group, kind, filter) != 0)
            entries.push_back({std::string(1, group->GetLetter()) + ") " + group->GetName(), i});
    }
    if (!entries.empty())
        entries.push_back({"*) " + allGroupsText, kAllGroupsEntry});
    return entries;
}

int EntryToSelect(const std::vector<GroupEntry>& entries, int data)
{
    if (entries.empty())
        return -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].data == data)
            return static_cast<int>(i);
    return 0;
}

std::vector<uint32_t> BuildRowKeys(const CGroupList& groups, ItemKind kind, const ListFilter& filter,
                                   const std::vector<GroupEntry>& entries, int selectedEntry)
{
    std::vector<uint32_t> keys;
    if (selectedEntry < 0 || selectedEntry >= static_cast<int>(entries.size()))
        return keys;
    if (entries[static_cast<size_t>(selectedEntry)].data != kAllGroupsEntry) {
        AddGroupRows(groups, kind, filter, entries[static_cast<size_t>(selectedEntry)].data, keys);
        return keys;
    }
    for (const GroupEntry& entry : entries)
        if (entry.data != kAllGroupsEntry)
            AddGroupRows(groups, kind, filter, entry.data, keys);
    return keys;
}

std::optional<GoToHit> GoTo(const CGroupList& groups, ItemKind kind, const ListFilter& filter,
                            const std::vector<GroupEntry>& entries, int selectedEntry, uint32_t currentKey,
                            const std::string& upperText)
{
    if (entries.empty())
        return std::nullopt;
    if (const std::optional<uint16_t> number = MnemonicNumber(upperText)) {
        const int groupIndex = groups.IndexOfGroup(upperText[0]);
        if (const CGrupo* group = groups.GetGroupAt(groupIndex)) {
            const CData* item = FindNumber(*group, kind, *number);
            if (item && filter.Passes(*item))
                return GoToHit{EntryOfGroup(entries, groupIndex), MakeRowKey(groupIndex, item->GetNumber())};
        }
    }
    const int count = static_cast<int>(entries.size());
    const int start = std::clamp(selectedEntry, 0, count - 1);
    int firstSearched = -1;  // the entry searched after the current row, searched again last
    for (int step = 0; step <= count; ++step) {
        const int entry = step < count ? (start + step) % count : firstSearched;
        if (entry < 0)
            break;
        const int groupIndex = entries[static_cast<size_t>(entry)].data;
        const CGrupo* group = groupIndex == kAllGroupsEntry ? nullptr : groups.GetGroupAt(groupIndex);
        if (!group)
            continue;
        bool after = false;
        if (step < count && firstSearched < 0) {
            firstSearched = entry;
            after = currentKey != 0 && KeyGroupIndex(currentKey) == groupIndex;
            if (!after)
                firstSearched = -2;  // searched whole already
        }
        if (const CData* item = FindListedByName(*group, kind, filter, upperText, after, KeyNumber(currentKey)))
            return GoToHit{entry, MakeRowKey(groupIndex, item->GetNumber())};
    }
    return std::nullopt;
}

bool SortRowKeys(const CGroupList& groups, ItemKind kind, int column, std::vector<uint32_t>& keys)
{
    if (column < 0 || column > 2)
        return false;
    if (column == 0) {
        std::stable_sort(keys.begin(), keys.end());
        return true;
    }
    struct Sortable {
        uint32_t key;
        std::string name;
        int level;
    };
    std::vector<Sortable> rows;
    rows.reserve(keys.size());
    for (uint32_t key : keys) {
        const CData* item = ItemOfKey(groups, kind, key);
        rows.push_back({key, item ? item->GetName() : std::string(), item ? item->GetAccessLevel() : 0});
    }
    if (column == 1)
        std::stable_sort(rows.begin(), rows.end(), [](const Sortable& a, const Sortable& b) { return a.name < b.name; });
    else
        std::stable_sort(rows.begin(), rows.end(), [](const Sortable& a, const Sortable& b) { return a.level < b.level; });
    for (size_t i = 0; i < rows.size(); ++i)
        keys[i] = rows[i].key;
    return true;
}
