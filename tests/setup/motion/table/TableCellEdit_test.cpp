// What an entry in a cell of the block grid does to its block, and how a
// row shows.
#include "setup/motion/table/TableCellEdit.h"

#include "setup/model/DriveFamily.h"
#include "setup/motion/table/TableRows.h"
#include "tests/setup/motion/table/TableFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace {

using Parameters = std::map<std::string, std::string>;

TableEditContext Context(bool connected, const Parameters& parameters, bool level2 = false)
{
    TableEditContext context;
    context.connected = connected;
    context.pp76Level2 = level2;
    context.parameterText = [parameters](const std::string& mnemonic) -> std::optional<std::string> {
        const auto found = parameters.find(mnemonic);
        if (found == parameters.end())
            return std::nullopt;
        return found->second;
    };
    return context;
}

// The limits of an absolute position with PP55 bit 4, and a velocity
// maximum of 3 (SP10 3000 x N2 2 x N3 5 / (10000 x N1 1)).
const Parameters kDrive = {{"PP55", "16"},  {"PP49", "100"}, {"PP50", "-100"}, {"AP1", "3"},   {"SP10", "3000"},
                           {"NP121", "1"},  {"NP122", "2"},  {"NP123", "5"},   {"NP131", "1"}, {"NP132", "4"},
                           {"NP133", "5"},  {"PP76", "1"}};

Parameters With(Parameters parameters, const std::string& mnemonic, const char* value)
{
    if (value)
        parameters[mnemonic] = value;
    else
        parameters.erase(mnemonic);
    return parameters;
}

struct EditCase {
    const char* name;
    int mode;  // of block 3 (row 2) before the entry
    int column;
    CellEntry entry;
    bool connected;
    Parameters parameters;
    bool level2;
    bool stored;
    int message;
    void (*expect)(const NvTableBlockInfo& block);
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

CellEntry Text(const char* text)
{
    CellEntry entry;
    entry.text = text;
    return entry;
}

CellEntry Checked(bool checked)
{
    CellEntry entry;
    entry.checked = checked;
    return entry;
}

// Block 3 before every entry: distinct values, in step with the drive.
NvTableBlockInfo Start(int mode)
{
    NvTableBlockInfo block = tabletest::DistinctBlock(4);
    block.m_PosMode = mode;
    block.m_InDrive = 1;
    return block;
}

void Unchanged(const NvTableBlockInfo& block)
{
    NvTableBlockInfo start = Start(block.m_PosMode);
    EXPECT_EQ(block.m_PosVal, start.m_PosVal);
    EXPECT_EQ(block.m_VelPos, start.m_VelPos);
    EXPECT_EQ(block.m_Time, start.m_Time);
    EXPECT_EQ(block.m_Loop, start.m_Loop);
    EXPECT_EQ(block.m_NextKind, start.m_NextKind);
    EXPECT_EQ(block.m_CondJmp, start.m_CondJmp);
}

constexpr int kAbs = kModeAbsolute;

const EditCase kCases[] = {
    // Position: units, limits only for an absolute block with PP55 bit 4.
    {"PositionOffline", kAbs, kColumnPosition, Text("1.5"), false, kDrive, false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_PosVal, 15000); }},
    {"PositionOfflineLevel2", kAbs, kColumnPosition, Text("1.5"), false, kDrive, true, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_PosVal, 1500); }},
    {"PositionOfflineBeyondLimits", kAbs, kColumnPosition, Text("1000"), false, kDrive, false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_PosVal, 10000000); }},
    {"PositionRoundsToTheNearestUnit", kAbs, kColumnPosition, Text("-0.00005"), false, kDrive, false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_PosVal, -1); }},
    {"PositionNotWhollyANumber", kAbs, kColumnPosition, Text("12abc"), true, kDrive, false, false, 0, Unchanged},
    {"PositionAboveUpperLimit", kAbs, kColumnPosition, Text("150"), true, kDrive, false, false, 50401, Unchanged},
    {"PositionBelowLowerLimit", kAbs, kColumnPosition, Text("-150"), true, kDrive, false, false, 50400, Unchanged},
    {"PositionWithinLimits", kAbs, kColumnPosition, Text("100"), true, kDrive, false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_PosVal, 1000000); }},
    {"PositionLimitNoNumberDrops", kAbs, kColumnPosition, Text("5"), true, With(kDrive, "PP49", "-"), false, false, 0,
     Unchanged},
    {"PositionLimitMissingDrops", kAbs, kColumnPosition, Text("5"), true, With(kDrive, "PP50", nullptr), false, false,
     0, Unchanged},
    {"PositionWithoutLimitBit", kAbs, kColumnPosition, Text("150"), true, With(kDrive, "PP55", "239"), false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_PosVal, 1500000); }},
    {"PositionWithoutPP55", kAbs, kColumnPosition, Text("150"), true, With(kDrive, "PP55", nullptr), false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_PosVal, 1500000); }},
    {"PositionIncrementalHasNoLimits", kModeIncremental, kColumnPosition, Text("150"), true, kDrive, false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_PosVal, 1500000); }},
    // Velocity.
    {"VelocityOfflineUnchecked", kAbs, kColumnVelocity, Text("-5"), false, kDrive, false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_VelPos, -5); }},
    {"VelocityAtTheMaximum", kAbs, kColumnVelocity, Text("3"), true, kDrive, false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_VelPos, 3); }},
    {"VelocityAboveTheMaximum", kAbs, kColumnVelocity, Text("3.5"), true, kDrive, false, false, 50404, Unchanged},
    {"VelocityBelowZero", kAbs, kColumnVelocity, Text("-1"), true, kDrive, false, false, 50403, Unchanged},
    {"VelocityInTorqueMode", kAbs, kColumnVelocity, Text("1"), true, With(kDrive, "AP1", "4"), false, false, 50402,
     Unchanged},
    // AP1 2 takes NP131-NP133: 3000 x 4 x 5 / 10000 = 6.
    {"VelocityOtherGears", kAbs, kColumnVelocity, Text("6"), true, With(kDrive, "AP1", "2"), false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_VelPos, 6); }},
    {"VelocityMaximumZeroDrops", kAbs, kColumnVelocity, Text("1"), true, With(kDrive, "PP76", "64"), false, false, 0,
     Unchanged},
    {"VelocityGearMissingDrops", kAbs, kColumnVelocity, Text("1"), true, With(kDrive, "NP123", nullptr), false, false,
     0, Unchanged},
    // Time and loop ranges hold offline too.
    {"TimeNegative", kAbs, kColumnTime, Text("-1"), false, {}, false, false, 50405, Unchanged},
    {"Time65535", kAbs, kColumnTime, Text("65535"), false, {}, false, false, 50405, Unchanged},
    {"TimeJustBelow", kAbs, kColumnTime, Text("65534.5"), false, {}, false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_Time, 65534.5); }},
    {"LoopZero", kAbs, kColumnLoop, Text("0"), false, {}, false, false, 50405, Unchanged},
    {"Loop65535", kAbs, kColumnLoop, Text("65535"), false, {}, false, false, 50405, Unchanged},
    {"LoopKeepsTheWholePart", kAbs, kColumnLoop, Text("2.7"), false, {}, false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_Loop, 2); }},
    // Choices.
    {"EmptyModeMakesUnusedAndKeepsFields", kAbs, kColumnMode, Text(""), false, {}, false, true, 0,
     [](const NvTableBlockInfo& b) {
         EXPECT_EQ(b.m_PosMode, kModeUnused);
         EXPECT_EQ(b.m_PosVal, Start(kAbs).m_PosVal);
     }},
    {"ModeOnAnUnusedBlockBringsTheDefaults", kModeUnused, kColumnMode, Text("STOP"), false, {}, false, true, 0,
     [](const NvTableBlockInfo& b) {
         EXPECT_EQ(b.m_PosMode, kModeStop);
         EXPECT_EQ(b.m_PosVal, 0);
         EXPECT_EQ(b.m_Loop, 1);
         EXPECT_EQ(b.m_FastInput, 1);
         EXPECT_EQ(b.m_EventType, 2);
         EXPECT_EQ(b.m_NextKind, kNextFollowing);
         EXPECT_EQ(b.m_NextBlock, 4);  // the block after block 3
         EXPECT_EQ(b.m_CondJmp, 0);
     }},
    {"ModeOnAUsedBlockKeepsItsValues", kAbs, kColumnMode, Text("INCREMENTAL"), false, {}, false, true, 0,
     [](const NvTableBlockInfo& b) {
         EXPECT_EQ(b.m_PosMode, kModeIncremental);
         EXPECT_EQ(b.m_PosVal, Start(kAbs).m_PosVal);
     }},
    {"EventChoice", kAbs, kColumnEvent, Text("INBAND"), false, {}, false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_EventType, 3); }},
    {"EventNoEvent", kAbs, kColumnEvent, Text("x"), false, {}, false, false, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_EventType, Start(kAbs).m_EventType); }},
    {"FastInputCleared", kAbs, kColumnFastInput, Checked(false), false, {}, false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_FastInput, 0); }},
    {"OutputBits", kAbs, kColumnOutputs, CellEntry{"", false, {true, false, false, false, false, true, false, true}},
     false, {}, false, true, 0, [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_ProgOut, 0x85); }},
    {"NextEnd", kAbs, kColumnNext, Text("END"), false, {}, false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_NextKind, kNextEnd); }},
    {"NextFollowing", kAbs, kColumnNext, Text("NEXT"), false, {}, false, true, 0,
     [](const NvTableBlockInfo& b) {
         EXPECT_EQ(b.m_NextKind, kNextFollowing);
         EXPECT_EQ(b.m_NextBlock, 4);
     }},
    {"NextNumber", kAbs, kColumnNext, Text("77"), false, {}, false, true, 0,
     [](const NvTableBlockInfo& b) {
         EXPECT_EQ(b.m_NextKind, kNextNumbered);
         EXPECT_EQ(b.m_NextBlock, 77);
     }},
    {"CounterOffClearsTheJump", kAbs, kColumnIncrCnt, Checked(false), false, {}, false, true, 0,
     [](const NvTableBlockInfo& b) {
         EXPECT_EQ(b.m_IncrCnt, 0);
         EXPECT_EQ(b.m_CondJmp, 0);
     }},
    // The jump is a block number or 0; nothing is cut to a byte.
    {"Jump128", kAbs, kColumnCondJmp, Text("128"), false, {}, false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_CondJmp, 128); }},
    {"JumpNone", kAbs, kColumnCondJmp, Text("0"), false, {}, false, true, 0,
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_CondJmp, 0); }},
    {"Jump129", kAbs, kColumnCondJmp, Text("129"), false, {}, false, false, 50408, Unchanged},
    {"Jump300", kAbs, kColumnCondJmp, Text("300"), false, {}, false, false, 50408, Unchanged},
    {"JumpNegative", kAbs, kColumnCondJmp, Text("-1"), false, {}, false, false, 50408, Unchanged},
    {"JumpNoNumber", kAbs, kColumnCondJmp, Text("x"), false, {}, false, false, 0, Unchanged},
    // The fields of an unused block are closed.
    {"UnusedBlockField", kModeUnused, kColumnPosition, Text("5"), false, {}, false, false, 0, Unchanged},
};

class ApplyCellEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(ApplyCellEditTest, Entry)
{
    const EditCase& c = GetParam();
    NvTableInfo table;
    *table.GetBlock(2) = Start(c.mode);
    const CellEditResult result =
        ApplyCellEdit(table, 2, c.column, c.entry, Context(c.connected, c.parameters, c.level2));
    EXPECT_EQ(result.stored, c.stored);
    EXPECT_EQ(result.message, c.message);
    c.expect(*table.GetBlock(2));
    // Every entry marks its block, even one refused.
    EXPECT_EQ(table.GetBlock(2)->m_InDrive, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplyCellEditTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ApplyCellEdit, CounterOnOpensTheJumpCellWithBlock1)
{
    NvTableInfo table;
    NvTableBlockInfo& block = *table.GetBlock(0);
    block.m_PosMode = kModeAbsolute;
    ASSERT_FALSE(BuildBlockRow(block, 0, false, true).cells[kColumnCondJmp].enabled);
    ApplyCellEdit(table, 0, kColumnIncrCnt, Checked(true), Context(false, {}));
    EXPECT_TRUE(PrepareBlockForRow(block, true));
    EXPECT_EQ(block.m_CondJmp, 1);
    const BlockRowView row = BuildBlockRow(block, 0, false, true);
    EXPECT_TRUE(row.cells[kColumnCondJmp].enabled);
    EXPECT_EQ(row.cells[kColumnCondJmp].text, "1");
    // Without the column nothing changes.
    block.m_CondJmp = 0;
    EXPECT_FALSE(PrepareBlockForRow(block, false));
    EXPECT_EQ(block.m_CondJmp, 0);
}

TEST(ApplyCellEdit, RowsAndColumnsOutsideTheTableChangeNothing)
{
    NvTableInfo table;
    table.GetBlock(0)->m_InDrive = 1;
    EXPECT_FALSE(ApplyCellEdit(table, 128, kColumnMode, Text("STOP"), Context(false, {})).stored);
    EXPECT_FALSE(ApplyCellEdit(table, -1, kColumnMode, Text("STOP"), Context(false, {})).stored);
    table.GetBlock(0)->m_PosMode = kModeStop;
    EXPECT_FALSE(ApplyCellEdit(table, 0, 12, Text("1"), Context(false, {})).stored);
    EXPECT_FALSE(ApplyCellEdit(table, 0, kColumnNumber, Text("1"), Context(false, {})).stored);
}

TEST(VelocityMaximum, ByAxisKind)
{
    EXPECT_EQ(VelocityMaximum(Context(true, kDrive)), 3);
    EXPECT_EQ(VelocityMaximum(Context(true, With(kDrive, "AP1", "5"))), 3);
    // Rotary: SP10 x N2 x 360 / N1.
    EXPECT_EQ(VelocityMaximum(Context(true, With(kDrive, "PP76", "2"))), 3000 * 2 * 360);
    // Bit 0 wins over bit 1.
    EXPECT_EQ(VelocityMaximum(Context(true, With(kDrive, "PP76", "3"))), 3);
    EXPECT_EQ(VelocityMaximum(Context(true, With(kDrive, "NP121", "0"))), 0);
    EXPECT_EQ(VelocityMaximum(Context(true, With(kDrive, "SP10", "fast"))), 0);
    EXPECT_EQ(VelocityMaximum(Context(true, {})), 0);
}

// ---- Rows --------------------------------------------------------------------

TEST(BlockRow, UsedBlockCells)
{
    NvTableBlockInfo block;
    block.m_PosMode = kModeIncremental;
    block.m_PosVal = -12345;
    block.m_VelPos = 99.5;
    block.m_EventType = 4;
    block.m_FastInput = 0;
    block.m_Time = 7.4;
    block.m_ProgOut = 0x81;
    block.m_Loop = 3;
    block.m_NextKind = kNextNumbered;
    block.m_NextBlock = 200;  // as a drive may hold it
    block.m_IncrCnt = 0;
    block.m_InDrive = 1;
    const BlockRowView row = BuildBlockRow(block, 9, false, true);
    ASSERT_EQ(row.cells.size(), 12u);
    EXPECT_EQ(row.cells[kColumnNumber].kind, BlockCellKind::Header);
    EXPECT_EQ(row.cells[kColumnNumber].text, "10");
    EXPECT_EQ(row.cells[kColumnMode].selection, 2);
    EXPECT_EQ(row.cells[kColumnPosition].text, "-1.2345");
    EXPECT_EQ(row.cells[kColumnVelocity].text, "100");  // "%.0lf" rounds to even
    EXPECT_EQ(row.cells[kColumnEvent].text, "ACTSPEED");
    EXPECT_EQ(row.cells[kColumnEvent].selection, 4);
    EXPECT_EQ(row.cells[kColumnFastInput].kind, BlockCellKind::Check);
    EXPECT_FALSE(row.cells[kColumnFastInput].checked);
    EXPECT_EQ(row.cells[kColumnTime].text, "7");
    EXPECT_EQ(row.cells[kColumnOutputs].kind, BlockCellKind::Bits);
    const std::array<bool, 8> bits = {true, false, false, false, false, false, false, true};
    EXPECT_EQ(row.cells[kColumnOutputs].bits, bits);
    EXPECT_EQ(row.cells[kColumnLoop].text, "3");
    EXPECT_EQ(row.cells[kColumnNext].text, "200");
    EXPECT_EQ(row.cells[kColumnNext].selection, -1);
    EXPECT_FALSE(row.cells[kColumnCondJmp].enabled);
    for (int column = 1; column < 11; ++column)
        EXPECT_TRUE(row.cells[static_cast<size_t>(column)].enabled) << column;

    block.m_InDrive = 0;
    block.m_NextKind = kNextFollowing;
    const BlockRowView marked = BuildBlockRow(block, 9, true, false);
    ASSERT_EQ(marked.cells.size(), 11u);
    EXPECT_EQ(marked.cells[kColumnNumber].text, "10 *");
    EXPECT_EQ(marked.cells[kColumnPosition].text, "-12.345");
    EXPECT_EQ(marked.cells[kColumnNext].text, "NEXT");
    EXPECT_EQ(marked.cells[kColumnNext].selection, 0);
}

TEST(BlockRow, UnusedBlockShowsNumberAndModeOnly)
{
    NvTableBlockInfo block = tabletest::DistinctBlock(3);
    block.m_PosMode = kModeUnused;
    block.m_InDrive = 0;
    const BlockRowView row = BuildBlockRow(block, 127, false, true);
    EXPECT_EQ(row.cells[kColumnNumber].text, "128 *");
    EXPECT_TRUE(row.cells[kColumnMode].enabled);
    EXPECT_EQ(row.cells[kColumnMode].selection, 0);
    for (int column = 2; column < 12; ++column) {
        SCOPED_TRACE(column);
        const BlockCellView& cell = row.cells[static_cast<size_t>(column)];
        EXPECT_EQ(cell.kind, BlockCellKind::Text);
        EXPECT_FALSE(cell.enabled);
        EXPECT_EQ(cell.text, "");
    }
}

TEST(BlockGrid, ColumnsByDrive)
{
    const struct {
        int family;
        int version;
        bool jump;
    } cases[] = {{FamilyBEX, 102, false}, {FamilyBEX, 103, true},  {FamilyBEXi, 100, false},
                 {FamilyBEXi, 101, true}, {FamilyHOP, 600, false}, {FamilyWUN, 700, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(HasConditionalJumpColumn(c.family, c.version), c.jump) << c.family << " " << c.version;
        EXPECT_EQ(BlockColumnCount(c.jump), c.jump ? 12 : 11);
    }
    EXPECT_EQ(BlockColumnHeading(0), "N\xBA");
    EXPECT_EQ(BlockColumnHeading(11), "CNDTNL_JMP");
    EXPECT_EQ(ModeOptions().size(), 6u);
    EXPECT_EQ(EventOptions().size(), 6u);
    ASSERT_EQ(SuccessorOptions().size(), 130u);
    EXPECT_EQ(SuccessorOptions()[2], "1");
    EXPECT_EQ(SuccessorOptions()[129], "128");
}

TEST(BlockGrid, ToolTips)
{
    EXPECT_EQ(BlockToolId(3, kColumnOutputs, 8), 3078);
    EXPECT_EQ(BlockToolId(3, kColumnLoop, 8), 3080);
    EXPECT_EQ(BlockToolTipText(kColumnOutputs, 8), "BIT 7");
    EXPECT_EQ(BlockToolTipText(kColumnOutputs, 1), "BIT 0");
    EXPECT_EQ(BlockToolTipText(kColumnOutputs, 0), "");
    EXPECT_EQ(BlockToolTipText(kColumnCondJmp, 0), "Salta al bloque indicado si contador igual a n\xBA de piezas");
    EXPECT_LE(BlockToolTipText(kColumnCondJmp, 0).size(), kToolTipMaxChars);
    EXPECT_EQ(BlockToolTipText(kColumnTime, 0), "");
    EXPECT_EQ(BlockViewToolTipText(kColumnOutputs), "progout");
    EXPECT_EQ(BlockViewToolTipText(kColumnMode), "");
}

}  // namespace
