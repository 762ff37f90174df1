// The list logic of the table views over a small group list: filter, group
// list, rows, go-to search and sort.
#include "setup/params/ItemTable.h"

#include "setup/model/CGrupo.h"
#include "setup/model/ParameterKinds.h"

#include <gtest/gtest.h>

#include <cctype>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Spec {
    char group;
    uint16_t number;
    const char* name;
    int level = 0;
    bool visible = true;
    int motorKind = 2;
    int driveMask = 3;
};

std::unique_ptr<CGroupList> MakeGroups(const std::vector<Spec>& specs)
{
    auto groups = std::make_unique<CGroupList>();
    groups->InsertGroup(std::make_unique<CGrupo>('M', "Motor"));
    groups->InsertGroup(std::make_unique<CGrupo>('P', "Position"));
    groups->InsertGroup(std::make_unique<CGrupo>('S', "Speed"));
    for (const Spec& spec : specs) {
        DataFields f;
        f.number = spec.number;
        f.name = spec.name;
        f.accessLevel = static_cast<uint16_t>(spec.level);
        f.visible = spec.visible ? 1 : 0;
        f.motorKind = static_cast<uint16_t>(spec.motorKind);
        f.driveKindMask = spec.driveMask;
        f.accessMode = 2;
        groups->FindGroup(spec.group)->GetParameters().Append(std::make_unique<CVParameter>(f, false, false, "0", "1000"));
    }
    return groups;
}

const std::vector<Spec> kItems = {
    {'M', 1, "MOTOR TYPE"},
    {'M', 2, "ASYNC ONLY", 0, true, 1},
    {'M', 3, "SYNC ONLY", 0, true, 0},
    {'P', 59, "FOLLOWING ERROR"},
    {'P', 159, "MAKER GAIN", 2},
    {'P', 160, "HIDDEN", 0, false},
    {'P', 161, "GAIN OEM", 1},
    {'S', 1, "SPEED GAIN"},
    {'S', 2, "SPINDLE SPEED", 0, true, 2, 2},
};

std::vector<std::string> Texts(const std::vector<GroupEntry>& entries)
{
    std::vector<std::string> texts;
    for (const GroupEntry& entry : entries)
        texts.push_back(entry.text + "=" + std::to_string(entry.data));
    return texts;
}

std::vector<std::string> Mnemonics(const CGroupList& groups, const std::vector<uint32_t>& keys)
{
    std::vector<std::string> texts;
    for (uint32_t key : keys)
        texts.push_back(RowMnemonic(groups, ItemKind::Parameters, key, -1));
    return texts;
}

TEST(ItemTable, FilterAndRowsOverLevelsUpperLevelsVisibilityAndKinds)
{
    const auto groups = MakeGroups(kItems);
    struct Case {
        ListFilter filter;
        std::vector<std::string> rows;  // the all-groups entry
    };
    const std::vector<Case> cases = {
        {{1, 0, 0, 0}, {"MP1", "MP3", "PP59", "SP1"}},
        {{1, 1, 0, 0}, {"MP1", "MP2", "PP59", "SP1"}},
        {{1, 0, 1, 0}, {"MP1", "MP3", "PP59", "PP161", "SP1"}},
        {{1, 0, 2, 0}, {"MP1", "MP3", "PP59", "PP159", "PP161", "SP1"}},
        // Upper levels listed, the invisible item never.
        {{1, 0, 0, 1}, {"MP1", "MP3", "PP59", "PP159", "PP161", "SP1"}},
        {{2, 0, 0, 0}, {"MP1", "MP3", "PP59", "SP1", "SP2"}},
    };
    for (const Case& c : cases) {
        const std::vector<GroupEntry> entries = BuildGroupEntries(*groups, ItemKind::Parameters, c.filter, "All");
        ASSERT_EQ(entries.back().data, kAllGroupsEntry);
        EXPECT_EQ(Mnemonics(*groups, BuildRowKeys(*groups, ItemKind::Parameters, c.filter, entries,
                                                  static_cast<int>(entries.size()) - 1)),
                  c.rows)
            << "level " << c.filter.accessLevel << " upper " << c.filter.showUpperLevels << " motor "
            << c.filter.motorKind << " drive " << c.filter.driveKind;
    }
}

TEST(ItemTable, GroupListHidesGroupsWithoutShownItemsAndKeepsTheChoice)
{
    auto groups = MakeGroups({{'M', 1, "A", 0, false}, {'P', 1, "B", 3}, {'S', 1, "C", 0, true, 1}});
    const ListFilter filter{1, 0, 0, 0};
    // M: nothing visible; P: visible but above the level (the count does not
    // look at levels); S: the other motor kind only.
    std::vector<GroupEntry> entries = BuildGroupEntries(*groups, ItemKind::Parameters, filter, "All groups");
    EXPECT_EQ(Texts(entries), (std::vector<std::string>{"P) Position=1", "*) All groups=1000"}));
    EXPECT_EQ(EntryToSelect(entries, 1000), 1);
    EXPECT_EQ(EntryToSelect(entries, 2), 0);
    EXPECT_TRUE(BuildRowKeys(*groups, ItemKind::Parameters, filter, entries, 0).empty());
    EXPECT_TRUE(BuildGroupEntries(*MakeGroups({}), ItemKind::Parameters, filter, "All").empty());
    EXPECT_EQ(EntryToSelect({}, 0), -1);
}

TEST(ItemTable, GoTo)
{
    const auto groups = MakeGroups(kItems);
    const ListFilter level2{1, 0, 2, 0};
    const std::vector<GroupEntry> entries = BuildGroupEntries(*groups, ItemKind::Parameters, level2, "All");
    ASSERT_EQ(entries.size(), 4u);  // M, P, S, all
    const uint32_t pp59 = MakeRowKey(1, 59);
    struct Case {
        const char* text;  // as typed; the view turns it to upper case
        int selectedEntry;
        uint32_t currentKey;
        const char* found;  // "" for no hit
        int entry;
    };
    const std::vector<Case> cases = {
        {"PP159", 3, 0, "PP159", 1},
        {"pp159", 0, 0, "PP159", 1},
        // The second character is skipped: P159 names parameter 59 of P.
        {"P159", 0, 0, "PP59", 1},
        {"PX1", 1, 0, "PP1", -1},  // P has no parameter 1: the name search finds nothing either
        // Without the number, "SP160" finds nothing by number (hidden) nor by name.
        {"PP160", 0, 0, "", -1},
        // Name fragments: the next hit after the current row, wrapping once.
        {"gain", 1, pp59, "PP159", 1},
        {"gain", 1, MakeRowKey(1, 159), "PP161", 1},
        {"gain", 1, MakeRowKey(1, 161), "SP1", 2},
        {"gain", 2, MakeRowKey(2, 1), "PP159", 1},
        // After the wrap the first group is searched again from its start.
        {"error", 1, pp59, "PP59", 1},
        // A start on the all-groups entry passes over it.
        {"type", 3, 0, "MP1", 0},
        {"spindle", 3, 0, "", -1},  // for spindles only
        {"nothing", 0, 0, "", -1},
    };
    for (const Case& c : cases) {
        std::string upper = c.text;
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const std::optional<GoToHit> hit =
            GoTo(*groups, ItemKind::Parameters, level2, entries, c.selectedEntry, c.currentKey, upper);
        if (std::string(c.found).empty() || c.entry < 0) {
            EXPECT_FALSE(hit) << c.text;
            continue;
        }
        ASSERT_TRUE(hit) << c.text;
        EXPECT_EQ(RowMnemonic(*groups, ItemKind::Parameters, hit->key, -1), c.found) << c.text;
        EXPECT_EQ(hit->entry, c.entry) << c.text;
    }
}

TEST(ItemTable, GoToPassesOverItemsTheListDoesNotShow)
{
    const auto groups = MakeGroups(kItems);
    const ListFilter user{1, 0, 0, 0};
    const std::vector<GroupEntry> entries = BuildGroupEntries(*groups, ItemKind::Parameters, user, "All");
    EXPECT_FALSE(GoTo(*groups, ItemKind::Parameters, user, entries, 0, 0, "PP159"));
    const std::optional<GoToHit> hit = GoTo(*groups, ItemKind::Parameters, user, entries, 1, 0, "GAIN");
    ASSERT_TRUE(hit);
    EXPECT_EQ(RowMnemonic(*groups, ItemKind::Parameters, hit->key, -1), "SP1");
}

TEST(ItemTable, SortAscendingByKeyNameAndLevelOnly)
{
    const auto groups = MakeGroups(kItems);
    const ListFilter all{1, 0, 3, 0};
    const std::vector<GroupEntry> entries = BuildGroupEntries(*groups, ItemKind::Parameters, all, "All");
    const std::vector<uint32_t> rows = BuildRowKeys(*groups, ItemKind::Parameters, all, entries, 3);
    struct Case {
        int column;
        bool sorts;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {1, true, {"PP59", "PP161", "PP159", "MP1", "SP1", "MP3"}},
        // Stable: equal levels keep the order they had.
        {2, true, {"SP1", "PP59", "MP3", "MP1", "PP161", "PP159"}},
        {0, true, {"MP1", "MP3", "PP59", "PP159", "PP161", "SP1"}},
        {3, false, {"SP1", "PP161", "PP159", "PP59", "MP3", "MP1"}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> keys(rows.rbegin(), rows.rend());
        EXPECT_EQ(SortRowKeys(*groups, ItemKind::Parameters, c.column, keys), c.sorts);
        EXPECT_EQ(Mnemonics(*groups, keys), c.order) << "column " << c.column;
        // Sorting twice gives the same ascending order.
        SortRowKeys(*groups, ItemKind::Parameters, c.column, keys);
        EXPECT_EQ(Mnemonics(*groups, keys), c.order) << "column " << c.column;
    }
}

TEST(ItemTable, RowKeysAndImages)
{
    const auto groups = MakeGroups(kItems);
    EXPECT_EQ(MakeRowKey(1, 159), 0x2009Fu);
    EXPECT_EQ(KeyGroupIndex(0x2009F), 1);
    EXPECT_EQ(KeyNumber(0x2009F), 159);
    EXPECT_EQ(ItemOfKey(*groups, ItemKind::Parameters, MakeRowKey(1, 158)), nullptr);
    EXPECT_EQ(ItemOfKey(*groups, ItemKind::Parameters, MakeRowKey(7, 1)), nullptr);
    EXPECT_EQ(RowImageIndex(false, 0, 1), 0);
    EXPECT_EQ(RowImageIndex(false, 1, 1), 1);
    EXPECT_EQ(RowImageIndex(true, 0, 3), 2);
    EXPECT_EQ(RowImageIndex(true, 3, 3), 3);
}

}  // namespace
