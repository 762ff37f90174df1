#include "sim/drive/RecorderProfile.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace drivesim {

namespace {

std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (win::IsBlank(c)) {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

}  // namespace

std::optional<SignalSpec> ParseSignal(std::string_view text)
{
    const std::vector<std::string> words = Words(text);
    if (words.empty())
        return std::nullopt;
    std::vector<double> numbers;
    for (size_t i = 1; i < words.size(); ++i) {
        std::optional<double> number = win::ParseDouble(words[i]);
        if (!number || !std::isfinite(*number))
            return std::nullopt;
        numbers.push_back(*number);
    }
    SignalSpec signal;
    const std::string kind = win::AsciiLower(words[0]);
    if (kind == "sine" && (numbers.size() == 2 || numbers.size() == 3) && numbers[1] > 0) {
        signal.kind = SignalSpec::Kind::Sine;
        signal.amplitude = numbers[0];
        signal.periodMs = numbers[1];
        signal.offset = numbers.size() == 3 ? numbers[2] : 0.0;
    } else if (kind == "count" && (numbers.size() == 1 || numbers.size() == 2) && numbers[0] > 0) {
        signal.kind = SignalSpec::Kind::Count;
        signal.periodMs = numbers[0];
        signal.start = numbers.size() == 2 ? static_cast<int64_t>(numbers[1]) : 0;
    } else if (kind == "constant" && numbers.size() == 1) {
        signal.kind = SignalSpec::Kind::Constant;
        signal.start = static_cast<int64_t>(numbers[0]);
    } else {
        return std::nullopt;
    }
    if (std::fabs(signal.amplitude) + std::fabs(signal.offset) > 1e15 || std::llabs(signal.start) > (int64_t{1} << 50))
        return std::nullopt;
    return signal;
}

int64_t SignalValue(const SignalSpec& signal, double tMs)
{
    switch (signal.kind) {
    case SignalSpec::Kind::Sine:
        return std::llround(signal.offset + signal.amplitude * std::sin(2 * std::numbers::pi * tMs / signal.periodMs));
    case SignalSpec::Kind::Count: return signal.start + static_cast<int64_t>(std::floor(tMs / signal.periodMs));
    case SignalSpec::Kind::Constant: break;
    }
    return signal.start;
}

bool SetRecorderKey(RecorderProfile& profile, std::string_view key, std::string_view value)
{
    const std::string name = win::Trim(key);
    const std::string text = win::Trim(value);
    if (win::EqualNoCase(name, "Wide")) {
        if (text != "0" && text != "1")
            return false;
        profile.wide = text == "1";
        return true;
    }
    if (win::EqualNoCase(name, "MinimumPeriod")) {
        std::optional<uint32_t> period = win::ParseUnsigned(text);
        if (!period || *period < 1 || *period > 65535)
            return false;
        profile.minimumPeriod = *period;
        return true;
    }
    constexpr std::string_view kSignal = "Signal.";
    if (name.size() > kSignal.size() && win::EqualNoCase(std::string_view(name).substr(0, kSignal.size()), kSignal)) {
        std::optional<SignalSpec> signal = ParseSignal(text);
        if (!signal)
            return false;
        profile.waveforms[win::AsciiUpper(name.substr(kSignal.size()))] = *signal;
        return true;
    }
    return false;
}

}  // namespace drivesim
