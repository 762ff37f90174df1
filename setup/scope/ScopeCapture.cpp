// ScopeModel: a capture's buffers turned into raw values, plotted values,
// digital bit series and traces; and the freeing of all of them.
#include "setup/scope/ScopeModel.h"

#include "platform/win/numbers.h"
#include "setup/model/CData.h"
#include "setup/scope/SampleDecoding.h"

#include <algorithm>

namespace scope {

namespace {

void Release(std::vector<double>& values)
{
    std::vector<double>().swap(values);
}

}  // namespace

// ---- Time axis ----------------------------------------------------------------

void ScopeModel::FreeTimeAxis()
{
    // Every trace reads the axis: none may keep it.
    for (int channel = 0; channel < kLiveChannels; ++channel)
        if (channels[static_cast<size_t>(channel)].trace) {
            window_.SetTraceData(channel, true, nullptr);
            channels[static_cast<size_t>(channel)].trace = false;
        }
    for (int reference = 0; reference < kReferences; ++reference)
        if (references[static_cast<size_t>(reference)].trace) {
            window_.SetTraceData(reference + 2, true, nullptr);
            references[static_cast<size_t>(reference)].trace = false;
        }
    for (int index = 0; index < kDigitalChannels; ++index)
        if (digital[static_cast<size_t>(index)].trace) {
            window_.SetTraceData(index, false, nullptr);
            digital[static_cast<size_t>(index)].trace = false;
        }
    Release(timeAxis);
}

void ScopeModel::FillTimeAxis()
{
    // Sample i lies at i periods, where the graph draws the cursors.
    for (size_t i = 0; i < timeAxis.size(); ++i)
        timeAxis[i] = static_cast<double>(i) * timeBase.period;
}

void ScopeModel::EnsureTimeAxis(int count)
{
    if (count <= static_cast<int>(timeAxis.size()))
        return;
    const size_t old = timeAxis.size();
    const double step = old >= 2 ? timeAxis[1] - timeAxis[0] : timeBase.period;
    const double first = old >= 1 ? timeAxis[0] : 0.0;
    std::vector<double> grown(static_cast<size_t>(count));
    std::copy(timeAxis.begin(), timeAxis.end(), grown.begin());
    for (size_t i = old; i < grown.size(); ++i)
        grown[i] = first + static_cast<double>(i) * step;
    // The traces read the old axis: they are taken off before it goes.
    for (int channel = 0; channel < kLiveChannels; ++channel)
        if (channels[static_cast<size_t>(channel)].trace)
            window_.SetTraceData(channel, true, nullptr);
    for (int reference = 0; reference < kReferences; ++reference)
        if (references[static_cast<size_t>(reference)].trace)
            window_.SetTraceData(reference + 2, true, nullptr);
    for (int index = 0; index < kDigitalChannels; ++index)
        if (digital[static_cast<size_t>(index)].trace)
            window_.SetTraceData(index, false, nullptr);
    timeAxis.swap(grown);
    ReattachAllTraces();
}

void ScopeModel::ReattachAllTraces()
{
    for (int channel = 0; channel < kLiveChannels; ++channel)
        if (channels[static_cast<size_t>(channel)].trace)
            CreateChannelTrace(channel);
    for (int reference = 0; reference < kReferences; ++reference)
        if (references[static_cast<size_t>(reference)].trace)
            CreateReferenceTrace(reference);
    for (int index = 0; index < kDigitalChannels; ++index)
        if (digital[static_cast<size_t>(index)].trace)
            CreateDigitalTrace(index);
}

// ---- Traces -------------------------------------------------------------------

void ScopeModel::AttachTrace(int traceIndex, bool analogue, const std::string& name, const std::vector<double>& y)
{
    TraceData data;
    data.name = name;
    data.x = timeAxis.data();
    data.y = y.data();
    // Never more points than the axis holds.
    data.count = static_cast<int>(std::min(y.size(), timeAxis.size()));
    window_.SetTraceData(traceIndex, analogue, data.count > 0 ? &data : nullptr);
}

void ScopeModel::CreateChannelTrace(int channel)
{
    ChannelRecord& record = channels[static_cast<size_t>(channel)];
    if (record.HasRaw())
        record.trace = true;
    if (record.trace)
        AttachTrace(channel, true, "ANALOG CHANNEL " + win::FormatInt(channel + 1), record.plotted);
    else
        window_.SetTraceData(channel, true, nullptr);
    window_.ShowTrace(channel, record.enabled, true);
}

void ScopeModel::CreateReferenceTrace(int reference)
{
    ChannelRecord& record = references[static_cast<size_t>(reference)];
    if (record.HasRaw())
        record.trace = true;
    if (record.trace)
        AttachTrace(reference + 2, true, "ANALOG CHANNEL " + win::FormatInt(reference + 3), record.plotted);
    else
        window_.SetTraceData(reference + 2, true, nullptr);
    window_.ShowTrace(reference + 2, record.enabled, true);
}

void ScopeModel::CreateDigitalTrace(int index)
{
    DigitalChannelRecord& record = digital[static_cast<size_t>(index)];
    if (!record.bits.empty())
        record.trace = true;
    if (record.trace)
        AttachTrace(index, false, "DIGITAL CHANNEL " + win::FormatInt(index + 1), record.plotted);
    else
        window_.SetTraceData(index, false, nullptr);
    window_.ShowTrace(index, record.enabled, false);
}

// ---- Freeing ---------------------------------------------------------------

void ScopeModel::FreeChannelData(int channel)
{
    ChannelRecord& record = channels[static_cast<size_t>(channel)];
    if (record.trace)
        window_.SetTraceData(channel, true, nullptr);
    record.trace = false;
    Release(record.raw);
    Release(record.plotted);
}

void ScopeModel::FreeReferenceData(int reference)
{
    ChannelRecord& record = references[static_cast<size_t>(reference)];
    if (record.trace)
        window_.SetTraceData(reference + 2, true, nullptr);
    record.trace = false;
    Release(record.raw);
    Release(record.plotted);
}

void ScopeModel::FreeDigitalData(int index)
{
    DigitalChannelRecord& record = digital[static_cast<size_t>(index)];
    if (record.trace)
        window_.SetTraceData(index, false, nullptr);
    record.trace = false;
    Release(record.bits);
    Release(record.plotted);
}

void ScopeModel::FreeAllData()
{
    for (int reference = 0; reference < kReferences; ++reference)
        FreeReferenceData(reference);
    for (int channel = 0; channel < kLiveChannels; ++channel)
        FreeChannelData(channel);
    for (int index = 0; index < kDigitalChannels; ++index)
        FreeDigitalData(index);
}

// ---- Decoding ----------------------------------------------------------------

void ScopeModel::DecodeRecord(ChannelRecord& record, bool wide)
{
    if (!record.HasRaw())
        return;
    record.offset = 0.0;
    // A channel without an item is unsigned and unscaled.
    const bool isSigned = record.item && record.item->IsSigned();
    scope::DecodeSamples(record.buffer, wide, isSigned, record.raw);
}

void ScopeModel::PlotRecord(ChannelRecord& record)
{
    if (!record.HasRaw())
        return;
    const double a = RawPerDivision(record);
    record.offset = record.offsetFlag == 1 ? MeanOf(record.raw) : 0.0;
    for (size_t i = 0; i < record.raw.size(); ++i)
        record.plotted[i] = PlotValue(record.raw[i], record.offset, a, record.shift);
}

void ScopeModel::DecodeSamples()
{
    for (ChannelRecord& record : channels)
        DecodeRecord(record, wideSamples);
    ChannelRecord& first = channels[0];
    ChannelRecord& second = channels[1];
    if (plugin_ && (!first.HasRaw() || !second.HasRaw() || first.Samples() == second.Samples()))
        plugin_->Apply(first.HasRaw() ? first.raw.data() : nullptr, second.HasRaw() ? second.raw.data() : nullptr,
                       std::max(first.Samples(), second.Samples()));
    for (ChannelRecord& record : channels)
        PlotRecord(record);
}

void ScopeModel::DecodeReference(int reference)
{
    // The record's own sample width; the plug-in is for live captures only.
    ChannelRecord& record = references[static_cast<size_t>(reference)];
    DecodeRecord(record, record.wide);
    PlotRecord(record);
}

void ScopeModel::AllocDigitalSeries(int index)
{
    DigitalChannelRecord& record = digital[static_cast<size_t>(index)];
    FreeDigitalData(index);
    if (record.sourceChannel < 0 || record.sourceChannel >= kLiveChannels)
        return;
    const ChannelRecord& source = channels[static_cast<size_t>(record.sourceChannel)];
    if (!source.HasRaw())
        return;
    record.bits.assign(source.raw.size(), 0.0);
    record.plotted.assign(source.raw.size(), 0.0);
}

void ScopeModel::ExtractDigitalBits(int index)
{
    DigitalChannelRecord& record = digital[static_cast<size_t>(index)];
    if (record.bits.empty() || record.sourceChannel < 0 || record.sourceChannel >= kLiveChannels)
        return;
    const ChannelRecord& source = channels[static_cast<size_t>(record.sourceChannel)];
    const double baseline = (3 - index) * kPlotUnitsPerDivision;
    const size_t count = std::min(record.bits.size(), source.raw.size());
    for (size_t i = 0; i < count; ++i) {
        const int b = RawBit(source.raw[i], record.bit);
        record.bits[i] = b;
        record.plotted[i] = kDigitalTraceHeight * b + baseline;
    }
}

void ScopeModel::RebuildDigitalChannel(int index)
{
    DigitalChannelRecord& record = digital[static_cast<size_t>(index)];
    const bool hasSource = record.sourceChannel >= 0 && record.sourceChannel < kLiveChannels &&
                           channels[static_cast<size_t>(record.sourceChannel)].HasRaw();
    if (hasSource) {
        if (record.bits.size() != channels[static_cast<size_t>(record.sourceChannel)].raw.size())
            AllocDigitalSeries(index);
        ExtractDigitalBits(index);
    } else {
        FreeDigitalData(index);
    }
    CreateDigitalTrace(index);
}

// ---- The capture -------------------------------------------------------------

void ScopeModel::ProcessCapture()
{
    const int samples = std::max(timeBase.samples, 0);
    bool fresh = rebuild;
    for (ChannelRecord& record : channels)
        if (!record.buffer.empty() && !record.mnemonic.empty() && record.Samples() != samples)
            fresh = true;
    for (int channel = 0; channel < kLiveChannels; ++channel) {
        ChannelRecord& record = channels[static_cast<size_t>(channel)];
        // A channel not read in this capture keeps nothing of an earlier one.
        const bool read = !record.buffer.empty() && !record.mnemonic.empty() && samples > 0;
        if (!read) {
            if (record.HasRaw() || record.trace) {
                FreeChannelData(channel);
                for (int index = 0; index < kDigitalChannels; ++index)
                    if (digital[static_cast<size_t>(index)].sourceChannel == channel)
                        FreeDigitalData(index);
            }
            continue;
        }
        if (fresh) {
            FreeChannelData(channel);
            record.raw.assign(static_cast<size_t>(samples), 0.0);
            record.plotted.assign(static_cast<size_t>(samples), 0.0);
        }
    }
    if (fresh) {
        for (int index = 0; index < kDigitalChannels; ++index)
            AllocDigitalSeries(index);
        if (!AnyReferenceEnabled() && (channels[0].HasRaw() || channels[1].HasRaw())) {
            FreeTimeAxis();
            timeAxis.assign(static_cast<size_t>(samples), 0.0);
        }
    }
    EnsureTimeAxis(std::max(channels[0].Samples(), channels[1].Samples()));

    const int c = CharsPerSample(wideSamples);
    for (ChannelRecord& record : channels) {
        record.wide = wideSamples;
        if (record.HasRaw())
            record.buffer = RotateBuffer(record.buffer, bufferStart, c, samples);
    }
    DecodeSamples();
    for (int index = 0; index < kDigitalChannels; ++index)
        ExtractDigitalBits(index);
    if (!AnyReferenceEnabled())
        FillTimeAxis();

    if (fresh) {
        // A hidden reference that kept its arrays reads the new axis.
        for (int reference = 0; reference < kReferences; ++reference)
            if (references[static_cast<size_t>(reference)].HasRaw() && !references[static_cast<size_t>(reference)].trace)
                CreateReferenceTrace(reference);
        window_.EnableCursorControls();
        for (int channel = 0; channel < kLiveChannels; ++channel)
            CreateChannelTrace(channel);
        for (int index = 0; index < kDigitalChannels; ++index)
            CreateDigitalTrace(index);
        if (!AnyReferenceEnabled()) {
            triggerSample = TriggerSampleOf(samples);
            window_.SetTimeBase(timeBase.period, timeBase.timePerDivision, triggerSample);
        }
        triggerSample = std::clamp(triggerSample, 0, std::max(static_cast<int>(timeAxis.size()) - 1, 0));
        window_.SetCursorPosition(0, triggerSample, cursorsShown);
        window_.SetCursorPosition(1, triggerSample, cursorsShown);
        window_.ShowCursorReadout(0, triggerSample);
        window_.ShowCursorReadout(1, triggerSample);
    } else {
        window_.RedrawAll();
        window_.ShowCursorReadout(0, window_.GetCursorPosition(0));
        window_.ShowCursorReadout(1, window_.GetCursorPosition(1));
    }
    rebuild = false;
}

}  // namespace scope
