// The successor check before a whole-table write.
#include "setup/motion/table/TableLinks.h"
#include "tests/setup/motion/table/TableFixtures.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using tabletest::TableOf;
using tabletest::UsedBlock;

struct LinkCase {
    const char* name;
    NvTableInfo table;
    int bad;
    int block;  // index of the first failing block
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

NvTableInfo JunkInUnusedBlocks()
{
    NvTableInfo table = TableOf({{1, kNextEnd}});
    for (int n = 1; n < table.GetCount(); ++n) {
        NvTableBlockInfo& block = *table.GetBlock(n);
        block.m_NextKind = n % 4;
        block.m_NextBlock = 500 + n;
        block.m_IncrCnt = 1;
        block.m_CondJmp = 300;
    }
    return table;
}

const LinkCase kCases[] = {
    {"EmptyTablePasses", NvTableInfo{}, 0, 0},
    {"ChainEndingInEndPasses", TableOf({{1}, {2}, {3, kNextNumbered, 1}, {10, kNextEnd}}), 0, 0},
    {"JunkInUnusedBlocksPasses", JunkInUnusedBlocks(), 0, 0},
    {"UsedBlock128WithNextFails", TableOf({{127}, {128}}), 1, 127},
    {"NextToAnUnusedBlockFails", TableOf({{1}, {2}, {5, kNextEnd}}), 1, 1},
    {"NumberedZeroFails", TableOf({{4, kNextNumbered, 0}}), 1, 3},
    {"Numbered129Fails", TableOf({{4, kNextNumbered, 129}}), 1, 3},
    {"NumberedToAnUnusedBlockFails", TableOf({{4, kNextNumbered, 9}}), 1, 3},
    {"NumberedToItselfPasses", TableOf({{4, kNextNumbered, 4}}), 0, 0},
    {"FirstFailureIsReported", TableOf({{3, kNextNumbered, 0}, {7, kNextNumbered, 200}, {20}}), 1, 2},
    {"UnknownKindFails", TableOf({{6, 0}}), 1, 5},
    // A counting block's jump must name a used block; 0 means none.
    {"JumpToAUsedBlockPasses", TableOf({{1, kNextEnd, 0, 1, 2}, {2, kNextEnd}}), 0, 0},
    {"JumpNoneWithCounterPasses", TableOf({{1, kNextEnd, 0, 1, 0}}), 0, 0},
    {"JumpToAnUnusedBlockFails", TableOf({{1, kNextEnd, 0, 1, 9}, {2, kNextEnd}}), 1, 0},
    {"JumpBeyondTheTableFails", TableOf({{2, kNextEnd, 0, 1, 129}}), 1, 1},
    {"JumpWithoutCounterIsNotChecked", TableOf({{1, kNextEnd, 0, 0, 9}}), 0, 0},
};

class CheckTableLinksTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(CheckTableLinksTest, FirstBadBlock)
{
    const LinkCase& c = GetParam();
    int bad = -1;
    int block = -1;
    CheckTableLinks(c.table, &bad, &block);
    EXPECT_EQ(bad, c.bad);
    if (c.bad) {
        EXPECT_EQ(block, c.block);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckTableLinksTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
