#pragma once
// The list logic both table views share, without widgets: which items are
// listed, the group list, the rows of a group choice, the go-to search, the
// sort and the row images. Rows are named by a 32-bit key (group index + 1
// in the high word, item number in the low word) and their items are looked
// up again through the drive's group list whenever needed, so nothing here
// keeps an item across a reload.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CData;
class CGroupList;
class CGrupo;

enum class ItemKind { Parameters, Variables };

// The group-list entry that stands for all groups.
inline constexpr int kAllGroupsEntry = 1000;

struct ListFilter {
    int driveKind = 1;        // 1 axis, 2 spindle
    int motorKind = 0;        // the asynchronous-motor flag: 0 synchronous, 1 asynchronous
    int accessLevel = 0;      // the view's level
    int showUpperLevels = 0;  // 1: items above the level are listed too

    // Visible, within the level (unless upper levels are shown), for the
    // motor kind and for the drive kind (mask 0 or a common bit).
    bool Passes(const CData& item) const;
};

constexpr uint32_t MakeRowKey(int groupIndex, uint16_t number)
{
    return (static_cast<uint32_t>(groupIndex + 1) << 16) | number;
}
constexpr int KeyGroupIndex(uint32_t key) { return static_cast<int>(key >> 16) - 1; }
constexpr uint16_t KeyNumber(uint32_t key) { return static_cast<uint16_t>(key & 0xFFFF); }

int ItemCount(const CGrupo& group, ItemKind kind);
const CData* ItemAt(const CGrupo& group, ItemKind kind, int index);
// The item of a row key, or null when the drive no longer has it.
const CData* ItemOfKey(const CGroupList& groups, ItemKind kind, uint32_t key);
// Group letter, P (or V for a variable kept in the parameter table; always V
// in the variable list) and number; a parameter with sets adds ".set" when
// set is 0 or above.
std::string RowMnemonic(const CGroupList& groups, ItemKind kind, uint32_t key, int set);

struct GroupEntry {
    std::string text;  // "G) name", or "*) " and the all-groups text
    int data = 0;      // the group's index, or kAllGroupsEntry
};
// A group is listed when it has at least one shown item for the filter's
// drive and motor kind; the all-groups entry follows when any group is.
std::vector<GroupEntry> BuildGroupEntries(const CGroupList& groups, ItemKind kind, const ListFilter& filter,
                                          const std::string& allGroupsText);
// The entry whose data is data; else 0 (-1 for an empty list).
int EntryToSelect(const std::vector<GroupEntry>& entries, int data);

// The keys of the rows for the selected entry, in list order: every listed
// group in entry order for the all-groups entry, else the one group.
std::vector<uint32_t> BuildRowKeys(const CGroupList& groups, ItemKind kind, const ListFilter& filter,
                                   const std::vector<GroupEntry>& entries, int selectedEntry);

struct GoToHit {
    int entry = -1;  // the entry to select
    uint32_t key = 0;
};
// The go-to search over an upper-case text. A text longer than 2 characters
// whose characters from the third on are decimal digits names group letter
// and number (the second character is not looked at); failing that, the
// names are searched from the selected entry on, wrapping once, after the
// current row's item in the first group searched; that group is searched
// again from its beginning last. currentKey 0: no current row.
std::optional<GoToHit> GoTo(const CGroupList& groups, ItemKind kind, const ListFilter& filter,
                            const std::vector<GroupEntry>& entries, int selectedEntry, uint32_t currentKey,
                            const std::string& upperText);

// Ascending by column 0 (key), 1 (name, byte by byte) or 2 (access level);
// other columns leave the order alone and give false.
bool SortRowKeys(const CGroupList& groups, ItemKind kind, int column, std::vector<uint32_t>& keys);

// 0-3: (2 when selected) + (1 when the view's level reaches the item's).
constexpr int RowImageIndex(bool selected, int viewLevel, int itemLevel)
{
    return (selected ? 2 : 0) + (viewLevel >= itemLevel ? 1 : 0);
}
// The icon ids of the four row images.
inline constexpr int kRowImageIcons[4] = {203, 202, 158, 159};
