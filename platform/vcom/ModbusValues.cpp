#include "platform/vcom/ModbusValues.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/win/numbers.h"

namespace vcom::modbus {

std::optional<uint8_t> UnitOfNode(int node)
{
    if (node < 0 || node > kMaxUnit)
        return std::nullopt;
    if (node == 0)
        return kModbusSingleDriveUnit;
    return static_cast<uint8_t>(node);
}

NameAndSet SplitSetSuffix(std::string_view name)
{
    NameAndSet result;
    size_t n = name.size();
    if (n >= 3 && name[n - 2] == '.' && name[n - 1] >= '0' && name[n - 1] <= '0' + kMaxSet) {
        result.base = std::string(name.substr(0, n - 2));
        result.set = name[n - 1] - '0';
    } else {
        result.base = std::string(name);
    }
    return result;
}

std::optional<uint16_t> WireAddress(int64_t registerNumber, int count)
{
    if (count < 1 || registerNumber < kFirstRegisterNumber)
        return std::nullopt;
    if (registerNumber + count - 1 > kLastRegisterNumber)
        return std::nullopt;
    return static_cast<uint16_t>(registerNumber - kFirstRegisterNumber);
}

int ResolveEntry(int dataType, int registers, int registerNumber, int set, RegisterSpan& span)
{
    bool text = dataType == kTextType;
    if (dataType != kNumberType && !text)
        return kNotPossibleOnLink;
    if (text ? (registers < 1 || registers > kMaxTextRegisters) : (registers != 1 && registers != 2))
        return kNotPossibleOnLink;
    int64_t number = int64_t{registerNumber} + int64_t{set > 0 ? set : 0} * kModbusSetStride;
    std::optional<uint16_t> address = WireAddress(number, registers);
    if (!address)
        return kNotPossibleOnLink;
    span.wireAddress = *address;
    span.count = static_cast<uint16_t>(registers);
    span.text = text;
    return kOk;
}

std::optional<std::vector<uint16_t>> NumberToRegisters(std::string_view text, int count)
{
    std::optional<int64_t> value = win::ParseInt64(text);
    if (!value)
        return std::nullopt;
    if (count == 1) {
        if (*value < -32768 || *value > 65535)
            return std::nullopt;
        return std::vector<uint16_t>{static_cast<uint16_t>(static_cast<uint64_t>(*value) & 0xFFFFu)};
    }
    if (count == 2) {
        if (*value < -2147483648LL || *value > 4294967295LL)
            return std::nullopt;
        uint32_t bits = static_cast<uint32_t>(static_cast<uint64_t>(*value) & 0xFFFFFFFFu);
        return std::vector<uint16_t>{static_cast<uint16_t>(bits >> 16), static_cast<uint16_t>(bits & 0xFFFFu)};
    }
    return std::nullopt;
}

std::string RegistersToNumber(std::span<const uint16_t> registers, bool isSigned)
{
    if (registers.size() == 1) {
        if (isSigned)
            return win::FormatInt(static_cast<int16_t>(registers[0]));
        return win::FormatUnsigned(registers[0]);
    }
    if (registers.size() == 2) {
        uint32_t bits = (uint32_t{registers[0]} << 16) | registers[1];
        if (isSigned)
            return win::FormatInt(static_cast<int32_t>(bits));
        return win::FormatUnsigned(bits);
    }
    return "";
}

std::optional<std::vector<uint16_t>> TextToRegisters(std::string_view text, int count)
{
    if (count < 1 || count > kMaxTextRegisters || text.size() > size_t(2 * count))
        return std::nullopt;
    std::vector<uint16_t> out(static_cast<size_t>(count), 0);
    for (size_t i = 0; i < text.size(); ++i) {
        uint16_t byte = static_cast<uint8_t>(text[i]);
        out[i / 2] = static_cast<uint16_t>(out[i / 2] | (i % 2 == 0 ? byte << 8 : byte));
    }
    return out;
}

std::string RegistersToText(std::span<const uint16_t> registers)
{
    std::string text;
    for (uint16_t reg : registers) {
        char high = static_cast<char>(reg >> 8);
        char low = static_cast<char>(reg & 0xFFu);
        if (high == '\0')
            break;
        text.push_back(high);
        if (low == '\0')
            break;
        text.push_back(low);
    }
    return text;
}

}  // namespace vcom::modbus
