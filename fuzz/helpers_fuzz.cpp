// The model's number readers and writers in every radix, the token helpers and
// the version conversions on arbitrary bytes. Besides not crashing, each
// result is checked against a plain model of its rule.
#include "setup/model/Helpers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

int DigitValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

bool IsCBlank(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The lenient reading: sign and magnitude (capped once past 2^32).
struct Reading {
    bool negative = false;
    uint64_t magnitude = 0;
};

Reading ModelRead(const std::string& text, int radix)
{
    Reading r;
    size_t i = 0;
    while (i < text.size() && IsCBlank(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        r.negative = text[i++] == '-';
    if (radix == 16 && i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')
        && DigitValue(static_cast<unsigned char>(text[i + 2])) < 16)
        i += 2;
    for (; i < text.size(); ++i) {
        int d = DigitValue(static_cast<unsigned char>(text[i]));
        if (d >= radix)
            break;
        r.magnitude = std::min<uint64_t>(r.magnitude * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d),
                                         uint64_t{1} << 33);
    }
    return r;
}

int32_t ModelSigned(const Reading& r)
{
    if (r.negative)
        return r.magnitude >= (uint64_t{1} << 31) ? INT32_MIN : -static_cast<int32_t>(r.magnitude);
    return r.magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(r.magnitude);
}

void CheckReaders(const std::string& text, int radix)
{
    if (radix < 2 || radix > 36) {
        Check(TextToInt(text, radix) == 0 && TextToULong(text, radix) == 0);
        return;
    }
    Reading r = ModelRead(text, radix);
    Check(TextToInt(text, radix) == ModelSigned(r));
    Check(TextToLong(text, radix) == TextToInt(text, radix));

    uint32_t u = TextToULong(text, radix);
    if (r.magnitude > UINT32_MAX)
        // Too long for 32 bits: saturated (a '-' may negate the saturated value).
        Check(u == UINT32_MAX || (r.negative && u == 1));
    else
        Check(u == (r.negative ? 0u - static_cast<uint32_t>(r.magnitude) : static_cast<uint32_t>(r.magnitude)));

    Check(TextToShort(text, radix) == static_cast<int16_t>(static_cast<uint16_t>(TextToInt(text, radix))));
    Check(TextToUShort(text, radix) == static_cast<uint16_t>(u));
    (void)TextToDouble(text);
}

void CheckWriters(uint32_t bits, int radix, int targetRadix, int width, const std::string& text)
{
    int32_t value = static_cast<int32_t>(bits);
    std::string written = IntToText(value, radix);
    Check(!written.empty());
    Check(TextToULong(written, radix) == bits);
    if (radix == 10 || value >= 0)
        Check(TextToInt(written, radix) == value);
    if (radix != 10 || value >= 0)
        Check(ULongToText(bits, radix) == written);
    for (char c : ULongToText(bits, radix))
        Check(DigitValue(static_cast<unsigned char>(c)) < radix && !(c >= 'A' && c <= 'Z'));

    uint32_t read = TextToULong(text, radix);
    Check(ConvertNumberBase(text, radix, targetRadix) == ULongToText(read, targetRadix));
    std::string binary = NumberToBinaryText(text, width, radix);
    Check(binary.size() >= static_cast<size_t>(std::clamp(width, 0, 256)));
    Check(binary.find_first_not_of("01") == std::string::npos);
    Check(TextToULong(binary, 2) == read);
}

void CheckTokens(const std::string& text, char separator, int skip)
{
    int count = CountSeparators(text, separator);
    Check(count == static_cast<int>(std::count(text.begin(), text.end(), separator)));

    std::string rest = text;
    std::string token = GetNextToken(rest, separator);
    if (count == 0)
        Check(token == text && rest.empty());
    else
        Check(token + separator + rest == text && token.find(separator) == std::string::npos);

    std::string skipped = text;
    SkipTokens(skipped, skip, separator);
    size_t at = 0;
    for (int i = 0; i < skip && at <= text.size(); ++i) {
        size_t next = text.find(separator, at);
        at = next == std::string::npos ? text.size() + 1 : next + 1;
    }
    Check(skipped == (at > text.size() ? std::string() : text.substr(at)));

    std::string forInt = text;
    int32_t n = GetNextTokenInt(forInt, separator);
    Check(n == TextToInt(token, 10) && forInt == rest);

    bool decimal = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    Check(IsDecimalText(text) == decimal);
}

void CheckVersions(const std::string& text)
{
    std::string digits = VersionToDigits(text);
    Check(digits.size() <= 4);
    Check(VersionToNumber(text) == TextToInt(digits, 10));
    std::string version = DigitsToVersion(text);
    Check(version.size() == text.size() + 2 + (text.size() == 3 ? 1 : 0));
    Check(version[0] == 'V' && version.find('.') != std::string::npos);
    if (text.size() == 4)
        Check(VersionToDigits(version) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Header: radix, target radix, separator, width/skip, four value bytes.
    if (size < 8)
        return 0;
    int radix = 2 + data[0] % 35;
    int targetRadix = data[1] % 40;  // also radixes that are refused
    char separator = static_cast<char>(data[2]);
    int width = static_cast<int8_t>(data[3]) * 3;
    uint32_t bits = 0;
    std::memcpy(&bits, data + 4, 4);
    std::string text(reinterpret_cast<const char*>(data + 8), size - 8);

    CheckReaders(text, radix);
    CheckReaders(text, targetRadix);  // refused radixes read 0 here as well
    CheckWriters(bits, radix, targetRadix, width, text);
    CheckTokens(text, separator, data[3] % 8);
    CheckVersions(text);
    return 0;
}
