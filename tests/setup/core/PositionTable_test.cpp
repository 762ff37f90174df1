// The positioning table: the register image of a block, the 1.BEX text, and
// both transfers against the simulated drive (1.BEX on the native link,
// registers on Modbus).
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/PositionTableFile.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/model/NvTableInfo.h"
#include "tests/setup/core/SimulatedDrive.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using coretest::Route;
using Words = std::array<uint16_t, kTableBlockWords>;

Words Pack(const NvTableBlockInfo& block)
{
    Words words{};
    NvTarvikInfo::PackRow(block, words.data());
    return words;
}

struct BlockFields {
    int mode = 1;
    double position = 0;
    double velocity = 0;
    int event = 2;
    int fastInput = 0;
    double time = 0;
    int outputs = 0;
    int loop = 1;
    int nextKind = 2;
    int nextBlock = 0;
    int incrCnt = 0;
    int condJmp = 0;
};

NvTableBlockInfo MakeBlock(const BlockFields& f)
{
    NvTableBlockInfo block;
    block.m_PosMode = f.mode;
    block.m_PosVal = f.position;
    block.m_VelPos = f.velocity;
    block.m_EventType = f.event;
    block.m_FastInput = f.fastInput;
    block.m_Time = f.time;
    block.m_ProgOut = static_cast<uint8_t>(f.outputs);
    block.m_Loop = f.loop;
    block.m_NextKind = f.nextKind;
    block.m_NextBlock = f.nextBlock;
    block.m_IncrCnt = f.incrCnt;
    block.m_CondJmp = f.condJmp;
    return block;
}

// ---- The register image ------------------------------------------------------

struct PackCase {
    const char* name;
    BlockFields block;
    Words words;
};

const PackCase kPackCases[] = {
    // Position and time cut toward zero, an unknown mode sent as 0, the
    // fast input beside event 1, the end of the chain as 254.
    {"EmptyBlockEndOfChain",
     {-1, -1.5, 1000, 1, 1, 2.9, 5, 1, 3, 0, 0, 0},
     {0, 0, 0xFFFF, 0xFFFF, 0, 1000, 0x0101, 2, 0, 5, 1, 254}},
    {"HighAndLowHalves",
     {1, 98304, 3000000000.0, 0, 0, 65535, 255, -2, 1, 7, 0, 9},
     {0, 1, 0x0001, 0x8000, 0xB2D0, 0x5E00, 0x0000, 0xFFFF, 0, 255, 0xFFFE, 0x0907}},
    {"NextKindTwoSendsTheNumber",
     {2, 10, 20, 3, 0, 0, 0, 1, 2, 12, 0, 0},
     {0, 2, 0, 10, 0, 20, 3, 0, 0, 0, 1, 12}},
    {"CounterFlagWithoutJump",
     {5, 0, 0, 5, 1, 0, 0, 1, 1, 4, 1, 0},
     {0, 5, 0, 0, 0, 0, 0x0105, 0, 0, 0, 1, 0x0104}},
    {"JumpWinsOverCounterFlag",
     {4, 0, 0, 4, 0, 0, 0, 1, 3, 0, 1, 6},
     {0, 4, 0, 0, 0, 0, 4, 0, 0, 0, 1, 0x06FE}},
    {"UnknownEventAndModeOutOfRange",
     {6, 0, 0, 9, 0, 0, 0, 1, 1, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}},
    {"NegativeEventIsOne",
     {3, 0, 0, -1, 0, 0, 0, 1, 1, 0, 0, 0},
     {0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}},
    // Values no 32-bit number holds saturate; NaN sends 0.
    {"PositionBeyondRangeSaturates",
     {1, 1e12, -1e12, 2, 0, 1e12, 0, 1, 1, 0, 0, 0},
     {0, 1, 0x7FFF, 0xFFFF, 0x8000, 0x0000, 2, 0xFFFF, 0, 0, 1, 0}},
    {"NotANumberSendsZero",
     {1, std::nan(""), std::nan(""), 2, 0, std::nan(""), 0, 1, 1, 0, 0, 0},
     {0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0}},
};

void PrintTo(const PackCase& c, std::ostream* os)
{
    *os << c.name;
}

class PositionTablePack : public ::testing::TestWithParam<PackCase> {};

TEST_P(PositionTablePack, Words)
{
    EXPECT_EQ(Pack(MakeBlock(GetParam().block)), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionTablePack, ::testing::ValuesIn(kPackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PositionTablePackRow, EveryWordIsWrittenAndNullIsHarmless)
{
    Words words;
    words.fill(0xAAAA);
    NvTarvikInfo::PackRow(MakeBlock({}), words.data());
    EXPECT_EQ(words[0], 0);
    EXPECT_EQ(words[8], 0);
    EXPECT_EQ(NvTarvikInfo::PackRow(MakeBlock({}), nullptr), 0);
}

struct UnpackCase {
    const char* name;
    uint16_t w11;
    // Before the read the block has next block 99, counter flag 0 and
    // conditional jump 77.
    int nextKind, nextBlock;
    int currentFlag, currentJump;
    int oldFlag, oldJump;
};

const UnpackCase kUnpackCases[] = {
    {"JumpOne", 0x0103, 1, 3, 1, 1, 1, 77},
    {"JumpTwoHasNoBitEight", 0x0203, 1, 3, 1, 2, 0, 77},
    {"HighByteZero", 0x0010, 1, 16, 0, 0, 0, 77},
    {"EndKeepsTheNextBlock", 0x05FE, 3, 99, 1, 5, 1, 77},
};

void PrintTo(const UnpackCase& c, std::ostream* os)
{
    *os << c.name;
}

class PositionTableUnpack : public ::testing::TestWithParam<UnpackCase> {};

TEST_P(PositionTableUnpack, WordElevenByReading)
{
    const UnpackCase& c = GetParam();
    Words words{0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 1, c.w11};
    NvTableBlockInfo before;
    before.m_NextBlock = 99;
    before.m_IncrCnt = 0;
    before.m_CondJmp = 77;

    NvTableBlockInfo current = before;
    EXPECT_EQ(NvTarvikInfo::UnpackRow(words.data(), current), 0);
    EXPECT_EQ(current.m_NextKind, c.nextKind);
    EXPECT_EQ(current.m_NextBlock, c.nextBlock);
    EXPECT_EQ(current.m_IncrCnt, c.currentFlag);
    EXPECT_EQ(current.m_CondJmp, c.currentJump);

    NvTableBlockInfo old = before;
    EXPECT_EQ(NvTarvikInfo::UnpackRowOld(words.data(), old), 0);
    EXPECT_EQ(old.m_NextKind, c.nextKind);
    EXPECT_EQ(old.m_NextBlock, c.nextBlock);
    EXPECT_EQ(old.m_IncrCnt, c.oldFlag);
    EXPECT_EQ(old.m_CondJmp, c.oldJump);
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionTableUnpack, ::testing::ValuesIn(kUnpackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PositionTableUnpackRow, SignsAndRangesOfTheWords)
{
    const Words words{0xFFFF, 9, 0xFFFF, 0x8000, 0xFFFF, 0xFFFF, 0x0106, 0x8001, 0xFFFF, 0x12AB, 0xFFFF, 0};
    NvTableBlockInfo block;
    block.m_InDrive = 1;
    NvTarvikInfo::UnpackRow(words.data(), block);
    EXPECT_EQ(block.m_PosMode, -1);         // 9 is no mode
    EXPECT_EQ(block.m_PosVal, -32768.0);    // signed
    EXPECT_EQ(block.m_VelPos, 4294967295.0);  // unsigned
    EXPECT_EQ(block.m_EventType, -1);       // 6 is no event
    EXPECT_EQ(block.m_FastInput, 1);
    EXPECT_EQ(block.m_Time, 32769.0);
    EXPECT_EQ(block.m_ProgOut, 0xAB);
    EXPECT_EQ(block.m_Loop, -1);            // sign-extended
    EXPECT_EQ(block.m_InDrive, 1);          // not the image's business
}

TEST(PositionTablePackRow, BlocksReadBackAsPacked)
{
    const BlockFields blocks[] = {
        {1, -2000000, 4000000000.0, 0, 1, 300, 0x81, -3, 1, 127, 0, 100},
        {2, 2147483647, 0, 5, 0, 65535, 0, 32767, 3, 0, 1, 0},
        // Next kind 2 travels as the number of the next block: it reads
        // back as kind 1 with that number.
        {3, 5, 6, 4, 0, 7, 1, 2, 2, 42, 0, 0},
    };
    for (const BlockFields& fields : blocks) {
        const NvTableBlockInfo sent = MakeBlock(fields);
        const Words words = Pack(sent);
        NvTableBlockInfo read;
        NvTarvikInfo::UnpackRow(words.data(), read);
        EXPECT_EQ(Pack(read), words);
        EXPECT_EQ(read.m_PosMode, sent.m_PosMode);
        EXPECT_EQ(read.m_PosVal, sent.m_PosVal);
        EXPECT_EQ(read.m_VelPos, sent.m_VelPos);
        EXPECT_EQ(read.m_Loop, sent.m_Loop);
        EXPECT_EQ(read.m_NextKind, sent.m_NextKind == 2 ? 1 : sent.m_NextKind);
        if (sent.m_NextKind != 3) {
            EXPECT_EQ(read.m_NextBlock, sent.m_NextBlock);
        }
    }
}

// ---- The 1.BEX text ----------------------------------------------------------

std::string Numbers(int count, const std::string& number)
{
    std::string text;
    for (int n = 0; n < count; ++n)
        text += " " + number;
    return text;
}

// The data line with "rows" blocks, every number of block r being r + 1.
std::string FileLine(int rows)
{
    std::string line = "PARA[16]" + Numbers(6, "0");
    for (int r = 0; r < rows; ++r)
        line += Numbers(8, std::to_string(r + 1));
    return line + " #";
}

TEST(PositionTableFile, WritesTheDriveLine)
{
    std::vector<PositionTableRow> rows(kPositionFileRows);
    rows[0] = {0, 1, 0x0001, 0x8000, 0xFFFF, 0xFFFF, 0x0101, 2, 0, 5, 1, 254};
    std::string expected = "PARA[16] 0 0 0 0 0 0 1 98304 -1 16842754 5 65790 0 0";
    for (int r = 1; r < kPositionFileRows; ++r)
        expected += Numbers(8, "0");
    EXPECT_EQ(FormatPositionTableLine(rows), expected + " #");
}

TEST(PositionTableFile, WordsSurviveTheText)
{
    std::vector<PositionTableRow> rows(kPositionFileRows);
    for (int r = 0; r < kPositionFileRows; ++r)
        for (int w = 0; w < kPositionRowWords; ++w)
            rows[r][w] = static_cast<uint16_t>(0x8000 + 4099 * r + 257 * w);
    rows[3] = Pack(MakeBlock({1, 98304, 0, 2, 0, 0, 0, 1, 1, 0, 0, 0}));
    const std::optional<std::vector<PositionTableRow>> read =
        ParsePositionTableText(FormatPositionTableLine(rows) + "\r\n");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, rows);
    NvTableBlockInfo block;
    NvTarvikInfo::UnpackRow((*read)[3].data(), block);
    EXPECT_EQ(block.m_PosVal, 98304.0);
}

struct ParseCase {
    const char* name;
    std::string text;
    int rows;  // -1: refused
};

const ParseCase kParseCases[] = {
    {"DriveLine", FileLine(16) + "\n", 16},
    {"LinesBeforeTheDataSkipped", "header\r\n\r\n" + FileLine(2) + "\r\n", 2},
    {"MarkerInsideALine", "xyPARA[3] 0 0 0 0 0 0 1 2 3 4 5 6 7 8 #", 1},
    {"TabsAndRuns", "PARA[ 16 ]\t0 0  0 0 0 0\t1 2 3 4 5 6 7 8", 1},
    {"EndOfLineEndsTheData", FileLine(1).substr(0, FileLine(1).size() - 2) + "\nPARA[1]" + Numbers(14, "9"), 1},
    {"HashEndsTheData", "PARA[1] 0 0 0 0 0 0 1 2 3 4 5 6 7 8 #junk 12x", 1},
    {"LinesAfterTheDataIgnored", FileLine(1) + "\n" + FileLine(5) + "\nPARA[x]\n", 1},
    {"IncompleteLastBlockDropped", "PARA[1] 0 0 0 0 0 0 1 2 3 4 5 6 7 8 1 2 3 #", 1},
    {"NoBlocks", "PARA[0] 0 0 0 0 0 0 #", 0},
    {"SignsAndLimits", "PARA[1] 0 0 0 0 0 0 +1 -2147483648 2147483647 -1 0 0 0 0 #", 1},
    {"RowsBeyondTheTableDropped", FileLine(130), 128},
    {"CountNotANumber", "PARA[x] 0 0 0 0 0 0 #", -1},
    {"CountWithGarbage", "PARA[16x] 0 0 0 0 0 0 #", -1},
    {"CountEmpty", "PARA[] 0 0 0 0 0 0 #", -1},
    {"NoClosingBracket", "PARA[16 0 0 0 0 0 0 #", -1},
    {"TokenWithTrailingGarbage", "PARA[1] 0 0 0 0 0 0 1 2 3 4 5x 6 7 8 #", -1},
    {"TokenInTheSkippedSix", "PARA[1] 0 0 a 0 0 0 #", -1},
    {"TokenBeyond32Bits", "PARA[1] 0 0 0 0 0 0 2147483648 2 3 4 5 6 7 8 #", -1},
    {"BadTokenPastTheTable", FileLine(128).substr(0, FileLine(128).size() - 2) + " 1 2 z #", -1},
    {"DecimalPoint", "PARA[1] 0 0 0 0 0 0 1.5 2 3 4 5 6 7 8 #", -1},
    // A file that holds no data line is no table (the drive's file always
    // has one).
    {"NoDataLine", "1 2 3\nPARA\n", -1},
    {"Empty", "", -1},
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParsePositionTableTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParsePositionTableTest, Rows)
{
    const ParseCase& c = GetParam();
    const std::optional<std::vector<PositionTableRow>> rows = ParsePositionTableText(c.text);
    if (c.rows < 0) {
        EXPECT_FALSE(rows);
        return;
    }
    ASSERT_TRUE(rows);
    EXPECT_EQ(static_cast<int>(rows->size()), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParsePositionTableTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PositionTableFile, NumbersFillTheWordsInOrder)
{
    const std::optional<std::vector<PositionTableRow>> rows =
        ParsePositionTableText("PARA[2] 9 9 9 9 9 9 1 98304 -1 16842754 5 65790 77 88 2 0 0 0 0 0 0 0 #");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0], (PositionTableRow{0, 1, 1, 0x8000, 0xFFFF, 0xFFFF, 0x0101, 2, 0, 5, 1, 254}));
    EXPECT_EQ((*rows)[1], (PositionTableRow{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PositionTableFile, FileAndTextReadAlike)
{
    testsupport::TempDir dir;
    const std::string text = "x\r\n" + FileLine(3) + "\r\nPARA[y]\r\n";
    const std::string path = dir.Write("TMP.BEX", text);
    EXPECT_EQ(ReadPositionTableFile(path), ParsePositionTableText(text));
    EXPECT_EQ(ReadPositionTableFile(path)->size(), 3u);
    EXPECT_FALSE(ReadPositionTableFile(dir / "missing.bex"));
    const std::string line = FileLine(3);
    EXPECT_FALSE(ReadPositionTableFile(dir.Write("BAD.BEX", line.substr(0, line.size() - 2) + " 1x #")));
}

// ---- Transfers against the simulated drive -----------------------------------

// Distinct blocks for the drive's table.
NvTableBlockInfo SampleBlock(int n)
{
    return MakeBlock({1 + n % 5, 98304.0 + n, 1000.0 * n, n % 6, n % 2, 10.0 + n, n, 1 + n, 1, (n + 1) % 128, 0, n % 3});
}

void FillDrive(coretest::SimulatedDrive& sim, int blocks)
{
    sim.Simulator().With([&](drivesim::DriveModel& model) {
        for (int n = 0; n < blocks; ++n)
            model.SetTableBlock(n, Pack(SampleBlock(n)));
    });
}

Words DriveBlock(coretest::SimulatedDrive& sim, int n)
{
    Words words{};
    sim.Simulator().With([&](drivesim::DriveModel& model) { words = model.GetTableBlock(n); });
    return words;
}

void SetDriveBlock(coretest::SimulatedDrive& sim, int n, const Words& words)
{
    sim.Simulator().With([&](drivesim::DriveModel& model) { model.SetTableBlock(n, words); });
}

const Words kSentinel{0, 5, 0x1234, 0x5678, 0, 0, 0, 0, 0, 0, 1, 254};

class PositionTableNative : public ::testing::TestWithParam<Route> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Attach("kel-axis", GetParam()));
        ASSERT_EQ(sim.Open(), 0);
    }
    coretest::SimulatedDrive sim;
};

TEST_P(PositionTableNative, ReadChangeWriteReadBack)
{
    FillDrive(sim, kPositionFileRows);
    NvTableInfo table;
    table.GetBlock(40)->m_PosMode = 4;  // beyond the file: kept
    ASSERT_EQ(NvTarvikInfo::ReadPositionTable(0, table), 1);
    for (int n = 0; n < kPositionFileRows; ++n) {
        EXPECT_EQ(Pack(*table.GetBlock(n)), DriveBlock(sim, n)) << "block " << n;
        EXPECT_EQ(table.GetBlock(n)->m_InDrive, 1) << "block " << n;
    }
    EXPECT_EQ(table.GetBlock(0)->m_PosVal, 98304.0);
    EXPECT_EQ(table.GetBlock(40)->m_PosMode, 4);

    NvTableBlockInfo* changed = table.GetBlock(5);
    changed->m_PosVal = -98304;
    changed->m_NextKind = 3;
    changed->m_InDrive = 0;
    std::vector<int> unsent{99};
    ASSERT_EQ(NvTarvikInfo::WritePositionTable(0, table, &unsent), 1);
    EXPECT_EQ(unsent, std::vector<int>{40});
    EXPECT_EQ(changed->m_InDrive, 1);
    EXPECT_EQ(DriveBlock(sim, 5), Pack(*changed));

    NvTableInfo readBack;
    ASSERT_EQ(NvTarvikInfo::ReadPositionTable(0, readBack), 1);
    for (int n = 0; n < kPositionFileRows; ++n)
        EXPECT_EQ(Pack(*readBack.GetBlock(n)), Pack(*table.GetBlock(n))) << "block " << n;
    EXPECT_EQ(readBack.GetBlock(5)->m_PosVal, -98304.0);
    EXPECT_TRUE(sim.host.Boxes().empty());
}

// 1.BEX carries blocks 0-15 only: a changed block beyond them is named to
// the caller, never silently dropped.
TEST_P(PositionTableNative, BlocksBeyondTheFileAreListed)
{
    NvTableInfo table;
    for (int n = 0; n < kPositionFileRows; ++n)
        *table.GetBlock(n) = SampleBlock(n);
    *table.GetBlock(20) = SampleBlock(20);       // changed
    *table.GetBlock(30) = SampleBlock(30);
    table.GetBlock(30)->m_InDrive = 1;           // in step with the drive
    *table.GetBlock(127) = SampleBlock(127);     // changed
    table.GetBlock(50)->m_InDrive = 0;           // empty: nothing to lose
    SetDriveBlock(sim, 20, kSentinel);

    std::vector<int> unsent;
    ASSERT_EQ(NvTarvikInfo::WritePositionTable(0, table, &unsent), 1);
    EXPECT_EQ(unsent, (std::vector<int>{20, 127}));
    EXPECT_EQ(table.GetBlock(20)->m_InDrive, 0);
    EXPECT_EQ(DriveBlock(sim, 20), kSentinel);
    EXPECT_EQ(DriveBlock(sim, 3), Pack(SampleBlock(3)));
    // Without a list the write is the same.
    EXPECT_EQ(NvTarvikInfo::WritePositionTable(0, table), 1);
}

// A copy left by an earlier transfer is never read as the drive's table.
TEST_P(PositionTableNative, FailedUploadReadsNoStaleCopy)
{
    sim.home.Write("TMP/TMP.BEX", FileLine(16) + "\r\n");
    drivesim::DriveFaults faults;
    faults.silentBauds = {57600};
    sim.Simulator().SetFaults(faults);
    NvTableInfo table;
    *table.GetBlock(2) = SampleBlock(2);
    const Words before = Pack(*table.GetBlock(2));

    EXPECT_EQ(NvTarvikInfo::ReadPositionTable(0, table), 0);
    EXPECT_EQ(Pack(*table.GetBlock(2)), before);
    EXPECT_EQ(table.GetBlock(0)->m_PosMode, -1);
    EXPECT_FALSE(std::filesystem::exists(sim.home / "TMP/TMP.BEX"));
    EXPECT_EQ(sim.host.Boxes().size(), 1u);
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, PositionTableNative, ::testing::Values(Route::InProcess, Route::Pty),
                         [](const auto& info) { return std::string(coretest::RouteName(info.param)); });

// Which reading of w11's high byte the drive's firmware needs.
TEST(PositionTableFirmware, HighByteOfWordElevenByFamilyAndVersion)
{
    struct Case {
        const char* name;
        int family;
        const char* version;
        bool old;
    };
    const Case cases[] = {
        {"BexUpTo102", FamilyBEX, "V01.02", true},
        {"BexAbove102", FamilyBEX, "V01.03", false},
        {"BexiWithoutVersion", FamilyBEXi, "", true},
        {"BexiWithVersion", FamilyBEXi, "V00.01", false},
        {"OtherFamilyWithoutVersion", FamilyPUX, "", false},
        {"KelOldVersion", FamilyKEL, "V01.00", false},
    };
    coretest::SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("kel-axis", Route::InProcess));
    ASSERT_EQ(sim.Open(), 0);
    SetDriveBlock(sim, 0, {0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0x0203});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.Drive().m_Family = c.family;
        sim.Drive().m_SoftwareVersion = c.version;
        NvTableInfo table;
        table.GetBlock(0)->m_CondJmp = 77;
        ASSERT_EQ(NvTarvikInfo::ReadPositionTable(0, table), 1);
        EXPECT_EQ(table.GetBlock(0)->m_IncrCnt, c.old ? 0 : 1);
        EXPECT_EQ(table.GetBlock(0)->m_CondJmp, c.old ? 77 : 2);
    }
}

class PositionTableModbus : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Attach("pux-modbus", Route::InProcess));
        ASSERT_EQ(sim.Open(), 0);
    }
    uint64_t Requests() { return sim.Simulator().Counters().requests; }
    coretest::SimulatedDrive sim;
};

TEST_F(PositionTableModbus, ReadWriteOnlyChangedBlocksReadBack)
{
    FillDrive(sim, NvTableInfo::kBlockCount);
    NvTableInfo table;
    ASSERT_EQ(NvTarvikInfo::ReadPositionTable(0, table), 1);
    for (int n = 0; n < NvTableInfo::kBlockCount; ++n) {
        EXPECT_EQ(Pack(*table.GetBlock(n)), DriveBlock(sim, n)) << "block " << n;
        EXPECT_EQ(table.GetBlock(n)->m_InDrive, 1) << "block " << n;
    }
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);

    // A freshly read table is in step: nothing goes to the drive.
    sim.Simulator().ResetCounters();
    ASSERT_EQ(NvTarvikInfo::WritePositionTable(0, table), 1);
    EXPECT_EQ(Requests(), 0u);

    // Only the block the editor changed is written.
    SetDriveBlock(sim, 6, kSentinel);
    SetDriveBlock(sim, 8, kSentinel);
    NvTableBlockInfo* changed = table.GetBlock(7);
    changed->m_PosVal = 123456;
    changed->m_InDrive = 0;
    ASSERT_EQ(NvTarvikInfo::WritePositionTable(0, table), 1);
    EXPECT_EQ(DriveBlock(sim, 7), Pack(*changed));
    EXPECT_EQ(changed->m_InDrive, 1);
    EXPECT_EQ(DriveBlock(sim, 6), kSentinel);
    EXPECT_EQ(DriveBlock(sim, 8), kSentinel);
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);

    NvTableInfo readBack;
    ASSERT_EQ(NvTarvikInfo::ReadPositionTable(0, readBack), 1);
    EXPECT_EQ(readBack.GetBlock(7)->m_PosVal, 123456.0);
    EXPECT_EQ(Pack(*readBack.GetBlock(127)), Pack(*table.GetBlock(127)));
    EXPECT_TRUE(sim.host.Boxes().empty());
}

// A read that fails on the way keeps the blocks it had read and removes its
// task.
TEST_F(PositionTableModbus, FailedReadStopsAtTheFailingBlock)
{
    FillDrive(sim, 8);
    drivesim::DriveFaults faults;
    faults.silentAfterFrames = 5;
    sim.Simulator().SetFaults(faults);
    NvTableInfo table;
    EXPECT_EQ(NvTarvikInfo::ReadPositionTable(0, table), 0);
    EXPECT_EQ(table.GetBlock(4)->m_InDrive, 1);
    EXPECT_EQ(Pack(*table.GetBlock(4)), Pack(SampleBlock(4)));
    EXPECT_EQ(table.GetBlock(5)->m_InDrive, 0);
    EXPECT_EQ(table.GetBlock(5)->m_PosMode, -1);
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
    EXPECT_EQ(sim.host.Boxes().size(), 1u);
}

TEST_F(PositionTableModbus, FailedWriteKeepsTheFlagOfTheFailingBlock)
{
    NvTableInfo table;
    for (int n = 0; n < 4; ++n)
        *table.GetBlock(n) = SampleBlock(n);
    for (int n = 4; n < NvTableInfo::kBlockCount; ++n)
        table.GetBlock(n)->m_InDrive = 1;
    drivesim::DriveFaults faults;
    faults.silentAfterFrames = 2;
    sim.Simulator().SetFaults(faults);
    EXPECT_EQ(NvTarvikInfo::WritePositionTable(0, table), 0);
    EXPECT_EQ(table.GetBlock(1)->m_InDrive, 1);
    EXPECT_EQ(table.GetBlock(2)->m_InDrive, 0);
    EXPECT_EQ(DriveBlock(sim, 1), Pack(SampleBlock(1)));
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
}

// A transfer already running for the drive: the second one does nothing.
TEST_F(PositionTableModbus, TaskOfTheSameKindRefusesTheTransfer)
{
    struct Case {
        const char* name;
        int textId;
        bool write;
    };
    const Case cases[] = {{"Read", 50112, false}, {"Write", 50113, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvTask running;
        running.m_TextId = c.textId;
        uint32_t handle = 0;
        ASSERT_EQ(NvTarvikInfo::AddTask(running, &handle), 0);
        sim.Simulator().ResetCounters();
        NvTableInfo table;
        EXPECT_EQ(c.write ? NvTarvikInfo::WritePositionTable(0, table) : NvTarvikInfo::ReadPositionTable(0, table), 0);
        EXPECT_EQ(Requests(), 0u);
        EXPECT_EQ(table.GetBlock(0)->m_InDrive, 0);
        NvTarvikInfo::RemoveTask(handle);
    }
}

TEST_F(PositionTableModbus, WritePositionRowsWritesTheListedBlocks)
{
    NvTableInfo table;
    for (int n = 0; n < NvTableInfo::kBlockCount; ++n)
        *table.GetBlock(n) = SampleBlock(n);
    SetDriveBlock(sim, 4, kSentinel);
    EXPECT_EQ(NvTarvikInfo::WritePositionRows(0, {9, 3, 127}, table), 1);
    EXPECT_EQ(DriveBlock(sim, 3), Pack(SampleBlock(3)));
    EXPECT_EQ(DriveBlock(sim, 9), Pack(SampleBlock(9)));
    EXPECT_EQ(DriveBlock(sim, 127), Pack(SampleBlock(127)));
    EXPECT_EQ(DriveBlock(sim, 4), kSentinel);
    EXPECT_EQ(table.GetBlock(3)->m_InDrive, 0);  // the flags are the caller's
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);

    // A list naming a block outside the table writes nothing.
    sim.Simulator().ResetCounters();
    EXPECT_EQ(NvTarvikInfo::WritePositionRows(0, {4, 128}, table), 0);
    EXPECT_EQ(NvTarvikInfo::WritePositionRows(0, {-1}, table), 0);
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(DriveBlock(sim, 4), kSentinel);
}

TEST(PositionTableLink, NoProtocolAndNoDrive)
{
    coretest::SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("kel-axis", Route::InProcess));
    sim.Drive().m_CommProtocol = 7;
    NvTableInfo table;
    *table.GetBlock(20) = SampleBlock(20);
    const Words before = Pack(*table.GetBlock(20));
    std::vector<int> unsent{1};
    EXPECT_EQ(NvTarvikInfo::ReadPositionTable(0, table), 1);
    EXPECT_EQ(NvTarvikInfo::WritePositionTable(0, table, &unsent), 1);
    EXPECT_EQ(NvTarvikInfo::WritePositionRows(0, {20}, table), 1);
    EXPECT_TRUE(unsent.empty());
    EXPECT_EQ(Pack(*table.GetBlock(20)), before);
    EXPECT_EQ(table.GetBlock(20)->m_InDrive, 0);
    EXPECT_TRUE(sim.host.Boxes().empty());

    EXPECT_EQ(NvTarvikInfo::ReadPositionTable(5, table), 0);
    EXPECT_EQ(NvTarvikInfo::WritePositionTable(-1, table), 0);
    EXPECT_EQ(NvTarvikInfo::WritePositionRows(5, {1}, table), 0);
}

}  // namespace
