#pragma once
// Stateless helpers every subsystem uses: separated fields of a text, number
// texts in any radix (2-36), drive version texts, file and folder tests, and
// the writing of parameter files with their header lines.
//
// Texts are Windows-1252 bytes. "Long" values of the drive data are 32 bits.
// Paths are program paths ("CONFIG\HEADER.TXT"), resolved against the
// program folder; absolute Linux paths are taken as they are.
#include <cstdint>
#include <string>
#include <utility>

namespace win {
class TextReader;
class TextWriter;
}  // namespace win

// ---- Fields of a text ----------------------------------------------------

// The text before the first separator; text keeps what follows it. Without a
// separator the whole text is the token and text becomes empty. No trimming.
std::string GetNextToken(std::string& text, char separator);
void SkipTokens(std::string& text, int count, char separator);
// The next token's leading decimal number, 0 when it has none.
int32_t GetNextTokenInt(std::string& text, char separator);
int CountSeparators(const std::string& text, char separator);
// True when the text is not empty and holds only the digits 0-9.
bool IsDecimalText(const std::string& text);

// Sort order of two item numbers: -1, 0 or 1. The third value is the sort
// callback's context and is ignored.
int CompareInts(int64_t a, int64_t b, int64_t unused = 0);

// ---- Numbers and texts ---------------------------------------------------
// Writers use lower-case letters; a radix outside 2-36 gives an empty text.
// Readers skip leading blanks, take a sign and (radix 16) a 0x prefix, and
// stop at the first character that is no digit of the radix; no digits, or a
// radix outside 2-36, give 0. Signed readers saturate at the int32 limits;
// unsigned ones saturate at 2^32-1 and take '-' as negation modulo 2^32.

// Radix 10 is signed; other radixes give the 32-bit two's-complement digits.
std::string IntToText(int32_t value, int radix);
std::string LongToText(int32_t value, int radix);
std::string ULongToText(uint32_t value, int radix);
std::string DoubleToText(double value);  // "%.10g"

int32_t TextToInt(const std::string& text, int radix);
int32_t TextToLong(const std::string& text, int radix);
int16_t TextToShort(const std::string& text, int radix);    // low 16 bits of the signed reading
uint16_t TextToUShort(const std::string& text, int radix);  // low 16 bits of the unsigned reading
uint32_t TextToULong(const std::string& text, int radix);
double TextToDouble(const std::string& text);  // leading decimal real, 0 when none

// The text read unsigned in radix, written in binary, padded on the left with
// '0' to minimumWidth digits (a longer result is kept whole).
std::string NumberToBinaryText(const std::string& text, int minimumWidth, int radix);
std::string ConvertNumberBase(const std::string& text, int sourceRadix, int targetRadix);

// The comma fields of a descriptor line (PAR.DSC, VAR.DSC), one by one; a
// missing field reads as an empty text, and so as 0.
class DescriptorFields {
public:
    explicit DescriptorFields(std::string text) : m_Rest(std::move(text)) {}
    std::string Text() { return GetNextToken(m_Rest, ','); }
    uint16_t Word() { return TextToUShort(Text(), 10); }
    int32_t Int() { return TextToInt(Text(), 10); }
    uint32_t ULong() { return TextToULong(Text(), 10); }
    const std::string& Rest() const { return m_Rest; }

private:
    std::string m_Rest;
};

// ---- Drive software versions ----------------------------------------------
// A version text is "V06.02"; its number is 602 and its digit text "0602".

// Characters 2-3 and 5-6 read as one decimal number; a short text reads the
// characters it has (an empty text gives 0).
int32_t VersionToNumber(const std::string& version);
std::string VersionToDigits(const std::string& version);
// "602" and "0602" give "V06.02".
std::string DigitsToVersion(const std::string& digits);

// ---- Files and folders ----------------------------------------------------

// True when an entry the path names (wildcards allowed in its last
// component) is a folder.
bool DirectoryExists(const std::string& path);
// True when the path names any entry, file or folder (wildcards allowed).
bool FileExists(const std::string& path);

// The local date and time (win::WallTime) in one fixed English long form,
// "Tuesday, March 14, 1995, 12:41:29", whatever the locale; empty when the
// C library cannot break the time down.
std::string LongDateTime();

// The prefix twice, the local date and time, and a line feed:
// ";;Tuesday, March 14, 1995, 12:41:29". English names, 24-hour time, always
// the same whatever the locale.
void WriteDateLine(win::TextWriter& out, const std::string& prefix);
// Every input line, with a line feed, to the output.
void CopyTextLines(win::TextReader& in, win::TextWriter& out);
// Copies the file's lines to out; false when it cannot be opened.
bool AppendTextFile(const std::string& path, win::TextWriter& out);

// The most of the header file (CONFIG\HEADER.TXT) that goes into a
// parameter file: the lines within its first kMaxHeaderBytes bytes, at most
// kMaxHeaderLines of them.
inline constexpr size_t kMaxHeaderBytes = 4096;
inline constexpr size_t kMaxHeaderLines = 64;
// Copies the header file's lines to out as comment lines, so no reader of
// parameter files (and no copy for the drive) takes one for a value: a line
// whose text does not begin with ';' gets a ';' in front, an empty one stays
// empty, a CR inside a line becomes a blank. False when it cannot be opened.
bool AppendHeaderFile(const std::string& path, win::TextWriter& out);

// Writes the target: the header file's lines (AppendHeaderFile; left out
// when it is missing), a date line with the prefix, ";;Drive Version: ",
// ";;Hardware Data: ", an empty line and the body file's lines. False when
// the target cannot be written or the body file cannot be read; the old
// target then stays.
bool WriteParameterFile(const std::string& headerPath, const std::string& bodyPath,
                        const std::string& targetPath, const std::string& prefix,
                        const std::string& version, const std::string& hardware);

// Copies the source's lines trimmed to the target, leaving out empty lines and
// lines that begin with marker (an empty marker leaves out none). False when
// the source cannot be read or the target cannot be written.
bool FilterTextFile(const std::string& sourcePath, const std::string& targetPath,
                    const std::string& marker);
