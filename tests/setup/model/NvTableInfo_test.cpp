#include "setup/model/NvTableInfo.h"

#include <gtest/gtest.h>

namespace {

void ExpectDefaults(const NvTableBlockInfo& b)
{
    EXPECT_EQ(b.m_PosMode, -1);
    EXPECT_EQ(b.m_PosVal, 0.0);
    EXPECT_EQ(b.m_VelPos, 0.0);
    EXPECT_EQ(b.m_EventType, 2);
    EXPECT_EQ(b.m_FastInput, 1);
    EXPECT_EQ(b.m_Time, 0.0);
    EXPECT_EQ(b.m_ProgOut, 0);
    EXPECT_EQ(b.m_Loop, 1);
    EXPECT_EQ(b.m_NextKind, 2);
    EXPECT_EQ(b.m_NextBlock, 0);
    EXPECT_EQ(b.m_IncrCnt, 0);
    EXPECT_EQ(b.m_CondJmp, 0);
    EXPECT_EQ(b.m_InDrive, 0);
}

TEST(PositioningTable, HoldsAll128BlocksWithDefaults)
{
    const NvTableInfo table;
    ASSERT_EQ(table.GetCount(), 128);
    for (int i = 0; i < table.GetCount(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(table.GetBlock(i), nullptr);
        ExpectDefaults(*table.GetBlock(i));
    }
    EXPECT_EQ(table.GetBlock(-1), nullptr);
    EXPECT_EQ(table.GetBlock(128), nullptr);
}

TEST(PositioningTable, BlockCopiesAreIndependentAndClearRestoresDefaults)
{
    NvTableInfo table;
    NvTableBlockInfo* last = table.GetBlock(127);
    last->m_PosMode = 1;
    last->m_PosVal = 12.5;
    last->m_ProgOut = 0xA5;
    last->m_InDrive = 1;

    NvTableBlockInfo copy = *last;
    last->m_PosVal = 0;
    EXPECT_EQ(copy.m_PosMode, 1);
    EXPECT_EQ(copy.m_PosVal, 12.5);
    EXPECT_EQ(copy.m_ProgOut, 0xA5);

    NvTableInfo saved = table;
    table.Clear();
    ExpectDefaults(*table.GetBlock(127));
    EXPECT_EQ(saved.GetBlock(127)->m_PosMode, 1);
}

}  // namespace
