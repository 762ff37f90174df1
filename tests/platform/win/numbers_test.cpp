#include "platform/win/numbers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr uint32_t kUnsignedMax = std::numeric_limits<uint32_t>::max();

// printf in the "C" locale (the tests run in it): the reference the formatters must equal.
std::string Printf(const char* format, double value, int precision)
{
    char buf[2048];
    std::snprintf(buf, sizeof buf, format, precision, value);
    return buf;
}

TEST(FormatInteger, DecimalAndHex)
{
    EXPECT_EQ(win::FormatInt(0), "0");
    EXPECT_EQ(win::FormatInt(-42), "-42");
    EXPECT_EQ(win::FormatInt(kIntMin), "-2147483648");
    EXPECT_EQ(win::FormatInt(kIntMax), "2147483647");
    EXPECT_EQ(win::FormatUnsigned(0), "0");
    EXPECT_EQ(win::FormatUnsigned(kUnsignedMax), "4294967295");
    EXPECT_EQ(win::FormatInt64(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(win::FormatInt64(int64_t{1} << 32), "4294967296");

    struct Case {
        const char* name;
        uint32_t value;
        bool upper;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        {"zero", 0, false, 0, "0"},
        {"lower", 0xABCDEF, false, 0, "abcdef"},
        {"upper", 0xABCDEF, true, 0, "ABCDEF"},
        {"padded", 0x1F, true, 8, "0000001F"},
        {"zero padded", 0, false, 4, "0000"},
        {"width below the digits", 0xDEADBEEF, true, 4, "DEADBEEF"},
        {"negative width", 0x10, false, -5, "10"},
        {"largest", kUnsignedMax, false, 0, "ffffffff"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::FormatHex(c.value, c.upper, c.width), c.expected) << c.name;
}

TEST(FormatDouble, NotableValues)
{
    struct Case {
        const char* name;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"zero", 0.0, "0"},
        {"negative zero", -0.0, "-0"},
        {"one and a half", 1.5, "1.5"},
        {"a tenth", 0.1, "0.1"},
        {"a third", 1.0 / 3.0, "0.3333333333"},
        {"ten digits", 1e9, "1000000000"},
        {"eleven digits", 1e10, "1e+10"},
        {"rounded to ten digits", 123456789012.0, "1.23456789e+11"},
        {"small, fixed", 0.0001, "0.0001"},
        {"small, exponent", 0.00001, "1e-05"},
        {"largest", std::numeric_limits<double>::max(), "1.797693135e+308"},
        {"smallest normal", std::numeric_limits<double>::min(), "2.225073859e-308"},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min(), "4.940656458e-324"},
        {"infinity", kInf, "inf"},
        {"negative infinity", -kInf, "-inf"},
        {"nan", std::numeric_limits<double>::quiet_NaN(), "nan"},
        {"negative nan", -std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::FormatDouble(c.value), c.expected) << c.name;
}

TEST(FormatDouble, EqualsPrintfGForAnyFiniteValue)
{
    std::vector<double> values = {0.0, -0.0, 0.5, 1e15, 1e16, 1e17, 9.9999999995, 0.00009999999995,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
    std::mt19937_64 rng(20240611);
    while (values.size() < 3000) {
        uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d))
            values.push_back(d);
        // Values of everyday size too, where %g switches between its two forms.
        values.push_back(std::ldexp(static_cast<double>(rng() % 2000000) - 1000000.0, static_cast<int>(rng() % 80) - 60));
    }
    for (double v : values) {
        for (int precision : {1, 3, 6, 10, 15, 17}) {
            ASSERT_EQ(win::FormatDouble(v, precision), Printf("%.*g", v, precision))
                << "value " << Printf("%.*g", v, 17) << " precision " << precision;
        }
    }
}

TEST(FormatDouble, PrecisionAtTheEdges)
{
    const double values[] = {0.1, 123.456, 1e300, std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(), -2.5e-7};
    for (double v : values) {
        for (int precision : {-1, 0, 800, 801, 1500}) {
            EXPECT_EQ(win::FormatDouble(v, precision), Printf("%.*g", v, precision))
                << "value " << Printf("%.*g", v, 17) << " precision " << precision;
        }
    }
}

TEST(ParseInt, WholeTextMustBeTheNumber)
{
    struct Case {
        const char* name;
        const char* text;
        int radix;
        std::optional<int32_t> expected;
    };
    const Case cases[] = {
        {"zero", "0", 10, 0},
        {"plain", "42", 10, 42},
        {"blanks around", " \t42\r\n", 10, 42},
        {"plus", "+7", 10, 7},
        {"minus", "-7", 10, -7},
        {"largest", "2147483647", 10, kIntMax},
        {"smallest", "-2147483648", 10, kIntMin},
        {"leading zeros", "0000000000000000000000042", 10, 42},
        {"one past largest", "2147483648", 10, std::nullopt},
        {"one past smallest", "-2147483649", 10, std::nullopt},
        {"far too large", "99999999999999999999999", 10, std::nullopt},
        {"empty", "", 10, std::nullopt},
        {"only blanks", "   ", 10, std::nullopt},
        {"only a sign", "+", 10, std::nullopt},
        {"two signs", "--5", 10, std::nullopt},
        {"blank after sign", "- 5", 10, std::nullopt},
        {"trailing letter", "12a", 10, std::nullopt},
        {"inner blank", "1 2", 10, std::nullopt},
        {"decimal point", "1.5", 10, std::nullopt},
        {"no-break space", "\xA0" "5", 10, std::nullopt},
        {"hex digits", "ff", 16, 255},
        {"hex prefix", "0xff", 16, 255},
        {"hex prefix upper", "0XFF", 16, 255},
        {"negative hex", "-0x10", 16, -16},
        {"prefix without digits", "0x", 16, std::nullopt},
        {"prefix in radix 10", "0x10", 10, std::nullopt},
        {"binary", "101", 2, 5},
        {"digit past binary", "2", 2, std::nullopt},
        {"radix 36", "Zz", 36, 35 * 36 + 35},
        {"radix 1", "0", 1, std::nullopt},
        {"radix 37", "1", 37, std::nullopt},
        {"radix 0", "10", 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::ParseInt(c.text, c.radix), c.expected) << c.name;
}

TEST(ParseInt, UnsignedAnd64BitLimits)
{
    struct UnsignedCase {
        const char* name;
        const char* text;
        int radix;
        std::optional<uint32_t> expected;
    };
    const UnsignedCase unsignedCases[] = {
        {"largest", "4294967295", 10, kUnsignedMax},
        {"one past largest", "4294967296", 10, std::nullopt},
        {"minus one", "-1", 10, std::nullopt},
        {"minus zero", "-0", 10, 0u},
        {"plus", " +5 ", 10, 5u},
        {"hex largest", "0xFFFFFFFF", 16, kUnsignedMax},
        {"hex one past", "0x100000000", 16, std::nullopt},
        {"junk", "5u", 10, std::nullopt},
    };
    for (const auto& c : unsignedCases)
        EXPECT_EQ(win::ParseUnsigned(c.text, c.radix), c.expected) << c.name;

    struct Int64Case {
        const char* name;
        const char* text;
        int radix;
        std::optional<int64_t> expected;
    };
    const Int64Case int64Cases[] = {
        {"largest", "9223372036854775807", 10, std::numeric_limits<int64_t>::max()},
        {"smallest", "-9223372036854775808", 10, std::numeric_limits<int64_t>::min()},
        {"one past largest", "9223372036854775808", 10, std::nullopt},
        {"one past smallest", "-9223372036854775809", 10, std::nullopt},
        {"past 32 bits", "-4294967296", 10, -4294967296LL},
        {"hex largest", "7fffffffffffffff", 16, std::numeric_limits<int64_t>::max()},
        {"empty", "", 10, std::nullopt},
    };
    for (const auto& c : int64Cases)
        EXPECT_EQ(win::ParseInt64(c.text, c.radix), c.expected) << c.name;
}

TEST(ParseDouble, DecimalRealsOnly)
{
    struct Case {
        const char* name;
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"point", "1.5", 1.5},
        {"exponent", "-2e3", -2000.0},
        {"upper exponent with sign", "1E+2", 100.0},
        {"negative exponent", "25e-2", 0.25},
        {"no integer part", ".5", 0.5},
        {"no fraction", "5.", 5.0},
        {"plus", "+1", 1.0},
        {"blanks around", " \t3.25\r\n", 3.25},
        {"zero", "0", 0.0},
        {"many digits", "3.14159265358979323846264338327950288", 3.141592653589793},
        {"smallest subnormal", "4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"too small reads as zero", "1e-400", 0.0},
        {"huge exponent of zero", "0e999999999999999999", 0.0},
        {"too large", "1e400", std::nullopt},
        {"just past the largest", "1.7976931348623159e308", std::nullopt},
        {"too large by a long exponent", "1e99999999999999999999", std::nullopt},
        {"empty", "", std::nullopt},
        {"only a point", ".", std::nullopt},
        {"only a sign", "-", std::nullopt},
        {"exponent without mantissa", "e5", std::nullopt},
        {"exponent without digits", "1e", std::nullopt},
        {"exponent sign without digits", "1e+", std::nullopt},
        {"infinity", "inf", std::nullopt},
        {"infinity spelt out", "-Infinity", std::nullopt},
        {"nan", "nan", std::nullopt},
        {"hex float", "0x1p3", std::nullopt},
        {"decimal comma", "1,5", std::nullopt},
        {"two points", "1.5.2", std::nullopt},
        {"inner blank", "1 .5", std::nullopt},
        {"two signs", "--1", std::nullopt},
        {"trailing letter", "1.5x", std::nullopt},
        {"fractional exponent", "1e5.5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::ParseDouble(c.text), c.expected) << c.name;
}

TEST(ParseDouble, SignOfZeroIsKept)
{
    auto negativeZero = win::ParseDouble("-0");
    ASSERT_TRUE(negativeZero);
    EXPECT_TRUE(std::signbit(*negativeZero));
    auto tinyNegative = win::ParseDouble("-1e-400");
    ASSERT_TRUE(tinyNegative);
    EXPECT_TRUE(std::signbit(*tinyNegative));
    EXPECT_EQ(*tinyNegative, 0.0);
}

TEST(ParseDouble, ReadsBackWhatSeventeenDigitsWrite)
{
    std::mt19937_64 rng(7);
    for (int i = 0; i < 2000; ++i) {
        uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d))
            continue;
        ASSERT_EQ(win::ParseDouble(win::FormatDouble(d, 17)), d) << win::FormatDouble(d, 17);
    }
}

TEST(LeadingReaders, Integers)
{
    struct Case {
        const char* name;
        const char* text;
        int radix;
        int32_t expected;
    };
    const Case cases[] = {
        {"digits then text", "42abc", 10, 42},
        {"blanks and minus", " \n\t-17 rest", 10, -17},
        {"no digits", "abc", 10, 0},
        {"empty", "", 10, 0},
        {"only a sign", "+", 10, 0},
        {"blank after sign", "- 5", 10, 0},
        {"stops at the point", "1.9", 10, 1},
        {"largest", "2147483647", 10, kIntMax},
        {"saturates high", "2147483648", 10, kIntMax},
        {"saturates far high", "99999999999999999999", 10, kIntMax},
        {"smallest", "-2147483648", 10, kIntMin},
        {"saturates low", "-99999999999", 10, kIntMin},
        {"hex prefix", "0x1A;", 16, 26},
        {"hex prefix alone", "0x", 16, 0},
        {"hex prefix before a non-digit", "0xg", 16, 0},
        {"hex prefix in radix 10", "0x1A", 10, 0},
        {"binary stops at 2", "1012", 2, 5},
        {"bad radix", "10", 37, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::LeadingInt(c.text, c.radix), c.expected) << c.name;

    struct UnsignedCase {
        const char* name;
        const char* text;
        int radix;
        uint32_t expected;
    };
    const UnsignedCase unsignedCases[] = {
        {"minus one wraps", "-1", 10, kUnsignedMax},
        {"largest", "4294967295", 10, kUnsignedMax},
        {"saturates", "4294967296", 10, kUnsignedMax},
        {"minus largest wraps to one", "-4294967295", 10, 1u},
        {"minus past largest saturates", "-4294967296", 10, kUnsignedMax},
        {"digits then text", "12x", 10, 12u},
        {"hex", " ffffffff", 16, kUnsignedMax},
        {"no digits", "x", 10, 0u},
    };
    for (const auto& c : unsignedCases)
        EXPECT_EQ(win::LeadingUnsigned(c.text, c.radix), c.expected) << c.name;
}

TEST(LeadingReaders, ScanTellsNoNumberFromZero)
{
    struct Case {
        const char* name;
        const char* text;
        int radix;
        std::optional<int64_t> expected;
        const char* rest;
    };
    const Case cases[] = {
        {"digits then text", " -42,7", 10, -42, ",7"},
        {"zero is a number", "0", 10, 0, ""},
        {"no digits", "abc", 10, std::nullopt, ""},
        {"only a sign", "-", 10, std::nullopt, ""},
        {"hex with prefix", "0x1Fz", 16, 31, "z"},
        {"hex prefix alone is the zero", "0xg", 16, 0, "xg"},
        {"largest", "9223372036854775807", 10, INT64_MAX, ""},
        {"saturates high", "99999999999999999999", 10, INT64_MAX, ""},
        {"smallest", "-9223372036854775808", 10, INT64_MIN, ""},
        {"saturates low", "-99999999999999999999", 10, INT64_MIN, ""},
        {"bad radix", "10", 1, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        std::string_view rest;
        EXPECT_EQ(win::ScanInt64(c.text, c.radix, &rest), c.expected) << c.name;
        if (c.expected) {
            EXPECT_EQ(rest, c.rest) << c.name;
        }
    }
}

TEST(LeadingReaders, ScanIntSaturatesAtTheLongLimits)
{
    struct Case {
        const char* text;
        std::optional<int32_t> expected;
    };
    const Case cases[] = {
        {" -42,7", -42},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483649", INT32_MIN},
        {"99999999999999999999", INT32_MAX},
        {"x1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::ScanInt(c.text), c.expected) << c.text;
}

TEST(LeadingReaders, Reals)
{
    struct Case {
        const char* name;
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"real then text", "1.5abc", 1.5},
        {"no digits", "abc", 0.0},
        {"empty", "", 0.0},
        {"blanks, sign, exponent", "  -2.5e3x", -2500.0},
        {"exponent without digits", "1e", 1.0},
        {"exponent sign without digits", "1e+", 1.0},
        {"second point ends it", ".5.", 0.5},
        {"only a point", ".", 0.0},
        {"decimal comma ends it", "1,5", 1.0},
        {"infinity is no decimal real", "inf", 0.0},
        {"hex float reads its zero", "0x10", 0.0},
        {"too large", "1e400", kInf},
        {"too large negative", "-1e400", -kInf},
        {"too small", "1e-400;", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::LeadingDouble(c.text), c.expected) << c.name;
}

// Within what they read, the lenient readers and the C library's agree.
TEST(LeadingReaders, AgreeWithTheCLibrary)
{
    std::vector<std::string> texts = {"", "  +12x", "-0", "0x7fffffff", "0x", "-0x80000000", "2147483648",
                                      "-2147483649", "1e5", ".5e-3", "00012.50", "- 1", "\v\f9"};
    std::mt19937 rng(99);
    const char alphabet[] = " \t+-0123456789abcdefxX.eE,";
    for (int i = 0; i < 5000; ++i) {
        std::string s;
        for (size_t n = rng() % 24; n > 0; --n)
            s.push_back(alphabet[rng() % (sizeof alphabet - 1)]);
        texts.push_back(s);
    }
    for (const auto& s : texts) {
        for (int radix : {2, 8, 10, 16, 36}) {
            // strtoll saturates at 64 bits; clamping that gives what a 32-bit strtol returns.
            long long wide = std::strtoll(s.c_str(), nullptr, radix);
            long long expected = std::min<long long>(std::max<long long>(wide, kIntMin), kIntMax);
            ASSERT_EQ(win::LeadingInt(s, radix), expected) << '"' << s << "\" radix " << radix;
        }
        // strtod also reads inf, nan and hex floats, which LeadingDouble leaves alone.
        if (s.find_first_of("xXiInN") == std::string::npos) {
            ASSERT_EQ(win::LeadingDouble(s), std::strtod(s.c_str(), nullptr)) << '"' << s << '"';
        }
    }
}

// Sets a locale whose decimal point is a comma, as Qt does under a Spanish
// desktop, and goes back to "C" at the end. When the machine has no such locale
// installed, it builds es_ES from the system's locale sources into a temporary
// folder and points LOCPATH at it; nothing outside that folder changes.
class CommaLocale {
public:
    CommaLocale()
    {
        for (const char* name : {"es_ES.UTF-8", "es_ES.utf8", "es_ES", "de_DE.UTF-8", "de_DE.utf8", "de_DE",
                                 "fr_FR.UTF-8", "eu_ES.UTF-8"}) {
            if (TrySet(name))
                return;
        }
        if (BuildSpanish())
            TrySet("es_ES.UTF-8");
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, "C");
        if (setLocPath_)
            unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    const std::string& Name() const { return name_; }  // empty when none could be set

private:
    bool TrySet(const char* name)
    {
        if (!std::setlocale(LC_ALL, name))
            return false;
        if (std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
            std::setlocale(LC_ALL, "C");
            return false;
        }
        name_ = name;
        return true;
    }

    bool BuildSpanish()
    {
        if (std::getenv("LOCPATH"))
            return false;  // someone else's locale folder; leave it alone
        const std::string target = dir_ / "es_ES.UTF-8";
        const char* argv[] = {"localedef", "-c", "-i", "es_ES", "-f", "UTF-8", target.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, "localedef", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            return false;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // localedef -c may exit non-zero for warnings after writing the locale; setlocale decides.
        setenv("LOCPATH", dir_.Path().c_str(), 1);
        setLocPath_ = true;
        return true;
    }

    testsupport::TempDir dir_;
    std::string name_;
    bool setLocPath_ = false;
};

TEST(DigitReaders, EveryByteHasOneValue)
{
    // Either case by default; UpperOnly refuses a-f; no byte outside the
    // digits and letters reads as a digit (0x80 and above included).
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        int expected = -1;
        if (b >= '0' && b <= '9')
            expected = b - '0';
        else if (b >= 'A' && b <= 'F')
            expected = b - 'A' + 10;
        else if (b >= 'a' && b <= 'f')
            expected = b - 'a' + 10;
        EXPECT_EQ(win::HexDigitValue(c), expected) << b;
        EXPECT_EQ(win::HexDigitValue(c, win::HexCase::UpperOnly), b >= 'a' && b <= 'f' ? -1 : expected) << b;
        const bool alnum = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        EXPECT_EQ(win::DigitValue(c) < 36, alnum) << b;
    }
    EXPECT_EQ(win::DigitValue('z'), 35);
    EXPECT_EQ(win::DigitValue('Z'), 35);
}

TEST(Locale, DecimalCommaLocaleChangesNothing)
{
    CommaLocale locale;
    if (locale.Name().empty())
        GTEST_SKIP() << "no locale with a decimal comma: install es_ES.UTF-8 (package locales) or localedef";

    // The trap is armed: the C library now writes and reads a comma.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    ASSERT_STREQ(buf, "1,5") << locale.Name();

    EXPECT_EQ(win::FormatDouble(1.5), "1.5");
    EXPECT_EQ(win::FormatDouble(-1234.5678e-9), "-1.2345678e-06");
    EXPECT_EQ(win::ParseDouble("1.5"), 1.5);
    EXPECT_EQ(win::ParseDouble("1,5"), std::nullopt);
    EXPECT_EQ(win::LeadingDouble("2.25"), 2.25);
    EXPECT_EQ(win::LeadingDouble("2,25"), 2.0);
    EXPECT_EQ(win::FormatInt(-1234567), "-1234567");
    EXPECT_EQ(win::FormatUnsigned(4000000000u), "4000000000");
    EXPECT_EQ(win::FormatHex(0xBEEF, true, 8), "0000BEEF");
    EXPECT_EQ(win::ParseInt("1234567"), 1234567);
    EXPECT_EQ(win::LeadingInt("1.234"), 1);
}

}  // namespace
