#include "sim/drive/ScopeRecorder.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/model/CData.h"
#include "setup/model/CGrupo.h"
#include "setup/model/DriveFamily.h"
#include "sim/drive/DriveModel.h"

#include <algorithm>
#include <cmath>

namespace drivesim {

namespace {

constexpr int kWideBit = 0x4000;
constexpr uint32_t kStatusWaiting = 0;
constexpr uint32_t kStatusCaptured = 1;
constexpr uint32_t kStatusStopped = 2;
constexpr uint32_t kStatusRollOverflow = 3;
constexpr int kRollMode = 3;
// The trigger is looked for in at most this many samples a poll.
constexpr int64_t kMaxScan = 2000000;

int Channel(const std::string& name)
{
    if (name == "JV5")
        return 0;
    if (name == "JV6")
        return 1;
    return -1;
}

std::string HexText(const std::vector<uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(bytes.size() * 2, '0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0xF];
    }
    return text;
}

}  // namespace

ScopeRecorder::ScopeRecorder(DriveModel& model, win::Clock* clock)
    : model_(model),
      clock_(clock),
      profile_(model.Profile().scope),
      basePeriodMs_(model.Profile().family == FamilyGRU ? 0.05 : 0.0625)
{
}

uint32_t ScopeRecorder::Now()
{
    return (clock_ ? *clock_ : win::CurrentClock()).TickCount();
}

bool ScopeRecorder::BuffersAreVariables() const
{
    const int family = model_.Profile().family;
    return family == FamilyZAL || family == FamilyUJZAL || family == FamilyGRU;
}

bool ScopeRecorder::ReadNumber(const std::string& name, int64_t& value)
{
    std::string text;
    if (model_.Read(name, text) != Status::Done)
        return false;
    std::optional<int64_t> number = win::ParseInt64(win::Trim(text));
    if (!number)
        return false;
    value = *number;
    return true;
}

// ---- Names -------------------------------------------------------------------

std::optional<Status> ScopeRecorder::Read(const std::string& name, std::string& value)
{
    if (name == "JV10") {
        value.assign(1, refused_ ? '1' : '0');
        return Status::Done;
    }
    if (name == "JV11") {
        Advance();
        uint32_t status = kStatusStopped;
        if (state_ == State::Waiting)
            status = kStatusWaiting;
        else if (state_ == State::Captured)
            status = kStatusCaptured;
        else if (state_ == State::Rolling)
            status = overflow_ ? kStatusRollOverflow : kStatusWaiting;
        if (state_ != State::Stopped && setup_.wide)
            status |= kWideBit;
        value = win::FormatUnsigned(status);
        return Status::Done;
    }
    if (name == "JV16") {
        Advance();
        int64_t start = 0;
        if (state_ == State::Captured && setup_.samples > 0)
            start = ((trigger_ - setup_.pre) % setup_.samples + setup_.samples) % setup_.samples;
        value = win::FormatInt64(start);
        return Status::Done;
    }
    if (const int channel = Channel(name); channel >= 0 && BuffersAreVariables()) {
        Advance();
        value = HexText(state_ == State::Rolling ? RollBytes(channel) : CaptureBytes(channel));
        return value.size() > vcom::native::kMaxValueBytes ? Status::ValueRefused : Status::Done;
    }
    return std::nullopt;
}

std::optional<Status> ScopeRecorder::Write(const std::string& name, std::string_view text)
{
    const std::string value = win::Trim(text);
    if (name == "JV10") {
        if (value == "1") {
            Start();
        } else if (value == "0") {
            state_ = State::Stopped;
            refused_ = false;
        } else {
            return Status::ValueRefused;
        }
        return Status::Done;
    }
    if (name == "JP5" || name == "JP6") {
        std::optional<int64_t> word = win::ParseInt64(value);
        if (word && (*word & kWideBit) != 0 && !profile_.wide)
            return Status::ValueRefused;
    }
    return std::nullopt;
}

std::optional<Status> ScopeRecorder::ReadDomain(const std::string& name, uint32_t offset, std::vector<uint8_t>& bytes)
{
    const int channel = Channel(name);
    if (channel < 0)
        return std::nullopt;
    std::vector<uint8_t>& snapshot = snapshots_[static_cast<size_t>(channel)];
    if (offset == 0) {
        Advance();
        snapshot = state_ == State::Rolling ? RollBytes(channel) : CaptureBytes(channel);
    }
    bytes = snapshot;
    return Status::Done;
}

ScopeRecorder::State ScopeRecorder::CurrentState()
{
    Advance();
    return state_;
}

// ---- Recording ----------------------------------------------------------------

void ScopeRecorder::Start()
{
    Setup setup;
    const CGroupList& groups = model_.Descriptor().m_Groups;
    int64_t number = 0;
    for (size_t c = 0; c < 2; ++c) {
        std::string mnemonic;
        model_.Read(c == 0 ? "JP1" : "JP2", mnemonic);
        setup.mnemonics[c] = win::AsciiUpper(win::Trim(mnemonic));
        setup.items[c] = setup.mnemonics[c].empty() ? nullptr : groups.FindVariable(setup.mnemonics[c]);
        number = 0;
        ReadNumber(c == 0 ? "JP5" : "JP6", number);
        setup.words[c] = static_cast<int>(number);
        if (setup.items[c] && !profile_.waveforms.count(setup.mnemonics[c]))
            ReadNumber(setup.mnemonics[c], setup.constants[c]);
    }
    int64_t samples = 0;
    int64_t period = 0;
    int64_t percent = 0;
    int64_t mode = 0;
    int64_t bit = -1;
    int64_t source = 1;
    ReadNumber("JP9", samples);
    ReadNumber("JP12", period);
    ReadNumber("JP14", percent);
    ReadNumber("JP15", mode);
    ReadNumber("JP18", bit);
    ReadNumber("JP19", source);
    setup.wide = ((setup.words[0] | setup.words[1]) & kWideBit) != 0;
    int64_t level = 0;
    ReadNumber(setup.wide ? "JP20" : "JP13", level);
    if (period < profile_.minimumPeriod || samples < 1) {
        // Refused: JP12 now holds the shortest period the drive takes.
        if (period < profile_.minimumPeriod)
            model_.SetValue("JP12", win::FormatUnsigned(profile_.minimumPeriod));
        refused_ = true;
        return;
    }
    setup.samples = static_cast<int>(samples);
    setup.periodMs = static_cast<double>(period) * basePeriodMs_;
    setup.pre = static_cast<int>(std::clamp<int64_t>(samples * std::clamp<int64_t>(percent, 0, 100) / 100, 0, samples - 1));
    setup.mode = static_cast<int>(mode);
    setup.bit = static_cast<int>(bit);
    setup.source = source == 2 ? 2 : 1;
    setup.level = level;
    setup_ = setup;
    refused_ = false;
    startTick_ = Now();
    scanned_ = 0;
    trigger_ = -1;
    overflow_ = false;
    delivered_ = {1, 1};
    state_ = setup.mode == kRollMode ? State::Rolling : State::Waiting;
}

int64_t ScopeRecorder::Taken()
{
    const uint32_t elapsed = Now() - startTick_;
    return static_cast<int64_t>(std::floor(elapsed / setup_.periodMs)) + 1;
}

uint32_t ScopeRecorder::Word(int channel, int64_t k)
{
    const size_t c = static_cast<size_t>(channel);
    const std::string& mnemonic = setup_.mnemonics[c];
    int64_t value = 0;
    if (auto it = profile_.waveforms.find(mnemonic); it != profile_.waveforms.end()) {
        value = SignalValue(it->second, startTick_ + static_cast<double>(k) * setup_.periodMs);
    } else {
        // A variable without a signal keeps its value.
        value = setup_.constants[c];
    }
    if (setup_.wide)
        return static_cast<uint32_t>(value);
    if (setup_.items[c] && setup_.items[c]->GetSizeInBytes() == 4) {
        const int from = std::clamp(setup_.words[c] & ~kWideBit, 0, 16);
        return static_cast<uint32_t>((value >> from) & 0xFFFF);
    }
    return static_cast<uint32_t>(value & 0xFFFF);
}

int64_t ScopeRecorder::Compared(int channel, int64_t k)
{
    const uint32_t word = Word(channel, k);
    const CData* item = setup_.items[static_cast<size_t>(channel)];
    const bool isSigned = item && item->IsSigned();
    if (setup_.wide)
        return isSigned ? int64_t{static_cast<int32_t>(word)} : int64_t{word};
    return isSigned ? int64_t{static_cast<int16_t>(word)} : int64_t{static_cast<uint16_t>(word)};
}

bool ScopeRecorder::Triggers(int64_t k)
{
    const int channel = setup_.source - 1;
    int64_t before = 0;
    int64_t now = 0;
    int64_t level = setup_.level;
    if (setup_.bit >= 0 && setup_.bit < 32) {
        before = (Word(channel, k - 1) >> setup_.bit) & 1;
        now = (Word(channel, k) >> setup_.bit) & 1;
        level = 1;
    } else {
        before = Compared(channel, k - 1);
        now = Compared(channel, k);
    }
    const bool rises = before < level && now >= level;
    const bool falls = setup_.bit >= 0 ? (before == 1 && now == 0) : (before > level && now <= level);
    switch (setup_.mode & 7) {
    case 0: return rises;
    case 1: return falls;
    default: return rises || falls;
    }
}

void ScopeRecorder::Advance()
{
    if (state_ == State::Rolling) {
        const int64_t taken = Taken();
        for (int64_t next : delivered_)
            if (taken - next > setup_.samples)
                overflow_ = true;
        return;
    }
    if (state_ != State::Waiting)
        return;
    const int64_t taken = Taken();
    if (trigger_ < 0) {
        int64_t from = std::max<int64_t>({scanned_, setup_.pre, 1});
        if (taken - from > kMaxScan)
            from = taken - kMaxScan;
        for (int64_t k = from; k < taken; ++k) {
            scanned_ = k + 1;
            if (Triggers(k)) {
                trigger_ = k;
                break;
            }
        }
        const bool automatic = (setup_.mode & 8) != 0 || (setup_.mode & 7) == 2;
        const int64_t forced = int64_t{setup_.pre} + setup_.samples;
        if (trigger_ < 0 && automatic && taken > forced)
            trigger_ = forced;
    }
    if (trigger_ >= 0 && taken >= trigger_ + (setup_.samples - setup_.pre))
        state_ = State::Captured;
}

void ScopeRecorder::AppendWord(std::vector<uint8_t>& bytes, uint32_t word) const
{
    auto big = [&](uint16_t half) {
        bytes.push_back(static_cast<uint8_t>(half >> 8));
        bytes.push_back(static_cast<uint8_t>(half & 0xFF));
    };
    if (setup_.wide) {
        big(static_cast<uint16_t>(word & 0xFFFF));
        big(static_cast<uint16_t>(word >> 16));
    } else {
        big(static_cast<uint16_t>(word));
    }
}

std::vector<uint8_t> ScopeRecorder::CaptureBytes(int channel)
{
    std::vector<uint8_t> bytes;
    int64_t samples = setup_.samples;
    if (state_ == State::Stopped) {
        int64_t configured = 0;
        ReadNumber("JP9", configured);
        samples = std::clamp<int64_t>(configured, 0, 65535);
        bytes.assign(static_cast<size_t>(samples) * 2, 0);
        return bytes;
    }
    // The circular buffer: position p holds the sample k with k = p mod samples.
    int64_t first = 0;
    int64_t end = 0;
    if (state_ == State::Captured) {
        first = trigger_ - setup_.pre;
        end = first + samples;
    } else {
        end = Taken();
        first = std::max<int64_t>(0, end - samples);
    }
    for (int64_t p = 0; p < samples; ++p) {
        int64_t k = first + ((p - first) % samples + samples) % samples;
        AppendWord(bytes, k >= first && k < end ? Word(channel, k) : 0);
    }
    return bytes;
}

std::vector<uint8_t> ScopeRecorder::RollBytes(int channel)
{
    std::vector<uint8_t> bytes;
    const size_t c = static_cast<size_t>(channel);
    const int64_t taken = Taken();
    int64_t from = delivered_[c];
    if (taken <= from)
        return bytes;
    if (taken - from > setup_.samples)
        from = taken - setup_.samples;
    AppendWord(bytes, Word(channel, from - 1));
    for (int64_t k = from; k < taken; ++k)
        AppendWord(bytes, Word(channel, k));
    delivered_[c] = taken;
    return bytes;
}

}  // namespace drivesim
