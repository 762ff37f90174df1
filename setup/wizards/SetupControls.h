#pragma once
// How the set-up pages' controls map to parameter values: bit controls,
// value combos and descriptor combos. Plain functions; the pages call them
// with the texts they read from the drive's descriptor copy.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CParametro;
class CVParameter;

namespace setup {

// The leading decimal integer of a text, as "%d" reads it (blanks, a sign,
// digits); none when the text does not begin with one or it does not fit
// 64 bits.
std::optional<int64_t> ParseLeadingInt(const std::string& text);

// The bits one state of a bit control sets and clears; bits it does not
// name stay as they are.
struct BitChange {
    uint32_t set = 0;
    uint32_t clear = 0;
};

constexpr uint32_t Bit(int n) { return uint32_t{1} << n; }

// The value text a bit control writes for a change, from the parameter's
// current text and its length in bytes: every bit the change does not name
// is kept, up to the parameter's length (1 or 2 bytes; any other length
// counts as 4, as the descriptors have it). A negative current text is
// written back signed. None when the text is not a number: nothing is
// written.
std::optional<std::string> BitControlText(const std::string& currentText, BitChange change, int lengthBytes);

// Binary digits alone, blanks around allowed, at most 32 of them, as a
// bit-field parameter's value text holds them; none otherwise.
std::optional<uint32_t> ParseBinary(const std::string& text);
// A parameter's value text as a number: base 2 for a bit-field parameter
// (data type 2), else the leading decimal integer; none when it is no
// number. item null counts as a decimal parameter.
std::optional<uint32_t> BitValueOf(const CParametro* item, const std::string& text);
// The text a bit control writes, from the parameter's current text: a
// bit-field parameter's is read in base 2 and written back as binary digits
// of its whole width; any other as BitControlText. None when the current
// text is no number. item null counts as a two-byte decimal parameter.
std::optional<std::string> BitWriteText(const CParametro* item, const std::string& currentText, BitChange change);

// The position in a value combo's table whose text equals value; none when
// no position does (the selection then stays).
std::optional<int> ValueComboPosition(const std::vector<std::string>& table, const std::string& value);

// A descriptor combo's items: "option(value)" per listed value of a
// numeric parameter; empty for a parameter without listed values or not
// numeric (data type other than 0).
std::vector<std::string> DescriptorComboItems(const CVParameter& parameter);
// The first listed value whose unscaled text equals the parameter's value
// text, else 0.
int DescriptorComboSelection(const CVParameter& parameter, const std::string& valueText);

}  // namespace setup
