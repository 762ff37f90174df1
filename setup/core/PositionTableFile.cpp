#include "setup/core/PositionTableFile.h"

#include "platform/win/numbers.h"
#include "platform/win/textfile.h"

namespace {

constexpr std::string_view kDataMarker = "PARA[";
// The numbers after the count that precede the first block.
constexpr int kLeadingNumbers = 6;
// Numbers a block takes in the file; the first six carry its words.
constexpr int kNumbersPerRow = 8;
constexpr int kWordNumbersPerRow = kPositionRowWords / 2;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

bool PositionTableFileReader::AddLine(std::string_view line)
{
    if (state_ != State::Searching)
        return state_ != State::Failed;
    const size_t marker = line.find(kDataMarker);
    if (marker == std::string_view::npos)
        return true;
    const size_t countStart = marker + kDataMarker.size();
    const size_t countEnd = line.find(']', countStart);
    // The count is not used, but a line whose count is no number is no table.
    if (countEnd == std::string_view::npos || !win::ParseInt(line.substr(countStart, countEnd - countStart))) {
        state_ = State::Failed;
        return false;
    }
    if (!ReadData(line.substr(countEnd + 1))) {
        rows_.clear();
        state_ = State::Failed;
        return false;
    }
    state_ = State::Done;
    return true;
}

bool PositionTableFileReader::ReadData(std::string_view data)
{
    PositionTableRow row{};
    int tokens = 0;
    size_t at = 0;
    while (at < data.size()) {
        if (IsBlank(data[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < data.size() && !IsBlank(data[end]))
            ++end;
        const std::string_view token = data.substr(at, end - at);
        at = end;
        if (token.front() == '#')
            break;
        const std::optional<int32_t> number = win::ParseInt(token);
        if (!number)
            return false;
        const int index = tokens++;
        if (index < kLeadingNumbers)
            continue;
        const int inRow = (index - kLeadingNumbers) % kNumbersPerRow;
        if (inRow < kWordNumbersPerRow) {
            const uint32_t bits = static_cast<uint32_t>(*number);
            row[2 * inRow] = static_cast<uint16_t>(bits >> 16);
            row[2 * inRow + 1] = static_cast<uint16_t>(bits & 0xFFFFu);
        }
        // Numbers past the table are still checked, but kept nowhere.
        if (inRow == kNumbersPerRow - 1) {
            if (rows_.size() < static_cast<size_t>(kPositionTableRows))
                rows_.push_back(row);
            row = {};
        }
    }
    return true;
}

std::optional<std::vector<PositionTableRow>> PositionTableFileReader::Finish() const
{
    if (state_ != State::Done)
        return std::nullopt;
    return rows_;
}

std::optional<std::vector<PositionTableRow>> ParsePositionTableText(std::string_view text)
{
    PositionTableFileReader reader;
    while (!reader.Done()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!reader.AddLine(line) || end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return reader.Finish();
}

std::optional<std::vector<PositionTableRow>> ReadPositionTableFile(const std::string& path)
{
    win::TextReader in;
    if (!in.Open(path))
        return std::nullopt;
    PositionTableFileReader reader;
    std::string line;
    while (!reader.Done() && in.ReadLine(line)) {
        if (!reader.AddLine(line))
            break;
    }
    return reader.Finish();
}

std::string FormatPositionTableLine(const std::vector<PositionTableRow>& rows)
{
    std::string line = "PARA[" + win::FormatInt(static_cast<int32_t>(rows.size())) + "] 0 0 0 0 0 0";
    for (const PositionTableRow& row : rows) {
        for (int k = 0; k < kWordNumbersPerRow; ++k) {
            const uint32_t bits = (static_cast<uint32_t>(row[2 * k]) << 16) | row[2 * k + 1];
            line += ' ';
            line += win::FormatInt(static_cast<int32_t>(bits));
        }
        line += " 0 0";
    }
    line += " #";
    return line;
}
