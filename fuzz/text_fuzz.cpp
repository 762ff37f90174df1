// Text conversion and number readers on arbitrary bytes: no crash, and the
// invariants that tie the readers, the writers and the conversions together.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/win/numbers.h"
#include "platform/win/text.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

bool SameDouble(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

void CheckText(std::string_view bytes)
{
    Check(win::Utf8ToCp1252(win::Cp1252ToUtf8(bytes)) == bytes);

    const std::string decoded = win::Utf8ToCp1252(bytes);
    Check(decoded.size() <= bytes.size() && decoded.empty() == bytes.empty());
    Check(win::Utf8ToCp1252(win::Cp1252ToUtf8(decoded)) == decoded);

    const std::string upper = win::Cp1252Upper(bytes);
    Check(upper.size() == bytes.size() && win::Cp1252Upper(upper) == upper);
    Check(win::EqualNoCase(win::AsciiUpper(bytes), win::AsciiLower(bytes)));

    const std::string trimmed = win::Trim(bytes);
    Check(trimmed == win::TrimLeft(win::TrimRight(bytes)));
    Check(trimmed.empty() || (!win::IsBlank(trimmed.front()) && !win::IsBlank(trimmed.back())));
}

void CheckNumbers(int radix, std::string_view text)
{
    const auto i32 = win::ParseInt(text, radix);
    const auto i64 = win::ParseInt64(text, radix);
    if (i32) {
        Check(i64 && *i64 == *i32);
        Check(win::LeadingInt(text, radix) == *i32);
        Check(win::ParseInt(win::FormatInt(*i32)) == *i32);
    }
    if (i64 && *i64 >= INT32_MIN && *i64 <= INT32_MAX)
        Check(i32.has_value());

    if (const auto u32 = win::ParseUnsigned(text, radix)) {
        Check(win::LeadingUnsigned(text, radix) == *u32);
        Check(win::ParseUnsigned(win::FormatHex(*u32, true, 8), 16) == *u32);
    }

    const double lenient = win::LeadingDouble(text);
    Check(!std::isnan(lenient));
    Check(!win::FormatDouble(lenient).empty());
    if (const auto d = win::ParseDouble(text)) {
        Check(std::isfinite(*d) && SameDouble(lenient, *d));
        const auto back = win::ParseDouble(win::FormatDouble(*d, 17));
        Check(back && SameDouble(*back, *d));
    }
}

void CheckFormat(const uint8_t* data, size_t size)
{
    if (size < 9)
        return;
    double d;
    std::memcpy(&d, data, sizeof d);
    const int precision = static_cast<int>(data[8]) * 4 - 40;  // negative, small and past 800
    Check(!win::FormatDouble(d, precision).empty());
    if (std::isfinite(d)) {
        const auto back = win::ParseDouble(win::FormatDouble(d, 17));
        Check(back && SameDouble(*back, d));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckText(bytes);
    if (size > 0) {
        // The first byte picks a radix, invalid ones (0, 1, past 36) included.
        CheckNumbers(data[0] % 40, bytes.substr(1));
        CheckNumbers(10, bytes);
        CheckNumbers(16, bytes);
    }
    CheckFormat(data, size);
    return 0;
}
