#include "setup/model/DriveArray.h"

#include <gtest/gtest.h>

namespace {

TEST(DriveArray, StartsEmptyWithoutCurrentDrive)
{
    NvDriveArray drives;
    EXPECT_EQ(drives.GetCount(), 0);
    EXPECT_EQ(drives.GetCurrentIndex(), -1);
    EXPECT_EQ(drives.GetCurrent(), nullptr);
    EXPECT_EQ(drives.GetAt(0), nullptr);
    EXPECT_FALSE(drives.SetCurrentIndex(0));
}

TEST(DriveArray, RecordsKeepTheirAddressWhenTheArrayGrows)
{
    NvDriveArray drives;
    drives.SetSize(1);
    NvDriveInfo* first = drives.GetAt(0);
    ASSERT_NE(first, nullptr);
    first->m_VersionFolder = "0602";
    first->m_Motors.AddLine("S,M1,1,2,3000");

    drives.SetSize(8);
    EXPECT_EQ(drives.GetCount(), 8);
    EXPECT_EQ(drives.GetAt(0), first);
    EXPECT_EQ(first->m_VersionFolder, "0602");
    EXPECT_EQ(first->m_Motors.GetCount(0), 1);
    // New records are fresh.
    for (int i = 1; i < 8; ++i) {
        ASSERT_NE(drives.GetAt(i), nullptr);
        EXPECT_EQ(drives.GetAt(i)->m_Family, FamilyNone);
        EXPECT_EQ(drives.GetAt(i)->m_VersionFolder, "");
        EXPECT_NE(drives.GetAt(i), first);
    }

    drives.SetSize(1);  // the first record stays, still the same object
    EXPECT_EQ(drives.GetAt(0), first);
    EXPECT_EQ(drives.GetAt(1), nullptr);
}

TEST(DriveArray, IndexesAreBoundsChecked)
{
    struct Case {
        const char* name;
        int size;
        int index;
        bool valid;
    };
    const Case cases[] = {
        {"first", 3, 0, true},       {"last", 3, 2, true},          {"one past", 3, 3, false},
        {"negative", 3, -1, false},  {"far negative", 3, -7, false}, {"huge", 3, 2147483647, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvDriveArray drives;
        drives.SetSize(c.size);
        EXPECT_EQ(drives.IsValidIndex(c.index), c.valid);
        EXPECT_EQ(drives.GetAt(c.index) != nullptr, c.valid);
        EXPECT_EQ(drives.SetCurrentIndex(c.index), c.valid || c.index == -1);
    }
}

TEST(DriveArray, SizeIsHeldToItsBounds)
{
    NvDriveArray drives;
    drives.SetSize(-5);
    EXPECT_EQ(drives.GetCount(), 0);
    drives.SetSize(1000000);
    EXPECT_EQ(drives.GetCount(), NvDriveArray::kMaxDrives);
}

TEST(DriveArray, CurrentDriveFollowsTheIndexAndEndsWithItsRecord)
{
    NvDriveArray drives;
    drives.SetSize(4);
    ASSERT_TRUE(drives.SetCurrentIndex(3));
    EXPECT_EQ(drives.GetCurrent(), drives.GetAt(3));

    drives.SetSize(6);  // growing keeps the current drive
    EXPECT_EQ(drives.GetCurrentIndex(), 3);

    drives.SetSize(2);  // its record is gone: no current drive
    EXPECT_EQ(drives.GetCurrentIndex(), -1);
    EXPECT_EQ(drives.GetCurrent(), nullptr);

    ASSERT_TRUE(drives.SetCurrentIndex(1));
    EXPECT_FALSE(drives.SetCurrentIndex(2));
    EXPECT_EQ(drives.GetCurrentIndex(), 1);
    EXPECT_TRUE(drives.SetCurrentIndex(-1));
    EXPECT_EQ(drives.GetCurrent(), nullptr);
}

TEST(DriveArray, ProcessArrayStartsEmpty)
{
    EXPECT_EQ(g_Drives.GetCount(), 0);
    EXPECT_EQ(g_Drives.GetCurrentIndex(), -1);
}

}  // namespace
