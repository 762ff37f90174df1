#include "tools/bootloader/HexWordFile.h"

#include "platform/win/numbers.h"
#include "platform/win/textfile.h"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>

namespace bootloader {

namespace {

// Hands out the lines of a text one by one, counting them.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}

    bool Next(std::string_view& line)
    {
        if (pos_ >= text_.size())
            return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos)
            end = text_.size();
        line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pos_ = end + 1;
        ++number_;
        return true;
    }
    size_t Number() const { return number_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    size_t number_ = 0;
};

class Parser {
public:
    Parser(std::string_view text, size_t maxWords) : lines_(text), maxWords_(maxWords) {}

    HexWordResult Run()
    {
        std::string_view line;
        uint16_t count = 0;
        if (!Skip() || !Value(count, true))
            return Done();
        while (count != 0) {
            HexWordSegment segment;
            if (!Value(segment.address, false) || !Skip())
                return Done();
            if (words_ + count > maxWords_) {
                Fail(HexWordError::TooManyWords, countLine_);
                return Done();
            }
            segment.words.resize(count);
            for (uint16_t& word : segment.words) {
                if (!Value(word, false))
                    return Done();
            }
            words_ += count;
            result_.file.segments.push_back(std::move(segment));
            if (!Value(count, true))
                return Done();
        }
        if (lines_.Next(line))
            result_.file.endLine = std::string(line);
        return Done();
    }

private:
    HexWordResult Done() { return std::move(result_); }

    bool Fail(HexWordError error, size_t line)
    {
        result_.error = error;
        result_.line = line;
        return false;
    }

    bool Skip()
    {
        std::string_view line;
        return lines_.Next(line) || Fail(HexWordError::EndsEarly, lines_.Number() + 1);
    }

    bool Value(uint16_t& value, bool isCount)
    {
        std::string_view line;
        if (!lines_.Next(line))
            return Fail(HexWordError::EndsEarly, lines_.Number() + 1);
        std::optional<uint16_t> read = HexWordValue(line);
        if (!read)
            return Fail(HexWordError::ValueTooLarge, lines_.Number());
        if (isCount && *read > kMaxSegmentWords)
            return Fail(HexWordError::CountTooLarge, lines_.Number());
        value = *read;
        if (isCount)
            countLine_ = lines_.Number();
        return true;
    }

    LineCursor lines_;
    size_t maxWords_;
    size_t words_ = 0;
    size_t countLine_ = 0;
    HexWordResult result_;
};

}  // namespace

size_t HexWordFile::WordCount() const
{
    size_t total = 0;
    for (const HexWordSegment& segment : segments)
        total += segment.words.size();
    return total;
}

std::string HexWordResult::Message() const
{
    const std::string at =
        "has an error on line " + win::FormatUnsigned(static_cast<uint32_t>(line)) + ": ";
    switch (error) {
    case HexWordError::None:
        return "no error";
    case HexWordError::CannotOpen:
        return "cannot be opened" + (reason.empty() ? std::string() : " (" + reason + ")");
    case HexWordError::FileTooLarge:
        return "is too large to be a program for the DSP";
    case HexWordError::ValueTooLarge:
        return at + "the value has more than four hexadecimal digits";
    case HexWordError::CountTooLarge:
        return at + "the word count is above " + win::FormatHex(kMaxSegmentWords, true);
    case HexWordError::TooManyWords:
        return at + "the segments hold more words than the download can take";
    case HexWordError::EndsEarly:
        return at + "the file ends before the word count of 0 that closes it";
    }
    return "unknown error";
}

std::optional<uint16_t> HexWordValue(std::string_view line)
{
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    uint32_t value = 0;
    for (; i < line.size(); ++i) {
        int digit = win::HexDigitValue(line[i]);
        if (digit < 0)
            break;
        value = value * 16 + static_cast<uint32_t>(digit);
        if (value > 0xFFFF)
            return std::nullopt;
    }
    return static_cast<uint16_t>(value);
}

HexWordResult ParseHexWords(std::string_view text, size_t maxWords)
{
    return Parser(text, maxWords).Run();
}

HexWordResult ReadHexWordFile(const std::string& path, size_t maxWords)
{
    HexWordResult result;
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        result.error = HexWordError::CannotOpen;
        result.reason = std::error_code(errno, std::generic_category()).message();
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = HexWordError::CannotOpen;
        result.reason = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        return result;
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxHexWordFileBytes) {
        result.error = HexWordError::FileTooLarge;
        return result;
    }
    std::optional<std::string> bytes = win::ReadFileBytes(path);
    if (!bytes) {
        result.error = HexWordError::CannotOpen;
        result.reason = "it cannot be read";
        return result;
    }
    return ParseHexWords(*bytes, maxWords);
}

}  // namespace bootloader
