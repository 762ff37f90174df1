#include "setup/wizards/SetupControls.h"

#include "setup/model/ParameterKinds.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace setup {

std::optional<int64_t> ParseLeadingInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    size_t digits = i;
    if (digits < text.size() && (text[digits] == '-' || text[digits] == '+'))
        ++digits;
    if (digits >= text.size() || !std::isdigit(static_cast<unsigned char>(text[digits])))
        return std::nullopt;
    errno = 0;
    const long long value = std::strtoll(text.c_str() + i, nullptr, 10);
    if (errno == ERANGE)
        return std::nullopt;
    return static_cast<int64_t>(value);
}

std::optional<std::string> BitControlText(const std::string& currentText, BitChange change, int lengthBytes)
{
    const std::optional<int64_t> current = ParseLeadingInt(currentText);
    if (!current)
        return std::nullopt;
    // As the descriptors count lengths: 1 and 2 bytes, anything else 4.
    const int bits = lengthBytes == 1 ? 8 : lengthBytes == 2 ? 16 : 32;
    const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (uint32_t{1} << bits) - 1;
    const uint32_t value = ((static_cast<uint32_t>(*current) & ~change.clear) | change.set) & mask;
    if (*current < 0) {
        // Signed: the written text keeps the parameter's own sign bit.
        int64_t signedValue = value;
        if (value & (uint32_t{1} << (bits - 1)))
            signedValue -= int64_t{1} << bits;
        return std::to_string(signedValue);
    }
    return std::to_string(value);
}

std::optional<uint32_t> ParseBinary(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const size_t last = text.find_last_not_of(" \t");
    const std::string digits = text.substr(first, last - first + 1);
    if (digits.size() > 32 || digits.find_first_not_of("01") != std::string::npos)
        return std::nullopt;
    uint32_t value = 0;
    for (char digit : digits)
        value = (value << 1) | static_cast<uint32_t>(digit - '0');
    return value;
}

namespace {

constexpr int kBitFieldType = 2;

const CBParameter* AsBitField(const CParametro* item)
{
    return item && item->GetDataType() == kBitFieldType ? dynamic_cast<const CBParameter*>(item) : nullptr;
}

}  // namespace

std::optional<uint32_t> BitValueOf(const CParametro* item, const std::string& text)
{
    if (AsBitField(item))
        return ParseBinary(text);
    const std::optional<int64_t> value = ParseLeadingInt(text);
    if (!value)
        return std::nullopt;
    return static_cast<uint32_t>(*value);
}

std::optional<std::string> BitWriteText(const CParametro* item, const std::string& currentText, BitChange change)
{
    if (const CBParameter* bits = AsBitField(item)) {
        const std::optional<uint32_t> current = ParseBinary(currentText);
        if (!current)
            return std::nullopt;
        const std::optional<std::string> decimal = BitControlText(std::to_string(*current), change, item->GetLength());
        if (!decimal)
            return std::nullopt;
        return bits->FormatBits(*decimal, true);
    }
    return BitControlText(currentText, change, item ? item->GetLength() : 2);
}

std::optional<int> ValueComboPosition(const std::vector<std::string>& table, const std::string& value)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == value)
            return static_cast<int>(i);
    return std::nullopt;
}

std::vector<std::string> DescriptorComboItems(const CVParameter& parameter)
{
    std::vector<std::string> items;
    if (!parameter.HasEnumeratedValues() || parameter.GetDataType() != 0)
        return items;
    for (int i = 0; i < parameter.GetEnumCount(); ++i)
        items.push_back(parameter.GetEnumText(i) + "(" + parameter.GetEnumValueText(i) + ")");
    return items;
}

int DescriptorComboSelection(const CVParameter& parameter, const std::string& valueText)
{
    for (int i = 0; i < parameter.GetEnumCount(); ++i)
        if (parameter.GetEnumValueText(i) == valueText)
            return i;
    return 0;
}

}  // namespace setup
