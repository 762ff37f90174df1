#include "platform/win/numbers.h"

#include "platform/win/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace win {

namespace {

constexpr uint64_t kInt32MagnitudeMax = uint64_t{1} << 31;  // |INT32_MIN|
constexpr uint64_t kInt64MagnitudeMax = uint64_t{1} << 63;  // |INT64_MIN|

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool ValidRadix(int radix)
{
    return radix >= 2 && radix <= 36;
}

std::string_view TrimView(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

size_t SkipBlanks(std::string_view text, size_t pos)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    return pos;
}

// Takes an optional '+' or '-' at pos.
size_t ReadSign(std::string_view text, size_t pos, bool& negative)
{
    negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    return pos;
}

struct Magnitude {
    uint64_t value = 0;
    bool overflow = false;  // more than limit; value is then limit
    size_t digits = 0;
    size_t end = 0;
};

// Reads the digits of an integer at pos: a "0x" prefix in radix 16 (only when
// a digit follows it, as strtol takes it), then digits up to the first
// non-digit. The value saturates at limit.
Magnitude ReadMagnitude(std::string_view text, size_t pos, int radix, uint64_t limit)
{
    if (radix == 16 && pos + 2 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
        DigitValue(text[pos + 2]) < 16)
        pos += 2;
    Magnitude m;
    const auto base = static_cast<uint64_t>(radix);
    for (; pos < text.size(); ++pos) {
        const int d = DigitValue(text[pos]);
        if (d >= radix)
            break;
        const auto digit = static_cast<uint64_t>(d);
        ++m.digits;
        if (m.overflow)
            continue;
        if (digit > limit || m.value > (limit - digit) / base) {
            m.overflow = true;
            m.value = limit;
        } else {
            m.value = m.value * base + digit;
        }
    }
    m.end = pos;
    return m;
}

// The whole of a trimmed text as sign and magnitude; empty when anything but
// one signed integer is there, or when it exceeds the limit for its sign.
std::optional<uint64_t> StrictMagnitude(std::string_view text, int radix, uint64_t positiveLimit,
                                        uint64_t negativeLimit, bool& negative)
{
    if (!ValidRadix(radix))
        return std::nullopt;
    text = TrimView(text);
    const size_t pos = ReadSign(text, 0, negative);
    const Magnitude m = ReadMagnitude(text, pos, radix, negative ? negativeLimit : positiveLimit);
    if (m.digits == 0 || m.end != text.size() || m.overflow)
        return std::nullopt;
    return m.value;
}

struct RealText {
    bool negative = false;
    size_t begin = 0;  // the unsigned real: digits, point, exponent
    size_t end = 0;    // begin when there is no real at all
};

// Finds a decimal real at pos: digits with at most one point and at least one
// digit, then an exponent when digits follow the 'e'. No inf, nan or hex.
RealText ScanReal(std::string_view text, size_t pos)
{
    RealText r;
    pos = ReadSign(text, pos, r.negative);
    r.begin = r.end = pos;
    size_t digits = 0;
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos, ++digits;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && IsDigit(text[pos]))
            ++pos, ++digits;
    }
    if (digits == 0)
        return r;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        size_t exp = pos + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-'))
            ++exp;
        if (exp < text.size() && IsDigit(text[exp])) {
            pos = exp;
            while (pos < text.size() && IsDigit(text[pos]))
                ++pos;
        }
    }
    r.end = pos;
    return r;
}

// Whether a real that does not fit a double is too large (else too small):
// the decimal exponent of its first non-zero digit decides.
bool IsTooLarge(std::string_view real)
{
    long long exponent = 0;
    bool found = false;
    long long intDigits = 0;
    size_t i = 0;
    for (; i < real.size() && IsDigit(real[i]); ++i) {
        if (!found && real[i] != '0') {
            found = true;
            exponent = -intDigits;  // completed below once the digit count is known
        }
        ++intDigits;
    }
    if (found)
        exponent += intDigits - 1;
    if (i < real.size() && real[i] == '.') {
        ++i;
        for (long long place = 1; i < real.size() && IsDigit(real[i]); ++i, ++place) {
            if (!found && real[i] != '0') {
                found = true;
                exponent = -place;
            }
        }
    }
    if (i < real.size() && (real[i] == 'e' || real[i] == 'E')) {
        ++i;
        bool negative = false;
        i = ReadSign(real, i, negative);
        long long e = 0;
        for (; i < real.size() && IsDigit(real[i]); ++i)
            e = std::min<long long>(e * 10 + (real[i] - '0'), 1'000'000'000);
        exponent += negative ? -e : e;
    }
    return exponent >= 0;
}

struct RealValue {
    double value = 0;
    bool overflow = false;
};

RealValue ConvertReal(std::string_view text, const RealText& r)
{
    const std::string_view real = text.substr(r.begin, r.end - r.begin);
    RealValue v;
    const auto res = std::from_chars(real.data(), real.data() + real.size(), v.value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        v.overflow = IsTooLarge(real);
        v.value = v.overflow ? HUGE_VAL : 0.0;
    }
    if (r.negative)
        v.value = -v.value;
    return v;
}

}  // namespace

std::string FormatInt(int32_t value)
{
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string FormatUnsigned(uint32_t value)
{
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string FormatInt64(int64_t value)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string FormatHex(uint32_t value, bool upper, int width)
{
    // Bounds a width that is no real field width, so it cannot ask for gigabytes.
    constexpr int kMaxWidth = 1024;
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, 16);
    std::string digits(buf, res.ptr);
    if (upper)
        digits = AsciiUpper(digits);
    const auto wanted = static_cast<size_t>(std::clamp(width, 0, kMaxWidth));
    if (digits.size() < wanted)
        digits.insert(0, wanted - digits.size(), '0');
    return digits;
}

std::string FormatDouble(double value, int precision)
{
    if (std::isnan(value))
        return "nan";  // printf gives "-nan" for a negative NaN; the sign of a NaN means nothing here
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    if (precision < 0)
        precision = 6;  // as printf takes a negative precision
    // A double has at most 767 significant decimal digits and %g drops
    // trailing zeros, so any precision past 800 prints the same text.
    precision = std::min(precision, 800);
    char buf[1200];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    if (res.ec != std::errc())
        return std::string();
    return std::string(buf, res.ptr);
}

std::optional<int32_t> ParseInt(std::string_view text, int radix)
{
    bool negative = false;
    const auto m = StrictMagnitude(text, radix, kInt32MagnitudeMax - 1, kInt32MagnitudeMax, negative);
    if (!m)
        return std::nullopt;
    const auto v = static_cast<int64_t>(*m);
    return static_cast<int32_t>(negative ? -v : v);
}

std::optional<uint32_t> ParseUnsigned(std::string_view text, int radix)
{
    bool negative = false;
    const auto m = StrictMagnitude(text, radix, std::numeric_limits<uint32_t>::max(), 0, negative);
    if (!m)
        return std::nullopt;
    return static_cast<uint32_t>(*m);  // "-0" is 0; any other negative number was refused
}

std::optional<int64_t> ParseInt64(std::string_view text, int radix)
{
    bool negative = false;
    const auto m = StrictMagnitude(text, radix, kInt64MagnitudeMax - 1, kInt64MagnitudeMax, negative);
    if (!m)
        return std::nullopt;
    if (!negative)
        return static_cast<int64_t>(*m);
    if (*m == kInt64MagnitudeMax)
        return std::numeric_limits<int64_t>::min();
    return -static_cast<int64_t>(*m);
}

std::optional<double> ParseDouble(std::string_view text)
{
    text = TrimView(text);
    const RealText r = ScanReal(text, 0);
    if (r.end == r.begin || r.end != text.size())
        return std::nullopt;
    const RealValue v = ConvertReal(text, r);
    if (v.overflow)
        return std::nullopt;
    return v.value;  // a value too small for a double reads as 0, as strtod rounds it
}

int32_t LeadingInt(std::string_view text, int radix)
{
    if (!ValidRadix(radix))
        return 0;
    bool negative = false;
    const size_t pos = ReadSign(text, SkipBlanks(text, 0), negative);
    const Magnitude m = ReadMagnitude(text, pos, radix, negative ? kInt32MagnitudeMax : kInt32MagnitudeMax - 1);
    const auto v = static_cast<int64_t>(m.value);
    return static_cast<int32_t>(negative ? -v : v);
}

uint32_t LeadingUnsigned(std::string_view text, int radix)
{
    if (!ValidRadix(radix))
        return 0;
    bool negative = false;
    const size_t pos = ReadSign(text, SkipBlanks(text, 0), negative);
    const Magnitude m = ReadMagnitude(text, pos, radix, std::numeric_limits<uint32_t>::max());
    if (m.overflow)
        return std::numeric_limits<uint32_t>::max();  // strtoul saturates before it negates
    const auto v = static_cast<uint32_t>(m.value);
    return negative ? 0u - v : v;
}

std::optional<int64_t> ScanInt64(std::string_view text, int radix, std::string_view* rest)
{
    if (!ValidRadix(radix))
        return std::nullopt;
    bool negative = false;
    const size_t pos = ReadSign(text, SkipBlanks(text, 0), negative);
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    const Magnitude m = ReadMagnitude(text, pos, radix, negative ? kMax + 1 : kMax);
    if (m.digits == 0)
        return std::nullopt;
    if (rest)
        *rest = text.substr(m.end);
    if (!negative)
        return static_cast<int64_t>(m.value);
    return m.value > kMax ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(m.value);
}

double LeadingDouble(std::string_view text)
{
    const RealText r = ScanReal(text, SkipBlanks(text, 0));
    if (r.end == r.begin)
        return 0.0;
    return ConvertReal(text, r).value;  // too large gives +-HUGE_VAL, as strtod does
}

std::optional<int32_t> ScanInt(std::string_view text, int radix)
{
    const std::optional<int64_t> value = ScanInt64(text, radix);
    if (!value)
        return std::nullopt;
    return static_cast<int32_t>(std::clamp<int64_t>(*value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 36;
}

int HexDigitValue(char c, HexCase letters)
{
    if (letters == HexCase::UpperOnly && c >= 'a' && c <= 'z')
        return -1;
    const int d = DigitValue(c);
    return d < 16 ? d : -1;
}

}  // namespace win
