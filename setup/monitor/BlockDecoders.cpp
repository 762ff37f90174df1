#include "setup/monitor/BlockDecoders.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"

#include <algorithm>
#include <bit>
#include <charconv>

namespace {

std::optional<uint16_t> HexWord(std::string_view word)
{
    uint16_t value = 0;
    for (char c : word) {
        const int digit = win::HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = static_cast<uint16_t>(value * 16 + digit);
    }
    return value;
}

std::string FixedFour(double value)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    return ec == std::errc() ? std::string(buffer, end) : std::string(kUnknownValue);
}

template <typename Table, typename Decode>
std::vector<BlockValue> ShowBlock(const Table& table, int resource, std::string_view answer, Decode decode)
{
    std::vector<BlockValue> values;
    const int block = table.BlockOf(resource);
    if (block < 0)
        return values;
    const BlockAnswer bytes(answer);
    const std::vector<int> members = table.MembersOf(block);
    const CMonitorRes* first = table.Find(members.front());
    for (int q : members)
        values.push_back({q, decode(bytes, *first, *table.Find(q))});
    return values;
}

}  // namespace

BlockAnswer::BlockAnswer(std::string_view text)
{
    m_Bytes.reserve(text.size() / 2);
    for (size_t at = 0; at + 4 <= text.size(); at += 4) {
        std::optional<uint16_t> word = HexWord(text.substr(at, 4));
        m_Bytes.push_back(word ? std::optional<uint8_t>(static_cast<uint8_t>(*word & 0xFF)) : std::nullopt);
        m_Bytes.push_back(word ? std::optional<uint8_t>(static_cast<uint8_t>(*word >> 8)) : std::nullopt);
    }
}

std::optional<uint32_t> BlockAnswer::Little(uint64_t offset, uint32_t bytes) const
{
    if (bytes < 1 || bytes > 4 || offset >= m_Bytes.size() || m_Bytes.size() - offset < bytes)
        return std::nullopt;
    uint32_t value = 0;
    for (uint32_t i = bytes; i-- > 0;) {
        const std::optional<uint8_t>& byte = m_Bytes[static_cast<size_t>(offset + i)];
        if (!byte)
            return std::nullopt;
        value = (value << 8) | *byte;
    }
    return value;
}

std::string PlcValueText(const BlockAnswer& answer, uint64_t offset, const CMonitorRes& resource)
{
    const std::string type = resource.GetType();
    if (type != "01" && type != "02" && type != "03" && type != "04")
        return std::string(kUnknownValue);
    std::optional<uint32_t> value = answer.Little(offset, resource.MemberBytes());
    if (!value)
        return std::string(kUnknownValue);
    if (type == "01")
        return ((*value >> ((resource.ElementNumber() - 1) % 16)) & 1) != 0 ? "1" : "0";
    if (type == "02")
        return win::FormatUnsigned(*value);
    if (type == "03")
        return win::FormatInt(static_cast<int16_t>(*value));
    return win::FormatInt(static_cast<int32_t>(*value));
}

std::string McValueText(const BlockAnswer& answer, uint64_t offset)
{
    std::optional<uint32_t> value = answer.Little(offset, CMonitorResMc::kElementBytes);
    if (!value)
        return std::string(kUnknownValue);
    return FixedFour(static_cast<int32_t>(*value) / 10000.0);
}

std::vector<BlockValue> ShowPlcBlock(const CMonitorResPlc& table, int resource, std::string_view answer)
{
    return ShowBlock(table, resource, answer,
                     [](const BlockAnswer& bytes, const CMonitorRes& first, const CMonitorRes& member) {
                         // Addresses wrap at 32 bits; the block lies after its first member.
                         const uint32_t offset = member.Address() - first.Address();
                         return PlcValueText(bytes, offset, member);
                     });
}

std::vector<BlockValue> ShowMcBlock(const CMonitorResMc& table, int resource, std::string_view answer)
{
    return ShowBlock(table, resource, answer,
                     [](const BlockAnswer& bytes, const CMonitorRes& first, const CMonitorRes& member) {
                         const uint64_t elements =
                             static_cast<uint64_t>(member.ElementNumber() - first.ElementNumber());
                         return McValueText(bytes, elements * CMonitorResMc::kElementBytes);
                     });
}

bool IsDoubleSlotName(std::string_view mnemonic)
{
    if (!mnemonic.starts_with("%V") || mnemonic.size() < 3)
        return false;
    std::string_view digits = mnemonic.substr(2);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    std::optional<uint32_t> number = win::ParseUnsigned(digits);
    return number && *number >= 60 && *number <= 69;
}

std::string DoubleSlotText(std::string_view value)
{
    const std::string text = win::Trim(value);
    if (text.empty() || text.size() > 16)
        return {};
    uint64_t bits = 0;
    for (char c : text) {
        const int digit = win::HexDigitValue(c);
        if (digit < 0)
            return {};
        bits = bits * 16 + static_cast<uint64_t>(digit);
    }
    return win::FormatDouble(std::bit_cast<double>(bits), 6);
}

std::string DoubleSlotValue(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    std::string text = win::FormatHex(static_cast<uint32_t>(bits >> 32), false, 8);
    text += win::FormatHex(static_cast<uint32_t>(bits), false, 8);
    return text;
}
