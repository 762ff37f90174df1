// The watch list keeps each kind's positions dense and holds ten entries.
#include "setup/monitor/WatchList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Entry {
    int kind;
    int position;
    int refresh;
    int axis;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> EntriesOf(const WatchList& list)
{
    std::vector<Entry> out;
    for (const CMonitorClass& e : list.Entries())
        out.push_back({e.m_Kind, e.m_Position, e.m_Refresh, e.m_Axis});
    return out;
}

TEST(WatchList, RemovingRenumbersOnlyItsKind)
{
    WatchList list;
    ASSERT_TRUE(list.AddEntry(kMcEntry, 2));
    ASSERT_TRUE(list.AddEntry(kDriveItemEntry, 0));  // no axis selector: axis 1
    ASSERT_TRUE(list.AddEntry(kMcEntry, 2));
    ASSERT_TRUE(list.AddEntry(kPlcEntry, 2));
    ASSERT_TRUE(list.AddEntry(kMcEntry, 2));
    ASSERT_TRUE(list.AddEntry(kDriveItemEntry, 3));
    EXPECT_EQ(EntriesOf(list), (std::vector<Entry>{{1, 0, 1, 2}, {0, 0, 1, 1}, {1, 1, 1, 2}, {2, 0, 1, 2},
                                                   {1, 2, 1, 2}, {0, 1, 1, 3}}));

    list.SetRefresh(4, false);  // the third motion-controller entry is being edited
    list.RemoveEntry(kMcEntry, 1);
    EXPECT_EQ(EntriesOf(list),
              (std::vector<Entry>{{1, 0, 1, 2}, {0, 0, 1, 1}, {2, 0, 1, 2}, {1, 1, 1, 2}, {0, 1, 1, 3}}));

    list.RemoveEntry(kDriveItemEntry, -1);
    EXPECT_EQ(EntriesOf(list), (std::vector<Entry>{{1, 0, 1, 2}, {2, 0, 1, 2}, {1, 1, 1, 2}}));
    EXPECT_EQ(list.IndexOf(kMcEntry, 1), 2);
    EXPECT_EQ(list.IndexOf(kMcEntry, 2), -1);

    list.RemoveEntry(kPlcEntry, 5);  // no such entry
    EXPECT_EQ(list.Count(), 3);
}

TEST(WatchList, HoldsTenEntriesOfKnownKinds)
{
    WatchList list;
    EXPECT_FALSE(list.AddEntry(3, 1));
    for (int i = 0; i < kMaxWatchEntries; ++i)
        ASSERT_TRUE(list.AddEntry(i % 3, 1)) << i;
    EXPECT_FALSE(list.CanAddEntry());
    EXPECT_FALSE(list.AddEntry(kPlcEntry, 1));
    EXPECT_EQ(list.Count(), kMaxWatchEntries);
    EXPECT_EQ(list.CountOfKind(kDriveItemEntry), 4);
    EXPECT_EQ(list.At(10), nullptr);
    list.RemoveEntry(kDriveItemEntry, 0);
    EXPECT_TRUE(list.CanAddEntry());
}

}  // namespace
