#include "setup/model/Helpers.h"

#include "platform/win/clock.h"
#include "platform/win/paths.h"
#include "platform/win/textfile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace {

const std::string kAllOnes32(32, '1');

// ---- Fields of a text ----------------------------------------------------

TEST(Tokens, GetNextTokenSplitsAtTheFirstSeparator)
{
    struct Case { const char* name; std::string text; char sep; std::string token; std::string rest; };
    const Case cases[] = {
        {"first of three", "A,B,C", ',', "A", "B,C"},
        {"last field", "C", ',', "C", ""},
        {"empty first field", ",B", ',', "", "B"},
        {"empty text", "", ',', "", ""},
        {"trailing separator", "A,", ',', "A", ""},
        {"no trimming", " a ; b", ';', " a ", " b"},
        {"other separator absent", "A;B", ',', "A;B", ""},
        {"8-bit bytes pass", "\xE1\xF1,\xFF", ',', "\xE1\xF1", "\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        EXPECT_EQ(GetNextToken(text, c.sep), c.token);
        EXPECT_EQ(text, c.rest);
    }
}

TEST(Tokens, SuccessiveTokensWalkADescriptorLine)
{
    std::string line = "P12,Speed,,-300";
    EXPECT_EQ(GetNextToken(line, ','), "P12");
    EXPECT_EQ(GetNextToken(line, ','), "Speed");
    EXPECT_EQ(GetNextToken(line, ','), "");
    EXPECT_EQ(GetNextTokenInt(line, ','), -300);
    EXPECT_EQ(line, "");
    EXPECT_EQ(GetNextTokenInt(line, ','), 0);
}

TEST(Tokens, SkipTokensDropsCountFields)
{
    struct Case { const char* name; int count; std::string rest; };
    const Case cases[] = {
        {"two", 2, "c,d"},
        {"none", 0, "a,b,c,d"},
        {"negative", -1, "a,b,c,d"},
        {"all", 4, ""},
        {"more than there are", 10, ""},
        {"huge count ends at once", INT_MAX, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "a,b,c,d";
        SkipTokens(text, c.count, ',');
        EXPECT_EQ(text, c.rest);
    }
}

TEST(Tokens, GetNextTokenIntReadsTheLeadingDecimalNumber)
{
    struct Case { const char* name; std::string text; int32_t value; std::string rest; };
    const Case cases[] = {
        {"plain", "12,34", 12, "34"},
        {"blank, sign and trailing text", " -5x,1", -5, "1"},
        {"no number", "abc,1", 0, "1"},
        {"hex is not read", "0x10,1", 0, "1"},
        {"empty token", ",7", 0, "7"},
        {"saturates", "99999999999,", INT32_MAX, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        EXPECT_EQ(GetNextTokenInt(text, ','), c.value);
        EXPECT_EQ(text, c.rest);
    }
}

TEST(Tokens, CountSeparatorsAndIsDecimalText)
{
    struct Count { std::string text; int expected; };
    const Count counts[] = {{"a,b,,c", 3}, {"", 0}, {"abc", 0}, {",,,", 3}};
    for (const Count& c : counts)
        EXPECT_EQ(CountSeparators(c.text, ','), c.expected) << c.text;

    struct Decimal { std::string text; bool expected; };
    const Decimal decimals[] = {
        {"", false}, {"12a", false}, {"-1", false}, {"+1", false}, {" 12", false},
        {"1.5", false}, {"\xB2", false},  // superscript two
        {"0012", true}, {"7", true}, {"4294967296999", true},
    };
    for (const Decimal& d : decimals)
        EXPECT_EQ(IsDecimalText(d.text), d.expected) << '"' << d.text << '"';
}

TEST(Tokens, CompareIntsOrders)
{
    EXPECT_EQ(CompareInts(1, 2, 99), -1);
    EXPECT_EQ(CompareInts(2, 2, 99), 0);
    EXPECT_EQ(CompareInts(3, 2, 99), 1);
    EXPECT_EQ(CompareInts(INT32_MIN, INT32_MAX), -1);  // no overflow of a - b
    EXPECT_EQ(CompareInts(INT32_MAX, INT32_MIN), 1);
}

// ---- Number writers ------------------------------------------------------

TEST(NumberWriters, IntAndULongToText)
{
    struct Case { const char* name; int32_t value; int radix; std::string expected; };
    const Case ints[] = {
        {"zero", 0, 10, "0"},
        {"negative decimal", -1, 10, "-1"},
        {"minimum decimal", INT32_MIN, 10, "-2147483648"},
        {"maximum decimal", INT32_MAX, 10, "2147483647"},
        {"hex lower case", 255, 16, "ff"},
        {"negative hex is two's complement", -1, 16, "ffffffff"},
        {"minimum hex", INT32_MIN, 16, "80000000"},
        {"negative binary", -1, 2, kAllOnes32},
        {"binary", 5, 2, "101"},
        {"radix 36", 35, 36, "z"},
        {"negative octal", -8, 8, "37777777770"},
        {"radix 1 is refused", 5, 1, ""},
        {"radix 37 is refused", 5, 37, ""},
        {"radix 0 is refused", 5, 0, ""},
    };
    for (const Case& c : ints) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntToText(c.value, c.radix), c.expected);
        EXPECT_EQ(LongToText(c.value, c.radix), c.expected);
    }

    struct UCase { const char* name; uint32_t value; int radix; std::string expected; };
    const UCase ulongs[] = {
        {"maximum decimal", 4294967295u, 10, "4294967295"},
        {"maximum radix 36", 4294967295u, 36, "1z141z3"},
        {"maximum binary", 4294967295u, 2, kAllOnes32},
        {"zero hex", 0, 16, "0"},
        {"bad radix", 7, -16, ""},
    };
    for (const UCase& c : ulongs) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ULongToText(c.value, c.radix), c.expected);
    }
}

TEST(NumberWriters, DoubleToTextUsesTenSignificantDigits)
{
    struct Case { double value; std::string expected; };
    const Case cases[] = {
        {1.5, "1.5"}, {0.1, "0.1"}, {-2.0, "-2"}, {1.0 / 3.0, "0.3333333333"},
        {123456789012.0, "1.23456789e+11"}, {1e-5, "1e-05"}, {0.0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoubleToText(c.value), c.expected) << c.expected;
}

// ---- Number readers ------------------------------------------------------

struct ReaderCase {
    const char* name;
    std::string text;
    int radix;
};

TEST(NumberReaders, SignedReadersSkipBlanksTakeASignAndSaturate)
{
    struct Case { ReaderCase in; int32_t expected; };
    const Case cases[] = {
        {{"plain", "123", 10}, 123},
        {{"leading blanks", " \t\n42", 10}, 42},
        {{"plus sign", "+7", 10}, 7},
        {{"minus sign", "-7", 10}, -7},
        {{"stops at a non-digit", "12abc", 10}, 12},
        {{"stops at a blank", "1 2", 10}, 1},
        {{"decimal comma", "1,5", 10}, 1},
        {{"no digits", "abc", 10}, 0},
        {{"empty", "", 10}, 0},
        {{"blanks only", "   ", 10}, 0},
        {{"sign only", "-", 10}, 0},
        {{"sign then blank", "- 5", 10}, 0},
        {{"hex with 0x", "0x1F", 16}, 31},
        {{"hex with 0X and mixed case", "0X1f", 16}, 31},
        {{"negative hex", "-0x10", 16}, -16},
        {{"hex without prefix", "ff", 16}, 255},
        {{"0x alone", "0x", 16}, 0},
        {{"0x is no prefix in radix 10", "0x1F", 10}, 0},
        {{"binary", "101", 2}, 5},
        {{"binary stops at 2", "1021", 2}, 2},
        {{"radix 36", "zz", 36}, 1295},
        {{"radix 36 upper case", "Z", 36}, 35},
        {{"maximum", "2147483647", 10}, INT32_MAX},
        {{"just above maximum", "2147483648", 10}, INT32_MAX},
        {{"far above maximum", "99999999999999999999", 10}, INT32_MAX},
        {{"minimum", "-2147483648", 10}, INT32_MIN},
        {{"just below minimum", "-2147483649", 10}, INT32_MIN},
        {{"hex above maximum saturates", "ffffffff", 16}, INT32_MAX},
        {{"radix 1", "1", 1}, 0},
        {{"radix 37", "1", 37}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.name);
        EXPECT_EQ(TextToInt(c.in.text, c.in.radix), c.expected);
        EXPECT_EQ(TextToLong(c.in.text, c.in.radix), c.expected);
    }
}

TEST(NumberReaders, UnsignedReaderSaturatesAndNegatesModulo32Bits)
{
    struct Case { ReaderCase in; uint32_t expected; };
    const Case cases[] = {
        {{"plain", "  +5", 10}, 5},
        {{"maximum", "4294967295", 10}, 4294967295u},
        {{"above maximum", "4294967296", 10}, 4294967295u},
        {{"far above maximum", "99999999999999999999", 10}, 4294967295u},
        {{"minus one", "-1", 10}, 4294967295u},
        {{"minus maximum", "-4294967295", 10}, 1u},
        {{"minus zero", "-0", 10}, 0u},
        {{"hex maximum", "ffffffff", 16}, 4294967295u},
        {{"negative hex with prefix", "-0x1", 16}, 4294967295u},
        {{"hex above 32 bits", "0x100000000", 16}, 4294967295u},
        {{"binary 32 digits", kAllOnes32, 2}, 4294967295u},
        {{"binary 33 digits", kAllOnes32 + "1", 2}, 4294967295u},
        {{"radix 36 maximum", "1z141z3", 36}, 4294967295u},
        {{"radix 36 just above", "1z141z4", 36}, 4294967295u},
        {{"no digits", "abc", 10}, 0u},
        {{"empty", "", 10}, 0u},
        {{"bad radix", "7", 99}, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.name);
        EXPECT_EQ(TextToULong(c.in.text, c.in.radix), c.expected);
    }
}

TEST(NumberReaders, SixteenBitReadersKeepTheLowBits)
{
    struct Case { ReaderCase in; int16_t asShort; uint16_t asUShort; };
    const Case cases[] = {
        {{"70000", "70000", 10}, 4464, 4464},
        {{"40000", "40000", 10}, -25536, 40000},
        {{"minus one", "-1", 10}, -1, 65535},
        {{"65535", "65535", 10}, -1, 65535},
        {{"65536 wraps to 0", "65536", 10}, 0, 0},
        {{"short maximum", "32767", 10}, 32767, 32767},
        {{"short minimum", "-32768", 10}, -32768, 32768},
        {{"hex", "0xffff", 16}, -1, 65535},
        // The 32-bit reading saturates first, then it is cut.
        {{"huge", "99999999999", 10}, -1, 65535},
        {{"huge negative", "-99999999999", 10}, 0, 65535},
        {{"no digits", "x", 10}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.name);
        EXPECT_EQ(TextToShort(c.in.text, c.in.radix), c.asShort);
        EXPECT_EQ(TextToUShort(c.in.text, c.in.radix), c.asUShort);
    }
}

TEST(NumberReaders, TextToDoubleReadsTheLeadingReal)
{
    struct Case { const char* name; std::string text; double expected; };
    const Case cases[] = {
        {"plain", "1.5", 1.5},
        {"blanks, sign, exponent, trailing text", "  -2.25e2xyz", -225.0},
        {"leading point", ".5", 0.5},
        {"decimal comma stops", "1,5", 1.0},
        {"no number", "abc", 0.0},
        {"empty", "", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(TextToDouble(c.text), c.expected);
    }
}

TEST(NumberReaders, WritersAndReadersRoundTrip)
{
    const int32_t values[] = {0, 1, -1, 42, -42, 65535, INT32_MAX, INT32_MIN, 123456789};
    for (int radix = 2; radix <= 36; ++radix) {
        for (int32_t v : values) {
            SCOPED_TRACE(testing::Message() << v << " in radix " << radix);
            std::string text = IntToText(v, radix);
            EXPECT_EQ(TextToULong(text, radix), static_cast<uint32_t>(v));
            if (radix == 10 || v >= 0) {
                EXPECT_EQ(TextToInt(text, radix), v);
            }
        }
    }
}

TEST(NumberReaders, BinaryTextAndBaseConversion)
{
    struct Binary { const char* name; std::string text; int width; int radix; std::string expected; };
    const Binary binaries[] = {
        {"padded", "5", 6, 10, "000101"},
        {"no padding", "5", 0, 10, "101"},
        {"longer result is not cut", "255", 4, 10, "11111111"},
        {"zero padded", "0", 3, 10, "000"},
        {"zero", "0", 0, 10, "0"},
        {"from hex", "ff", 16, 16, "0000000011111111"},
        {"minus one", "-1", 0, 10, kAllOnes32},
        {"negative width", "5", -3, 10, "101"},
        {"absurd width is bounded", "5", INT_MAX, 10, std::string(253, '0') + "101"},
    };
    for (const Binary& c : binaries) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NumberToBinaryText(c.text, c.width, c.radix), c.expected);
    }

    struct Convert { const char* name; std::string text; int from; int to; std::string expected; };
    const Convert converts[] = {
        {"hex to binary", "1F", 16, 2, "11111"},
        {"binary to decimal", "11111", 2, 10, "31"},
        {"decimal to hex", "255", 10, 16, "ff"},
        {"negative wraps", "-1", 10, 16, "ffffffff"},
        {"not a number", "xyz", 10, 16, "0"},
        {"bad target radix", "10", 10, 37, ""},
        {"bad source radix", "10", 1, 10, "0"},
    };
    for (const Convert& c : converts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertNumberBase(c.text, c.from, c.to), c.expected);
    }
}

// ---- Versions ------------------------------------------------------------

TEST(Versions, VersionTextToNumberAndDigits)
{
    struct Case { std::string version; int32_t number; std::string digits; };
    const Case cases[] = {
        {"V06.02", 602, "0602"},
        {"V10.15", 1015, "1015"},
        {"V07.00", 700, "0700"},
        {"V06.02b", 602, "0602"},
        {"V06.0", 60, "060"},
        {"V06", 6, "06"},
        {"V", 0, ""},
        {"", 0, ""},
        {"Vab.cd", 0, "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(VersionToNumber(c.version), c.number);
        EXPECT_EQ(VersionToDigits(c.version), c.digits);
    }
}

TEST(Versions, DigitsToVersion)
{
    struct Case { std::string digits; std::string version; };
    const Case cases[] = {
        {"602", "V06.02"}, {"0602", "V06.02"}, {"1015", "V10.15"},
        {"12345", "V123.45"}, {"42", "V.42"}, {"7", "V.7"}, {"", "V."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigitsToVersion(c.digits), c.version) << c.digits;

    // Every drive version survives number -> version text -> number.
    for (int32_t n = 100; n <= 9999; ++n) {
        std::string version = DigitsToVersion(IntToText(n, 10));
        ASSERT_EQ(VersionToNumber(version), n) << version;
        ASSERT_EQ(DigitsToVersion(VersionToDigits(version)), version);
    }
}

// ---- Files and folders ----------------------------------------------------

// A program folder of its own for each test.
class HelperFiles : public testing::Test {
protected:
    void SetUp() override { win::SetProgramFolder(dir_.Path()); }
    void TearDown() override { win::SetProgramFolder(""); }

    testsupport::TempDir dir_;
};

TEST_F(HelperFiles, FileAndDirectoryTests)
{
    dir_.Write("DESCRIP/0602/PAR.DSC", "x");
    dir_.Write("DESCRIP/0602/VAR.DSC", "x");
    dir_.MakeFolder("DESCRIP/0700");
    struct Case { const char* name; std::string path; bool file; bool folder; };
    const Case cases[] = {
        {"program file", "DESCRIP\\0602\\PAR.DSC", true, false},
        {"other case", "descrip\\0602\\par.dsc", true, false},
        {"program folder", "DESCRIP\\0602", true, true},
        {"empty folder", "Descrip\\0700", true, true},
        {"absolute file", dir_ / "DESCRIP/0602/VAR.DSC", true, false},
        {"absolute folder", dir_ / "DESCRIP", true, true},
        {"folder with trailing separator", "DESCRIP\\0602\\", true, true},
        {"wildcard finds files", "DESCRIP\\0602\\*.dsc", true, false},
        {"wildcard finds folders", "DESCRIP\\07*", true, true},
        {"wildcard finds nothing", "DESCRIP\\0602\\*.MOT", false, false},
        {"missing file", "DESCRIP\\0602\\NONE.DSC", false, false},
        {"missing folder", "DESCRIP\\9999", false, false},
        {"below a missing folder", "NONE\\PAR.DSC", false, false},
        {"a file is no folder to look in", "DESCRIP\\0602\\PAR.DSC\\x", false, false},
        {"empty path", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileExists(c.path), c.file);
        EXPECT_EQ(DirectoryExists(c.path), c.folder);
    }
}

// Fixes the clock and the time zone for the date line.
class DateLineFiles : public HelperFiles {
protected:
    void SetUp() override
    {
        HelperFiles::SetUp();
        if (const char* tz = std::getenv("TZ"))
            oldTz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        if (oldTz_)
            setenv("TZ", oldTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        HelperFiles::TearDown();
    }

    std::optional<std::string> oldTz_;
    win::FakeClock clock_{795184889};  // 1995-03-14 12:41:29 UTC
    win::ScopedClock scoped_{clock_};
};

TEST_F(DateLineFiles, WriteDateLineIsEnglishAndFixed)
{
    struct Case { const char* name; std::time_t when; std::string prefix; std::string expected; };
    const Case cases[] = {
        {"long date and time", 795184889, ";", ";;Tuesday, March 14, 1995, 12:41:29\r\n"},
        {"padded time, unpadded day", 1709190309, "#", "##Thursday, February 29, 2024, 07:05:09\r\n"},
        {"empty prefix", 0, "", "Thursday, January 1, 1970, 00:00:00\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win::FakeClock fixed(c.when);
        win::ScopedClock use(fixed);
        win::TextWriter out;
        ASSERT_TRUE(out.Open(dir_ / "date.txt"));
        WriteDateLine(out, c.prefix);
        ASSERT_TRUE(out.Close());
        EXPECT_EQ(dir_.Read("date.txt"), c.expected);
    }
}

TEST_F(DateLineFiles, WriteParameterFileWithHeader)
{
    dir_.Write("CONFIG/HEADER.TXT", "; Tarvik drive parameters\n;  site: line 3\r\n");
    dir_.Write("TMP/BODY.TMP", "P1=100\r\nP2=-5\n");
    ASSERT_TRUE(WriteParameterFile("CONFIG\\HEADER.TXT", "TMP\\body.tmp", "TMP\\OUT.PAR", ";",
                                   "V06.02", "HW 3 4"));
    EXPECT_EQ(dir_.Read("TMP/OUT.PAR"),
              "; Tarvik drive parameters\r\n"
              ";  site: line 3\r\n"
              ";;Tuesday, March 14, 1995, 12:41:29\r\n"
              "\r\n"
              ";;Drive Version: V06.02\r\n"
              ";;Hardware Data: HW 3 4\r\n"
              "\r\n"
              "P1=100\r\n"
              "P2=-5\r\n");
}

// Header lines go in as comment lines, bounded, so a copy for the drive
// (FilterTextFile, which drops ';' lines) is the parameter lines alone.
TEST_F(DateLineFiles, HeaderLinesBecomeBoundedCommentLines)
{
    const std::string manyLines = [] {
        std::string text;
        for (size_t i = 0; i < kMaxHeaderLines + 10; ++i)
            text += "PP" + std::to_string(i) + " 1\n";
        return text;
    }();
    std::string binary(20u << 20, '\0');
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 7919u) >> 3);
    struct Case {
        const char* name;
        std::string header;
        std::string expected;  // the header part of the file; empty: only bounds checked
    };
    const Case cases[] = {
        {"plain lines get the mark", "Workshop 3\nPP1 99\n", ";Workshop 3\r\n;PP1 99\r\n"},
        {"comments stay", "; site\n  ;indented\n;;two\n", "; site\r\n  ;indented\r\n;;two\r\n"},
        {"a mark later in the line is no comment", "Line 4; cell 2\n", ";Line 4; cell 2\r\n"},
        {"empty lines stay empty", "a\n\n   \nb", ";a\r\n\r\n   \r\n;b\r\n"},
        {"a CR inside a line", "; x\rPP1 5\r\n", "; x PP1 5\r\n"},
        {"too many lines", manyLines, ""},
        {"a large binary file", binary, ""},
    };
    dir_.Write("TMP/BODY.TMP", "PP1 100\r\nPP2 -5\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.Write("CONFIG/HEADER.TXT", c.header);
        ASSERT_TRUE(WriteParameterFile("CONFIG\\HEADER.TXT", "TMP\\BODY.TMP", "OUT.PAR", ";", "V06.02", "HW"));
        const std::string saved = dir_.Read("OUT.PAR");
        const size_t dateLine = saved.find(";;Tuesday, March 14, 1995");
        ASSERT_NE(dateLine, std::string::npos);
        const std::string header = saved.substr(0, dateLine);
        if (!c.expected.empty()) {
            EXPECT_EQ(header, c.expected);
        }
        EXPECT_LE(header.size(), kMaxHeaderBytes + 2 * kMaxHeaderLines);
        EXPECT_LE(static_cast<size_t>(std::count(header.begin(), header.end(), '\n')), kMaxHeaderLines);

        ASSERT_TRUE(FilterTextFile("OUT.PAR", "TMP\\TMP.TMP", ";"));
        EXPECT_EQ(dir_.Read("TMP/TMP.TMP"), "PP1 100\r\nPP2 -5\r\n") << "only the parameters go to the drive";
    }
}

TEST_F(DateLineFiles, WriteParameterFileWithoutHeaderFile)
{
    dir_.Write("TMP/BODY.TMP", "P1=100");
    ASSERT_TRUE(WriteParameterFile("CONFIG\\HEADER.TXT", "TMP\\BODY.TMP", "OUT.PAR", ";", "V10.15", ""));
    EXPECT_EQ(dir_.Read("OUT.PAR"),
              ";;Tuesday, March 14, 1995, 12:41:29\r\n"
              "\r\n"
              ";;Drive Version: V10.15\r\n"
              ";;Hardware Data: \r\n"
              "\r\n"
              "P1=100\r\n");
}

TEST_F(DateLineFiles, WriteParameterFileFailuresKeepTheOldTarget)
{
    dir_.Write("TMP/BODY.TMP", "P1=1\n");
    dir_.Write("OLD.PAR", "P1=7\r\n");
    dir_.MakeFolder("AFOLDER");
    struct Case { const char* name; std::string body; std::string target; };
    const Case cases[] = {
        {"missing body", "TMP\\NONE.TMP", "OLD.PAR"},
        {"body is a folder", "AFOLDER", "OLD.PAR"},
        {"target folder missing", "TMP\\BODY.TMP", "NOFOLDER\\OUT.PAR"},
        {"target is a folder", "TMP\\BODY.TMP", "AFOLDER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(WriteParameterFile("", c.body, c.target, ";", "V06.02", "x"));
        EXPECT_EQ(dir_.Read("OLD.PAR"), "P1=7\r\n");
        EXPECT_FALSE(std::filesystem::exists(dir_ / "NOFOLDER"));
        EXPECT_TRUE(std::filesystem::is_directory(dir_ / "AFOLDER"));
    }
    // Nothing half-written is left beside the targets.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 3);  // TMP, OLD.PAR, AFOLDER
}

TEST_F(HelperFiles, AppendTextFileCopiesLinesWithCrLf)
{
    dir_.Write("a.txt", "one\r\ntwo\n\nlast");
    win::TextWriter out;
    ASSERT_TRUE(out.Open(dir_ / "out.txt"));
    EXPECT_TRUE(AppendTextFile("A.TXT", out));
    EXPECT_FALSE(AppendTextFile("missing.txt", out));
    EXPECT_FALSE(AppendTextFile("", out));  // the program folder itself
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(dir_.Read("out.txt"), "one\r\ntwo\r\n\r\nlast\r\n");
}

TEST_F(HelperFiles, FilterTextFileTrimsAndDropsEmptyAndMarkedLines)
{
    dir_.Write("Config/IN.PAR",
               "; comment\r\n"
               "  P1=100  \r\n"
               "\r\n"
               "   \t\r\n"
               "\t; indented comment\n"
               "P2=5 ; note kept\n"
               "P3=\xE1\xF1\n"
               "last");
    ASSERT_TRUE(FilterTextFile("CONFIG\\in.par", "TMP.TMP", ";"));
    EXPECT_EQ(dir_.Read("TMP.TMP"), "P1=100\r\nP2=5 ; note kept\r\nP3=\xE1\xF1\r\nlast\r\n");

    // A marker of several characters, and none at all.
    ASSERT_TRUE(FilterTextFile("CONFIG\\in.par", "TMP.TMP", "P2"));
    EXPECT_EQ(dir_.Read("TMP.TMP"), "; comment\r\nP1=100\r\n; indented comment\r\nP3=\xE1\xF1\r\nlast\r\n");
    ASSERT_TRUE(FilterTextFile("CONFIG\\in.par", "TMP.TMP", ""));
    EXPECT_EQ(dir_.Read("TMP.TMP"),
              "; comment\r\nP1=100\r\n; indented comment\r\nP2=5 ; note kept\r\nP3=\xE1\xF1\r\nlast\r\n");
}

TEST_F(HelperFiles, FilterTextFileFailures)
{
    dir_.Write("IN.PAR", "P1=1\n");
    dir_.Write("OLD.TMP", "P9=9\r\n");
    dir_.MakeFolder("AFOLDER");
    struct Case { const char* name; std::string source; std::string target; };
    const Case cases[] = {
        {"missing source", "NONE.PAR", "OLD.TMP"},
        {"source is a folder", "AFOLDER", "OLD.TMP"},
        {"target folder missing", "IN.PAR", "NOFOLDER\\OUT.TMP"},
        {"target is a folder", "IN.PAR", "AFOLDER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(FilterTextFile(c.source, c.target, ";"));
        EXPECT_EQ(dir_.Read("OLD.TMP"), "P9=9\r\n");
        EXPECT_FALSE(std::filesystem::exists(dir_ / "NOFOLDER"));
    }
    // The source may also be the target: it is replaced only when whole.
    ASSERT_TRUE(FilterTextFile("OLD.TMP", "OLD.TMP", ";"));
    EXPECT_EQ(dir_.Read("OLD.TMP"), "P9=9\r\n");
}

}  // namespace
