// The sysfs attribute readers on arbitrary bytes: numbers read back the same,
// texts come out as printable UTF-8 within their size.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ftdi/SysfsAttribute.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// Whether text is well-formed UTF-8 without control characters.
bool PrintableUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0))
            return false;
        i += length;
    }
    return true;
}

void CheckNumber(std::string_view raw, int base, uint32_t max)
{
    const auto value = ftdi::ParseAttributeNumber(raw, base, max);
    if (!value)
        return;
    Check(*value <= max);
    char digits[40];
    const auto end = std::to_chars(digits, digits + sizeof digits, *value, base).ptr;
    const std::string again = " " + std::string(digits, end) + "\n";
    Check(ftdi::ParseAttributeNumber(again, base, max) == value);
}

void CheckText(std::string_view raw, size_t maxBytes)
{
    const std::string text = ftdi::CleanAttributeText(raw, maxBytes);
    Check(text.size() <= maxBytes);
    Check(PrintableUtf8(text));
    Check(ftdi::CleanAttributeText(text, maxBytes) == text);
    // A smaller size cuts the same text shorter.
    const std::string shorter = ftdi::CleanAttributeText(raw, maxBytes / 2);
    Check(text.compare(0, shorter.size(), shorter) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    CheckNumber(raw, 16, 0xFFFF);
    CheckNumber(raw, 16, 0xFF);
    CheckNumber(raw, 10, 0xFF);
    CheckNumber(raw, 10, UINT32_MAX);
    CheckText(raw, 15);
    CheckText(raw, 63);
    CheckText(raw, ftdi::kMaxAttributeBytes);
    return 0;
}
