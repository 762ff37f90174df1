#pragma once
// Windows-1252 text. Core and model strings hold Windows-1252 bytes; these
// convert at the edges (Qt, terminal) and give the case rules the program uses.
#include <string>
#include <string_view>

namespace win {

// Every byte maps to one code point. The five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+0081.. as Windows maps them,
// so any byte string survives a round trip.
char32_t Cp1252ToCodePoint(unsigned char byte);
// The byte for a code point, or -1 when Windows-1252 has none.
int CodePointToCp1252(char32_t codePoint);

std::string Cp1252ToUtf8(std::string_view bytes);
// Code points without a Windows-1252 byte, and malformed UTF-8, become '?':
// one for each lead byte with the continuation bytes it has (overlong,
// surrogate, past U+10FFFF or cut short), one for each stray byte.
std::string Utf8ToCp1252(std::string_view utf8);

// ASCII-only case rules: keys, section names, mnemonics, file names.
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);

// Windows-1252-aware upper case for user-visible names (á -> Á, ñ -> Ñ, ÿ -> Ÿ).
std::string Cp1252Upper(std::string_view text);

// White space as isspace in the "C" locale: blank, \t, \n, \v, \f, \r.
bool IsBlank(char c);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);

}  // namespace win
