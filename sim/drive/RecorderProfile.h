#pragma once
// The [Scope] section of a simulated drive's profile: what its recorder
// samples and what it takes (sim/drive/ScopeRecorder.h).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace drivesim {

// A generated signal; t in milliseconds of the drive's clock.
struct SignalSpec {
    enum class Kind { Sine, Count, Constant };
    Kind kind = Kind::Constant;
    double amplitude = 0.0;  // sine
    double periodMs = 1.0;   // sine period, count step
    double offset = 0.0;     // sine centre
    int64_t start = 0;       // count start, constant value
};

// [Scope] of a profile: Wide (0/1, default 1), MinimumPeriod (base periods,
// default 1), Signal.<mnemonic> = "sine amplitude period [centre]" |
// "count step [start]" | "constant value".
struct RecorderProfile {
    bool wide = true;
    uint32_t minimumPeriod = 1;
    std::map<std::string, SignalSpec> waveforms;
};
// One key of [Scope]; false (nothing stored) when the key is unknown or its
// value does not read.
bool SetRecorderKey(RecorderProfile& profile, std::string_view key, std::string_view value);
std::optional<SignalSpec> ParseSignal(std::string_view text);
int64_t SignalValue(const SignalSpec& signal, double tMs);

}  // namespace drivesim
