#include "setup/boot/engine/BootStamp.h"

#include <algorithm>

#include "platform/win/clock.h"
#include "platform/win/numbers.h"

namespace boot {

namespace {

// The extended segment address record can name segments of the first MiB only.
constexpr uint32_t kHexWriterLimit = 0x100000;
constexpr uint32_t kMaxDataPerLine = 32;

std::string Hex2(uint32_t value) { return win::FormatHex(value & 0xFF, true, 2); }
std::string Hex4(uint32_t value) { return win::FormatHex(value & 0xFFFF, true, 4); }

// A character that is no digit adds 0 to the sum.
int HexValue(char c) { return std::max(0, win::HexDigitValue(c)); }

std::string WithChecksum(std::string line) {
    line += Hex2(0x100u - HexLineChecksum(line));
    return line;
}

std::string SegmentRecord(uint32_t page) { return WithChecksum(":02000002" + Hex4(page * 4096)); }

}  // namespace

// --- CRC and encoding -------------------------------------------------------------

uint8_t StampCrcStep(uint8_t d, uint8_t constant, uint8_t crc) {
    for (int bit = 0; bit < 8; ++bit) {
        bool t = ((d ^ crc) & 1) != 0;
        if (t)
            crc ^= constant;
        crc = static_cast<uint8_t>(crc >> 1);
        if (t)
            crc |= 0x80;
        d = static_cast<uint8_t>(d >> 1);
    }
    return crc;
}

uint8_t StampCrc(const Stamp& stamp) {
    Stamp bytes = stamp;
    bytes[2] = stamp[7];
    uint8_t crc = kStampCrcStart;
    for (size_t i = 0; i < 7; ++i)
        crc = StampCrcStep(bytes[i], kStampCrcConstant, crc);
    return crc;
}

bool IsValidStamp(const Stamp& stamp) { return StampCrc(stamp) == stamp[2]; }

Stamp EncodeStamp(const std::tm& local, uint16_t random) {
    Stamp stamp{};
    uint32_t timeWord = (static_cast<uint32_t>(local.tm_min) & 0x3F) |
                        ((static_cast<uint32_t>(local.tm_hour) & 0x1F) << 6) |
                        ((static_cast<uint32_t>(local.tm_mday) & 0x1F) << 11);
    uint32_t dateWord = ((static_cast<uint32_t>(local.tm_year + 1900)) & 0xFFF) |
                        ((static_cast<uint32_t>(local.tm_mon + 1) & 0xF) << 12);
    uint8_t seconds = static_cast<uint8_t>(local.tm_sec);
    stamp[0] = static_cast<uint8_t>(random & 0xFF);
    stamp[1] = static_cast<uint8_t>(random >> 8);
    stamp[3] = static_cast<uint8_t>(timeWord & 0xFF);
    stamp[4] = static_cast<uint8_t>(timeWord >> 8);
    stamp[5] = static_cast<uint8_t>(dateWord & 0xFF);
    stamp[6] = static_cast<uint8_t>(dateWord >> 8);
    stamp[7] = seconds;
    stamp[2] = seconds;
    stamp[2] = StampCrc(stamp);
    return stamp;
}

uint16_t StampRandom(uint32_t seed) {
    // A linear congruential generator with a 15-bit result.
    uint32_t state = seed * 214013u + 2531011u;
    return static_cast<uint16_t>((state >> 16) & 0x7FFF);
}

void MakeStamp(uint8_t out[8]) {
    std::time_t now = win::WallTime();
    uint16_t random = StampRandom(static_cast<uint32_t>(now));
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        local = std::tm{};
    Stamp stamp = EncodeStamp(local, random);
    std::copy(stamp.begin(), stamp.end(), out);
}

// --- memory files ---------------------------------------------------------------------

int OpenMemoryFile(ImageModel& model) {
    for (int i = 0; i < kMemoryFileCount; ++i) {
        MemoryFile& file = model.memoryFiles[i];
        if (!file.taken) {
            file = MemoryFile{};
            file.taken = true;
            return kFirstMemoryFile + i;
        }
    }
    return 0;
}

int AppendMemoryFile(ImageModel& model, int handle, const uint8_t* bytes, size_t count) {
    if (handle < kFirstMemoryFile || handle >= kFirstMemoryFile + kMemoryFileCount)
        return 1;
    MemoryFile& file = model.memoryFiles[handle - kFirstMemoryFile];
    if (!file.taken || count > kMemoryFileSize - file.size || (count > 0 && bytes == nullptr))
        return 1;
    std::copy(bytes, bytes + count, file.bytes.begin() + static_cast<long>(file.size));
    file.size += count;
    return 0;
}

// --- Intel-HEX text ---------------------------------------------------------------------

uint8_t HexLineChecksum(const std::string& line) {
    size_t at = line.find(':');
    at = at == std::string::npos ? 0 : at + 1;
    uint32_t sum = 0;
    for (; at + 1 < line.size(); at += 2)
        sum += static_cast<uint32_t>(HexValue(line[at]) * 16 + HexValue(line[at + 1]));
    return static_cast<uint8_t>(sum);
}

int NextHexLine(HexLineWriter& writer, const uint8_t* bytes, std::string* line) {
    switch (writer.state) {
    case HexLineWriter::State::Start:
        writer.page = writer.start >> 16;
        writer.written = 0;
        *line = SegmentRecord(writer.page);
        writer.state = HexLineWriter::State::Writing;
        return 0;
    case HexLineWriter::State::Writing: {
        if (writer.written >= writer.length) {
            *line = ":00000001FF";
            writer.state = HexLineWriter::State::Finished;
            return 0;
        }
        uint32_t address = writer.start + writer.written;
        if ((address >> 16) != writer.page) {
            writer.page = address >> 16;
            *line = SegmentRecord(writer.page);
            return 0;
        }
        // A record never runs into the next page: its address field could
        // not say where its bytes go.
        uint32_t n = std::min({kMaxDataPerLine, writer.length - writer.written, 0x10000u - (address & 0xFFFF)});
        std::string text = ":" + Hex2(n) + Hex4(address - writer.page * 65536) + "00";
        for (uint32_t i = 0; i < n; ++i)
            text += Hex2(bytes[writer.written + i]);
        *line = WithChecksum(text);
        writer.written += n;
        return 0;
    }
    case HexLineWriter::State::Finished:
        break;
    }
    return 1;
}

int WriteStampHex(ImageModel& model, uint32_t address, uint32_t length, const uint8_t* bytes, HexBlock_st* block) {
    if (length == 0 || bytes == nullptr || address >= kHexWriterLimit || length > kHexWriterLimit - address)
        return kReadFailed;
    int handle = OpenMemoryFile(model);
    if (handle == 0)
        return kReadFailed;
    HexLineWriter writer;
    writer.start = address;
    writer.length = length;
    std::string line;
    // Each data line carries at least one byte; two lines per byte bound it.
    for (uint64_t lines = 0; lines < 2ull * length + 4; ++lines) {
        if (NextHexLine(writer, bytes, &line) != 0)
            break;
        line += "\n";
        if (AppendMemoryFile(model, handle, reinterpret_cast<const uint8_t*>(line.data()), line.size()) != 0)
            return kReadFailed;
    }
    if (writer.state != HexLineWriter::State::Finished || SeekImageFile(model, handle, 0, 0) != 0)
        return kReadFailed;
    std::vector<HexBlock_st> blocks;
    uint32_t errorLine = 0;
    int result = ScanHexFile(model, handle, blocks, &errorLine, nullptr);
    if (result != 0)
        return result;
    if (blocks.size() != 1)
        return kReadFailed;
    if (block != nullptr)
        *block = blocks.front();
    return 0;
}

int InsertBlock(ImageModel& model, const HexBlock_st& block) {
    std::vector<HexBlock_st>& blocks = model.blocks;
    std::vector<int> order = BlocksInAddressOrder(blocks);
    for (int number : order) {
        const HexBlock_st& other = blocks[number - 1];
        if (!(block.startAddress > other.endAddress) && !(block.endAddress < other.startAddress))
            return 1;
    }
    if (blocks.size() >= kMaxBlocks)
        return 1;
    HexBlock_st added = block;
    int slot = static_cast<int>(blocks.size()) + 1;
    int before = 0;
    for (int number : order) {
        if (blocks[number - 1].startAddress > block.endAddress) {
            before = number;
            break;
        }
    }
    if (before != 0) {
        HexBlock_st& after = blocks[before - 1];
        added.previousBlock = after.previousBlock;
        added.nextBlock = before;
        if (after.previousBlock != 0)
            blocks[after.previousBlock - 1].nextBlock = slot;
        after.previousBlock = slot;
    } else {
        int last = order.empty() ? 0 : order.back();
        added.previousBlock = last;
        added.nextBlock = -1;
        if (last != 0)
            blocks[last - 1].nextBlock = slot;
    }
    blocks.push_back(added);
    return 0;
}

// --- the drive's stamp ----------------------------------------------------------------------

int DecodeMemoryRecord(const uint8_t* bytes, size_t count, MemoryRecord* record) {
    if (bytes == nullptr || count < 5)
        return 1;
    size_t dataCount = bytes[0];
    if (count != dataCount + 5)
        return 2;
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += bytes[i];
    if ((sum & 0xFF) != 0)
        return 3;
    uint8_t type = bytes[3];
    if (type > 2)
        return 4;
    if (record != nullptr) {
        record->type = type;
        record->address = static_cast<uint16_t>((bytes[1] << 8) | bytes[2]);
        record->data.assign(bytes + 4, bytes + 4 + dataCount);
    }
    return 0;
}

BootValue<int> ReadDriveStamp(const StampRecordSource& source, Stamp* stampOut, size_t maxRecords,
                              ImageContext* context) {
    std::array<uint8_t, kStampWindow> window{};
    uint32_t segment = 0;
    bool ended = false;
    std::vector<uint8_t> bytes;
    for (size_t taken = 0; taken < maxRecords && !ended; ++taken) {
        bytes.clear();
        RecordResult result = source ? source(bytes) : RecordResult::Failed;
        if (result == RecordResult::Failed)
            return BootValue<int>::Failed(BootResult::Fail());
        if (result == RecordResult::End)
            break;
        MemoryRecord record;
        if (DecodeMemoryRecord(bytes.data(), bytes.size(), &record) != 0)
            continue;
        if (record.type == 1) {
            ended = true;
        } else if (record.type == 2) {
            if (record.data.size() >= 2)
                segment = static_cast<uint32_t>((record.data[0] << 8) | record.data[1]);
        } else {
            long long offset = static_cast<long long>(segment) * 16 + record.address - kStampAddress;
            long long count = static_cast<long long>(record.data.size());
            if (offset >= 0 && offset + count < static_cast<long long>(kStampWindow))
                std::copy(record.data.begin(), record.data.end(), window.begin() + offset);
        }
        if (taken + 1 == maxRecords && !ended) {
            // A read that never ends cannot tell what the drive holds.
            if (context != nullptr)
                context->Fatal({kMsgStampRead, 0, 0, kDetailStampReadEndless, ""});
            return BootValue<int>::Failed(BootResult::Fail(kMsgStampRead, kDetailStampReadEndless));
        }
    }
    Stamp stamp{};
    std::copy(window.begin(), window.begin() + kStampLength, stamp.begin());
    if (stampOut != nullptr)
        *stampOut = stamp;
    return BootValue<int>::Ok(IsValidStamp(stamp) ? 1 : 0);
}

}  // namespace boot
