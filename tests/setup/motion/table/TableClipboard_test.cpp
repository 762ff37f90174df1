// Copy, cut, paste, clear and undo as sequences over one table.
#include "setup/motion/table/TableClipboard.h"

#include "tests/setup/motion/table/TableFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tabletest::DistinctBlock;

// Rows 0-19 hold distinct blocks in step with the drive.
NvTableInfo Filled()
{
    NvTableInfo table;
    for (int n = 0; n < 20; ++n)
        *table.GetBlock(n) = DistinctBlock(n);
    return table;
}

// The block's content, the drive mark aside.
bool SameContent(NvTableBlockInfo a, NvTableBlockInfo b)
{
    a.m_InDrive = b.m_InDrive = 0;
    return a.m_PosMode == b.m_PosMode && a.m_PosVal == b.m_PosVal && a.m_VelPos == b.m_VelPos &&
           a.m_EventType == b.m_EventType && a.m_FastInput == b.m_FastInput && a.m_Time == b.m_Time &&
           a.m_ProgOut == b.m_ProgOut && a.m_Loop == b.m_Loop && a.m_NextKind == b.m_NextKind &&
           a.m_NextBlock == b.m_NextBlock && a.m_IncrCnt == b.m_IncrCnt && a.m_CondJmp == b.m_CondJmp;
}

TEST(TableClipboard, PastedSelectionKeepsItsGapsAndUndoGivesTheRowsBack)
{
    NvTableInfo table = Filled();
    TableClipboard clipboard;
    clipboard.Copy(table, {2, 4});  // rows 3 and 5
    EXPECT_EQ(clipboard.Clipboard().m_Kind, kEditCopy);
    EXPECT_TRUE(clipboard.UndoList().empty());

    EXPECT_EQ(clipboard.Paste(table, {9}), (std::vector<int>{9, 11}));
    EXPECT_TRUE(SameContent(*table.GetBlock(9), DistinctBlock(2)));
    EXPECT_TRUE(SameContent(*table.GetBlock(10), DistinctBlock(10)));  // the gap is not touched
    EXPECT_TRUE(SameContent(*table.GetBlock(11), DistinctBlock(4)));
    EXPECT_EQ(table.GetBlock(9)->m_InDrive, 0);
    EXPECT_EQ(table.GetBlock(10)->m_InDrive, 1);

    EXPECT_EQ(clipboard.Undo(table), (std::vector<int>{9, 11}));
    EXPECT_TRUE(SameContent(*table.GetBlock(9), DistinctBlock(9)));
    EXPECT_TRUE(SameContent(*table.GetBlock(11), DistinctBlock(11)));
    EXPECT_TRUE(clipboard.UndoList().empty());
}

TEST(TableClipboard, PasteStopsAtTheLastBlock)
{
    NvTableInfo table = Filled();
    *table.GetBlock(127) = DistinctBlock(77);
    TableClipboard clipboard;
    clipboard.Copy(table, {0, 1, 2, 3});
    EXPECT_EQ(clipboard.Paste(table, {126}), (std::vector<int>{126, 127}));
    EXPECT_TRUE(SameContent(*table.GetBlock(127), DistinctBlock(1)));
    ASSERT_EQ(clipboard.UndoList().front().m_Blocks.size(), 2u);
    EXPECT_EQ(clipboard.Undo(table), (std::vector<int>{126, 127}));
    EXPECT_EQ(table.GetBlock(126)->m_PosMode, kModeUnused);
    EXPECT_TRUE(SameContent(*table.GetBlock(127), DistinctBlock(77)));
}

TEST(TableClipboard, SuccessorsOfPastedBlocks)
{
    NvTableInfo table = Filled();
    table.GetBlock(0)->m_NextKind = kNextFollowing;
    table.GetBlock(0)->m_NextBlock = 2;
    table.GetBlock(1)->m_NextKind = kNextNumbered;
    table.GetBlock(1)->m_NextBlock = 17;
    TableClipboard clipboard;
    clipboard.Copy(table, {0, 1});
    clipboard.Paste(table, {40});
    EXPECT_EQ(table.GetBlock(40)->m_NextBlock, 42);  // the block after its new place
    EXPECT_EQ(table.GetBlock(41)->m_NextBlock, 17);  // a numbered successor keeps its number
    EXPECT_EQ(clipboard.Clipboard().m_Blocks[0].m_NextBlock, 42);
}

TEST(TableClipboard, CutPasteAndTwoUndosMoveBlocksBackMarkedAsChanged)
{
    NvTableInfo table = Filled();
    TableClipboard clipboard;
    EXPECT_EQ(clipboard.Cut(table, {5, 6}), (std::vector<int>{5, 6}));
    EXPECT_EQ(table.GetBlock(5)->m_PosMode, kModeUnused);
    EXPECT_EQ(table.GetBlock(5)->m_PosVal, DistinctBlock(5).m_PosVal);  // fields stay
    EXPECT_EQ(table.GetBlock(5)->m_InDrive, 0);
    EXPECT_EQ(clipboard.Clipboard().m_Kind, kEditCut);
    EXPECT_TRUE(SameContent(clipboard.Clipboard().m_Blocks[0], DistinctBlock(5)));

    clipboard.Paste(table, {30});
    EXPECT_TRUE(SameContent(*table.GetBlock(30), DistinctBlock(5)));
    EXPECT_TRUE(SameContent(*table.GetBlock(31), DistinctBlock(6)));
    ASSERT_EQ(clipboard.UndoList().size(), 2u);

    clipboard.Undo(table);  // the paste
    EXPECT_EQ(table.GetBlock(30)->m_PosMode, kModeUnused);
    EXPECT_EQ(table.GetBlock(5)->m_PosMode, kModeUnused);
    clipboard.Undo(table);  // the cut
    EXPECT_TRUE(SameContent(*table.GetBlock(5), DistinctBlock(5)));
    EXPECT_TRUE(SameContent(*table.GetBlock(6), DistinctBlock(6)));
    // They were in step before the cut, but a write may have come since:
    // restored blocks are sent again.
    EXPECT_EQ(table.GetBlock(5)->m_InDrive, 0);
    EXPECT_EQ(table.GetBlock(6)->m_InDrive, 0);
    EXPECT_TRUE(clipboard.UndoList().empty());
    EXPECT_TRUE(clipboard.Undo(table).empty());
}

TEST(TableClipboard, ClearKeepsValuesAndUndoMakesTheBlocksUsedAgain)
{
    NvTableInfo table = Filled();
    TableClipboard clipboard;
    clipboard.Copy(table, {8});
    EXPECT_EQ(clipboard.Clear(table, {1, 3}), (std::vector<int>{1, 3}));
    EXPECT_EQ(table.GetBlock(3)->m_PosMode, kModeUnused);
    EXPECT_EQ(table.GetBlock(3)->m_VelPos, DistinctBlock(3).m_VelPos);
    EXPECT_TRUE(SameContent(clipboard.Clipboard().m_Blocks[0], DistinctBlock(8)));  // untouched
    EXPECT_EQ(clipboard.UndoList().front().m_Kind, kEditClear);
    EXPECT_EQ(clipboard.UndoList().front().m_Offsets, (std::vector<unsigned>{1, 3}));
    clipboard.Undo(table);
    EXPECT_EQ(table.GetBlock(1)->m_PosMode, DistinctBlock(1).m_PosMode);
    EXPECT_EQ(table.GetBlock(3)->m_PosMode, DistinctBlock(3).m_PosMode);
}

TEST(TableClipboard, NothingSelectedOrNothingCopied)
{
    NvTableInfo table = Filled();
    TableClipboard clipboard;
    clipboard.Copy(table, {});
    EXPECT_TRUE(clipboard.Clear(table, {}).empty());
    EXPECT_TRUE(clipboard.Cut(table, {}).empty());
    EXPECT_TRUE(clipboard.Paste(table, {}).empty());
    EXPECT_TRUE(clipboard.UndoList().empty());

    // A paste of an empty clipboard is an empty step, undone without effect.
    EXPECT_TRUE(clipboard.Paste(table, {4}).empty());
    ASSERT_EQ(clipboard.UndoList().size(), 1u);
    EXPECT_EQ(clipboard.UndoList().front().m_Kind, kEditPaste);
    EXPECT_TRUE(clipboard.Undo(table).empty());
    EXPECT_TRUE(clipboard.UndoList().empty());
    EXPECT_TRUE(SameContent(*table.GetBlock(4), DistinctBlock(4)));
    EXPECT_EQ(table.GetBlock(4)->m_InDrive, 1);
}

}  // namespace
