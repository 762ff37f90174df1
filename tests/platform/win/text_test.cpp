#include "platform/win/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
        EXPECT_EQ(win::CodePointToCp1252(win::Cp1252ToCodePoint(static_cast<unsigned char>(b))), b) << b;
    }
    const std::string utf8 = win::Cp1252ToUtf8(all);
    EXPECT_EQ(win::Utf8ToCp1252(utf8), all);
    // The UTF-8 form holds no '?' of its own making: the one '?' is byte 0x3F.
    EXPECT_EQ(std::count(utf8.begin(), utf8.end(), '?'), 1);
}

TEST(Cp1252, NotableBytes)
{
    struct Case {
        const char* name;
        int byte;
        char32_t codePoint;
        std::string utf8;
    };
    const Case cases[] = {
        {"nul", 0x00, 0x0000, std::string(1, '\0')},
        {"ascii letter", 0x41, 0x0041, "A"},
        {"delete", 0x7F, 0x007F, "\x7F"},
        {"euro", 0x80, 0x20AC, "\xE2\x82\xAC"},
        {"undefined 81", 0x81, 0x0081, "\xC2\x81"},
        {"ellipsis", 0x85, 0x2026, "\xE2\x80\xA6"},
        {"S caron", 0x8A, 0x0160, "\xC5\xA0"},
        {"undefined 8D", 0x8D, 0x008D, "\xC2\x8D"},
        {"undefined 8F", 0x8F, 0x008F, "\xC2\x8F"},
        {"undefined 90", 0x90, 0x0090, "\xC2\x90"},
        {"trade mark", 0x99, 0x2122, "\xE2\x84\xA2"},
        {"undefined 9D", 0x9D, 0x009D, "\xC2\x9D"},
        {"Y diaeresis", 0x9F, 0x0178, "\xC5\xB8"},
        {"no-break space", 0xA0, 0x00A0, "\xC2\xA0"},
        {"micro", 0xB5, 0x00B5, "\xC2\xB5"},
        {"e acute", 0xE9, 0x00E9, "\xC3\xA9"},
        {"y diaeresis", 0xFF, 0x00FF, "\xC3\xBF"},
    };
    for (const auto& c : cases) {
        const auto byte = static_cast<unsigned char>(c.byte);
        EXPECT_EQ(win::Cp1252ToCodePoint(byte), c.codePoint) << c.name;
        EXPECT_EQ(win::CodePointToCp1252(c.codePoint), c.byte) << c.name;
        EXPECT_EQ(win::Cp1252ToUtf8(std::string(1, static_cast<char>(byte))), c.utf8) << c.name;
        EXPECT_EQ(win::Utf8ToCp1252(c.utf8), std::string(1, static_cast<char>(byte))) << c.name;
    }
}

TEST(Cp1252, CodePointsWithoutAByte)
{
    struct Case {
        const char* name;
        char32_t codePoint;
    };
    const Case cases[] = {
        {"C1 control whose byte is the euro", 0x0080},
        {"C1 control whose byte is a quote", 0x0098},
        {"a with macron", 0x0101},
        {"replacement character", 0xFFFD},
        {"astral", 0x1F600},
        {"past Unicode", 0x110000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::CodePointToCp1252(c.codePoint), -1) << c.name;
}

TEST(Utf8ToCp1252, OneQuestionMarkPerBadOrForeignSequence)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"plain ascii", "Motor 1", "Motor 1"},
        {"mixed text", "Velocidad \xC2\xB5s \xE2\x82\xAC", Bytes({'V', 'e', 'l', 'o', 'c', 'i', 'd', 'a', 'd', ' ', 0xB5, 's', ' ', 0x80})},
        {"empty", "", ""},
        {"two-byte foreign", "\xC4\x81", "?"},
        {"three-byte foreign", "\xE4\xB8\xAD", "?"},
        {"four-byte foreign", "x\xF0\x9F\x98\x80y", "x?y"},
        {"highest code point", "\xF4\x8F\xBF\xBF", "?"},
        {"overlong slash, two bytes", "\xC0\xAF", "?"},
        {"overlong slash, three bytes", "\xE0\x80\xAF", "?"},
        {"overlong slash, four bytes", "\xF0\x80\x80\xAF", "?"},
        {"overlong nul", "\xC0\x80", "?"},
        {"truncated at end", "ab\xE2\x82", "ab?"},
        {"truncated before ascii", "\xE2\x82" "A", "?A"},
        {"lead byte alone at end", "\xC3", "?"},
        {"lead byte before a good sequence", "\xC3\xC3\xA9", Bytes({'?', 0xE9})},
        {"stray continuation", "\x80", "?"},
        {"two stray continuations", "a\x80\xBF" "b", "a??b"},
        {"continuation after a whole sequence", "\xC3\xA9\xA9", Bytes({0xE9, '?'})},
        {"high surrogate", "\xED\xA0\x80", "?"},
        {"low surrogate", "\xED\xBF\xBF", "?"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "?"},
        {"lead F5", "\xF5\x80\x80\x80", "?"},
        {"five-byte form", "\xF8\x88\x80\x80\x80", "?????"},
        {"bytes FE FF", "\xFE\xFF", "??"},
        {"nul inside", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::Utf8ToCp1252(c.utf8), c.expected) << c.name;
}

TEST(Utf8ToCp1252, AnyTwoBytesGiveAtMostTwoBytesThatRoundTrip)
{
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string in = Bytes({a, b});
            const std::string out = win::Utf8ToCp1252(in);
            ASSERT_GE(out.size(), 1u) << a << ' ' << b;
            ASSERT_LE(out.size(), 2u) << a << ' ' << b;
            ASSERT_EQ(win::Utf8ToCp1252(win::Cp1252ToUtf8(out)), out) << a << ' ' << b;
        }
    }
}

TEST(Cp1252Upper, LettersOfTheCodePage)
{
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"ascii", "abc xyz", "ABC XYZ"},
        {"already upper", "ABC", "ABC"},
        {"digits and signs", "0-9_[]{}@`", "0-9_[]{}@`"},
        {"a grave", Bytes({0xE0}), Bytes({0xC0})},
        {"a acute", Bytes({0xE1}), Bytes({0xC1})},
        {"n tilde", Bytes({0xF1}), Bytes({0xD1})},
        {"o stroke", Bytes({0xF8}), Bytes({0xD8})},
        {"thorn", Bytes({0xFE}), Bytes({0xDE})},
        {"y diaeresis", Bytes({0xFF}), Bytes({0x9F})},
        {"s caron", Bytes({0x9A}), Bytes({0x8A})},
        {"oe ligature", Bytes({0x9C}), Bytes({0x8C})},
        {"z caron", Bytes({0x9E}), Bytes({0x8E})},
        {"sharp s stays", Bytes({0xDF}), Bytes({0xDF})},
        {"division sign stays", Bytes({0xF7}), Bytes({0xF7})},
        {"micro stays", Bytes({0xB5}), Bytes({0xB5})},
        {"feminine ordinal stays", Bytes({0xAA}), Bytes({0xAA})},
        {"word", Bytes({'p', 'e', 0xF1, 'a', ' ', 'c', 'a', 'm', 0xED, 'n'}),
         Bytes({'P', 'E', 0xD1, 'A', ' ', 'C', 'A', 'M', 0xCD, 'N'})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::Cp1252Upper(c.text), c.expected) << c.name;
}

TEST(Cp1252Upper, UpperCaseIsAFixedPoint)
{
    for (int b = 0; b < 256; ++b) {
        const std::string once = win::Cp1252Upper(Bytes({b}));
        ASSERT_EQ(once.size(), 1u);
        EXPECT_EQ(win::Cp1252Upper(once), once) << b;
    }
}

TEST(AsciiCase, OnlyAsciiLettersChange)
{
    struct Case {
        const char* name;
        std::string text;
        std::string upper;
        std::string lower;
    };
    const Case cases[] = {
        {"letters", "MotOr_1", "MOTOR_1", "motor_1"},
        {"high bytes untouched", Bytes({'e', 0xE9, 'E', 0xC9}), Bytes({'E', 0xE9, 'E', 0xC9}), Bytes({'e', 0xE9, 'e', 0xC9})},
        {"neighbours of the letters", "@[`{", "@[`{", "@[`{"},
        {"empty", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::AsciiUpper(c.text), c.upper) << c.name;
        EXPECT_EQ(win::AsciiLower(c.text), c.lower) << c.name;
    }
}

TEST(AsciiCase, EqualNoCase)
{
    struct Case {
        const char* name;
        std::string a;
        std::string b;
        bool equal;
    };
    const Case cases[] = {
        {"same", "PAR", "PAR", true},
        {"case differs", "Descrip", "DESCRIP", true},
        {"both empty", "", "", true},
        {"prefix only", "PAR", "PARA", false},
        {"different letters", "abc", "abd", false},
        {"accents are not folded", Bytes({0xE9}), Bytes({0xC9}), false},
        {"bracket is not a letter", "[", "{", false},
        {"nul inside", std::string("a\0b", 3), std::string("A\0B", 3), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::EqualNoCase(c.a, c.b), c.equal) << c.name;
}

TEST(Blanks, SixCharactersAreBlank)
{
    for (int b = 0; b < 256; ++b) {
        const bool expected = b == ' ' || b == '\t' || b == '\n' || b == '\v' || b == '\f' || b == '\r';
        EXPECT_EQ(win::IsBlank(static_cast<char>(b)), expected) << b;
    }
}

TEST(Blanks, Trim)
{
    struct Case {
        const char* name;
        std::string text;
        std::string left;
        std::string right;
        std::string both;
    };
    const Case cases[] = {
        {"no blanks", "a b", "a b", "a b", "a b"},
        {"both sides", " \t a b \r\n", "a b \r\n", " \t a b", "a b"},
        {"vertical tab and form feed", "\v\fx\f\v", "x\f\v", "\v\fx", "x"},
        {"only blanks", " \t\r\n", "", "", ""},
        {"empty", "", "", "", ""},
        {"no-break space is not blank", Bytes({0xA0, 'x', 0xA0}), Bytes({0xA0, 'x', 0xA0}),
         Bytes({0xA0, 'x', 0xA0}), Bytes({0xA0, 'x', 0xA0})},
        {"nul is not blank", std::string(" \0 ", 3), std::string("\0 ", 2), std::string(" \0", 2),
         std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::TrimLeft(c.text), c.left) << c.name;
        EXPECT_EQ(win::TrimRight(c.text), c.right) << c.name;
        EXPECT_EQ(win::Trim(c.text), c.both) << c.name;
    }
}

}  // namespace
