#include "sim/boot/BootWire.h"

#include <charconv>

namespace bootsim::wire {

uint32_t Le32(const std::vector<uint8_t>& m, size_t at)
{
    return static_cast<uint32_t>(m[at]) | static_cast<uint32_t>(m[at + 1]) << 8 |
           static_cast<uint32_t>(m[at + 2]) << 16 | static_cast<uint32_t>(m[at + 3]) << 24;
}

uint16_t Le16(const std::vector<uint8_t>& m, size_t at)
{
    return static_cast<uint16_t>(m[at] | m[at + 1] << 8);
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutLe16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

uint8_t SumFrom(const std::vector<uint8_t>& m, size_t from)
{
    uint8_t sum = 0;
    for (size_t i = from; i < m.size(); ++i)
        sum += m[i];
    return sum;
}

std::string Hex(uint32_t v)
{
    char buffer[12];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, 16);
    (void)error;
    return "0x" + std::string(buffer, end);
}

std::string Dec(long long v)
{
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
    (void)error;
    return std::string(buffer, end);
}

// A binary record: ':' count address(2, high first) type data checksum.
std::vector<uint8_t> BinaryRecord(uint8_t type, uint16_t address, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> r;
    r.reserve(data.size() + 6);
    r.push_back(kRecordMark);
    r.push_back(static_cast<uint8_t>(data.size()));
    r.push_back(static_cast<uint8_t>(address >> 8));
    r.push_back(static_cast<uint8_t>(address));
    r.push_back(type);
    for (uint8_t byte : data)
        r.push_back(byte);
    r.push_back(static_cast<uint8_t>(-SumFrom(r, 1)));
    return r;
}

bool KnownHeader(uint8_t h)
{
    switch (h) {
    case kOk:
    case kLoad:
    case kCommand:
    case kSegmentRequest:
    case kSegmentPrepare:
    case kBurn:
    case kEraseRequest:
    case kShortRead:
    case kLongRead:
    case kWindowOpen:
    case kWindowErase:
    case kChunkStart:
    case kChunkCommit:
    case kClose:
        return true;
    default:
        return false;
    }
}

}  // namespace bootsim::wire
