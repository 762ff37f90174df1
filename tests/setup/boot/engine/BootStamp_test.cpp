// The programming stamp: its CRC and encoding, its Intel-HEX text in a
// memory file, linking its block into the image, and checking the stamp a
// drive hands back.
#include "setup/boot/engine/BootStamp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "setup/boot/engine/ImageAnalysis.h"
#include "tests/setup/boot/engine/ImageTestSupport.h"

using namespace boot;
using namespace imagetest;

namespace {

// The reflected CRC-8 with the reflected polynomial 0xE6, written the usual
// way: the stamp's CRC is this one.
uint8_t ReflectedCrc(const uint8_t* bytes, size_t n, uint8_t crc, uint8_t polynomial) {
    for (size_t i = 0; i < n; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint8_t>((crc >> 1) ^ polynomial) : static_cast<uint8_t>(crc >> 1);
    }
    return crc;
}

uint8_t ChainedSteps(const uint8_t* bytes, size_t n) {
    uint8_t crc = kStampCrcStart;
    for (size_t i = 0; i < n; ++i)
        crc = StampCrcStep(bytes[i], kStampCrcConstant, crc);
    return crc;
}

// Local time is UTC inside these tests.
class UtcZone {
public:
    UtcZone() {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    ~UtcZone() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

std::time_t UtcTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return timegm(&t);
}

// The bytes of a record as the memory read hands it over.
std::vector<uint8_t> MemoryRecordBytes(uint8_t type, uint16_t address, const std::vector<uint8_t>& data,
                                       int checksumDelta = 0) {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                                  static_cast<uint8_t>(address), type};
    for (uint8_t b : data)
        bytes.push_back(b);
    uint32_t sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    bytes.push_back(static_cast<uint8_t>(0x100 - (sum & 0xFF) + checksumDelta));
    return bytes;
}

StampRecordSource Script(std::vector<std::vector<uint8_t>> records, bool failAtEnd = false) {
    auto queue = std::make_shared<std::vector<std::vector<uint8_t>>>(std::move(records));
    auto next = std::make_shared<size_t>(0);
    return [queue, next, failAtEnd](std::vector<uint8_t>& record) {
        if (*next >= queue->size())
            return failAtEnd ? RecordResult::Failed : RecordResult::End;
        record = (*queue)[(*next)++];
        return RecordResult::Record;
    };
}

std::string MemoryText(const ImageModel& model, int handle) {
    const MemoryFile& file = model.memoryFiles[handle - kFirstMemoryFile];
    return std::string(reinterpret_cast<const char*>(file.bytes.data()), file.size);
}

// 3 March 2010, 14:07:09.
std::tm SampleTime() {
    std::tm t{};
    t.tm_year = 2010 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 3;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    return t;
}

const Stamp kSample = EncodeStamp(SampleTime(), 0x1234);

}  // namespace

// --- CRC and encoding --------------------------------------------------------------

TEST(StampCrc, IsTheReflectedCrc8WithPolynomial0xE6) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes(1 + random() % 12);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        EXPECT_EQ(ChainedSteps(bytes.data(), bytes.size()), ReflectedCrc(bytes.data(), bytes.size(), 0xCD, 0xE6));
    }
    // A plain reflected CRC with the constant itself as polynomial differs.
    const uint8_t bytes[] = {0x34, 0x12, 0x09, 0x87, 0x1B, 0xDA, 0x37};
    EXPECT_NE(ChainedSteps(bytes, 7), ReflectedCrc(bytes, 7, 0xCD, 0xCD));
}

TEST(StampEncoding, PacksTheLocalDateAndTime) {
    UtcZone utc;
    win::FakeClock clock(UtcTime(2010, 3, 3, 14, 7, 9));
    win::ScopedClock installed(clock);
    uint8_t stamp[8] = {};
    MakeStamp(stamp);
    EXPECT_EQ(stamp[3] | (stamp[4] << 8), 0x1B87) << "day 3, hour 14, minute 7";
    EXPECT_EQ(stamp[5] | (stamp[6] << 8), 0x37DA) << "March 2010";
    EXPECT_EQ(stamp[7], 9);
    uint16_t random = static_cast<uint16_t>(stamp[0] | (stamp[1] << 8));
    EXPECT_EQ(random, StampRandom(static_cast<uint32_t>(clock.WallTime())));
    EXPECT_LT(random, 0x8000);
    Stamp made;
    std::copy(stamp, stamp + 8, made.begin());
    EXPECT_TRUE(IsValidStamp(made));
    EXPECT_EQ(made, EncodeStamp(SampleTime(), random));

    // The same clock gives the same stamp; another second another one.
    uint8_t again[8] = {};
    MakeStamp(again);
    EXPECT_TRUE(std::equal(stamp, stamp + 8, again));
    clock.Advance(1000);
    MakeStamp(again);
    EXPECT_EQ(again[7], 10);
    EXPECT_FALSE(std::equal(stamp, stamp + 8, again));
}

TEST(StampEncoding, ValidityTellsAStampFromOtherBytes) {
    EXPECT_TRUE(IsValidStamp(kSample));
    EXPECT_EQ(kSample[0], 0x34);
    EXPECT_EQ(kSample[1], 0x12);
    Stamp erased;
    erased.fill(0xFF);
    EXPECT_FALSE(IsValidStamp(erased)) << "an erased stamp area";
    // Every single-bit change of any byte is seen, the CRC and the seconds
    // (which stand in the CRC's place while it is computed) included.
    for (size_t byte = 0; byte < kStampLength; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            Stamp changed = kSample;
            changed[byte] ^= static_cast<uint8_t>(1 << bit);
            EXPECT_FALSE(IsValidStamp(changed)) << "byte " << byte << " bit " << bit;
        }
    }
}

// --- memory files and the hex text ------------------------------------------------------

TEST(StampMemoryFiles, AreFourBuffersOf256Bytes) {
    ImageModel model;
    std::vector<int> handles;
    for (int i = 0; i < kMemoryFileCount; ++i)
        handles.push_back(OpenMemoryFile(model));
    EXPECT_EQ(handles, (std::vector<int>{1024, 1025, 1026, 1027}));
    EXPECT_EQ(OpenMemoryFile(model), 0) << "none left";

    std::vector<uint8_t> bytes(kMemoryFileSize, 'x');
    EXPECT_EQ(AppendMemoryFile(model, 1024, bytes.data(), 200), 0);
    EXPECT_EQ(AppendMemoryFile(model, 1024, bytes.data(), 57), 1) << "would exceed 256 bytes";
    EXPECT_EQ(model.memoryFiles[0].size, 200u) << "nothing written by a refused append";
    EXPECT_EQ(AppendMemoryFile(model, 1024, bytes.data(), 56), 0);
    EXPECT_EQ(AppendMemoryFile(model, 1023, bytes.data(), 1), 1);
    EXPECT_EQ(AppendMemoryFile(model, 1028, bytes.data(), 1), 1);

    // Seeking a memory file stays within 0..size-1.
    EXPECT_EQ(SeekImageFile(model, 1024, 255, 0), 0);
    EXPECT_EQ(SeekImageFile(model, 1024, 256, 0), 1);
    EXPECT_EQ(SeekImageFile(model, 1025, 0, 0), 1) << "an empty memory file has no position";

    // Reset frees them for the next boot run.
    model.Reset();
    EXPECT_EQ(OpenMemoryFile(model), 1024);

    ImageModel full;
    for (int i = 0; i < kMemoryFileCount; ++i)
        OpenMemoryFile(full);
    HexBlock_st block;
    EXPECT_EQ(WriteStampHex(full, kStampAddress, kStampLength, kSample.data(), &block), kReadFailed);
}

TEST(StampHexText, IsThreeLinesScannedIntoOneBlock) {
    ImageModel model;
    HexBlock_st block;
    ASSERT_EQ(WriteStampHex(model, kStampAddress, kStampLength, kSample.data(), &block), 0);
    std::string data = ":08BF8200";
    for (uint8_t b : kSample)
        data += Hex2(b);
    data += Hex2(0x100 - HexLineChecksum(data));
    EXPECT_EQ(MemoryText(model, 1024), ":020000020000FC\n" + data + "\n:00000001FF\n");
    EXPECT_EQ(block.startAddress, kStampAddress);
    EXPECT_EQ(block.endAddress, kStampAddress + 7);
    EXPECT_EQ(block.byteCount, 8u);
    EXPECT_EQ(block.extLine, 1u);
    EXPECT_EQ(block.line, 2u);
    EXPECT_EQ(block.lastLine, 2u);
    EXPECT_EQ(block.charPosition, 0u);
    EXPECT_EQ(block.fileIndex, 1024);
    EXPECT_EQ(block.regionId, 0u);

    // The transfer reads the stamp back from the memory file.
    ASSERT_EQ(SeekBlockRecord(model, block, block.line), 0);
    uint32_t base = 0;
    HexRecord record;
    ASSERT_EQ(ReadHexRecord(model, block.fileIndex, &base, record), 8);
    EXPECT_EQ(record.address, kStampAddress);
    EXPECT_TRUE(std::equal(record.data.begin(), record.data.end(), kSample.begin()));

    EXPECT_EQ(WriteStampHex(model, 0xFFFF0, 32, std::vector<uint8_t>(32).data(), &block), kReadFailed)
        << "beyond the first MiB the segment record cannot say where";
    EXPECT_EQ(WriteStampHex(model, 0, 0, kSample.data(), &block), kReadFailed);
}

TEST(StampHexText, LinesSplitAtThirtyTwoBytesAndAtPages) {
    std::vector<uint8_t> bytes(72);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    HexLineWriter writer;
    writer.start = 0xFFF0;
    writer.length = static_cast<uint32_t>(bytes.size());
    std::vector<std::string> lines;
    std::string line;
    while (NextHexLine(writer, bytes.data(), &line) == 0 && lines.size() < 20)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], ":020000020000FC");
    EXPECT_EQ(lines[1].substr(0, 9), ":10FFF000") << "16 bytes up to the page's end";
    EXPECT_EQ(lines[2], ":020000021000EC");
    EXPECT_EQ(lines[3].substr(0, 9), ":20000000") << "32 bytes";
    EXPECT_EQ(lines[4].substr(0, 9), ":18002000") << "the last 24 bytes";
    EXPECT_EQ(lines[5], ":00000001FF");
    for (const std::string& l : lines)
        EXPECT_EQ(HexLineChecksum(l), 0) << l << ": a line with its checksum sums to 0";
    EXPECT_EQ(NextHexLine(writer, bytes.data(), &line), 1);
    EXPECT_EQ(HexLineChecksum(":020000020000"), 4);
}

// --- linking the stamp block ------------------------------------------------------------------

TEST(StampInsertBlock, LinksInAddressOrderUnlessItOverlaps) {
    struct Case {
        const char* name;
        std::string image;
        int result;
        std::vector<uint32_t> starts;  // in address order afterwards
    } cases[] = {
        {"image above the stamp: the stamp comes first", Data(0xC000, 16) + Data(0xD000, 16), 0,
         {kStampAddress, 0xC000, 0xD000}},
        {"image below the stamp: the stamp comes last", Data(0x100, 16) + Data(0x8000, 16), 0,
         {0x100, 0x8000, kStampAddress}},
        {"between two blocks", Data(0xC000, 16) + Data(0x100, 16), 0, {0x100, kStampAddress, 0xC000}},
        {"right next to the stamp on both sides", Data(0xBF72, 16) + Data(0xBF8A, 16), 0,
         {0xBF72, kStampAddress, 0xBF8A}},
        {"image data at the stamp's address", Data(0xBF80, 16), 1, {0xBF80}},
        {"overlapping the stamp's last byte", Data(0x100, 16) + Data(0xBF89, 4), 1, {0x100, 0xBF89}},
        {"an empty image", "", 0, {kStampAddress}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingImageContext context;
        ImageModel model;
        int index = AddImageBytes(model, "i.hex", c.image);
        uint32_t line = 0;
        ASSERT_EQ(ScanHexFile(model, index, model.blocks, &line), 0);
        ASSERT_TRUE(SortBlocks(&context, model).IsOk());
        size_t before = model.blocks.size();
        HexBlock_st stamp;
        ASSERT_EQ(WriteStampHex(model, kStampAddress, kStampLength, kSample.data(), &stamp), 0);
        EXPECT_EQ(InsertBlock(model, stamp), c.result);
        EXPECT_EQ(model.blocks.size(), before + (c.result == 0 ? 1 : 0));
        std::vector<uint32_t> starts;
        std::vector<int> order = BlocksInAddressOrder(model.blocks);
        for (int number : order)
            starts.push_back(model.blocks[number - 1].startAddress);
        EXPECT_EQ(starts, c.starts);
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(model.blocks[order[i] - 1].previousBlock, i == 0 ? 0 : order[i - 1]);
            EXPECT_EQ(model.blocks[order[i] - 1].nextBlock, i + 1 == order.size() ? -1 : order[i + 1]);
        }
        if (c.result == 0) {
            EXPECT_EQ(model.LastBlock(), static_cast<int>(before) + 1) << "the new block is the array's last";
        }
    }
}

// --- the drive's stamp ---------------------------------------------------------------------------

TEST(StampDecodeRecord, ChecksLengthSumAndType) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
    } cases[] = {
        {"data", MemoryRecordBytes(0, 0xBF82, {1, 2, 3}), true},
        {"end", MemoryRecordBytes(1, 0, {}), true},
        {"segment", MemoryRecordBytes(2, 0, {0x0B, 0xF8}), true},
        {"type 4 is not taken", MemoryRecordBytes(4, 0, {0, 1}), false},
        {"wrong checksum", MemoryRecordBytes(0, 0xBF82, {1, 2, 3}, 1), false},
        {"count larger than the record", {3, 0, 0, 0, 1, 0xFC}, false},
        {"too short for a record", {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        MemoryRecord record;
        EXPECT_EQ(DecodeMemoryRecord(c.bytes.data(), c.bytes.size(), &record) == 0, c.ok) << c.name;
    }
    MemoryRecord record;
    std::vector<uint8_t> bytes = MemoryRecordBytes(0, 0xBF82, {9, 8});
    ASSERT_EQ(DecodeMemoryRecord(bytes.data(), bytes.size(), &record), 0);
    EXPECT_EQ(record.address, 0xBF82);
    EXPECT_EQ(record.data, (std::vector<uint8_t>{9, 8}));
}

TEST(StampReadBack, FindsAValidStampInTheRecords) {
    std::vector<uint8_t> stamp(kSample.begin(), kSample.end());
    std::vector<uint8_t> erased(16, 0xFF);
    std::vector<uint8_t> withStamp = stamp;
    withStamp.resize(16, 0xFF);
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> records;
        int valid;
    } cases[] = {
        {"a stamp and the rest erased",
         {MemoryRecordBytes(0, 0xBF82, withStamp), MemoryRecordBytes(0, 0xBF92, erased), MemoryRecordBytes(1, 0, {})},
         1},
        {"an erased area", {MemoryRecordBytes(0, 0xBF82, erased), MemoryRecordBytes(1, 0, {})}, 0},
        {"split over two records",
         {MemoryRecordBytes(0, 0xBF82, {stamp.begin(), stamp.begin() + 3}),
          MemoryRecordBytes(0, 0xBF85, {stamp.begin() + 3, stamp.end()}), MemoryRecordBytes(1, 0, {})},
         1},
        {"addressed through a segment record",
         {MemoryRecordBytes(2, 0, {0x0B, 0xF8}), MemoryRecordBytes(0, 0x0002, stamp), MemoryRecordBytes(1, 0, {})}, 1},
        {"a record with a wrong checksum is ignored", {MemoryRecordBytes(0, 0xBF82, stamp, 1)}, 0},
        {"records after the end record are not read",
         {MemoryRecordBytes(1, 0, {}), MemoryRecordBytes(0, 0xBF82, stamp)}, 0},
        {"data outside the window is not copied", {MemoryRecordBytes(0, 0xBF70, withStamp)}, 0},
        {"no record at all", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BootValue<int> read = ReadDriveStamp(Script(c.records));
        EXPECT_EQ(read.value, c.valid);
        EXPECT_TRUE(read.IsOk());
    }
}

TEST(StampReadBack, AFailedReadIsNeverTakenForNoStamp) {
    std::vector<uint8_t> erased(16, 0xFF);
    const BootValue<int> failedRead = ReadDriveStamp(Script({MemoryRecordBytes(0, 0xBF82, erased)}, true));
    EXPECT_EQ(failedRead.value, 0);
    EXPECT_TRUE(failedRead.IsFailed());
    // The source made its own report; this read adds none.
    EXPECT_EQ(failedRead.result.messageId, 0);

    // A drive that never ends its records.
    RecordingImageContext context;
    std::vector<uint8_t> record = MemoryRecordBytes(0, 0xBF82, erased);
    StampRecordSource endless = [&record](std::vector<uint8_t>& out) {
        out = record;
        return RecordResult::Record;
    };
    const BootValue<int> endlessRead = ReadDriveStamp(endless, nullptr, 50, &context);
    EXPECT_EQ(endlessRead.value, 0);
    EXPECT_TRUE(endlessRead.IsFailed());
    EXPECT_EQ(endlessRead.result.messageId, kMsgStampRead);
    EXPECT_EQ(endlessRead.result.detail, static_cast<uint32_t>(kDetailStampReadEndless));
    ASSERT_EQ(context.fatals.size(), 1u);
    EXPECT_EQ(context.fatals[0].message, kMsgStampRead);
    EXPECT_EQ(context.fatals[0].detail, static_cast<uint32_t>(kDetailStampReadEndless));
}

TEST(StampFlow, ANewStampIsProgrammedWithTheImage) {
    // What the programming sequence does when the drive holds no stamp.
    UtcZone utc;
    win::FakeClock clock(UtcTime(2024, 12, 31, 23, 59, 58));
    win::ScopedClock installed(clock);
    RecordingImageContext context;
    ImageModel model;
    int index = AddImageBytes(model, "fw.hex", ImageText(0x0, std::string(0x100, 'a')));
    uint32_t line = 0;
    ASSERT_EQ(ScanHexFile(model, index, model.blocks, &line), 0);
    index = AddImageBytes(model, "fw2.hex", ImageText(0xC000, std::string(0x40, 'b')));
    ASSERT_EQ(ScanHexFile(model, index, model.blocks, &line), 0);
    ASSERT_TRUE(SortBlocks(&context, model).IsOk());

    std::vector<uint8_t> erased(16, 0xFF);
    const BootValue<int> erasedRead =
        ReadDriveStamp(Script({MemoryRecordBytes(0, 0xBF82, erased), MemoryRecordBytes(1, 0, {})}));
    ASSERT_EQ(erasedRead.value, 0);
    uint8_t stamp[8];
    MakeStamp(stamp);
    HexBlock_st block;
    ASSERT_EQ(WriteStampHex(model, kStampAddress, kStampLength, stamp, &block), 0);
    ASSERT_EQ(InsertBlock(model, block), 0);
    std::array<uint32_t, 3> totals{};
    AssignFlashRegions(&context, model, FlashLayoutFor(1), totals);
    EXPECT_EQ(totals[0], 0x100u + 0x40u + 8u);
    std::vector<int> order = BlocksInAddressOrder(model.blocks);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(model.blocks[order[1] - 1].fileIndex, kFirstMemoryFile);
    EXPECT_EQ(model.blocks[order[1] - 1].regionId, kRegionMain);

    // Reading the stamp back as the drive would hand it over.
    std::vector<uint8_t> programmed(stamp, stamp + 8);
    const BootValue<int> programmedRead = ReadDriveStamp(Script({MemoryRecordBytes(0, 0xBF82, programmed)}));
    EXPECT_EQ(programmedRead.value, 1);
}
