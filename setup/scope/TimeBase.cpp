#include "setup/scope/TimeBase.h"

#include "platform/win/numbers.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/Helpers.h"

#include <algorithm>
#include <cmath>

namespace scope {

namespace {

// The unit a period in milliseconds is best shown in.
int UnitOfPeriod(double ms)
{
    if (ms < 1.0)
        return 0;
    if (ms < 1000.0)
        return 1;
    if (ms < 60000.0)
        return 2;
    if (ms < 3600000.0)
        return 3;
    return 4;
}

}  // namespace

TimeBase::TimeBase(int family) : family_(family), options_(&OptionTableFor(family))
{
    for (int row = 0; row < kTimeDivCount; ++row)
        optionMemory_[static_cast<size_t>(row)] = row <= 3 ? 1 : 2;
}

double TimeBase::BasePeriodMicroseconds() const
{
    return family_ == FamilyGRU ? 50.0 : 62.5;
}

std::string TimeBase::OptionText(int row, int entry) const
{
    if (row < 0 || row >= kTimeDivCount || entry < 0 || entry >= FilledOptions(row))
        return {};
    return std::string((*options_)[static_cast<size_t>(row)][static_cast<size_t>(entry)]);
}

int TimeBase::OptionOf(int row) const
{
    if (row < 0 || row >= kTimeDivCount)
        return 0;
    return optionMemory_[static_cast<size_t>(row)];
}

void TimeBase::SetOption(int row, int option)
{
    if (row < 0 || row >= kTimeDivCount)
        return;
    optionMemory_[static_cast<size_t>(row)] = std::clamp(option, 0, FilledOptions(row) - 1);
}

void TimeBase::ApplyTimeBase()
{
    if (!tableMode)
        return;
    timeDivIndex = std::clamp(timeDivIndex, 0, kTimeDivCount - 1);
    SetOption(timeDivIndex, OptionOf(timeDivIndex));
    const std::string option = CurrentOptionText();
    samples = TextToInt(option, 10);
    std::string rest = option;
    SkipTokens(rest, 2, ' ');
    period = ToMilliseconds(FindUnitIndex(option), TextToDouble(rest));
    appliedIndex = timeDivIndex;
    timePerDivision = TimeDivMilliseconds(TimeDivNames[static_cast<size_t>(timeDivIndex)]);
}

void TimeBase::SetTimeBaseText(const std::string& text)
{
    std::string rest = text;
    int index = GetNextTokenInt(rest, ',');
    int option = GetNextTokenInt(rest, ',');
    if (index < 0 || index >= kTimeDivCount)
        index = 0;
    if (option < 0 || option >= kOptionsPerRow)
        option = 0;
    timeDivIndex = index;
    // An entry the row does not fill would give 0 samples and a period of 0.
    SetOption(index, option);
}

std::string TimeBase::TimeBaseText() const
{
    return win::FormatInt(timeDivIndex) + "," + win::FormatInt(OptionOf(timeDivIndex));
}

void TimeBase::StepTimeDiv(bool up)
{
    const int next = timeDivIndex + (up ? 1 : -1);
    if (next >= 0 && next < kTimeDivCount)
        timeDivIndex = next;
}

int TimeBase::GetOptionSamples() const
{
    std::optional<SampleOption> option = ParseSampleOption(CurrentOptionText());
    return option ? option->samples : 500;
}

double TimeBase::GetOptionPeriod() const
{
    std::optional<SampleOption> option = ParseSampleOption(CurrentOptionText());
    return option ? option->periodMs : 1.0;
}

bool TimeBase::SetFreeTimeBase(int freeSamples, double periodMs)
{
    if (freeSamples < 1 || freeSamples > kMaxFreeSamples || !std::isfinite(periodMs) || periodMs <= 0.0)
        return false;
    tableMode = false;
    samples = freeSamples;
    period = periodMs;
    timePerDivision = samples * period / 10.0;
    return true;
}

std::optional<TimeBase::Hit> TimeBase::FindEntry(int samplesWanted, double periodMs, int fromRow,
                                                 int fromEntry) const
{
    for (int row = std::max(fromRow, 0); row < kTimeDivCount; ++row) {
        for (int entry = row == fromRow ? std::max(fromEntry, 0) : 0; entry < FilledOptions(row); ++entry) {
            std::optional<SampleOption> option = ParseSampleOption(OptionText(row, entry));
            if (!option || !SamePeriod(option->periodMs, periodMs))
                continue;
            if (samplesWanted < 0 || option->samples == samplesWanted)
                return Hit{row, entry};
        }
    }
    return std::nullopt;
}

std::optional<TimeBase::PeriodMatch> TimeBase::FindDrivePeriod(const std::string& jp12Text) const
{
    const double ms = TextToDouble(jp12Text) * BasePeriodMicroseconds() / 1000.0;
    if (!(ms > 0.0))
        return std::nullopt;
    std::optional<Hit> hit = FindEntry(-1, ms, appliedIndex, OptionOf(appliedIndex));
    if (!hit)
        return std::nullopt;
    const int unit = UnitOfPeriod(ms);
    std::string unitText(TimeUnits[static_cast<size_t>(unit)]);
    return PeriodMatch{hit->row, hit->entry, win::FormatDouble(FromMilliseconds(unit, ms), 6) + unitText};
}

void TimeBase::TakeDrivePeriod(const PeriodMatch& match)
{
    timeDivIndex = appliedIndex = std::clamp(match.row, 0, kTimeDivCount - 1);
    SetOption(timeDivIndex, match.entry);
    samples = TextToInt(CurrentOptionText(), 10);
}

void TimeBase::ShowReadTimeBase()
{
    if (std::optional<Hit> hit = FindEntry(samples, period, 0, 0)) {
        timeDivIndex = hit->row;
        SetOption(hit->row, hit->entry);
        return;
    }
    for (int row = 0; row < kTimeDivCount; ++row) {
        if (SamePeriod(TimeDivMilliseconds(TimeDivNames[static_cast<size_t>(row)]), samples * period / 10.0)) {
            timeDivIndex = row;
            return;
        }
    }
}

std::string TimeBase::FindTimeDivision(int samplesWanted, double rawPeriod)
{
    const double ms = rawPeriod * BasePeriodMicroseconds() / 1000.0;
    std::optional<Hit> hit = FindEntry(samplesWanted, ms, appliedIndex, OptionOf(appliedIndex));
    if (!hit)
        return {};
    timeDivIndex = hit->row;
    timePerDivision = TimeDivMilliseconds(TimeDivNames[static_cast<size_t>(hit->row)]);
    return std::string(TimeDivNames[static_cast<size_t>(hit->row)]);
}

int TimeBase::PeriodToRaw() const
{
    const double raw = period * 1000.0 / BasePeriodMicroseconds();
    // A period of exactly n base periods must not become n + 1 by rounding.
    return static_cast<int>(std::ceil(raw - 1e-9));
}

double TimeBase::RawToPeriod(double raw) const
{
    double ms = raw * BasePeriodMicroseconds() / 1000.0;
    if ((family_ == FamilyZAL || family_ == FamilyUJZAL) && ms < 0.25)
        ms = 0.25;
    if (family_ == FamilyGRU && ms < 0.05)
        ms = 0.05;
    return ms;
}

std::string TimeBase::TimeDivText() const
{
    return std::string(TimeDivNames[static_cast<size_t>(std::clamp(timeDivIndex, 0, kTimeDivCount - 1))]);
}

bool TimeBase::IsRollDivision() const
{
    const std::string text = TimeDivText();
    const int unit = FindUnitIndex(text);
    if (unit == 2)
        return true;
    return unit == 1 && TextToInt(text, 10) == 500;
}

}  // namespace scope
