#pragma once
// Number formatting and parsing that never depends on the process locale
// (Qt calls setlocale; a Spanish locale must not turn "1.5" into "1,5").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace win {

std::string FormatInt(int32_t value);         // "%d" and "%ld" (32-bit long)
std::string FormatUnsigned(uint32_t value);   // "%u" and "%lu"
std::string FormatInt64(int64_t value);       // "%lld"
// "%x" (lower case, no prefix); upper gives "%X"; width pads with '0' ("%08X").
std::string FormatHex(uint32_t value, bool upper = false, int width = 0);
// "%.<precision>g", exactly as printf in the "C" locale (precision 10: "%.10g"),
// except that a NaN is "nan" whatever its sign; infinities are "inf" and "-inf".
std::string FormatDouble(double value, int precision = 10);

// Strict readers: the whole text must be the number; blanks around it are
// allowed, a sign is allowed, nothing else. Empty when the text is not a
// number or does not fit the type. Radix 16 also takes a 0x prefix.
std::optional<int32_t> ParseInt(std::string_view text, int radix = 10);
std::optional<uint32_t> ParseUnsigned(std::string_view text, int radix = 10);
std::optional<int64_t> ParseInt64(std::string_view text, int radix = 10);
// Decimal reals only ("1.5", "-2e3", ".5", "5."): no inf, nan, hex or decimal
// comma. Too large is empty; too small reads as 0 (keeping the sign).
std::optional<double> ParseDouble(std::string_view text);

// Lenient readers as the C library's atoi/strtol/atof read in the "C" locale:
// leading blanks, a sign, then as many digits as there are; 0 when none.
// Out-of-range values saturate at the limits of the type (as strtol does).
int32_t LeadingInt(std::string_view text, int radix = 10);
uint32_t LeadingUnsigned(std::string_view text, int radix = 10);  // '-' negates modulo 2^32
// As sscanf's "%d" / "%x" reads: leading blanks, a sign, digits (radix 16
// also a 0x prefix), saturating at the 64-bit limits. Empty when no digit is
// there, which the readers above cannot tell from a 0; rest, when given,
// gets the text after the digits.
std::optional<int64_t> ScanInt64(std::string_view text, int radix = 10, std::string_view* rest = nullptr);
// The same for "%d" / "%ld" into a 32-bit long: saturating at its limits.
std::optional<int32_t> ScanInt(std::string_view text, int radix = 10);
// The leading decimal real only: "inf", "nan" and hex floats read no number
// (0, or the "0" of "0x"). Too large gives +-HUGE_VAL, as strtod does.
double LeadingDouble(std::string_view text);

// Value of c as a digit of radix 2-36 (0-9, then a-z or A-Z for 10-35); 36
// when c is no digit of any radix.
int DigitValue(char c);
// Value of c as a hexadecimal digit, 0-15, or -1 when it is none. Letters are
// taken in either case, unless a format writes upper case only (UpperOnly).
enum class HexCase { Either, UpperOnly };
int HexDigitValue(char c, HexCase letters = HexCase::Either);

}  // namespace win
