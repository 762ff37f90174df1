#include "setup/core/RegisterFile.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"

#include <limits>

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
        // Registers count from base + 1, so the base is a register number
        // minus one; anything else names no register (and would overflow).
        std::optional<int64_t> base = win::ScanInt64(line, 16);
        if (!base || *base < kFirstRegisterNumber - 1 || *base > kLastRegisterNumber - 1) {
            content_.complete = false;
            ended_ = true;
            return false;
        }
        firstRegister_ = *base + 1;
        return true;
    }
    std::string_view rest;
    std::optional<int64_t> offset = win::ScanInt64(line, 10, &rest);
    std::optional<int64_t> value;
    if (offset && !rest.empty() && rest.front() == ',')
        value = win::ScanInt64(rest.substr(1), 10);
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
