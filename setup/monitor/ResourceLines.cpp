#include "setup/monitor/ResourceLines.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/monitor/MonitorResources.h"

#include <algorithm>
#include <cstdint>

namespace {

std::optional<uint32_t> DecimalDigits(std::string_view text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return win::ParseUnsigned(text);
}

void PutLine(std::vector<std::string>& lines, uint64_t line, std::string name)
{
    if (line >= static_cast<uint64_t>(kMaxNameLines))
        return;
    if (lines.size() <= line)
        lines.resize(static_cast<size_t>(line) + 1, std::string(kGapLine));
    lines[static_cast<size_t>(line)] = std::move(name);
}

// The next run of non-blanks of text from at; at moves past it.
std::string_view NextWord(std::string_view text, size_t& at)
{
    while (at < text.size() && win::IsBlank(text[at]))
        ++at;
    const size_t start = at;
    while (at < text.size() && !win::IsBlank(text[at]))
        ++at;
    return text.substr(start, at - start);
}

}  // namespace

bool IsGapLine(std::string_view line)
{
    return line == kGapLine;
}

void ParseNames(std::string_view text, std::vector<std::string>& lines)
{
    size_t at = 0;
    while (true) {
        std::string_view name = NextWord(text, at);
        if (name.empty())
            return;
        std::optional<uint32_t> number = DecimalDigits(NextWord(text, at));
        if (!number)
            continue;
        // base[count]: digits right after the bracket; the ']' is not checked.
        const size_t open = name.find('[');
        size_t digitsEnd = open == std::string_view::npos ? open : open + 1;
        while (digitsEnd != std::string_view::npos && digitsEnd < name.size() && name[digitsEnd] >= '0' &&
               name[digitsEnd] <= '9')
            ++digitsEnd;
        if (open == std::string_view::npos || open == 0 || digitsEnd == open + 1) {
            PutLine(lines, *number, std::string(name));
            continue;
        }
        // A count too large for 32 bits is as capped as any other.
        const uint32_t count = win::ParseUnsigned(name.substr(open + 1, digitsEnd - open - 1)).value_or(UINT32_MAX);
        const std::string base(name.substr(0, open));
        if (*number > 0)
            PutLine(lines, *number - 1, base);
        const uint32_t elements = std::min<uint32_t>(count, kMaxArrayNames);
        for (uint32_t i = 0; i < elements; ++i)
            PutLine(lines, uint64_t{*number} + i, base + "[" + win::FormatUnsigned(i) + "]");
    }
}

PlcKindCounts PlcKindCounts::FromOptionWord(std::string_view plcOptionText)
{
    PlcKindCounts counts;
    const int kinds = static_cast<int>(std::min<size_t>(OptionRecordCount(plcOptionText), kPlcKindCount));
    for (int kind = 1; kind <= kinds; ++kind)
        if (std::optional<OptionRecord> record = FindOptionRecord(plcOptionText, kind))
            counts.SetCount(kind, static_cast<int>(record->Count()));
    return counts;
}

int PlcKindCounts::CountOf(int kind) const
{
    return kind >= 1 && kind <= kPlcKindCount ? m_Counts[static_cast<size_t>(kind - 1)] : 0;
}

void PlcKindCounts::SetCount(int kind, int count)
{
    if (kind >= 1 && kind <= kPlcKindCount)
        m_Counts[static_cast<size_t>(kind - 1)] = std::max(count, 0);
}

int PlcKindCounts::Total() const
{
    int total = 0;
    for (int count : m_Counts)
        total += count;
    return total;
}

std::optional<std::pair<int, int>> PlcKindCounts::KindOfLine(int line) const
{
    if (line < 0)
        return std::nullopt;
    int before = 0;
    for (int kind = 1; kind <= kPlcKindCount; ++kind) {
        const int count = CountOf(kind);
        if (line < before + count)
            return std::make_pair(kind, line - before + 1);
        before += count;
    }
    return std::nullopt;
}

std::optional<int> PlcKindCounts::LineOf(int kind, int element) const
{
    if (kind < 1 || kind > kPlcKindCount || element < 1 || element > CountOf(kind))
        return std::nullopt;
    int before = 0;
    for (int k = 1; k < kind; ++k)
        before += CountOf(k);
    return before + element - 1;
}

std::vector<std::string> PlcKindCounts::Lines() const
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(Total()));
    for (int kind = 1; kind <= kPlcKindCount; ++kind)
        for (int j = 1; j <= CountOf(kind); ++j)
            lines.push_back(std::string(kPlcKindPrefixes[static_cast<size_t>(kind - 1)]) + win::FormatInt(j));
    return lines;
}
