#include "setup/scope/ScopeTables.h"

#include "setup/model/DriveFamily.h"
#include "setup/model/Helpers.h"

#include <cmath>

namespace scope {

const std::array<std::string_view, kTimeDivCount> TimeDivNames = {
    "100 \xB5s", "250 \xB5s", "500 \xB5s", "1 ms",  "2 ms", "5 ms", "10 ms", "20 ms", "50 ms",
    "100 ms",    "200 ms",    "500 ms",    "1 s",   "2 s",  "5 s",  "10 s",  "20 s",  "50 s",
};

const std::array<std::string_view, kUnitCount> TimeUnits = {" \xB5s", " ms", " s", " m", " h"};

const OptionTable SampleOptionsBase62 = {{
    {"16 x 62.5 \xB5s", "8 x 125 \xB5s"},
    {"40 x 62.5 \xB5s", "20 x 125 \xB5s"},
    {"80 x 62.5 \xB5s", "40 x 125 \xB5s"},
    {"160 x 62.5 \xB5s", "80 x 125 \xB5s", "40 x 250 \xB5s"},
    {"320 x 62.5 \xB5s", "160 x 125 \xB5s", "80 x 250 \xB5s", "40 x 500 \xB5s"},
    {"800 x 62.5 \xB5s", "400 x 125 \xB5s", "200 x 250 \xB5s", "100 x 500 \xB5s", "50 x 1 ms"},
    {"800 x 125 \xB5s", "400 x 250 \xB5s", "200 x 500 \xB5s", "100 x 1 ms", "50 x 2 ms"},
    {"800 x 250 \xB5s", "400 x 500 \xB5s", "200 x 1 ms", "100 x 2 ms", "40 x 5 ms"},
    {"1000 x 500 \xB5s", "500 x 1 ms", "250 x 2 ms", "100 x 5 ms", "50 x 10 ms"},
    {"1000 x 1 ms", "500 x 2 ms", "200 x 5 ms", "100 x 10 ms", "50 x 20 ms"},
    {"1000 x 2 ms", "400 x 5 ms", "200 x 10 ms", "100 x 20 ms", "40 x 50 ms"},
    {"1000 x 5 ms", "500 x 10 ms", "250 x 20 ms", "100 x 50 ms", "50 x 100 ms"},
    {"1000 x 10 ms", "500 x 20 ms", "200 x 50 ms", "100 x 100 ms", "50 x 200 ms"},
    {"1000 x 20 ms", "400 x 50 ms", "200 x 100 ms", "100 x 200 ms", "40 x 500 ms"},
    {"1000 x 50 ms", "500 x 100 ms", "250 x 200 ms", "100 x 500 ms", "50 x 1 s"},
    {"1000 x 100 ms", "500 x 200 ms", "200 x 500 ms", "100 x 1 s", "50 x 2 s"},
    {"1000 x 200 ms", "400 x 500 ms", "200 x 1 s", "100 x 2 s", "40 x 5 s"},
    {"1000 x 500 ms", "500 x 1 s", "250 x 2 s", "100 x 5 s", "50 x 10 s"},
}};

// Rows 8-17 are those of the table above.
const OptionTable SampleOptionsBase50 = {{
    {"20 x 50 \xB5s", "10 x 100 \xB5s"},
    {"50 x 50 \xB5s", "25 x 100 \xB5s"},
    {"100 x 50 \xB5s", "50 x 100 \xB5s"},
    {"200 x 50 \xB5s", "100 x 100 \xB5s", "50 x 200 \xB5s"},
    {"400 x 50 \xB5s", "200 x 100 \xB5s", "100 x 200 \xB5s", "40 x 500 \xB5s"},
    {"1000 x 50 \xB5s", "500 x 100 \xB5s", "250 x 200 \xB5s", "100 x 500 \xB5s", "50 x 1 ms"},
    {"1000 x 100 \xB5s", "500 x 200 \xB5s", "200 x 500 \xB5s", "100 x 1 ms", "50 x 2 ms"},
    {"1000 x 200 \xB5s", "400 x 500 \xB5s", "200 x 1 ms", "100 x 2 ms", "40 x 5 ms"},
    {"1000 x 500 \xB5s", "500 x 1 ms", "250 x 2 ms", "100 x 5 ms", "50 x 10 ms"},
    {"1000 x 1 ms", "500 x 2 ms", "200 x 5 ms", "100 x 10 ms", "50 x 20 ms"},
    {"1000 x 2 ms", "400 x 5 ms", "200 x 10 ms", "100 x 20 ms", "40 x 50 ms"},
    {"1000 x 5 ms", "500 x 10 ms", "250 x 20 ms", "100 x 50 ms", "50 x 100 ms"},
    {"1000 x 10 ms", "500 x 20 ms", "200 x 50 ms", "100 x 100 ms", "50 x 200 ms"},
    {"1000 x 20 ms", "400 x 50 ms", "200 x 100 ms", "100 x 200 ms", "40 x 500 ms"},
    {"1000 x 50 ms", "500 x 100 ms", "250 x 200 ms", "100 x 500 ms", "50 x 1 s"},
    {"1000 x 100 ms", "500 x 200 ms", "200 x 500 ms", "100 x 1 s", "50 x 2 s"},
    {"1000 x 200 ms", "400 x 500 ms", "200 x 1 s", "100 x 2 s", "40 x 5 s"},
    {"1000 x 500 ms", "500 x 1 s", "250 x 2 s", "100 x 5 s", "50 x 10 s"},
}};

const std::array<double, kScaleStepCount> ScaleSteps = {
    2e9, 1e9, 5e8, 2e8, 1e8, 5e7, 2e7, 1e7, 5e6, 2e6, 1e6, 5e5, 2e5, 1e5, 5e4,
    2e4, 1e4, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1,
};

const OptionTable& OptionTableFor(int family)
{
    return family == FamilyGRU ? SampleOptionsBase50 : SampleOptionsBase62;
}

int FilledOptions(int row)
{
    static constexpr std::array<int, 5> kFirstRows = {2, 2, 2, 3, 4};
    if (row < 0 || row >= kTimeDivCount)
        return 0;
    return row < static_cast<int>(kFirstRows.size()) ? kFirstRows[static_cast<size_t>(row)] : kOptionsPerRow;
}

int FindUnitIndex(std::string_view text)
{
    for (int unit = 0; unit < kUnitCount; ++unit)
        if (text.find(TimeUnits[static_cast<size_t>(unit)]) != std::string_view::npos)
            return unit;
    return -1;
}

double ToMilliseconds(int unit, double value)
{
    switch (unit) {
    case 0: return value / 1000.0;
    case 2: return value * 1000.0;
    case 3: return value * 60.0 * 1000.0;
    case 4: return value * 60.0 * 60.0 * 1000.0;
    default: return value;
    }
}

double FromMilliseconds(int unit, double value)
{
    switch (unit) {
    case 0: return value * 1000.0;
    case 2: return value / 1000.0;
    case 3: return value / (60.0 * 1000.0);
    case 4: return value / (60.0 * 60.0 * 1000.0);
    default: return value;
    }
}

std::optional<SampleOption> ParseSampleOption(std::string_view text)
{
    // "count x period unit": three fields, as "%u x %lf %s" reads them.
    std::string rest(text);
    std::string count = GetNextToken(rest, ' ');
    std::string cross = GetNextToken(rest, ' ');
    if (!IsDecimalText(count) || cross != "x" || rest.empty())
        return std::nullopt;
    std::string period = GetNextToken(rest, ' ');
    if (period.empty() || rest.empty())
        return std::nullopt;
    SampleOption option;
    option.samples = TextToInt(count, 10);
    option.periodMs = ToMilliseconds(FindUnitIndex(text), TextToDouble(period));
    return option;
}

double TimeDivMilliseconds(std::string_view text)
{
    return ToMilliseconds(FindUnitIndex(text), TextToDouble(std::string(text)));
}

bool SamePeriod(double aMs, double bMs)
{
    return std::llround(aMs * 1e6) == std::llround(bMs * 1e6);
}

}  // namespace scope
