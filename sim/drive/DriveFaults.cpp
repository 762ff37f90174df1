#include "sim/drive/DriveFaults.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"

#include <optional>

namespace drivesim {

std::vector<std::string> SplitList(std::string_view text)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            comma = text.size();
        std::string item = win::Trim(text.substr(start, comma - start));
        if (!item.empty())
            items.push_back(std::move(item));
        start = comma + 1;
    }
    return items;
}

namespace {

std::optional<std::vector<uint32_t>> ParseRates(std::string_view text)
{
    std::vector<uint32_t> rates;
    for (const std::string& item : SplitList(text)) {
        std::optional<uint32_t> rate = win::ParseUnsigned(item);
        if (!rate || *rate == 0)
            return std::nullopt;
        rates.push_back(*rate);
    }
    return rates;
}

bool SetCount(int& target, std::string_view text, bool allowEvery)
{
    std::optional<int32_t> value = win::ParseInt(text);
    if (!value || *value < (allowEvery ? -1 : 0))
        return false;
    target = *value;
    return true;
}

}  // namespace

bool SetFaultSwitch(DriveFaults& faults, std::string_view name, std::string_view text)
{
    if (name == "SilentBauds") {
        std::optional<std::vector<uint32_t>> rates = ParseRates(text);
        if (!rates)
            return false;
        faults.silentBauds = std::move(*rates);
        return true;
    }
    if (name == "SilentAfterFrames")
        return SetCount(faults.silentAfterFrames, text, false);
    if (name == "IgnoreFirstAttempts")
        return SetCount(faults.ignoreFirstAttempts, text, true);
    if (name == "LoseFirstAnswers")
        return SetCount(faults.loseFirstAnswers, text, true);
    if (name == "LoseAnswers")
        return SetCount(faults.loseAnswers, text, true);
    if (name == "DropLinkAfterChunks")
        return SetCount(faults.dropLinkAfterChunks, text, false);
    if (name == "CorruptRate") {
        std::optional<double> rate = win::ParseDouble(text);
        if (!rate || !(*rate >= 0.0 && *rate <= 1.0))
            return false;
        faults.corruptRate = *rate;
        return true;
    }
    if (name == "CorruptSeed" || name == "SlowAnswerMs") {
        std::optional<uint32_t> value = win::ParseUnsigned(text);
        if (!value)
            return false;
        (name == "CorruptSeed" ? faults.corruptSeed : faults.slowAnswerMs) = *value;
        return true;
    }
    if (name == "RefusedNames") {
        faults.refusedNames = SplitList(text);
        return true;
    }
    if (name == "FailingCommands") {
        faults.failingCommands = SplitList(text);
        return true;
    }
    return false;
}

}  // namespace drivesim
