// The Table Blocks Definition File: the version by drive, the writer's
// layout, round trips, the reader's rules per key and the files it refuses.
#include "setup/motion/table/TableFile.h"

#include "setup/model/CIniFile.h"
#include "setup/model/DriveFamily.h"
#include "tests/setup/motion/table/TableFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::TempDir;
using tabletest::DistinctBlock;

TEST(TableFileVersion, ByFamilyAndSoftwareVersion)
{
    const struct {
        int family;
        int version;
        int fileVersion;
    } cases[] = {
        {FamilyBEX, 102, 1}, {FamilyBEX, 103, 2},  {FamilyBEX, 0, 1},     {FamilyBEXi, 100, 1}, {FamilyBEXi, 101, 2},
        {FamilyBEXi, 0, 1},  {FamilyHOP, 600, 2}, {FamilyWUN, 100, 2}, {FamilyPUX, 50, 2},   {FamilyNone, 0, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableFileVersionFor(c.family, c.version), c.fileVersion) << c.family << " " << c.version;
}

// A table with blocks of every mode, unused blocks in between, and fields
// the editor can hold.
NvTableInfo SampleTable()
{
    NvTableInfo table;
    for (int n : {0, 1, 4, 17, 126, 127})
        *table.GetBlock(n) = DistinctBlock(n + 3);
    table.GetBlock(1)->m_NextKind = kNextFollowing;
    table.GetBlock(1)->m_NextBlock = 3;
    table.GetBlock(4)->m_NextKind = kNextEnd;
    table.GetBlock(17)->m_PosVal = -98304.5;
    table.GetBlock(17)->m_VelPos = 0.25;
    return table;
}

void ExpectSameBlock(const NvTableBlockInfo& got, const NvTableBlockInfo& want, bool withJump)
{
    EXPECT_EQ(got.m_PosMode, want.m_PosMode);
    EXPECT_EQ(got.m_PosVal, want.m_PosVal);
    EXPECT_EQ(got.m_VelPos, want.m_VelPos);
    EXPECT_EQ(got.m_EventType, want.m_EventType);
    EXPECT_EQ(got.m_FastInput, want.m_FastInput);
    EXPECT_EQ(got.m_Time, want.m_Time);
    EXPECT_EQ(got.m_ProgOut, want.m_ProgOut);
    EXPECT_EQ(got.m_Loop, want.m_Loop);
    EXPECT_EQ(got.m_NextKind, want.m_NextKind);
    if (want.m_NextKind != kNextEnd) {
        EXPECT_EQ(got.m_NextBlock, want.m_NextBlock);
    }
    EXPECT_EQ(got.m_IncrCnt, want.m_IncrCnt);
    EXPECT_EQ(got.m_CondJmp, withJump ? want.m_CondJmp : 0);
    EXPECT_EQ(got.m_InDrive, 0);
}

TEST(TableFileRoundTrip, EveryDriveReadsBackWhatItSaved)
{
    const struct {
        const char* name;
        int family;
        int version;
        const char* versionText;
        bool jumps;
    } drives[] = {
        {"BEX102", FamilyBEX, 102, "1.0", false},
        {"BEX103", FamilyBEX, 103, "2.0", true},
        {"BEXi100", FamilyBEXi, 100, "1.0", false},
        // The jumps of a 2.0 file are kept whatever the software version.
        {"BEXi101", FamilyBEXi, 101, "2.0", true},
        {"HOP", FamilyHOP, 600, "2.0", true},
    };
    const NvTableInfo saved = SampleTable();
    for (const auto& drive : drives) {
        SCOPED_TRACE(drive.name);
        TempDir dir;
        std::string error;
        ASSERT_TRUE(SaveTableFile(dir / "t.tbl", saved, drive.family, drive.version, &error)) << error;
        const std::string bytes = dir.Read("t.tbl");
        EXPECT_NE(bytes.find("Version=" + std::string(drive.versionText) + "\r\n"), std::string::npos);
        EXPECT_EQ(bytes.find("CONDITIONAL_JMP") != std::string::npos, drive.jumps);

        NvTableInfo loaded;
        ASSERT_EQ(LoadTableFile(dir / "t.tbl", loaded, drive.family, drive.version), kTableFileLoaded);
        for (int n = 0; n < loaded.GetCount(); ++n) {
            SCOPED_TRACE(n);
            if (saved.GetBlock(n)->m_PosMode == kModeUnused) {
                EXPECT_EQ(loaded.GetBlock(n)->m_PosMode, kModeUnused);
            } else {
                ExpectSameBlock(*loaded.GetBlock(n), *saved.GetBlock(n), drive.jumps);
            }
        }
    }
}

TEST(TableFileWriter, SectionsAndKeysInTheOrderTheFileHasThem)
{
    NvTableInfo table;
    NvTableBlockInfo& block = *table.GetBlock(0);
    block.m_PosMode = kModeMinusInfinite;
    block.m_PosVal = -1.5;
    block.m_VelPos = 100;
    block.m_Time = 12.9;
    block.m_ProgOut = 0x81;
    block.m_NextKind = kNextNumbered;
    block.m_NextBlock = 7;
    block.m_IncrCnt = 1;
    block.m_CondJmp = 3;
    CIniFile file;
    BuildTableFile(table, 2, file);
    const std::string bytes = file.ToBytes();
    const std::string head =
        "[FILE_TYPE_INFO]\r\nVersion=2.0\r\nTipoFichero=Table Blocks Definition File\r\n"
        "[GENERAL_INFO]\r\nBlockNumber=128\r\nSoftVersion=\r\nDevice=\r\n"
        "[BLOCK_1]\r\nCONDITIONAL_JMP=3\r\nINCR_CNT=1\r\nNEXT=7\r\nLOOP=1\r\nPROGOUT=129\r\nTIME=12\r\n"
        "FAST_INPUT=1\r\nEVENT_TYPE=INTPOS\r\nVEL_POS=100.000000\r\nPOS_VAL=-1.500000\r\nPOS_MODE=-INFINITE\r\n"
        "[BLOCK_2]\r\n";
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    // An unused block is written in full, with an empty mode.
    EXPECT_NE(bytes.find("NEXT=NEXT\r\nLOOP=1\r\nPROGOUT=0\r\nTIME=0\r\nFAST_INPUT=1\r\nEVENT_TYPE=INTPOS\r\n"
                         "VEL_POS=0.000000\r\nPOS_VAL=0.000000\r\nPOS_MODE=\r\n[BLOCK_128]"),
              std::string::npos);
    EXPECT_EQ(bytes.find("\r\n\r\n"), std::string::npos);
}

// ---- The reader --------------------------------------------------------------

std::string Header(const char* version = "2.0", const char* type = "Table Blocks Definition File")
{
    return std::string("[FILE_TYPE_INFO]\r\nVersion=") + version + "\r\nTipoFichero=" + type + "\r\n";
}

// The table every reader case starts from: block 5 (index 4) used and
// distinct, so that what a file leaves alone shows.
NvTableInfo Before()
{
    NvTableInfo table;
    *table.GetBlock(4) = DistinctBlock(9);
    return table;
}

struct ReadCase {
    const char* name;
    std::string block5;  // the key lines of [BLOCK_5]
    void (*expect)(const NvTableBlockInfo& block);
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

const ReadCase kReadCases[] = {
    {"NextNumber", "POS_MODE=ABSOLUTE\r\nNEXT=7\r\n",
     [](const NvTableBlockInfo& b) {
         EXPECT_EQ(b.m_NextKind, kNextNumbered);
         EXPECT_EQ(b.m_NextBlock, 7);
     }},
    {"NextFollowingPointsAtBlock6", "POS_MODE=ABSOLUTE\r\nNEXT=NEXT\r\n",
     [](const NvTableBlockInfo& b) {
         EXPECT_EQ(b.m_NextKind, kNextFollowing);
         EXPECT_EQ(b.m_NextBlock, 6);
     }},
    {"NextNoNumberIsEnd", "POS_MODE=ABSOLUTE\r\nNEXT=abc\r\n",
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_NextKind, kNextEnd); }},
    {"MissingKeysTakeTheFileDefaults", "POS_MODE=STOP\r\n",
     [](const NvTableBlockInfo& b) {
         EXPECT_EQ(b.m_PosMode, kModeStop);
         EXPECT_EQ(b.m_Loop, 1);
         EXPECT_EQ(b.m_FastInput, 0);  // not the 1 of a new block
         EXPECT_EQ(b.m_NextKind, kNextFollowing);
         EXPECT_EQ(b.m_NextBlock, 6);
         EXPECT_EQ(b.m_PosVal, 0);  // a missing position is 0
         EXPECT_EQ(b.m_VelPos, 0);
         EXPECT_EQ(b.m_EventType, DistinctBlock(9).m_EventType);  // no event text: kept
     }},
    {"UnreadableRealsAreZero", "POS_MODE=ABSOLUTE\r\nPOS_VAL=abc\r\nVEL_POS=inf\r\n",
     [](const NvTableBlockInfo& b) {
         EXPECT_EQ(b.m_PosVal, 0);
         EXPECT_EQ(b.m_VelPos, 0);
     }},
    {"BlanksAroundTheEqualSignAreNotFound", "POS_MODE=ABSOLUTE\r\nLOOP = 5\r\nTIME =9\r\n",
     [](const NvTableBlockInfo& b) {
         EXPECT_EQ(b.m_Loop, 1);
         EXPECT_EQ(b.m_Time, 0);
     }},
    {"EmptyModeLeavesTheOtherFields", "POS_MODE=\r\nLOOP=77\r\n",
     [](const NvTableBlockInfo& b) {
         EXPECT_EQ(b.m_PosMode, kModeUnused);
         EXPECT_EQ(b.m_Loop, DistinctBlock(9).m_Loop);
         EXPECT_EQ(b.m_PosVal, DistinctBlock(9).m_PosVal);
     }},
    {"DashModeIsUnused", "POS_MODE=-\r\n", [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_PosMode, kModeUnused); }},
    {"MinusInfiniteIsAMode", "POS_MODE=-INFINITE\r\nLOOP=3\r\n",
     [](const NvTableBlockInfo& b) {
         EXPECT_EQ(b.m_PosMode, kModeMinusInfinite);
         EXPECT_EQ(b.m_Loop, 3);
     }},
    {"UnknownModeKeepsTheModeAndReadsTheRest", "POS_MODE=bogus\r\nLOOP=3\r\nEVENT_TYPE=NONE\r\n",
     [](const NvTableBlockInfo& b) {
         EXPECT_EQ(b.m_PosMode, DistinctBlock(9).m_PosMode);
         EXPECT_EQ(b.m_Loop, 3);
         EXPECT_EQ(b.m_EventType, 0);
     }},
    {"OutputsKeepTheLowByte", "POS_MODE=ABSOLUTE\r\nPROGOUT=257\r\n",
     [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_ProgOut, 1); }},
    {"JumpOfACountingBlock", "POS_MODE=ABSOLUTE\r\nINCR_CNT=1\r\nCONDITIONAL_JMP=128\r\n",
     [](const NvTableBlockInfo& b) {
         EXPECT_EQ(b.m_IncrCnt, 1);
         EXPECT_EQ(b.m_CondJmp, 128);
     }},
    {"MissingSectionIsUnused", "", [](const NvTableBlockInfo& b) { EXPECT_EQ(b.m_PosMode, kModeUnused); }},
};

class TableFileReader : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TableFileReader, Block5)
{
    const ReadCase& c = GetParam();
    NvTableInfo table = Before();
    table.GetBlock(0)->m_InDrive = 1;
    std::string bytes = Header();
    if (!c.block5.empty())
        bytes += "[BLOCK_5]\r\n" + c.block5;
    ASSERT_EQ(LoadTableFileBytes(bytes, table, FamilyBEX, 103), kTableFileLoaded);
    c.expect(*table.GetBlock(4));
    for (int n = 0; n < table.GetCount(); ++n)
        EXPECT_EQ(table.GetBlock(n)->m_InDrive, 0) << n;
}

INSTANTIATE_TEST_SUITE_P(Cases, TableFileReader, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableFileReader, Version1FileGivesNoJumps)
{
    NvTableInfo table;
    const std::string bytes = Header("1.0") + "[BLOCK_1]\r\nPOS_MODE=STOP\r\nINCR_CNT=1\r\nCONDITIONAL_JMP=9\r\n";
    ASSERT_EQ(LoadTableFileBytes(bytes, table, FamilyBEX, 102), kTableFileLoaded);
    EXPECT_EQ(table.GetBlock(0)->m_IncrCnt, 1);
    EXPECT_EQ(table.GetBlock(0)->m_CondJmp, 0);
    // A 1.0 file is taken by every drive.
    EXPECT_EQ(LoadTableFileBytes(bytes, table, FamilyHOP, 600), kTableFileLoaded);
}

struct RefusedCase {
    const char* name;
    std::string bytes;
    int family;
    int version;
    int result;
    int block;  // of the refusal, 0 for the header
    const char* key;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string Block3(const std::string& keys)
{
    return Header() + "[BLOCK_3]\r\nPOS_MODE=ABSOLUTE\r\n" + keys;
}

const RefusedCase kRefusedCases[] = {
    {"TypeInOtherCase", Header("2.0", "table blocks definition file"), FamilyBEX, 103, kTableFileBad, 0, ""},
    {"NoType", "[FILE_TYPE_INFO]\r\nVersion=2.0\r\n", FamilyBEX, 103, kTableFileBad, 0, ""},
    {"VersionTwo", Header("2"), FamilyBEX, 103, kTableFileBad, 0, ""},
    {"VersionTwoPointZeroZero", Header("2.00"), FamilyBEX, 103, kTableFileBad, 0, ""},
    {"VersionThree", Header("3.0"), FamilyBEX, 103, kTableFileBad, 0, ""},
    {"Version2OnBEX102", Header("2.0"), FamilyBEX, 102, kTableFileTooNew, 0, ""},
    {"Version2OnBEXi100", Header("2.0"), FamilyBEXi, 100, kTableFileTooNew, 0, ""},
    {"NotAnIniFile", "\x01\x02garbage", FamilyBEX, 103, kTableFileBad, 0, ""},
    // Values beyond the editor's ranges, which the drive would get cut.
    {"Loop70000", Block3("LOOP=70000\r\n"), FamilyBEX, 103, kTableFileBad, 3, "LOOP"},
    {"LoopNegative", Block3("LOOP=-1\r\n"), FamilyBEX, 103, kTableFileBad, 3, "LOOP"},
    {"Time65535", Block3("TIME=65535\r\n"), FamilyBEX, 103, kTableFileBad, 3, "TIME"},
    {"FastInput2", Block3("FAST_INPUT=2\r\n"), FamilyBEX, 103, kTableFileBad, 3, "FAST_INPUT"},
    {"IncrCnt2", Block3("INCR_CNT=2\r\n"), FamilyBEX, 103, kTableFileBad, 3, "INCR_CNT"},
    {"Next0", Block3("NEXT=0\r\n"), FamilyBEX, 103, kTableFileBad, 3, "NEXT"},
    {"Next129", Block3("NEXT=129\r\n"), FamilyBEX, 103, kTableFileBad, 3, "NEXT"},
    {"NextNegative", Block3("NEXT=-3\r\n"), FamilyBEX, 103, kTableFileBad, 3, "NEXT"},
    {"Jump129", Block3("INCR_CNT=1\r\nCONDITIONAL_JMP=129\r\n"), FamilyBEX, 103, kTableFileBad, 3,
     "CONDITIONAL_JMP"},
    {"Jump300WouldBeCutTo44", Block3("INCR_CNT=1\r\nCONDITIONAL_JMP=300\r\n"), FamilyBEX, 103, kTableFileBad, 3,
     "CONDITIONAL_JMP"},
    {"JumpWithoutCounter", Block3("CONDITIONAL_JMP=5\r\n"), FamilyBEX, 103, kTableFileBad, 3, "CONDITIONAL_JMP"},
};

class TableFileRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(TableFileRefused, TableUntouched)
{
    const RefusedCase& c = GetParam();
    // Blocks 1 and 2 are fine, so a refusal at block 3 must undo them.
    std::string bytes = c.bytes;
    if (c.block == 3)
        bytes = Header() + "[BLOCK_1]\r\nPOS_MODE=STOP\r\n[BLOCK_2]\r\nPOS_MODE=STOP\r\n" + bytes.substr(Header().size());
    NvTableInfo table = Before();
    table.GetBlock(4)->m_InDrive = 1;
    TableFileRefusal refusal;
    EXPECT_EQ(LoadTableFileBytes(bytes, table, c.family, c.version, &refusal), c.result);
    EXPECT_EQ(refusal.block, c.block);
    EXPECT_EQ(refusal.key, c.key);
    const NvTableInfo before = [] {
        NvTableInfo t = Before();
        t.GetBlock(4)->m_InDrive = 1;
        return t;
    }();
    for (int n = 0; n < table.GetCount(); ++n) {
        EXPECT_EQ(table.GetBlock(n)->m_PosMode, before.GetBlock(n)->m_PosMode) << n;
        EXPECT_EQ(table.GetBlock(n)->m_InDrive, before.GetBlock(n)->m_InDrive) << n;
    }
    EXPECT_EQ(table.GetBlock(4)->m_Loop, before.GetBlock(4)->m_Loop);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableFileRefused, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableFileLoad, PathsThatCannotBeReadAreBadFiles)
{
    TempDir dir;
    NvTableInfo table = Before();
    EXPECT_EQ(LoadTableFile(dir / "missing.tbl", table, FamilyBEX, 103), kTableFileBad);
    EXPECT_EQ(LoadTableFile(dir.MakeFolder("folder.tbl"), table, FamilyBEX, 103), kTableFileBad);
    EXPECT_EQ(table.GetBlock(4)->m_PosMode, Before().GetBlock(4)->m_PosMode);
}

TEST(TableFileSave, AFolderThatIsMissingFailsWithAReason)
{
    TempDir dir;
    std::string error;
    EXPECT_FALSE(SaveTableFile(dir / "no/such/folder/t.tbl", SampleTable(), FamilyBEX, 103, &error));
    EXPECT_NE(error, "");
}

}  // namespace
