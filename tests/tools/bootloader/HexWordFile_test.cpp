// The hex-word reader and the layout of its segments as download blocks.
#include "tools/bootloader/DownloadImage.h"
#include "tools/bootloader/HexWordFile.h"

#include "tests/support/TempDir.h"
#include "tests/tools/bootloader/HexWordFixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using bootloader::BlockLayout;
using bootloader::DownloadImage;
using bootloader::HexWordError;
using bootloader::HexWordFile;
using bootloader::HexWordSegment;
using bootloaderfixtures::HexWordText;
using bootloaderfixtures::Segment;

TEST(HexWordValue, ReadsTheLeadingHexDigitsOfALine)
{
    struct Row {
        const char* name;
        const char* line;
        std::optional<uint16_t> value;
    };
    const Row rows[] = {
        {"upper case", "1A2B", 0x1A2B},
        {"lower case", "ffff", 0xFFFF},
        {"empty line", "", 0},
        {"no digits", "xyz", 0},
        {"blanks first", " \t12", 0x12},
        {"stops at a blank", "12 34", 0x12},
        {"stops at a comment", "7F; address", 0x7F},
        {"leading zeros do not count", "0001F", 0x1F},
        {"five digits", "10000", std::nullopt},
        {"many digits", "123456789", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(bootloader::HexWordValue(row.line), row.value);
    }
}

TEST(ParseHexWords, ReadsSegmentsUpToTheClosingCount)
{
    struct Row {
        const char* name;
        std::string text;
        std::vector<HexWordSegment> segments;
        std::string endLine;
    };
    const Row rows[] = {
        {"one segment, LF", "title\n3\n8000\nskip\n1\n2\n3\n0\nthe end\n", {{0x8000, {1, 2, 3}}}, "the end"},
        {"two segments, CRLF", "t\r\n1\r\n10\r\nx\r\nAB\r\n2\r\nFFFF\r\nx\r\n5\r\n6\r\n0\r\nEND\r\n",
         {{0x10, {0xAB}}, {0xFFFF, {5, 6}}}, "END"},
        {"no line after the end", "t\n1\n10\nx\nAB\n0", {{0x10, {0xAB}}}, ""},
        {"lines after the end are not read", "t\n1\n10\nx\nAB\n0\nfirst\nGARBAGE 123456\n", {{0x10, {0xAB}}},
         "first"},
        {"a first count of 0 holds nothing", "t\n0\ntrailer\n", {}, "trailer"},
        {"a line without digits is the word 0", "t\n2\n0\nx\n\nzz\n0\n", {{0, {0, 0}}}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bootloader::HexWordResult result = bootloader::ParseHexWords(row.text);
        ASSERT_TRUE(result.Ok()) << result.Message();
        ASSERT_EQ(result.file.segments.size(), row.segments.size());
        for (size_t i = 0; i < row.segments.size(); ++i) {
            EXPECT_EQ(result.file.segments[i].address, row.segments[i].address);
            EXPECT_EQ(result.file.segments[i].words, row.segments[i].words);
        }
        EXPECT_EQ(result.file.endLine, row.endLine);
    }
}

TEST(ParseHexWords, ReportsWhatIsWrongAndWhere)
{
    struct Row {
        const char* name;
        std::string text;
        size_t maxWords;
        HexWordError error;
        size_t line;
        size_t segmentsKept;
    };
    const Row rows[] = {
        {"empty file", "", SIZE_MAX, HexWordError::EndsEarly, 1, 0},
        {"a word of five digits", "t\n2\n0\nx\n1\n12345\n0\n", SIZE_MAX, HexWordError::ValueTooLarge, 6, 0},
        {"an address of five digits", "t\n1\n10000\nx\n1\n0\n", SIZE_MAX, HexWordError::ValueTooLarge, 3, 0},
        {"a negative count", "t\n8000\n0\nx\n", SIZE_MAX, HexWordError::CountTooLarge, 2, 0},
        {"words missing", "t\n3\n0\nx\n1\n2\n", SIZE_MAX, HexWordError::EndsEarly, 7, 0},
        {"no closing count", "t\n1\n0\nx\n1\n", SIZE_MAX, HexWordError::EndsEarly, 6, 1},
        {"error in the second segment keeps the first", "t\n1\n0\nx\n1\n1\n20\nx\nFFFFF\n0\n", SIZE_MAX,
         HexWordError::ValueTooLarge, 9, 1},
        {"more words than the caller takes", "t\n2\n0\nx\n1\n2\n3\n0\nx\n1\n2\n3\n0\n", 4,
         HexWordError::TooManyWords, 7, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bootloader::HexWordResult result = bootloader::ParseHexWords(row.text, row.maxWords);
        EXPECT_EQ(result.error, row.error);
        EXPECT_EQ(result.line, row.line);
        EXPECT_EQ(result.file.segments.size(), row.segmentsKept);
        EXPECT_NE(result.Message().find("line " + win::FormatUnsigned(static_cast<uint32_t>(row.line))),
                  std::string::npos)
            << result.Message();
    }
}

TEST(ReadHexWordFile, RefusesWhatIsNoFileBeforeReadingIt)
{
    testsupport::TempDir dir;
    const std::string good = dir.Write("good.hex", HexWordText({Segment(0x40, 3)}));
    const std::string folder = dir.MakeFolder("folder.hex");

    bootloader::HexWordResult read = bootloader::ReadHexWordFile(good);
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_EQ(read.file.WordCount(), 3u);

    struct Row {
        const char* name;
        std::string path;
        HexWordError error;
        const char* says;
    };
    const Row rows[] = {
        {"missing", dir / "missing.hex", HexWordError::CannotOpen, "cannot be opened (No such file"},
        {"a folder", folder, HexWordError::CannotOpen, "it is a folder"},
        {"a device", "/dev/null", HexWordError::CannotOpen, "not a regular file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bootloader::HexWordResult result = bootloader::ReadHexWordFile(row.path);
        EXPECT_EQ(result.error, row.error);
        EXPECT_NE(result.Message().find(row.says), std::string::npos) << result.Message();
    }
}

// The block headers an image holds: (address, word count field, words).
struct BlockHeader {
    uint16_t address;
    uint16_t countField;
    size_t words;
    bool operator==(const BlockHeader&) const = default;
};

std::vector<BlockHeader> HeadersOf(const DownloadImage& image)
{
    std::vector<BlockHeader> headers;
    const std::vector<uint8_t>& b = image.Bytes();
    for (size_t k = 0; k < image.BlockCount(); ++k) {
        const size_t at = image.BlockStart(k);
        headers.push_back({static_cast<uint16_t>(b[at] | b[at + 1] << 8), static_cast<uint16_t>(b[at + 2] | b[at + 3] << 8),
                           (image.BlockEnd(k) - at - 4) / 2});
    }
    return headers;
}

std::ostream& operator<<(std::ostream& out, const BlockHeader& h)
{
    return out << "{" << win::FormatHex(h.address, true) << ", " << win::FormatHex(h.countField, true) << ", "
               << win::FormatUnsigned(static_cast<uint32_t>(h.words)) << "}";
}

TEST(DownloadImage, CutsUserSegmentsIntoBlocksOf192Words)
{
    struct Row {
        const char* name;
        std::vector<HexWordSegment> segments;
        BlockLayout layout;
        std::vector<BlockHeader> blocks;
    };
    const Row rows[] = {
        {"192 words: one full block", {Segment(0x100, 192)}, BlockLayout::User, {{0x100, 191, 192}}},
        {"200 words: a full block and 8", {Segment(0x100, 200)}, BlockLayout::User, {{0x100, 191, 192}, {0x1C0, 7, 8}}},
        {"384 words: two full blocks", {Segment(0, 384)}, BlockLayout::User, {{0, 191, 192}, {0xC0, 191, 192}}},
        {"one word", {Segment(0x7FFF, 1)}, BlockLayout::User, {{0x7FFF, 0, 1}}},
        {"crossing 7FFF to 8000", {Segment(0x7F80, 256)}, BlockLayout::User, {{0x7F80, 191, 192}, {0x8040, 63, 64}}},
        {"up to FFFF", {Segment(0xFF40, 192)}, BlockLayout::User, {{0xFF40, 191, 192}}},
        {"two segments", {Segment(0, 2), Segment(0x4000, 3)}, BlockLayout::User, {{0, 1, 2}, {0x4000, 2, 3}}},
        {"an algorithm segment stays whole", {Segment(0x8000, 200)}, BlockLayout::Algorithm, {{0x8000, 199, 200}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DownloadImage image;
        std::string why;
        ASSERT_TRUE(image.Append(HexWordFile{row.segments, ""}, row.layout, &why)) << why;
        EXPECT_EQ(HeadersOf(image), row.blocks);
        EXPECT_EQ(image.BlockEnd(image.BlockCount() - 1), image.Size());
    }
}

TEST(DownloadImage, LaysOutEveryValueLowByteFirst)
{
    DownloadImage image;
    ASSERT_TRUE(image.Append(HexWordFile{{{0x1234, {0xABCD, 0x0102}}}, ""}, BlockLayout::User));
    ASSERT_TRUE(image.Append(HexWordFile{{{0xFFFE, {0x8000}}}, ""}, BlockLayout::Algorithm));
    const std::vector<uint8_t> expected = {0x34, 0x12, 0x01, 0x00, 0xCD, 0xAB, 0x02, 0x01,
                                           0xFE, 0xFF, 0x00, 0x00, 0x00, 0x80};
    EXPECT_EQ(image.Bytes(), expected);
    ASSERT_EQ(image.BlockCount(), 2u);
    EXPECT_EQ(image.BlockEnd(0), 8u);
    EXPECT_EQ(image.BlockEnd(1), 14u);
}

TEST(DownloadImage, RefusesWhatDoesNotFitAndKeepsWhatItHad)
{
    std::vector<HexWordSegment> manyBlocks;
    for (int i = 0; i < 258; ++i)
        manyBlocks.push_back(Segment(static_cast<uint16_t>(i * 2), 1));
    struct Row {
        const char* name;
        std::vector<HexWordSegment> segments;
        BlockLayout layout;
        const char* says;
    };
    const Row rows[] = {
        {"user segment past FFFF", {Segment(0xFF80, 0x81)}, BlockLayout::User, "runs past address FFFF"},
        {"more than 257 blocks", manyBlocks, BlockLayout::User, "more than 257 blocks"},
        {"more than 131073 bytes", {Segment(0, 0x7FFF), Segment(0, 0x7FFF), Segment(0, 4)}, BlockLayout::Algorithm,
         "larger than 131073 bytes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DownloadImage image;
        ASSERT_TRUE(image.Append(HexWordFile{{Segment(0x300, 2)}, ""}, BlockLayout::Algorithm));
        const std::vector<uint8_t> before = image.Bytes();
        std::string why;
        EXPECT_FALSE(image.Append(HexWordFile{row.segments, ""}, row.layout, &why));
        EXPECT_NE(why.find(row.says), std::string::npos) << why;
        EXPECT_EQ(image.Bytes(), before);
        EXPECT_EQ(image.BlockCount(), 1u);
    }
}

TEST(DownloadImage, TakesAnImageUpToItsLastByte)
{
    // 65538 + 65534 bytes: 131072, one byte under the limit; a six-byte
    // block more does not fit.
    DownloadImage image;
    ASSERT_TRUE(image.Append(HexWordFile{{Segment(0, 0x7FFF), Segment(0, 0x7FFD)}, ""}, BlockLayout::Algorithm));
    EXPECT_EQ(image.Size(), 131072u);
    EXPECT_FALSE(image.Append(HexWordFile{{Segment(0, 1)}, ""}, BlockLayout::User));
}

}  // namespace
