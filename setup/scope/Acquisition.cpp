#include "setup/scope/Acquisition.h"

#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/model/CData.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/Helpers.h"
#include "setup/scope/SampleDecoding.h"
#include "setup/scope/ScopeTexts.h"

#include <algorithm>
#include <cmath>

namespace scope {

namespace {

// The first software version with roll mode, compared byte by byte on the
// upper-cased text; and the first whose roll reads poll the status again.
constexpr std::string_view kRollVersion = "V03.03";
constexpr int kRollStatusVersion = 402;

std::string Int16Text(int value)
{
    return win::FormatInt(static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)));
}

}  // namespace

// ---- Pure rules ------------------------------------------------------------------

RecorderStatus DecodeStatus(const std::string& jv11Text)
{
    const uint16_t word = static_cast<uint16_t>(TextToInt(jv11Text, 10));
    return RecorderStatus{word & 0xBFFF, (word & 0x4000) != 0};
}

int TriggerModeOf(const std::array<bool, 3>& buttons, int jp15Class)
{
    if (jp15Class == 2) {
        int mode = 2;
        if (buttons[0] && buttons[1])
            mode = 4;
        else if (buttons[0])
            mode = 0;
        else if (buttons[1])
            mode = 1;
        return mode | (buttons[2] ? 8 : 0);
    }
    for (int i = 0; i < 3; ++i)
        if (buttons[static_cast<size_t>(i)])
            return i;
    return 2;
}

ControlEnables EnablesFor(int state, const EnableInputs& inputs, const ControlEnables& previous)
{
    ControlEnables enables;
    switch (state) {
    case kUiOffline: break;
    case kUiReadingSetup: enables.grid = true; break;
    case kUiReady:
        enables.trigger = enables.timeBase = !inputs.referenceEnabled;
        enables.single = enables.continuous = inputs.liveEnabled;
        enables.grid = true;
        break;
    default:
        enables.trigger = enables.timeBase = !inputs.referenceEnabled;
        enables.single = previous.single;
        enables.continuous = previous.continuous;
        if (inputs.single && !inputs.continuous) {
            enables.single = true;
            enables.continuous = false;
        } else if (inputs.continuous && !inputs.single) {
            enables.continuous = true;
            enables.single = false;
        }
        enables.grid = true;
        break;
    }
    enables.cursors = previous.cursors;
    return enables;
}

AcquisitionIcons IconsFor(int state, bool single, bool continuous)
{
    AcquisitionIcons icons;
    if (state == kUiAcquiring) {
        if (single)
            icons.single = 282;
        else if (continuous)
            icons.continuous = 273;
    }
    return icons;
}

// ---- Acquisition ----------------------------------------------------------------

Acquisition::Acquisition(ScopeModel& model, TraceRecording* recording)
    : model_(model), drive_(model.Drive()), window_(model.Window()), recording_(recording)
{
    model_.onTriggerChanged = [this]() {
        window_.RefreshControls();
        Restart();
    };
}

int Acquisition::ReadVar(const std::string& name, std::string& value, bool report)
{
    value.clear();
    const int code = drive_.ReadVar(name, value, report);
    if (code != 0)
        failedCode_ = code;
    return code;
}

int Acquisition::WriteVar(const std::string& name, const std::string& value, bool report)
{
    const int code = drive_.WriteVar(name, value, report);
    if (code != 0)
        failedCode_ = code;
    return code;
}

bool Acquisition::ReadsBuffersAsVariables()
{
    const int family = drive_.Family();
    return family == FamilyZAL || family == FamilyUJZAL || family == FamilyGRU;
}

void Acquisition::RefuseValue(const std::string& name, const std::string& value)
{
    phase = step = -1;
    window_.MessageBox(FormatText(window_.String(kStringDriveValueOutOfRange), {name, win::Trim(value)}),
                       window_.Text(kTextScopeTitle.table, kTextScopeTitle.index), win::MB_OK | win::MB_ICONERROR);
}

void Acquisition::OnTimer()
{
    if (inTick_)
        return;
    inTick_ = true;
    failedCode_ = 0;
    switch (phase) {
    case 0: ReadScopeSetup(); break;
    case 1: WriteScopeSetup(); break;
    case 2: ReadCapture(); break;
    default: EndRun(); break;
    }
    inTick_ = false;
}

void Acquisition::EndRun()
{
    window_.SetUiState(kUiReady);
    window_.SetStepTimer(false);
    single = continuous = false;
    window_.RefreshControls();
}

// ---- Start, stop and restart ------------------------------------------------------

void Acquisition::OnSingleAcquisition(bool checked)
{
    single = checked;
    StartStop();
}

void Acquisition::OnContinuousAcquisition(bool checked)
{
    continuous = checked;
    StartStop();
}

void Acquisition::StartStop()
{
    model_.triggerMode = ReadTriggerMode();
    if (phase == -1) {
        phase = 1;
        step = 0;
        window_.SetUiState(kUiStarting);
        window_.SetStepTimer(true);
    } else {
        phase = -1;
        if (recording_)
            recording_->Stop();
    }
}

void Acquisition::StartReadingSetup()
{
    phase = 0;
    step = 0;
    window_.SetStepTimer(true);
    window_.SetUiState(kUiReadingSetup);
}

void Acquisition::Restart()
{
    if (!IsRunning())
        return;
    window_.SetUiState(kUiStarting);
    phase = 1;
    step = 0;
}

// ---- Trigger controls -------------------------------------------------------------

int Acquisition::ReadTriggerMode()
{
    if (model_.jp15Class != 2 && !triggerButtons[0] && !triggerButtons[1] && !triggerButtons[2])
        triggerButtons[2] = true;
    return TriggerModeOf(triggerButtons, model_.jp15Class);
}

void Acquisition::ShowTriggerMode(int mode)
{
    if (model_.jp15Class == 2) {
        const int edge = mode & ~8;
        triggerButtons[0] = edge == 0 || edge == 4;
        triggerButtons[1] = edge == 1 || edge == 4;
        triggerButtons[2] = (mode & 8) != 0;
        return;
    }
    triggerButtons = {mode == 0, mode == 1, mode != 0 && mode != 1};
}

void Acquisition::OnTriggerButton(int index, bool checked)
{
    if (index < 0 || index > 2)
        return;
    const size_t at = static_cast<size_t>(index);
    if (model_.jp15Class == 2) {
        triggerButtons[at] = checked;
        if (index == 2)
            model_.triggerMode = checked ? (model_.triggerMode | 8) : (model_.triggerMode & ~8);
        else
            model_.triggerMode = (TriggerModeOf(triggerButtons, 2) & ~8) | (model_.triggerMode & 8);
        Restart();
        return;
    }
    // The three act as one choice: a click on the chosen one keeps it.
    if (!checked) {
        triggerButtons[at] = true;
        return;
    }
    triggerButtons = {false, false, false};
    triggerButtons[at] = true;
    if (IsRunning()) {
        model_.triggerMode = index;
        Restart();
    }
}

void Acquisition::OnTriggerLevelChange(const std::string& text)
{
    model_.triggerLevelText = text;
    Restart();
}

void Acquisition::OnTriggerPositionChange(const std::string& text)
{
    model_.SetTriggerPosition(text);
    Restart();
}

// ---- Gates --------------------------------------------------------------------------

bool Acquisition::CanRoll()
{
    if (win::AsciiUpper(drive_.SoftwareVersion()) < kRollVersion)
        return false;
    if (model_.triggerMode == 0 || model_.triggerMode == 1)
        return false;
    return model_.timeBase.IsRollDivision();
}

int Acquisition::GetBufferLength()
{
    const int samples = std::max(model_.timeBase.samples, 0);
    if (win::AsciiUpper(drive_.SoftwareVersion()) < kRollVersion)
        return samples * 4;
    return samples * (model_.wideSamples ? 4 : 2);
}

// ---- Phase 0: the drive's set-up ---------------------------------------------------

void Acquisition::ReadScopeSetup()
{
    std::string text;
    const TimeBase& base = model_.timeBase;
    switch (step) {
    case 0:
        if (ReadVar("JP1", text) == 0) {
            model_.channels[0].mnemonic = text;
            step = 1;
        }
        break;
    case 1:
        if (ReadVar("JP2", text) == 0) {
            model_.channels[1].mnemonic = text;
            step = drive_.HasChannelWords() ? 2 : 4;
        }
        break;
    case 2:
    case 3:
        if (ReadVar(step == 2 ? "JP5" : "JP6", text) == 0) {
            const int word = static_cast<int16_t>(static_cast<uint16_t>(TextToInt(text, 10) & 0xFFFF & ~kWideRequest));
            model_.channelWords[static_cast<size_t>(step - 2)] = word;
            ++step;
        }
        break;
    case 4:
        if (ReadVar("JP9", text) == 0) {
            std::optional<int32_t> samples = win::ParseInt(text);
            if (!samples || *samples < 1 || *samples > kMaxDriveSamples) {
                RefuseValue("JP9", text);
                return;
            }
            model_.timeBase.samples = *samples;
            step = 5;
        }
        break;
    case 5:
        if (ReadVar("JP12", text) == 0) {
            model_.timeBase.period = base.RawToPeriod(TextToDouble(text));
            model_.timeBase.ShowReadTimeBase();
            step = 6;
        }
        break;
    case 6:
        if (ReadVar(model_.wideSamples ? "JP20" : "JP13", text) == 0) {
            model_.triggerLevel = TextToInt(text, 10);
            step = 7;
        }
        break;
    case 7:
        if (ReadVar("JP14", text) == 0) {
            std::optional<int32_t> percent = win::ParseInt(text);
            if (!percent || *percent < 0 || *percent > 100) {
                RefuseValue("JP14", text);
                return;
            }
            model_.SetTriggerPosition(win::FormatInt(*percent));
            model_.triggerSample = model_.TriggerSampleOf(base.samples);
            step = 8;
        }
        break;
    case 8:
        if (ReadVar("JP15", text) == 0) {
            model_.triggerEdge = TextToInt(text, 10);
            step = 9;
        }
        break;
    case 9:
        if (ReadVar("JP18", text) == 0) {
            model_.triggerBit = TextToInt(text, 10);
            step = 10;
        }
        break;
    case 10:
        if (ReadVar("JP19", text) == 0) {
            model_.triggerSource = TextToInt(text, 10);
            const bool applied = ApplyDriveSetup();
            if (applied && model_.channels[0].item && model_.channels[1].item) {
                // The set-up just read makes a capture: it is awaited.
                single = true;
                phase = 2;
                step = 0;
                window_.SetUiState(kUiAcquiring);
            } else {
                if (applied)
                    window_.SetUiState(kUiReady);
                phase = step = -1;
            }
            window_.RefreshControls();
        }
        break;
    default: phase = step = -1; break;
    }
    if (failedCode_ != 0)
        phase = step = -1;
}

bool Acquisition::ApplyDriveSetup()
{
    // Enabling the channels selects a trigger entry: the source read comes first.
    const int source = model_.triggerSource;
    const int bit = model_.triggerBit;
    for (int channel = 0; channel < kLiveChannels; ++channel) {
        model_.SetChannelItem(channel, model_.channels[static_cast<size_t>(channel)].mnemonic);
        model_.EnableChannel(channel, true);
    }
    if (source > 0) {
        std::string entry;
        if (source <= kLiveChannels && bit == -1) {
            entry = "ACH" + win::FormatInt(source);
        } else if (source <= kLiveChannels && bit >= 0 && bit < kDigitalBits) {
            DigitalChannelRecord& record = model_.digital[0];
            record.sourceChannel = source - 1;
            record.bit = bit;
            record.sourceMnemonic = model_.channels[static_cast<size_t>(source - 1)].mnemonic;
            model_.EnableDigitalChannel(0, true);
            entry = "DCH1";
        }
        if (!entry.empty() && model_.IsTriggerEntry(entry)) {
            model_.SelectTrigger(entry);
        } else {
            window_.MessageBox(window_.String(kStringTriggerSourceMissing), "", win::MB_OK);
        }
    }
    model_.triggerLevelText = win::FormatInt(model_.triggerLevel);
    model_.triggerMode = model_.triggerEdge == 3 ? 2 : model_.triggerEdge;
    ShowTriggerMode(model_.triggerMode);
    const double raw = model_.timeBase.period * 1000.0 / model_.timeBase.BasePeriodMicroseconds();
    const std::string text = model_.timeBase.FindTimeDivision(model_.timeBase.samples, raw);
    window_.RefreshControls();
    return !text.empty();
}

// ---- Phase 1: write the set-up and start ---------------------------------------------

void Acquisition::ProbeWideSamples()
{
    // Silent: the outcome only says whether 32-bit samples may be asked for.
    std::string held;
    wideCapable = false;
    if (drive_.ReadVar("JP5", held, false) != 0)
        return;
    const bool taken = drive_.WriteVar("JP5", win::FormatInt(kWideRequest), false) == 0;
    const bool restored = drive_.WriteVar("JP5", win::Trim(held), false) == 0;
    wideCapable = taken && restored;
    if (taken && !restored)
        window_.MessageBox(FormatText(window_.String(kStringChannelWordNotRestored), {win::Trim(held)}),
                           window_.Text(kTextScopeTitle.table, kTextScopeTitle.index),
                           win::MB_OK | win::MB_ICONEXCLAMATION);
}

void Acquisition::WriteScopeSetup()
{
    TimeBase& base = model_.timeBase;
    switch (step) {
    case 0:
    case 1: {
        const int channel = step;
        if (step == 0) {
            model_.ClearCaptureData();
            window_.SetStatusText("");
            model_.triggered = false;
            ProbeWideSamples();
        }
        ChannelRecord& record = model_.channels[static_cast<size_t>(channel)];
        if (record.enabled) {
            if (!model_.FindChannelVariable(record.mnemonic)) {
                phase = step = -1;
                return;
            }
            WriteVar(channel == 0 ? "JP1" : "JP2", record.mnemonic);
        }
        if (step == 0) {
            step = 1;
        } else if (drive_.HasChannelWords()) {
            wideRequest = false;
            step = 2;
        } else {
            step = 4;
        }
        break;
    }
    case 2:
    case 3: {
        const size_t channel = static_cast<size_t>(step - 2);
        const ChannelRecord& record = model_.channels[channel];
        if (record.enabled) {
            int word = model_.channelWords[channel];
            const int mode = model_.sampleModes[channel];
            const CData* item = model_.FindChannelVariable(record.mnemonic);
            if ((mode == kSampleAuto && item && item->GetSizeInBytes() == 4 && wideCapable) || mode == kSample32) {
                word = kWideRequest;
                wideRequest = true;
            }
            WriteVar(step == 2 ? "JP5" : "JP6", Int16Text(word));
        }
        ++step;
        break;
    }
    case 4:
        WriteVar("JP18", win::FormatInt(model_.triggerBit));
        step = 5;
        break;
    case 5:
        WriteVar("JP19", win::FormatInt(model_.triggerSource));
        step = 6;
        break;
    case 6: {
        // A level stepped by the spin reads "12.0000": its whole value counts.
        const double level = std::clamp(std::round(TextToDouble(model_.triggerLevelText)), -2147483648.0, 2147483647.0);
        model_.triggerLevel = static_cast<int>(level);
        WriteVar(wideRequest ? "JP20" : "JP13", win::FormatInt(model_.triggerLevel));
        step = 7;
        break;
    }
    case 7:
        model_.triggerSample = model_.TriggerSampleOf(base.samples);
        WriteVar("JP14", win::FormatInt(model_.TriggerPercent()));
        step = 8;
        break;
    case 8:
        base.ApplyTimeBase();
        WriteVar("JP12", win::FormatInt(base.PeriodToRaw()));
        step = 9;
        break;
    case 9:
        WriteVar("JP9", win::FormatInt(base.samples));
        step = 10;
        break;
    case 10:
        model_.triggerEdge = CanRoll() && continuous ? 3 : model_.triggerMode;
        WriteVar("JP15", win::FormatInt(model_.triggerEdge));
        step = 11;
        break;
    case 11:
        if (model_.triggerEdge == 3) {
            for (ChannelRecord& record : model_.channels)
                record.buffer.clear();
            for (std::string& roll : model_.rollBuffers)
                roll.clear();
        }
        WriteVar("JV10", "1");
        step = 12;
        break;
    case 12: {
        std::string text;
        if (ReadVar("JV10", text) != 0)
            break;
        window_.SetStepTimer(false);
        if (win::Trim(text) == "1") {
            // Refused: the drive holds a period it does take.
            std::string period;
            if (ReadVar("JP12", period) == 0) {
                if (MatchDrivePeriod(period)) {
                    step = 7;
                } else {
                    phase = step = -1;
                }
            }
        } else {
            window_.SetUiState(kUiAcquiring);
            phase = 2;
            step = 0;
        }
        model_.rollTotals = {0, 0};
        window_.SetStepTimer(true);
        break;
    }
    default: phase = step = -1; break;
    }
    if (failedCode_ != 0)
        phase = step = -1;
}

bool Acquisition::MatchDrivePeriod(const std::string& jp12Text)
{
    std::optional<TimeBase::PeriodMatch> match = model_.timeBase.FindDrivePeriod(jp12Text);
    if (!match)
        return false;
    const std::string question = FormatText(
        window_.Text(kTextDrivePeriodQuestion.table, kTextDrivePeriodQuestion.index),
        {match->periodText, TimeDivNames[static_cast<size_t>(match->row)], model_.timeBase.OptionText(match->row, match->entry)});
    const int answer = window_.MessageBox(question, window_.Text(kTextDrivePeriodCaption.table, kTextDrivePeriodCaption.index),
                                          win::MB_YESNO | win::MB_ICONEXCLAMATION);
    if (answer != win::IDYES)
        return false;
    model_.timeBase.TakeDrivePeriod(*match);
    window_.RefreshControls();
    return true;
}

// ---- Phase 2: wait for and read the capture ----------------------------------------

bool Acquisition::ReadBuffer(int channel)
{
    const size_t at = static_cast<size_t>(channel);
    rawBuffers[at].clear();
    rawLengths[at] = 0;
    // A channel not read keeps nothing of an earlier capture.
    if (!model_.channels[at].enabled)
        return true;
    const std::string name = channel == 0 ? "JV5" : "JV6";
    const int samples = std::max(model_.timeBase.samples, 0);
    std::string text;
    if (ReadsBuffersAsVariables()) {
        if (ReadVar(name, text) != 0)
            return false;
        // 16-bit samples only: four digits each.
        if (text.size() > static_cast<size_t>(samples) * 4)
            text.resize(static_cast<size_t>(samples) * 4);
        rawBuffers[at] = std::move(text);
        rawLengths[at] = samples * 2;
        return true;
    }
    const int asked = GetBufferLength();
    int length = asked;
    const int code = drive_.ReadDomain(name, text, &length);
    if (code != 0) {
        failedCode_ = code;
        return false;
    }
    if (length < 0 || length > asked) {
        RefuseValue(name, win::FormatInt(length));
        return false;
    }
    if (text.size() > static_cast<size_t>(length) * 2)
        text.resize(static_cast<size_t>(length) * 2);
    rawBuffers[at] = std::move(text);
    rawLengths[at] = length;
    return true;
}

void Acquisition::ReadCapture()
{
    const int samples = std::max(model_.timeBase.samples, 0);
    switch (step) {
    case 0: {
        std::string text;
        if (ReadVar("JV11", text) != 0)
            break;
        const RecorderStatus status = DecodeStatus(text);
        if (status.status != 3)
            model_.wideSamples = status.wide;
        switch (status.status) {
        case 1:
            model_.triggered = true;
            step = 1;
            if (!window_.GetStatusText().empty())
                window_.SetStatusText("");
            break;
        case 3:
            rollData = true;
            window_.SetStatusText(window_.Text(kTextRollNotice.table, kTextRollNotice.index));
            break;
        case 2:
            phase = -1;
            if (!window_.GetStatusText().empty())
                window_.SetStatusText("");
            break;
        case 0:
            if (!window_.GetStatusText().empty())
                window_.SetStatusText("");
            break;
        default: break;
        }
        if (model_.triggerEdge == 3) {
            if (model_.channels[0].buffer.empty()) {
                const std::string zero = model_.wideSamples ? "00000000" : "0000";
                for (ChannelRecord& record : model_.channels) {
                    record.buffer.clear();
                    if (!record.enabled)
                        continue;
                    for (int i = 0; i < samples; ++i)
                        record.buffer += zero;
                }
            }
            if (!rollData) {
                step = 2;
            } else {
                rollData = false;
                window_.SetUiState(kUiStarting);
                phase = 1;
                step = 10;
            }
        }
        break;
    }
    case 1: {
        std::string text;
        if (ReadVar("JV16", text) != 0)
            break;
        std::optional<int32_t> start = win::ParseInt(text);
        if (!start || *start < 0 || *start >= std::max(samples, 1)) {
            RefuseValue("JV16", text);
            return;
        }
        model_.bufferStart = *start;
        step = 2;
        break;
    }
    case 2:
    case 3:
        if (!ReadBuffer(step - 2) && phase != -1)
            phase = -1;
        ++step;
        break;
    case 4:
        ProcessReadCapture();
        if (!single && !continuous)
            phase = -1;
        else
            step = 5;
        break;
    case 5:
        if (!model_.triggered) {
            if (VersionToNumber(drive_.SoftwareVersion()) < kRollStatusVersion)
                step = continuous && CanRoll() ? 2 : 0;
            else
                step = 0;
        } else if (CanRoll() && single) {
            step = 2;
        } else if (continuous) {
            window_.SetUiState(kUiStarting);
            phase = 1;
            step = 11;
        } else {
            phase = step = -1;
        }
        single = false;
        window_.RefreshControls();
        break;
    default: phase = step = -1; break;
    }
    if (failedCode_ != 0)
        phase = step = -1;
}

void Acquisition::ProcessReadCapture()
{
    if (model_.triggerEdge == 3)
        model_.bufferStart = 0;
    const bool rolling = CanRoll();
    model_.StoreBuffer(0, rawBuffers[0], rawLengths[0], rolling);
    model_.StoreBuffer(1, rawBuffers[1], rawLengths[1], rolling);
    if (rolling)
        SpliceRollBuffers(model_.channels[0].buffer, model_.rollBuffers[0], model_.channels[1].buffer,
                          model_.rollBuffers[1], model_.rollTotals[0], model_.rollTotals[1],
                          CharsPerSample(model_.wideSamples));
    model_.ProcessCapture();
    if (!recording_)
        return;
    if (!rolling)
        recording_->AfterCapture(model_);
    else
        recording_->AfterRollRead(model_, model_.readCounts[0]);
}

}  // namespace scope
