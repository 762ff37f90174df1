// ScopeModel: a record's scale and shift, and its plotted samples.
#include "setup/scope/ScopeModel.h"

#include "platform/win/numbers.h"
#include "setup/model/CData.h"
#include "setup/scope/SampleDecoding.h"

#include <algorithm>
#include <cmath>

namespace scope {

namespace {

double RawOf(const ChannelRecord& record, double displayValue)
{
    return record.item ? record.item->ApplyScale(displayValue, false) : displayValue;
}

}  // namespace

double ScopeModel::RawPerDivision(const ChannelRecord& record) const
{
    const double a = RawOf(record, record.scale);
    if (std::isfinite(a) && a > 0.0)
        return a;
    // A scale of 0 (nothing restored it yet) would make every value infinite:
    // the record's scale step stands for it.
    return ScaleSteps[static_cast<size_t>(std::clamp(record.scaleStep, 0, kScaleStepCount - 1))];
}

double ScopeModel::ScaleOfStep(const ChannelRecord& record, int step) const
{
    const double raw = ScaleSteps[static_cast<size_t>(std::clamp(step, 0, kScaleStepCount - 1))];
    return record.item ? record.item->ApplyScale(raw, true) : raw;
}

void ScopeModel::RescaleRecord(ChannelRecord& record, int traceIndex, double rawPerDivision)
{
    if (!record.HasRaw())
        return;
    record.offset = record.offsetFlag == 1 ? MeanOf(record.raw) : 0.0;
    for (size_t i = 0; i < record.raw.size(); ++i)
        record.plotted[i] = PlotValue(record.raw[i], record.offset, rawPerDivision, record.shift);
    window_.SetTraceOffset(traceIndex, record.shift * kPlotUnitsPerDivision / 10.0);
}

void ScopeModel::Rescale(int index, bool reference)
{
    ChannelRecord& record = Record(index, reference);
    RescaleRecord(record, TraceIndex(index, reference), RawPerDivision(record));
}

void ScopeModel::StepScale(int index, bool reference, bool finer)
{
    ChannelRecord& record = Record(index, reference);
    const double d = RawOf(record, record.scale);
    int step = kScaleStepCount - 1;
    if (!(d >= 1.0)) {
        step = kScaleStepCount - 1;
    } else if (d > kCoarsestStep) {
        step = 0;
    } else if (finer) {
        step = kScaleStepCount - 1;
        for (int c = 0; c < kScaleStepCount; ++c) {
            if (ScaleSteps[static_cast<size_t>(c)] < d) {
                step = c;
                break;
            }
        }
    } else {
        step = 0;
        for (int c = kScaleStepCount - 1; c >= 0; --c) {
            if (ScaleSteps[static_cast<size_t>(c)] > d) {
                step = c;
                break;
            }
        }
    }
    const double oldScale = record.scale;
    record.scaleStep = step;
    record.scale = ScaleOfStep(record, step);
    if (record.trace) {
        if (drive_.ZoomSettings() && record.scale != 0.0)
            record.shift = static_cast<int>(std::trunc(record.shift * oldScale / record.scale));
        Rescale(index, reference);
    }
    window_.RefreshControls();
}

void ScopeModel::SetScale(int index, bool reference, double value)
{
    if (!std::isfinite(value))
        return;
    ChannelRecord& record = Record(index, reference);
    if (record.item) {
        const double raw = record.item->ApplyScale(value, false);
        if (raw > kCoarsestStep)
            value = record.item->ApplyScale(kCoarsestStep, true);
        else if (raw < kFinestStep)
            value = record.item->ApplyScale(kFinestStep, true);
    } else {
        value = std::clamp(value, kFinestStep, kCoarsestStep);
    }
    const double oldScale = record.scale;
    record.scale = value;
    if (record.trace) {
        if (drive_.ZoomSettings() && record.scale != 0.0)
            record.shift = static_cast<int>(std::trunc(record.shift * oldScale / record.scale));
        Rescale(index, reference);
    }
    window_.RefreshControls();
}

void ScopeModel::StepShift(int index, bool reference, bool up)
{
    ChannelRecord& record = Record(index, reference);
    record.shift += up ? 1 : -1;
    if (record.trace)
        Rescale(index, reference);
    window_.RefreshControls();
}

void ScopeModel::AutoScaleRecord(int index, bool reference)
{
    ChannelRecord& record = Record(index, reference);
    if (!record.HasRaw())
        return;
    const double offset = record.offsetFlag == 1 ? MeanOf(record.raw) : 0.0;
    double peak = 0.0;
    for (double value : record.raw)
        if (std::fabs(value - offset) > peak)
            peak = std::fabs(value - offset);
    int step = kScaleStepCount - 1;
    for (int c = 0; c < kScaleStepCount; ++c) {
        if (peak * kPlotUnitsPerDivision / ScaleSteps[static_cast<size_t>(c)] > kPlotHalfRange) {
            step = c == 0 ? 0 : c - 1;
            break;
        }
    }
    record.scaleStep = step;
    record.scale = ScaleOfStep(record, step);
}

void ScopeModel::ToggleOffset(int index, bool reference)
{
    ChannelRecord& record = Record(index, reference);
    if (record.offsetFlag == 1) {
        record.offsetFlag = 0;
        record.offset = 0.0;
    } else {
        record.offsetFlag = 1;
        record.offset = MeanOf(record.raw);
    }
    if (!record.HasRaw())
        return;
    // The scale the box shows, as every other rescale uses.
    Rescale(index, reference);
}

std::string ScopeModel::ScaleText(int index, bool reference) const
{
    return win::FormatDouble(Record(index, reference).scale, 4);
}

std::string ScopeModel::UnitsPerDivisionText(int index, bool reference) const
{
    const ChannelRecord& record = Record(index, reference);
    if (!record.item)
        return "*/Div";
    return record.item->GetUnitsText(drive_.AxisKindText()) + "/Div";
}

}  // namespace scope
