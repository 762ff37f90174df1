// The tests' own Intel-HEX writer and reader, the drive-side stamp check and
// the loader byte count: the yardsticks the engine's tests measure against.
#include "sim/boot/BootPeer.h"
#include "sim/boot/DriveMemory.h"
#include "sim/boot/DriveStamp.h"
#include "sim/boot/IntelHexText.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bootsim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(IntelHexText, FormatsRecordsWithinPages)
{
    struct Row {
        const char* name;
        HexData data;
        HexWriteOptions options;
        std::string expected;
    };
    HexWriteOptions tiny;
    tiny.recordBytes = 2;
    tiny.lineEnd = "\n";
    HexWriteOptions segments = tiny;
    segments.segmentRecords = true;
    HexWriteOptions noEnd = tiny;
    noEnd.endRecord = false;
    noEnd.pageRecordForPageZero = true;
    const Row rows[] = {
        {"a run cut into records", MakeHexData(0x0100, {1, 2, 3}), tiny,
         ":020100000102FA\n:0101020003F9\n:00000001FF\n"},
        {"a gap starts a record", {{0x10, 0xAA}, {0x20, 0xBB}}, tiny, ":01001000AA45\n:01002000BB24\n:00000001FF\n"},
        {"a page change: linear record", MakeHexData(0xFFFF, {1, 2}), tiny,
         ":01FFFF000100\n:020000040001F9\n:0100000002FD\n:00000001FF\n"},
        {"a page change: segment record", MakeHexData(0xFFFF, {1, 2}), segments,
         ":01FFFF000100\n:020000021000EC\n:0100000002FD\n:00000001FF\n"},
        {"page 0 named, no end record", MakeHexData(0, {7}), noEnd, ":020000040000FA\n:0100000007F8\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string text = FormatIntelHex(row.data, row.options);
        EXPECT_EQ(text, row.expected);
        EXPECT_EQ(ParseIntelHex(text), std::optional(row.data)) << "reads back";
    }
}

TEST(IntelHexText, ParsesOrRefuses)
{
    struct Row {
        const char* name;
        std::string text;
        std::optional<HexData> expected;
    };
    const Row rows[] = {
        {"segment base", ":020000021000EC\r\n:0100050042B8\r\n", HexData{{0x10005, 0x42}}},
        {"lower-case digits", ":0100050042b8", HexData{{0x5, 0x42}}},
        {"data after the end record is ignored", ":00000001FF\n:0100050042B8\n", HexData{}},
        {"wrong checksum", ":0100050042B9", std::nullopt},
        {"cut short", ":01000500", std::nullopt},
        {"text between records", ":0100050042B8 x", std::nullopt},
        {"type 6", ":00000006FA", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseIntelHex(row.text), row.expected);
    }
}

TEST(IntelHexText, FlashMismatchesAgainstAnImage)
{
    std::vector<uint8_t> flash(0x100, 0xFF);
    flash[0x10] = 1;
    flash[0x11] = 2;
    EXPECT_THAT(FlashMismatches(flash, {{0x10, 1}, {0x11, 2}}), IsEmpty());
    EXPECT_THAT(FlashMismatches(flash, {{0x10, 1}}), ElementsAre(0x11u)) << "a byte the image does not hold";
    EXPECT_THAT(FlashMismatches(flash, {{0x10, 1}, {0x11, 3}, {0x200, 0}}), ElementsAre(0x11u, 0x200u))
        << "a differing byte and one beyond the flash";
}

TEST(DriveStamp, EncodesTimeAndCrc)
{
    std::tm local{};
    local.tm_year = 2010 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 3;
    local.tm_hour = 14;
    local.tm_min = 7;
    local.tm_sec = 9;
    Stamp stamp = MakeStamp(0x1234, local);
    EXPECT_EQ(stamp[0], 0x34);
    EXPECT_EQ(stamp[1], 0x12);
    EXPECT_EQ(stamp[3] | stamp[4] << 8, 0x1B87);
    EXPECT_EQ(stamp[5] | stamp[6] << 8, 0x37DA);
    EXPECT_EQ(stamp[7], 9);
    EXPECT_TRUE(IsValidStamp(stamp));
    StampTime t = DecodeStampTime(stamp);
    EXPECT_EQ(t.year, 2010);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 3);
    EXPECT_EQ(t.hour, 14);
    EXPECT_EQ(t.minute, 7);
    EXPECT_EQ(t.second, 9);

    // The same CRC written as the textbook reflected CRC-8, polynomial 0xE6.
    Stamp over = stamp;
    over[2] = stamp[7];
    uint8_t crc = 0xCD;
    for (size_t i = 0; i < 7; ++i) {
        crc ^= over[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint8_t>((crc >> 1) ^ 0xE6) : static_cast<uint8_t>(crc >> 1);
    }
    EXPECT_EQ(stamp[2], crc);
}

TEST(DriveStamp, ErasedAndDamagedStampsAreNotValid)
{
    Stamp erased;
    erased.fill(0xFF);
    EXPECT_FALSE(IsValidStamp(erased));
    std::tm local{};
    local.tm_year = 120;
    local.tm_mday = 1;
    Stamp stamp = MakeStamp(7, local);
    for (size_t i = 0; i < kStampBytes; ++i) {
        Stamp damaged = stamp;
        damaged[i] ^= 0x01;
        EXPECT_FALSE(IsValidStamp(damaged)) << "byte " << i;
    }
    std::vector<uint8_t> flash(0x10000, 0xFF);
    std::copy(stamp.begin(), stamp.end(), flash.begin() + kStampAddress);
    EXPECT_EQ(StampInFlash(flash), stamp);
}

TEST(DriveMemory, ExternalFlashOnlyClearsBits)
{
    DriveMemory memory;
    EXPECT_TRUE(memory.ProgramExternal(0x100, 0xF0));
    EXPECT_TRUE(memory.ProgramExternal(0x100, 0xF0)) << "the same value again";
    EXPECT_FALSE(memory.ProgramExternal(0x100, 0x0F)) << "needs bits set";
    EXPECT_EQ(memory.ReadExternal(0x100), 0x00);
    memory.EraseExternal(0x0, 0x1000);
    EXPECT_EQ(memory.ReadExternal(0x100), 0xFF);
    EXPECT_THAT(memory.External(), IsEmpty());
}

TEST(DriveMemory, SizesAndBounds)
{
    EXPECT_EQ(FlashBytesForDeviceCode(0x20), 0x40000u);
    EXPECT_EQ(FlashBytesForDeviceCode(0x21), 0x100000u);
    DriveMemory big(0x100000);
    EXPECT_EQ(big.EraseBlockBytes(), 0x20000u);
    EXPECT_FALSE(big.EraseBlock(8));
    EXPECT_FALSE(big.LoadFlash(0xFFFFF, {1, 2})) << "past the end";
    EXPECT_FALSE(big.LoadFlash(0xFFFFFFFF, {1}));
    EXPECT_TRUE(big.LoadFlash(0xFFFFE, {1, 2}));
    EXPECT_EQ(big.ReadMain(0x200000), 0xFF);
    EXPECT_EQ(DriveMemory(12345).FlashBytes(), 0x20000u) << "rounded to whole sectors";
}

TEST(LoaderSizes, CountsTheHexPairsOfTheThreeFiles)
{
    testsupport::TempDir home;
    home.Write("boot1.bin", "0102\r\n03");       // a pair split by nothing, 3 bytes
    home.Write("BOOT1_2.BIN", "0a0B\n0C0\nD");  // a pair across a line break; the name in upper case
    home.Write("boot2.bin", "FF");
    std::optional<LoaderSizes> sizes = LoaderSizesFromFolder(home.Path());
    ASSERT_TRUE(sizes);
    EXPECT_EQ(sizes->loader1Bytes, 3u + 4u);
    EXPECT_EQ(sizes->loader2Bytes, 1u);

    testsupport::TempDir missing;
    missing.Write("boot1.bin", "00");
    EXPECT_EQ(LoaderSizesFromFolder(missing.Path()), std::nullopt);
}

}  // namespace
}  // namespace bootsim
