#include "sim/drive/DrivePositionTable.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"

#include <optional>
#include <vector>

namespace drivesim {

namespace {

constexpr int kSkippedNumbers = 6;
constexpr int kNumbersPerBlock = 8;
constexpr int kWordNumbersPerBlock = kTableBlockWords / 2;

std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> Tokens(std::string_view text)
{
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && win::IsBlank(text[i]))
            ++i;
        size_t start = i;
        while (i < text.size() && !win::IsBlank(text[i]))
            ++i;
        if (i > start)
            tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

}  // namespace

std::string PositionTableText(const PositionTable& table)
{
    std::string line = "PARA[" + win::FormatInt(kFileBlocks) + "] 0 0 0 0 0 0";
    for (int block = 0; block < kFileBlocks; ++block) {
        const BlockWords& words = table[static_cast<size_t>(block)];
        for (int k = 0; k < kWordNumbersPerBlock; ++k) {
            uint32_t value =
                (uint32_t{words[static_cast<size_t>(2 * k)]} << 16) | words[static_cast<size_t>(2 * k + 1)];
            line += ' ';
            line += win::FormatInt(static_cast<int32_t>(value));
        }
        line += " 0 0";
    }
    line += " #\r\n";
    return line;
}

bool ApplyPositionTableText(std::string_view text, PositionTable& table)
{
    for (std::string_view line : Lines(text)) {
        size_t open = line.find("PARA[");
        if (open == std::string_view::npos)
            continue;
        size_t countStart = open + 5;
        size_t close = line.find(']', countStart);
        if (close == std::string_view::npos || !win::ParseInt(line.substr(countStart, close - countStart)))
            return false;

        PositionTable result = table;
        int number = 0;
        std::array<int32_t, kNumbersPerBlock> numbers{};
        for (std::string_view token : Tokens(line.substr(close + 1))) {
            if (token.front() == '#')
                break;
            std::optional<int64_t> value = win::ParseInt64(token);
            if (!value || *value < INT32_MIN || *value > INT32_MAX)
                return false;
            if (number >= kSkippedNumbers) {
                int index = number - kSkippedNumbers;
                int block = index / kNumbersPerBlock;
                numbers[static_cast<size_t>(index % kNumbersPerBlock)] = static_cast<int32_t>(*value);
                if (index % kNumbersPerBlock == kNumbersPerBlock - 1 && block < kTableBlocks) {
                    BlockWords& words = result[static_cast<size_t>(block)];
                    for (int k = 0; k < kWordNumbersPerBlock; ++k) {
                        uint32_t n = static_cast<uint32_t>(numbers[static_cast<size_t>(k)]);
                        words[static_cast<size_t>(2 * k)] = static_cast<uint16_t>(n >> 16);
                        words[static_cast<size_t>(2 * k + 1)] = static_cast<uint16_t>(n & 0xFFFF);
                    }
                }
            }
            // Counting stops mattering past the table; the bound keeps it small.
            if (number < kSkippedNumbers + kNumbersPerBlock * kTableBlocks)
                ++number;
        }
        table = result;
        return true;
    }
    return false;
}

}  // namespace drivesim
