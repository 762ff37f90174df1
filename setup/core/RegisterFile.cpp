#include "setup/core/RegisterFile.h"

#include "platform/win/text.h"
#include "platform/win/textfile.h"

#include <limits>

namespace {

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

}  // namespace

std::optional<int64_t> ScanLeadingInteger(std::string_view text, int radix, std::string_view* rest)
{
    size_t at = 0;
    while (at < text.size() && win::IsBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // "0x" counts as a prefix only when a hexadecimal digit follows it;
    // otherwise the "0" is the number.
    if (radix == 16 && at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
        DigitValue(text[at + 2]) < 16)
        at += 2;
    const size_t first = at;
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    while (at < text.size() && DigitValue(text[at]) < radix) {
        const int digit = DigitValue(text[at]);
        value = value > (kLimit - digit) / radix ? kLimit : value * radix + digit;
        ++at;
    }
    if (at == first)
        return std::nullopt;
    if (rest)
        *rest = text.substr(at);
    return negative ? -value : value;
}

bool RegisterFileParser::AddLine(std::string_view line)
{
    if (ended_)
        return false;
    ++lineNumber_;
    if (line.find("End") != std::string_view::npos) {
        ended_ = true;
        return false;
    }
    if (lineNumber_ == 1)
        return true;
    if (lineNumber_ == 2) {
        std::optional<int64_t> base = ScanLeadingInteger(line, 16);
        if (!base) {
            content_.complete = false;
            ended_ = true;
            return false;
        }
        firstRegister_ = *base + 1;
        return true;
    }
    std::string_view rest;
    std::optional<int64_t> offset = ScanLeadingInteger(line, 10, &rest);
    std::optional<int64_t> value;
    if (offset && !rest.empty() && rest.front() == ',')
        value = ScanLeadingInteger(rest.substr(1), 10);
    // An offset that leads outside the registers is as bad as no number:
    // it would otherwise wrap onto a register the file never named.
    const bool inRange = offset && *offset >= kFirstRegisterNumber - firstRegister_ &&
                         *offset <= kLastRegisterNumber - firstRegister_;
    if (!value || !inRange) {
        content_.complete = false;
        ended_ = true;
        return false;
    }
    if (content_.entries.size() >= kMaxRegisterFileEntries) {
        content_.entries.clear();
        content_.entries.shrink_to_fit();
        content_.tooMany = true;
        content_.complete = false;
        ended_ = true;
        return false;
    }
    content_.entries.push_back({static_cast<int>(firstRegister_ + *offset), static_cast<uint16_t>(*value)});
    return true;
}

RegisterFileContent RegisterFileParser::Take()
{
    return std::move(content_);
}

RegisterFileContent ParseRegisterFile(std::string_view bytes)
{
    RegisterFileParser parser;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        std::string_view line = bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? bytes.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!parser.AddLine(line))
            break;
    }
    return parser.Take();
}

std::optional<RegisterFileContent> ReadRegisterFile(const std::string& path)
{
    win::TextReader in;
    if (!in.Open(path))
        return std::nullopt;
    RegisterFileParser parser;
    std::string line;
    while (in.ReadLine(line))
        if (!parser.AddLine(line))
            break;
    return parser.Take();
}
