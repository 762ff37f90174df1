#include "setup/scope/ScopeReadouts.h"

#include "platform/win/numbers.h"
#include "setup/model/CData.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace scope {

namespace {

std::string Fixed(double value, int decimals)
{
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buffer, end) : win::FormatDouble(value, 6);
}

}  // namespace

std::optional<double> CursorTime(const std::vector<double>& timeAxis, int sample, int triggerSample)
{
    const int size = static_cast<int>(timeAxis.size());
    if (sample < 0 || sample >= size || triggerSample < 0 || triggerSample >= size)
        return std::nullopt;
    return timeAxis[static_cast<size_t>(sample)] - timeAxis[static_cast<size_t>(triggerSample)];
}

std::string TimeReadout(std::optional<double> time)
{
    return time ? "T : " + win::FormatDouble(*time, 6) : "T : -";
}

std::string DeltaReadout(std::optional<double> time, std::optional<double> other)
{
    if (!time || !other)
        return "rT : -";
    return "rT : " + win::FormatDouble(std::fabs(*time - *other), 6);
}

std::string ChannelReadout(const ChannelRecord& record, int channel, int sample, bool reference)
{
    const std::string label = (reference ? "RCH" : "CH") + win::FormatInt(channel + 1) + " : ";
    if (!record.trace || sample < 0 || sample >= record.Samples())
        return label + "-";
    const double raw = record.raw[static_cast<size_t>(sample)];
    const double value = record.item ? record.item->ApplyScale(raw, true) : raw;
    if (reference)
        return label + Fixed(value, 6);
    const int decimals = record.item ? record.item->GetDecimals() : 0;
    if (decimals >= 5)
        return {};
    return label + Fixed(value, decimals);
}

int NextCursorStep(int step, bool repeating, int samples)
{
    if (!repeating)
        return 1;
    const int limit = std::max(samples / 20, 1);
    return 2 * step < limit ? 2 * step : limit;
}

}  // namespace scope
