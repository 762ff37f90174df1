// The Intel-HEX reader: character and digit readers, the record scan that
// cuts an image into blocks, the order of the blocks and the opening of the
// files a module lists.
#include "setup/boot/engine/HexImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/setup/boot/engine/ImageTestSupport.h"
#include "tests/support/TempDir.h"

using namespace boot;
using namespace imagetest;

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'A' && c <= 'F' ? c + 32 : c; });
    return text;
}

struct ExpectedBlock {
    uint32_t start, end, bytes, line, extLine, lastLine, charPosition;
};

bool operator==(const ExpectedBlock& e, const HexBlock_st& b) {
    return e.start == b.startAddress && e.end == b.endAddress && e.bytes == b.byteCount && e.line == b.line &&
           e.extLine == b.extLine && e.lastLine == b.lastLine && e.charPosition == b.charPosition;
}

std::string Describe(const HexBlock_st& b) {
    return "{0x" + win::FormatHex(b.startAddress) + "-0x" + win::FormatHex(b.endAddress) + " n" +
           std::to_string(b.byteCount) + " line" + std::to_string(b.line) + " ext" + std::to_string(b.extLine) +
           " last" + std::to_string(b.lastLine) + " char" + std::to_string(b.charPosition) + "}";
}

struct ScanCase {
    const char* name;
    std::string text;
    int code;
    uint32_t errorLine;  // checked when code != 0
    std::vector<ExpectedBlock> blocks;
};

}  // namespace

TEST(HexImageScan, CutsRecordsIntoBlocks) {
    const uint32_t L = 16;  // length of a linear/segment record line
    const uint32_t D16 = 44;  // length of a 16-byte data line
    const std::vector<ScanCase> cases = {
        {"one block without extended records", Data(0, 16) + Data(0x10, 16) + End(), 0, 0, {{0, 0x1F, 32, 1, 0, 2, 0}}},
        {"a gap gives two blocks", Data(0, 16) + Data(0x20, 16) + End(), 0, 0,
         {{0, 0xF, 16, 1, 0, 1, 0}, {0x20, 0x2F, 16, 2, 0, 2, 0}}},
        {"descending records give one block each", Data(0x20, 16) + Data(0, 16) + End(), 0, 0,
         {{0x20, 0x2F, 16, 1, 0, 1, 0}, {0, 0xF, 16, 2, 0, 2, 0}}},
        {"a linear record repeating the page does not split",
         Linear(1) + Data(0, 16) + Linear(1) + Data(0x10, 16) + End(), 0, 0, {{0x10000, 0x1001F, 32, 2, 1, 4, 0}}},
        {"a linear record changing the page splits contiguous data",
         Linear(0) + Data(0xFFF0, 16) + Linear(1) + Data(0, 16) + End(), 0, 0,
         {{0xFFF0, 0xFFFF, 16, 2, 1, 2, 0}, {0x10000, 0x1000F, 16, 4, 3, 4, L + D16}}},
        {"a segment record addresses in units of 16 bytes", Segment(0x1000) + Data(0x20, 16) + End(), 0, 0,
         {{0x10020, 0x1002F, 16, 2, 1, 2, 0}}},
        {"a type 3 record is passed over", Data(0, 16) + Record(3, 0, {0, 0, 1, 2}) + Data(0x10, 16) + End(), 0, 0,
         {{0, 0x1F, 32, 1, 0, 3, 0}}},
        {"a record without data belongs to no block", Data(0, 16) + Record(0, 0x10, {}) + Data(0x10, 16) + End(), 0, 0,
         {{0, 0x1F, 32, 1, 0, 3, 0}}},
        {"no end record: read to the end", Data(0, 16), 0, 0, {{0, 0xF, 16, 1, 0, 1, 0}}},
        {"data after the end record is ignored", Data(0, 16) + End() + Data(0x100, 16), 0, 0,
         {{0, 0xF, 16, 1, 0, 1, 0}}},
        {"blanks and line ends before a record count as characters", "  \r\n" + Linear(2) + Data(0, 4) + End(), 0, 0,
         {{0x20000, 0x20003, 4, 2, 1, 2, 4}}},
        {"an empty file has no block", "", 0, 0, {}},
        {"a type 5 record fails", Data(0, 16) + Record(5, 0, {1, 2, 3, 4}), kScanRecordType, 2, {}},
        {"lower-case digits fail", Data(0, 16) + Lower(Data(0x10, 16, 0xA0)), kReadBadDigit, 2, {}},
        {"a wrong data checksum fails", Data(0, 16) + Record(0, 0x10, {1, 2}, 1), kScanChecksum, 2, {}},
        {"a wrong end-record checksum fails", Data(0, 16) + ":00000001FE\n", kScanChecksum, 2, {}},
        {"a wrong extended-record checksum fails", Record(4, 0, {0, 1}, 3), kScanChecksum, 1, {}},
        {"a record cut short fails", Data(0, 16) + ":1000100001", kReadEnd, 2, {}},
        {"an extended record needs its two bytes", Record(4, 0, {1}), kScanRecordType, 1, {}},
        {"a record past the 32-bit address range fails", Linear(0xFFFF) + Data(0xFFF8, 16), kScanAddressRange, 2, {}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImageModel model;
        int index = AddImageBytes(model, "a.hex", c.text);
        std::vector<HexBlock_st> blocks;
        uint32_t errorLine = 0;
        int code = ScanHexFile(model, index, blocks, &errorLine);
        EXPECT_EQ(code, c.code);
        if (c.code != 0) {
            EXPECT_EQ(errorLine, c.errorLine);
            continue;
        }
        ASSERT_EQ(blocks.size(), c.blocks.size());
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_TRUE(c.blocks[i] == blocks[i]) << "block " << i + 1 << " is " << Describe(blocks[i]);
            EXPECT_EQ(blocks[i].fileIndex, index);
            EXPECT_EQ(blocks[i].regionId, 0u);
        }
    }
}

TEST(HexImageScan, RefusesMoreBlocksThanTheArrayHolds) {
    std::string text;
    for (uint32_t i = 0; i <= kMaxBlocks; ++i)
        text += Data(static_cast<uint16_t>(i * 4), 1);
    ImageModel model;
    int index = AddImageBytes(model, "many.hex", text);
    std::vector<HexBlock_st> blocks;
    uint32_t errorLine = 0;
    EXPECT_EQ(ScanHexFile(model, index, blocks, &errorLine), kScanTooManyBlocks);
    EXPECT_EQ(errorLine, kMaxBlocks + 1);
    EXPECT_EQ(blocks.size(), kMaxBlocks);
}

TEST(HexImageReaders, DigitsCharactersAndErrors) {
    struct Case {
        const char* name;
        std::string text;
        int digits;  // 2: ReadHexByte, 4: ReadHexWord
        uint32_t value;
        int error;
    } cases[] = {
        {"two digits", "1F", 2, 0x1F, 0},
        {"four digits, most significant first", "ABCD", 4, 0xABCD, 0},
        {"lower case is no digit", "1f", 2, 0x1, kReadBadDigit},
        {"a blank ends the read", "A 12", 4, 0xA, kReadBadDigit},
        {"end of the data", "A", 2, 0xA, kReadEnd},
        {"nothing at all", "", 4, 0, kReadEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageModel model;
        int index = AddImageBytes(model, "r.hex", c.text);
        int error = 0;
        uint32_t value = c.digits == 2 ? ReadHexByte(model, index, &error) : ReadHexWord(model, index, &error);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(error, c.error);
    }

    ImageModel model;
    int error = 0;
    EXPECT_EQ(ReadImageChar(model, 3, &error), kEndChar);
    EXPECT_EQ(error, kReadFailed);
    error = 0;
    EXPECT_EQ(ReadImageChar(model, kFirstMemoryFile, &error), kEndChar) << "a memory file not handed out";
    EXPECT_EQ(error, kReadFailed);

    int index = AddImageBytes(model, "s.hex", "01020304");
    error = 0;
    EXPECT_EQ(SumHexBytes(model, index, 4, &error), 10);
    EXPECT_EQ(error, 0);
    // A 0xFF byte in the file is a character like any other; only the code
    // tells the end of the data.
    int binary = AddImageBytes(model, "b.hex", std::string("\xFF", 1));
    error = 0;
    EXPECT_EQ(ReadImageChar(model, binary, &error), 0xFF);
    EXPECT_EQ(error, 0);
}

TEST(HexImageReaders, SeekStaysInsideTheData) {
    ImageModel model;
    int index = AddImageBytes(model, "s.hex", "0123456789");
    struct Case {
        long offset;
        int origin;
        int result;
        size_t position;
    } cases[] = {
        {4, 0, 0, 4}, {2, 1, 0, 6}, {-1, 1, 0, 5}, {0, 2, 0, 10}, {-10, 2, 0, 0},
        {11, 0, 1, 0}, {-1, 0, 1, 0}, {1, 2, 1, 0}, {0, 3, 1, 0},
    };
    for (const Case& c : cases) {
        size_t before = TellImageFile(model, index);
        EXPECT_EQ(SeekImageFile(model, index, c.offset, c.origin), c.result) << c.offset << "," << c.origin;
        EXPECT_EQ(TellImageFile(model, index), c.result == 0 ? c.position : before);
    }
    EXPECT_EQ(SeekImageFile(model, 7, 0, 0), 1);
}

TEST(HexImageReaders, SeekBlockRecordFindsABlockThatHasNoExtendedRecord) {
    // Two blocks and no extended record: both blocks have position 0, and
    // only the record number says where the second one starts.
    ImageModel model;
    int index = AddImageBytes(model, "gap.hex", Data(0, 16) + Data(0x20, 16) + End());
    std::vector<HexBlock_st> blocks;
    uint32_t line = 0;
    ASSERT_EQ(ScanHexFile(model, index, blocks, &line), 0);
    ASSERT_EQ(blocks.size(), 2u);
    const HexBlock_st& second = blocks[1];
    EXPECT_EQ(second.charPosition, 0u);
    EXPECT_EQ(BlockFirstSentLine(second), 2u);
    ASSERT_EQ(SeekBlockRecord(model, second, BlockFirstSentLine(second)), 0);
    int error = 0;
    EXPECT_EQ(ReadImageChar(model, index, &error), ':');
    EXPECT_EQ(ReadHexByte(model, index, &error), 16);
    EXPECT_EQ(ReadHexWord(model, index, &error), 0x20);
    EXPECT_EQ(SeekBlockRecord(model, second, 4), 1) << "there is no fourth record";

    // With an extended record the count starts there.
    ImageModel paged;
    index = AddImageBytes(paged, "p.hex", Data(0, 4) + Linear(1) + Data(0, 4) + Data(0x10, 4) + End());
    blocks.clear();
    ASSERT_EQ(ScanHexFile(paged, index, blocks, &line), 0);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(BlockFirstSentLine(blocks[2]), 2u);
    ASSERT_EQ(SeekBlockRecord(paged, blocks[2], blocks[2].line), 0);
    error = 0;
    ReadImageChar(paged, index, &error);
    ReadHexByte(paged, index, &error);
    EXPECT_EQ(ReadHexWord(paged, index, &error), 0x10);
}

// --- order ---------------------------------------------------------------------

TEST(HexImageOrder, SortLinksBlocksByStartAddress) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> order;  // block numbers in address order
    } cases[] = {
        {"ascending stays", Data(0, 4) + Data(0x10, 4) + Data(0x20, 4), {1, 2, 3}},
        {"descending is reversed", Data(0x20, 4) + Data(0x10, 4) + Data(0, 4), {3, 2, 1}},
        {"mixed", Data(0x30, 4) + Data(0x10, 4) + Data(0x40, 4) + Data(0, 4), {4, 2, 1, 3}},
        {"equal starts: the later block first", Data(0, 16) + Data(0x100, 16) + Data(0, 8), {3, 1, 2}},
        {"one block", Data(0, 4), {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingImageContext context;
        ImageModel model;
        int index = AddImageBytes(model, "o.hex", c.text);
        uint32_t line = 0;
        ASSERT_EQ(ScanHexFile(model, index, model.blocks, &line), 0);
        EXPECT_TRUE(SortBlocks(&context, model).IsOk());
        EXPECT_EQ(BlocksInAddressOrder(model.blocks), c.order);
        // The links agree both ways.
        std::vector<int> order = BlocksInAddressOrder(model.blocks);
        for (size_t i = 0; i < order.size(); ++i) {
            const HexBlock_st& b = model.blocks[order[i] - 1];
            EXPECT_EQ(b.previousBlock, i == 0 ? 0 : order[i - 1]);
            EXPECT_EQ(b.nextBlock, i + 1 == order.size() ? -1 : order[i + 1]);
        }
    }
}

TEST(HexImageOrder, ABlockCrossingA64KiBPageIsFatal) {
    struct Case {
        const char* name;
        std::string text;
        uint32_t extLine;
    } cases[] = {
        // Segment 0x0FFF starts at 0xFFF0: the second record runs into page 1.
        {"a later block", Data(0x100, 16) + Segment(0x0FFF) + Data(0, 16) + Data(0x10, 16), 2},
        {"the first block", Segment(0x0FFF) + Data(0, 16) + Data(0x10, 16), 1},
        {"one record crossing", Linear(0) + Data(0xFFF8, 16), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingImageContext context;
        ImageModel model;
        int index = AddImageBytes(model, "PAGE.HEX", c.text);
        uint32_t line = 0;
        ASSERT_EQ(ScanHexFile(model, index, model.blocks, &line), 0);
        const BootResult sorted = SortBlocks(&context, model);
        EXPECT_TRUE(sorted.IsFailed());
        EXPECT_EQ(sorted.messageId, kMsgBadImage);
        EXPECT_EQ(sorted.detail, static_cast<uint32_t>(kDetailCrossesPage));
        ASSERT_EQ(context.fatals.size(), 1u);
        EXPECT_EQ(context.fatals[0].message, kMsgBadImage);
        EXPECT_EQ(context.fatals[0].detail, static_cast<uint32_t>(kDetailCrossesPage));
        EXPECT_EQ(context.fatals[0].line, c.extLine);
        EXPECT_EQ(context.fatals[0].text, "PAGE.HEX");
        EXPECT_TRUE(model.files.empty()) << "the fatal report closes the image files";
    }
}

TEST(HexImageOrder, WalksEndOnBrokenLinks) {
    std::vector<HexBlock_st> blocks(3);
    // A cycle through the previous numbers and one through the next numbers.
    blocks[0].previousBlock = 2;
    blocks[1].previousBlock = 1;
    blocks[0].nextBlock = 2;
    blocks[1].nextBlock = 1;
    blocks[2].previousBlock = 99;
    int first = FirstBlock(blocks);
    EXPECT_TRUE(first == 1 || first == 2);
    EXPECT_LE(BlocksInAddressOrder(blocks).size(), blocks.size());
    EXPECT_EQ(FirstBlock({}), 0);
    EXPECT_TRUE(BlocksInAddressOrder({}).empty());
}

// --- opening the listed files -------------------------------------------------------

namespace {

struct OpenFixture {
    testsupport::TempDir dir;
    RecordingImageContext context;
    ImageModel model;
    BootResult result;

    OpenFixture() { context.folder = dir.Path(); }
    void Open(std::string_view list) { result = OpenImageFiles(context, model, list); }
};

}  // namespace

TEST(HexImageOpen, OpensEveryListedFileAndScansThemInOrder) {
    OpenFixture f;
    f.dir.Write("FIRST.HEX", Data(0x100, 16) + End());
    f.dir.Write("second.hex", Linear(1) + Data(0, 16) + End());
    // Names are separated by anything that is not printable and non-blank;
    // Linux names differ in case from what the table lists.
    f.Open(" first.hex\r\n\tSECOND.HEX \x01");
    EXPECT_TRUE(f.result.IsOk());
    EXPECT_TRUE(f.context.fatals.empty());
    ASSERT_EQ(f.model.files.size(), 2u);
    EXPECT_EQ(f.model.files[0].name, "first.hex");
    EXPECT_EQ(f.model.files[0].path, f.dir / "FIRST.HEX");
    EXPECT_EQ(f.model.files[1].path, f.dir / "second.hex");
    ASSERT_EQ(f.model.blocks.size(), 2u);
    EXPECT_EQ(f.model.blocks[0].fileIndex, 0);
    EXPECT_EQ(f.model.blocks[1].fileIndex, 1);
    EXPECT_EQ(f.model.blocks[1].startAddress, 0x10000u);
    EXPECT_EQ(f.model.LastBlock(), 2);
    EXPECT_NE(f.context.log.find("\nABRIENDO FICHERO\t" + f.dir / "FIRST.HEX" + "\n"), std::string::npos);
    EXPECT_EQ(f.context.starts, std::vector<std::string>{"Analysing/100"});
}

TEST(HexImageOpen, FailuresAreFatalReports) {
    struct Case {
        const char* name;
        std::string list;
        int16_t message;
        uint32_t line;
        uint32_t detail;
        std::string text;  // "<dir>/" is replaced by the folder
    } cases[] = {
        {"a missing file", "good.hex missing.hex", kMsgCannotOpen, 0, kDetailCannotOpen, "<dir>/missing.hex"},
        {"a folder is no file", "good.hex sub", kMsgCannotOpen, 0, kDetailCannotOpen, "<dir>/sub"},
        {"a name of 260 characters", std::string(260, 'n'), kMsgCannotOpen, 0, kDetailNameTooLong,
         std::string(259, 'n')},
        {"no name at all", " \r\n\t ", kMsgBadImage, 0, kDetailNoFiles, "modulos.cfg"},
        {"a file whose scan fails", "good.hex bad.hex", kMsgBadImage, 3, kDetailScanFailed, "<dir>/bad.hex"},
        {"more files than the table holds", [] {
             std::string list;
             for (int i = 0; i < 24; ++i)
                 list += "good.hex ";
             return list;
         }(), kMsgCannotOpen, 0, kDetailTooManyFiles, "good.hex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFixture f;
        f.dir.Write("good.hex", Data(0, 16) + End());
        f.dir.Write("bad.hex", Data(0, 16) + Data(0x10, 16) + ":10002000ZZ\n");
        f.dir.MakeFolder("sub");
        f.Open(c.list);
        EXPECT_TRUE(f.result.IsFailed());
        EXPECT_EQ(f.result.messageId, c.message);
        EXPECT_EQ(f.result.detail, c.detail);
        ASSERT_EQ(f.context.fatals.size(), 1u);
        const ImageError& e = f.context.fatals[0];
        std::string text = c.text;
        if (text.rfind("<dir>/", 0) == 0)
            text = f.dir / text.substr(6);
        EXPECT_EQ(e.message, c.message);
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.character, 0u);
        EXPECT_EQ(e.detail, c.detail);
        EXPECT_EQ(e.text, text);
        EXPECT_TRUE(f.model.files.empty()) << "the fatal report closes the image files";
    }
}

TEST(HexImageOpen, TooManyBlocksInAllFilesIsFatal) {
    OpenFixture f;
    std::string text;
    for (uint32_t i = 0; i < 300; ++i)
        text += Data(static_cast<uint16_t>(i * 4), 1);
    f.dir.Write("a.hex", text);
    f.dir.Write("b.hex", text);
    f.Open("a.hex b.hex");
    EXPECT_TRUE(f.result.IsFailed());
    EXPECT_EQ(f.result.detail, static_cast<uint32_t>(kDetailTooManyBlocks));
    ASSERT_EQ(f.context.fatals.size(), 1u);
    EXPECT_EQ(f.context.fatals[0].detail, static_cast<uint32_t>(kDetailTooManyBlocks));
    EXPECT_EQ(f.context.fatals[0].text, f.dir / "b.hex");
}

TEST(HexImageOpen, ProgressStepsFollowTheLineTotal) {
    OpenFixture f;
    std::string text;
    for (int i = 0; i < 70; ++i)
        text += Data(static_cast<uint16_t>(i * 16), 16);
    text += End();  // 71 lines: one step per three records
    f.dir.Write("p.hex", text);
    f.Open("p.hex");
    ASSERT_TRUE(f.result.IsOk());
    EXPECT_EQ(f.model.progress.lineTotal, 71u);
    EXPECT_EQ(f.model.progress.stepSize, 2u);
    ASSERT_EQ(f.context.steps.size(), 23u);
    EXPECT_EQ(f.context.steps.front(), "Analysing\t1");
    EXPECT_EQ(f.context.steps.back(), "Analysing\t23");
}
