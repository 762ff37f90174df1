#include "platform/ftdi/SysfsAttribute.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using ftdi::CleanAttributeText;
using ftdi::ParseAttributeNumber;

struct NumberCase {
    const char* name;
    std::string_view raw;
    int base;
    uint32_t max;
    std::optional<uint32_t> expected;
};

TEST(SysfsAttribute, ReadsOnlyWholeNumbers)
{
    using namespace std::string_view_literals;
    const NumberCase cases[] = {
        {"vendor id", "0403\n", 16, 0xFFFF, 0x0403},
        {"upper-case hex", "A6D0\n", 16, 0xFFFF, 0xA6D0},
        {"interface count padded", " 2\n", 10, 0xFF, 2},
        {"no line end", "01", 16, 0xFF, 1},
        {"empty", "", 16, 0xFF, std::nullopt},
        {"line end only", "\n", 10, 0xFF, std::nullopt},
        {"hex prefix", "0x0403\n", 16, 0xFFFF, std::nullopt},
        {"minus sign", "-1\n", 10, 0xFF, std::nullopt},
        {"plus sign", "+1\n", 10, 0xFF, std::nullopt},
        {"above the bound", "10000\n", 16, 0xFFFF, std::nullopt},
        {"two numbers", "12 34\n", 10, 0xFF, std::nullopt},
        {"too long for 32 bits", "99999999999\n", 10, UINT32_MAX, std::nullopt},
        {"embedded zero byte", "04\0" "03\n"sv, 16, 0xFFFF, std::nullopt},
        {"trailing text", "0403abc-\n", 16, 0xFFFF, std::nullopt},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseAttributeNumber(c.raw, c.base, c.max), c.expected);
    }
}

struct TextCase {
    const char* name;
    std::string_view raw;
    size_t maxBytes;
    std::string_view expected;
};

TEST(SysfsAttribute, TextIsPrintableUtf8WithinItsSize)
{
    using namespace std::string_view_literals;
    const TextCase cases[] = {
        {"kernel line end dropped", "Tarvik JTAG Probe\n", 63, "Tarvik JTAG Probe"},
        {"only one line end dropped", "two\n\n", 63, "two?"},
        {"blanks kept", " padded  \n", 63, " padded  "},
        {"terminal escape", "a\x1b[31mb", 63, "a?[31mb"},
        {"tab and carriage return", "a\tb\r", 63, "a?b?"},
        {"zero byte", "a\0b"sv, 63, "a?b"},
        {"delete", "a\x7f", 63, "a?"},
        {"two-byte character kept", "caf\xc3\xa9", 63, "caf\xc3\xa9"},
        {"four-byte character kept", "\xf0\x9f\x98\x80", 63, "\xf0\x9f\x98\x80"},
        {"C1 control", "a\xc2\x9b" "b", 63, "a?b"},
        {"stray bytes", "\xff\xfe", 63, "??"},
        {"overlong two-byte", "\xc0\xaf", 63, "??"},
        {"overlong three-byte", "\xe0\x80\xaf", 63, "???"},
        {"surrogate", "\xed\xa0\x80", 63, "???"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", 63, "????"},
        {"sequence cut short", "ab\xe2\x82", 63, "ab??"},
        {"cut to size", "abcdef", 4, "abcd"},
        {"no character split", "ab\xc3\xa9", 3, "ab"},
        {"size zero", "abc", 0, ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cleaned = CleanAttributeText(c.raw, c.maxBytes);
        EXPECT_EQ(cleaned, c.expected);
        EXPECT_EQ(CleanAttributeText(cleaned, c.maxBytes), cleaned);
    }
}

}  // namespace
