// ScopeModel: binding, visibility, the trigger list, buffers, references and
// resets. Scaling is in ScopeScaling.cpp, the capture in ScopeCapture.cpp.
#include "setup/scope/ScopeModel.h"

#include "platform/win/numbers.h"
#include "setup/model/CData.h"
#include "setup/model/Helpers.h"
#include "setup/scope/SampleDecoding.h"

#include <algorithm>

namespace scope {

namespace {

std::string ChannelEntryText(int channel)
{
    return "ACH" + win::FormatInt(channel + 1);
}

std::string DigitalEntryText(int index)
{
    return "DCH" + win::FormatInt(index + 1);
}

}  // namespace

ScopeModel::ScopeModel(ScopeDrive& drive, ScopeWindow& window, ScopePlugin* plugin)
    : timeBase(drive.Family()), drive_(drive), window_(window), plugin_(plugin)
{
    ResetChannels();
}

// ---- Binding and visibility ---------------------------------------------------

const CData* ScopeModel::FindChannelVariable(const std::string& mnemonic)
{
    if (mnemonic.empty())
        return nullptr;
    return drive_.FindVariable(mnemonic);
}

void ScopeModel::RefreshItems()
{
    for (ChannelRecord& record : channels)
        record.item = FindChannelVariable(record.mnemonic);
    for (ChannelRecord& record : references)
        record.item = FindChannelVariable(record.mnemonic);
}

void ScopeModel::SetChannelItem(int channel, const std::string& mnemonic)
{
    ChannelRecord& record = channels[static_cast<size_t>(channel)];
    record.mnemonic = mnemonic;
    record.item = FindChannelVariable(mnemonic);
    record.scale = record.item ? record.item->ApplyScale(kCoarsestStep, true) : 1.0;
    window_.ClearGraph();
    FreeChannelData(channel);
    if (!references[0].HasRaw() && !references[1].HasRaw() && !AnyReferenceEnabled())
        FreeTimeAxis();
    window_.SetTraceData(channel, true, nullptr);
    window_.ShowTrace(channel, record.enabled, true);
    window_.ResetReadouts();
    window_.EnableCursorControls();
    for (int index = 0; index < kDigitalChannels; ++index)
        if (digital[static_cast<size_t>(index)].sourceChannel == channel)
            ClearDigitalChannel(index);
    window_.RefreshControls();
}

void ScopeModel::EnableChannel(int channel, bool on)
{
    ChannelRecord& record = channels[static_cast<size_t>(channel)];
    record.enabled = on;
    window_.ShowTrace(channel, on && record.HasRaw(), true);
    if (on && !record.mnemonic.empty())
        AddTriggerEntry(channel + 1, 0xFFFF, ChannelEntryText(channel));
    else
        RemoveTriggerEntry(ChannelEntryText(channel));
    window_.RefreshControls();
}

void ScopeModel::EnableReference(int reference, bool on)
{
    ChannelRecord& record = references[static_cast<size_t>(reference)];
    record.enabled = on;
    window_.ShowTrace(reference + 2, on && record.HasRaw(), true);
    window_.RefreshControls();
}

void ScopeModel::EnableDigitalChannel(int index, bool on)
{
    DigitalChannelRecord& record = digital[static_cast<size_t>(index)];
    record.enabled = on;
    window_.ShowTrace(index, on && !record.bits.empty(), false);
    if (on && record.sourceChannel >= 0 && IsTriggerEntry(ChannelEntryText(record.sourceChannel)))
        AddTriggerEntry(record.sourceChannel + 1, record.bit, DigitalEntryText(index));
    else
        RemoveTriggerEntry(DigitalEntryText(index));
    window_.RefreshControls();
}

void ScopeModel::ClearDigitalChannel(int index)
{
    DigitalChannelRecord& record = digital[static_cast<size_t>(index)];
    record.sourceChannel = -1;
    record.bit = -1;
    record.sourceMnemonic.clear();
    record.name.clear();
    FreeDigitalData(index);
    EnableDigitalChannel(index, false);
}

std::string ScopeModel::DigitalLabel(int index) const
{
    const DigitalChannelRecord& record = digital[static_cast<size_t>(index)];
    if (record.sourceChannel == -1)
        return {};
    return record.name + " ( " + record.sourceMnemonic + "[" + win::FormatInt(record.bit) + "] )";
}

// ---- The trigger-source list ----------------------------------------------------

int ScopeModel::FindTriggerEntry(const std::string& text) const
{
    for (size_t i = 0; i < triggerList.size(); ++i)
        if (triggerList[i].text == text)
            return static_cast<int>(i);
    return -1;
}

bool ScopeModel::IsTriggerEntry(const std::string& text) const
{
    return FindTriggerEntry(text) >= 0;
}

bool ScopeModel::SelectTrigger(const std::string& text)
{
    const int found = FindTriggerEntry(text);
    triggerSelected = found >= 0 ? found : (triggerList.empty() ? -1 : 0);
    OnTriggerSelection(triggerSelected);
    return found >= 0;
}

void ScopeModel::AddTriggerEntry(int number, int bit, const std::string& text)
{
    int at = FindTriggerEntry(text);
    if (at < 0) {
        triggerList.push_back(TriggerEntry{text, 0});
        at = static_cast<int>(triggerList.size()) - 1;
    }
    if (triggerSelected < 0)
        triggerSelected = at;
    triggerList[static_cast<size_t>(at)].data =
        (static_cast<uint32_t>(number) << 16) | (static_cast<uint32_t>(bit) & 0xFFFFu);
    OnTriggerSelection(triggerSelected);
}

void ScopeModel::RemoveTriggerEntry(const std::string& text)
{
    const int at = FindTriggerEntry(text);
    if (at >= 0) {
        triggerList.erase(triggerList.begin() + at);
        triggerSelected = triggerList.empty() ? -1 : 0;
    }
    OnTriggerSelection(triggerSelected);
}

void ScopeModel::OnTriggerSelection(int index)
{
    if (index >= 0 && index < static_cast<int>(triggerList.size())) {
        triggerSelected = index;
        const uint32_t data = triggerList[static_cast<size_t>(index)].data;
        triggerSource = static_cast<int>(data >> 16);
        triggerBit = (data & 0xFFFFu) == 0xFFFFu ? -1 : static_cast<int>(data & 0xFFFFu);
    } else {
        triggerSelected = -1;
        triggerSource = -1;
        triggerBit = -1;
    }
    if (onTriggerChanged)
        onTriggerChanged();
}

// ---- Buffers and references ---------------------------------------------------

void ScopeModel::StoreBuffer(int channel, const std::string& text, int byteLength, bool rolling)
{
    const size_t c = static_cast<size_t>(CharsPerSample(wideSamples));
    const size_t at = static_cast<size_t>(channel);
    int count = std::max(byteLength, 0) / (wideSamples ? 4 : 2);
    ChannelRecord& record = channels[at];
    if (!rolling) {
        record.buffer = text;
    } else if (triggered) {
        record.buffer = text.substr(0, static_cast<size_t>(std::max(timeBase.samples, 0)) * c);
    } else {
        // Each roll read begins with the last sample of the read before.
        std::string fresh = text.size() > c ? text.substr(c) : std::string();
        count = std::max(count - 1, 0);
        rollTotals[at] += count;
        rollBuffers[at] += fresh;
    }
    readCounts[at] = count;
    if (channel == 1 && !channels[0].enabled)
        readCounts[0] = readCounts[1];
}

void ScopeModel::CopyToReference(int channel, int reference)
{
    ChannelRecord& target = references[static_cast<size_t>(reference)];
    const ChannelRecord& source = channels[static_cast<size_t>(channel)];
    FreeReferenceData(reference);
    target.item = source.item;
    target.mnemonic = source.mnemonic;
    target.buffer = source.buffer;
    target.enabled = source.enabled;
    target.scaleStep = source.scaleStep;
    target.shift = source.shift;
    target.offsetFlag = source.offsetFlag;
    target.offset = source.offset;
    target.scale = source.scale;
    target.wide = source.wide;
    const int count = source.Samples() > 0 ? source.Samples() : timeBase.samples;
    if (count > 0 && !target.buffer.empty()) {
        target.raw.assign(static_cast<size_t>(count), 0.0);
        target.plotted.assign(static_cast<size_t>(count), 0.0);
        EnsureTimeAxis(count);
        DecodeReference(reference);
        CreateReferenceTrace(reference);
    }
    triggerSample = TriggerSampleOf(timeBase.samples);
    window_.SetTimeBase(timeBase.period, timeBase.timePerDivision, triggerSample);
    EnableReference(reference, true);
}

void ScopeModel::HideReference(int reference)
{
    FreeReferenceData(reference);
    ResetReferenceRecord(reference);
    EnableReference(reference, false);
}

// ---- Resets ----------------------------------------------------------------------

void ScopeModel::ResetChannels()
{
    FreeAllData();
    FreeTimeAxis();
    timeBase.samples = 0;
    timeBase.period = 0.0;
    timeBase.timePerDivision = 0.0;
    triggerSample = 0;
    triggerLevel = 0;
    triggerSource = 1;
    triggerBit = -1;
    triggerEdge = triggerMode;
    for (ChannelRecord& record : channels)
        record = ChannelRecord{};
    for (ChannelRecord& record : references) {
        record = ChannelRecord{};
        record.enabled = false;
    }
    for (DigitalChannelRecord& record : digital)
        record = DigitalChannelRecord{};
    if (drive_.HasChannelWords()) {
        // The descriptor copy, not the drive; a drive without JP5 or JP6 in
        // its descriptor takes channel word 0.
        const char* names[kLiveChannels] = {"JP5", "JP6"};
        for (size_t i = 0; i < kLiveChannels; ++i) {
            std::optional<std::string> text = drive_.ParameterText(names[i]);
            channelWords[i] = text ? (TextToInt(*text, 10) & ~kWideRequest) : 0;
        }
        wideSamples = false;
    }
}

void ScopeModel::ResetChannelRecord(int channel)
{
    FreeChannelData(channel);
    ChannelRecord& record = channels[static_cast<size_t>(channel)];
    const double scale = record.scale;
    const bool wide = record.wide;
    record = ChannelRecord{};
    record.scale = scale;
    record.wide = wide;
}

void ScopeModel::ResetReferenceRecord(int reference)
{
    FreeReferenceData(reference);
    ChannelRecord& record = references[static_cast<size_t>(reference)];
    const double scale = record.scale;
    const bool wide = record.wide;
    record = ChannelRecord{};
    record.scale = scale;
    record.wide = wide;
}

void ScopeModel::ResetDigitalRecord(int index)
{
    FreeDigitalData(index);
    DigitalChannelRecord& record = digital[static_cast<size_t>(index)];
    record = DigitalChannelRecord{};
    record.sourceChannel = 0;
    record.bit = 0;
}

void ScopeModel::ClearCaptureData()
{
    window_.ClearGraph();
    const bool keepReferences = AnyReferenceEnabled();
    if (!keepReferences) {
        FreeReferenceData(0);
        FreeReferenceData(1);
    }
    for (int channel = 0; channel < kLiveChannels; ++channel)
        FreeChannelData(channel);
    for (int index = 0; index < kDigitalChannels; ++index)
        FreeDigitalData(index);
    if (!keepReferences)
        FreeTimeAxis();
    rebuild = true;
}

// ---- The trigger position ---------------------------------------------------------

void ScopeModel::SetTriggerPosition(const std::string& text)
{
    triggerPercent_ = std::clamp(TextToInt(text, 10), 0, kMaxTriggerPercent);
    triggerPositionText_ = win::FormatInt(triggerPercent_);
}

int ScopeModel::TriggerSampleOf(int count) const
{
    if (count <= 0)
        return 0;
    const int64_t sample = int64_t{triggerPercent_} * count / 100;
    return static_cast<int>(std::min<int64_t>(sample, count - 1));
}

}  // namespace scope
