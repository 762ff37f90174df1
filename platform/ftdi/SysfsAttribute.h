#pragma once
// Readers of the text of one sysfs attribute file. The USB attributes come
// from the device (strings) or from the kernel (numbers); either may be
// missing, empty or garbage in a damaged or fake tree.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ftdi {

// A sysfs attribute is at most one page; a longer file is no attribute.
inline constexpr size_t kMaxAttributeBytes = 4096;

// A number attribute: "0403\n" (base 16), " 2\n" (base 10). The whole text
// but blanks and line ends around it must be the number, with no sign and no
// prefix, and at most max. Empty otherwise.
inline std::optional<uint32_t> ParseAttributeNumber(std::string_view raw, int base, uint32_t max)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!raw.empty() && blank(raw.front()))
        raw.remove_prefix(1);
    while (!raw.empty() && blank(raw.back()))
        raw.remove_suffix(1);
    if (raw.empty() || raw.front() == '+' || raw.front() == '-')
        return std::nullopt;
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(raw.data(), raw.data() + raw.size(), value, base);
    if (error != std::errc() || end != raw.data() + raw.size() || value > max)
        return std::nullopt;
    return value;
}

// A text attribute (serial, product) as it may be printed on a terminal:
// the line end the kernel adds is dropped; control characters (C0, DEL, C1)
// and bytes that are not well-formed UTF-8 each become '?'; the result is cut
// to at most maxBytes without splitting a character.
inline std::string CleanAttributeText(std::string_view raw, size_t maxBytes)
{
    if (!raw.empty() && raw.back() == '\n')
        raw.remove_suffix(1);
    std::string out;
    size_t i = 0;
    while (i < raw.size()) {
        const auto lead = static_cast<unsigned char>(raw[i]);
        size_t length = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        }
        bool wellFormed = length > 0 && i + length <= raw.size();
        for (size_t k = 1; wellFormed && k < length; ++k) {
            const auto next = static_cast<unsigned char>(raw[i + k]);
            wellFormed = (next & 0xC0u) == 0x80u;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (wellFormed && length == 3)
            wellFormed = code >= 0x800 && (code < 0xD800 || code > 0xDFFF);
        if (wellFormed && length == 4)
            wellFormed = code >= 0x10000 && code <= 0x10FFFF;

        std::string_view piece = "?";
        if (wellFormed) {
            const bool control = code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0);
            if (!control)
                piece = raw.substr(i, length);
        } else {
            length = 1;
        }
        if (out.size() + piece.size() > maxBytes)
            break;
        out.append(piece);
        i += length;
    }
    return out;
}

}  // namespace ftdi
