#include "sim/boot/IntelHexText.h"

#include "platform/win/numbers.h"

#include <algorithm>

namespace bootsim {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& text, uint8_t byte)
{
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
}

std::vector<uint8_t> PageRecordData(uint32_t page, bool segmentRecords)
{
    uint32_t value = segmentRecords ? page * 4096 : page;
    return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

}  // namespace

std::string FormatHexRecord(uint8_t type, uint16_t address, const std::vector<uint8_t>& data)
{
    std::string text = ":";
    uint8_t sum = static_cast<uint8_t>(data.size()) + static_cast<uint8_t>(address >> 8) +
                  static_cast<uint8_t>(address) + type;
    AppendHexByte(text, static_cast<uint8_t>(data.size()));
    AppendHexByte(text, static_cast<uint8_t>(address >> 8));
    AppendHexByte(text, static_cast<uint8_t>(address));
    AppendHexByte(text, type);
    for (uint8_t byte : data) {
        AppendHexByte(text, byte);
        sum += byte;
    }
    AppendHexByte(text, static_cast<uint8_t>(-sum));
    return text;
}

std::string FormatIntelHex(const HexData& data, const HexWriteOptions& options)
{
    const size_t perRecord = std::clamp<size_t>(options.recordBytes, 1, 255);
    const bool segments = options.segmentRecords;
    std::string text;
    std::optional<uint32_t> page;
    auto it = data.begin();
    while (it != data.end()) {
        uint32_t address = it->first;
        uint32_t thisPage = address >> 16;
        if (page != thisPage) {
            if (thisPage != 0 || options.pageRecordForPageZero || page) {
                uint8_t type = segments ? 2 : 4;
                text += FormatHexRecord(type, 0, PageRecordData(thisPage, segments));
                text += options.lineEnd;
            }
            page = thisPage;
        }
        std::vector<uint8_t> bytes;
        uint32_t next = address;
        while (it != data.end() && it->first == next && bytes.size() < perRecord && (next >> 16) == thisPage) {
            bytes.push_back(it->second);
            ++it;
            ++next;
        }
        text += FormatHexRecord(0, static_cast<uint16_t>(address), bytes);
        text += options.lineEnd;
    }
    if (options.endRecord) {
        text += FormatHexRecord(1, 0, {});
        text += options.lineEnd;
    }
    return text;
}

std::optional<HexData> ParseIntelHex(std::string_view text)
{
    HexData data;
    uint32_t base = 0;
    size_t i = 0;
    auto readByte = [&](uint8_t& out) {
        if (i + 2 > text.size())
            return false;
        int high = win::HexDigitValue(text[i]);
        int low = win::HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out = static_cast<uint8_t>(high * 16 + low);
        i += 2;
        return true;
    };
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != ':')
            return std::nullopt;
        ++i;
        uint8_t count = 0, high = 0, low = 0, type = 0;
        if (!readByte(count) || !readByte(high) || !readByte(low) || !readByte(type))
            return std::nullopt;
        std::vector<uint8_t> bytes(count);
        for (uint8_t& b : bytes)
            if (!readByte(b))
                return std::nullopt;
        uint8_t checksum = 0;
        if (!readByte(checksum))
            return std::nullopt;
        uint8_t sum = count + high + low + type + checksum;
        for (uint8_t b : bytes)
            sum += b;
        if (sum != 0)
            return std::nullopt;
        uint16_t address = static_cast<uint16_t>(high << 8 | low);
        switch (type) {
        case 0:
            for (size_t k = 0; k < bytes.size(); ++k)
                data[base + address + static_cast<uint32_t>(k)] = bytes[k];
            break;
        case 1:
            return data;
        case 2:
        case 4:
            if (count != 2)
                return std::nullopt;
            base = static_cast<uint32_t>(bytes[0] << 8 | bytes[1]) << (type == 2 ? 4 : 16);
            break;
        case 3:
        case 5:
            break;
        default:
            return std::nullopt;
        }
    }
    return data;
}

HexData MakeHexData(uint32_t address, const std::vector<uint8_t>& bytes)
{
    HexData data;
    for (size_t k = 0; k < bytes.size(); ++k)
        data[address + static_cast<uint32_t>(k)] = bytes[k];
    return data;
}

std::vector<uint32_t> FlashMismatches(const std::vector<uint8_t>& flash, const HexData& expected, size_t max)
{
    std::vector<uint32_t> mismatches;
    auto it = expected.begin();
    for (uint32_t a = 0; a < flash.size() && mismatches.size() < max; ++a) {
        while (it != expected.end() && it->first < a)
            ++it;
        uint8_t want = (it != expected.end() && it->first == a) ? it->second : 0xFF;
        if (flash[a] != want)
            mismatches.push_back(a);
    }
    for (; it != expected.end() && mismatches.size() < max; ++it)
        if (it->first >= flash.size())
            mismatches.push_back(it->first);
    return mismatches;
}

}  // namespace bootsim
