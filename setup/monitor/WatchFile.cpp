#include "setup/monitor/WatchFile.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"

#include <optional>
#include <string_view>

namespace {

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && win::IsBlank(text[at]))
            ++at;
        const size_t start = at;
        while (at < text.size() && !win::IsBlank(text[at]))
            ++at;
        if (at > start)
            words.push_back(text.substr(start, at - start));
    }
    return words;
}

std::optional<WatchFileLine> NumberLine(const std::string& line)
{
    const std::vector<std::string_view> words = Words(line);
    if (words.size() != 4)
        return std::nullopt;
    std::optional<int32_t> code = win::ParseInt(words[0]);
    std::optional<int64_t> number = win::ParseInt64(words[1]);
    std::optional<int32_t> reserved = win::ParseInt(words[2]);
    std::optional<int32_t> axis = win::ParseInt(words[3]);
    if (!code || !number || *number < 0 || *number > int64_t{UINT32_MAX} || !reserved || !axis)
        return std::nullopt;
    WatchFileLine parsed;
    parsed.isName = false;
    parsed.code = *code;
    parsed.number = static_cast<uint32_t>(*number);
    parsed.axis = *axis;
    return parsed;
}

}  // namespace

WatchFileContent ReadWatchFileLines(const std::vector<std::string>& lines, bool numberForm)
{
    WatchFileContent content;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int lineNumber = static_cast<int>(i) + 1;
        if (line.empty())
            break;
        if (IsLetter(line[0])) {
            WatchFileLine name;
            name.lineNumber = lineNumber;
            name.name = win::TrimRight(line);
            content.lines.push_back(std::move(name));
            continue;
        }
        if (IsDigit(line[0]) && numberForm) {
            if (std::optional<WatchFileLine> parsed = NumberLine(line)) {
                parsed->lineNumber = lineNumber;
                content.lines.push_back(*parsed);
                continue;
            }
        }
        content.leftOut.push_back(lineNumber);
    }
    return content;
}

std::string WatchNumberLine(int code, const std::string& number, int axis)
{
    return win::FormatInt(code) + " " + number + " 0 " + win::FormatInt(axis);
}
