#include "setup/model/Helpers.h"

#include "platform/win/clock.h"
#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr int kMinRadix = 2;
constexpr int kMaxRadix = 36;
// Padding beyond the 32 digits a value can have serves no one; the bound
// keeps a width read from a damaged file from asking for gigabytes.
constexpr int kMaxBinaryWidth = 256;

bool IsValidRadix(int radix)
{
    return radix >= kMinRadix && radix <= kMaxRadix;
}

// Up to count characters from start, as much of them as the text has.
std::string Mid(const std::string& text, size_t start, size_t count)
{
    if (start >= text.size())
        return {};
    return text.substr(start, count);
}

bool HasWildcard(const std::string& path)
{
    size_t last = path.find_last_of('/');
    size_t from = last == std::string::npos ? 0 : last + 1;
    return path.find_first_of("*?", from) != std::string::npos;
}

std::string TwoDigits(int value)
{
    std::string digits = win::FormatInt(value);
    return digits.size() < 2 ? "0" + digits : digits;
}

bool OpenTextForReading(win::TextReader& reader, const std::string& programPath)
{
    return reader.Open(win::ResolvePath(programPath));
}

}  // namespace

// ---- Fields of a text ----------------------------------------------------

std::string GetNextToken(std::string& text, char separator)
{
    size_t at = text.find(separator);
    std::string token;
    if (at == std::string::npos) {
        token.swap(text);
    } else {
        token = text.substr(0, at);
        text.erase(0, at + 1);
    }
    return token;
}

void SkipTokens(std::string& text, int count, char separator)
{
    // Once the text is empty further tokens change nothing.
    for (int i = 0; i < count && !text.empty(); ++i)
        GetNextToken(text, separator);
}

int32_t GetNextTokenInt(std::string& text, char separator)
{
    return win::LeadingInt(GetNextToken(text, separator), 10);
}

int CountSeparators(const std::string& text, char separator)
{
    return static_cast<int>(std::count(text.begin(), text.end(), separator));
}

bool IsDecimalText(const std::string& text)
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int CompareInts(int64_t a, int64_t b, int64_t /*unused*/)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// ---- Numbers and texts ---------------------------------------------------

std::string ULongToText(uint32_t value, int radix)
{
    if (!IsValidRadix(radix))
        return {};
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    char buffer[32];  // radix 2 needs the most: 32 digits
    size_t n = 0;
    do {
        buffer[n++] = digits[value % static_cast<uint32_t>(radix)];
        value /= static_cast<uint32_t>(radix);
    } while (value != 0);
    std::string text(buffer, n);
    std::reverse(text.begin(), text.end());
    return text;
}

std::string IntToText(int32_t value, int radix)
{
    if (radix == 10)
        return win::FormatInt(value);
    return ULongToText(static_cast<uint32_t>(value), radix);
}

std::string LongToText(int32_t value, int radix)
{
    return IntToText(value, radix);
}

std::string DoubleToText(double value)
{
    return win::FormatDouble(value, 10);
}

int32_t TextToInt(const std::string& text, int radix)
{
    return IsValidRadix(radix) ? win::LeadingInt(text, radix) : 0;
}

int32_t TextToLong(const std::string& text, int radix)
{
    return TextToInt(text, radix);
}

int16_t TextToShort(const std::string& text, int radix)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(TextToInt(text, radix))));
}

uint16_t TextToUShort(const std::string& text, int radix)
{
    return static_cast<uint16_t>(TextToULong(text, radix));
}

uint32_t TextToULong(const std::string& text, int radix)
{
    return IsValidRadix(radix) ? win::LeadingUnsigned(text, radix) : 0;
}

double TextToDouble(const std::string& text)
{
    return win::LeadingDouble(text);
}

std::string NumberToBinaryText(const std::string& text, int minimumWidth, int radix)
{
    std::string binary = ULongToText(TextToULong(text, radix), 2);
    size_t width = static_cast<size_t>(std::clamp(minimumWidth, 0, kMaxBinaryWidth));
    if (binary.size() < width)
        binary.insert(0, width - binary.size(), '0');
    return binary;
}

std::string ConvertNumberBase(const std::string& text, int sourceRadix, int targetRadix)
{
    return ULongToText(TextToULong(text, sourceRadix), targetRadix);
}

// ---- Drive software versions ----------------------------------------------

std::string VersionToDigits(const std::string& version)
{
    return Mid(version, 1, 2) + Mid(version, 4, 2);
}

int32_t VersionToNumber(const std::string& version)
{
    return TextToInt(VersionToDigits(version), 10);
}

std::string DigitsToVersion(const std::string& digits)
{
    size_t major = digits.size() >= 2 ? digits.size() - 2 : 0;
    std::string version = "V";
    if (digits.size() == 3)
        version += '0';
    version += digits.substr(0, major);
    version += '.';
    version += digits.substr(major);
    return version;
}

// ---- Files and folders ----------------------------------------------------

bool DirectoryExists(const std::string& path)
{
    if (path.empty())
        return false;
    std::string resolved = win::ResolvePath(path);
    if (HasWildcard(resolved)) {
        std::vector<win::DirEntry> entries = win::ListDirectory(resolved);
        return std::any_of(entries.begin(), entries.end(),
                           [](const win::DirEntry& e) { return e.isFolder; });
    }
    std::error_code ec;
    return std::filesystem::is_directory(resolved, ec);
}

bool FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    std::string resolved = win::ResolvePath(path);
    if (HasWildcard(resolved))
        return !win::ListDirectory(resolved).empty();
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(resolved, ec));
}

std::string LongDateTime()
{
    static const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
    static const char* const months[] = {"January", "February", "March", "April",
                                         "May", "June", "July", "August",
                                         "September", "October", "November", "December"};
    std::time_t now = win::WallTime();
    std::tm local{};
    if (!localtime_r(&now, &local) || local.tm_wday < 0 || local.tm_wday > 6 || local.tm_mon < 0
        || local.tm_mon > 11)
        return {};
    return std::string(days[local.tm_wday]) + ", " + months[local.tm_mon] + ' ' + win::FormatInt(local.tm_mday)
           + ", " + win::FormatInt(static_cast<int32_t>(local.tm_year) + 1900) + ", " + TwoDigits(local.tm_hour)
           + ':' + TwoDigits(local.tm_min) + ':' + TwoDigits(local.tm_sec);
}

void WriteDateLine(win::TextWriter& out, const std::string& prefix)
{
    // A time the C library cannot break down leaves the date out, not the line.
    out.WriteLine(prefix + prefix + LongDateTime());
}

void CopyTextLines(win::TextReader& in, win::TextWriter& out)
{
    std::string line;
    while (in.ReadLine(line))
        out.WriteLine(line);
}

bool AppendTextFile(const std::string& path, win::TextWriter& out)
{
    win::TextReader in;
    if (!OpenTextForReading(in, path))
        return false;
    CopyTextLines(in, out);
    in.Close();
    return true;
}

bool AppendHeaderFile(const std::string& path, win::TextWriter& out)
{
    const std::optional<std::string> head = win::ReadFileHead(win::ResolvePath(path), kMaxHeaderBytes);
    if (!head)
        return false;
    std::string_view rest = *head;
    for (size_t lines = 0; !rest.empty() && lines < kMaxHeaderLines; ++lines) {
        const size_t end = rest.find('\n');
        std::string line(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Readers that end lines at a CR would see a line without the mark.
        std::replace(line.begin(), line.end(), '\r', ' ');
        const std::string text = win::Trim(line);
        if (!text.empty() && text.front() != ';')
            line.insert(0, 1, ';');
        out.WriteLine(line);
    }
    return true;
}

bool WriteParameterFile(const std::string& headerPath, const std::string& bodyPath,
                        const std::string& targetPath, const std::string& prefix,
                        const std::string& version, const std::string& hardware)
{
    win::TextWriter out;
    if (!out.Open(win::ResolvePath(targetPath)))
        return false;
    AppendHeaderFile(headerPath, out);  // the header is optional
    WriteDateLine(out, prefix);
    out.Write("\n;;Drive Version: ");
    out.Write(version);
    out.Write("\n;;Hardware Data: ");
    out.Write(hardware);
    out.Write("\n\n");
    if (!AppendTextFile(bodyPath, out)) {
        // A file without its parameters must not replace a whole one.
        out.Abandon();
        return false;
    }
    return out.Close();
}

bool FilterTextFile(const std::string& sourcePath, const std::string& targetPath,
                    const std::string& marker)
{
    win::TextReader in;
    if (!OpenTextForReading(in, sourcePath))
        return false;
    win::TextWriter out;
    if (!out.Open(win::ResolvePath(targetPath))) {
        in.Close();
        return false;
    }
    std::string line;
    while (in.ReadLine(line)) {
        std::string trimmed = win::Trim(line);
        if (trimmed.empty() || (!marker.empty() && trimmed.compare(0, marker.size(), marker) == 0))
            continue;
        out.WriteLine(trimmed);
    }
    in.Close();
    return out.Close();
}
