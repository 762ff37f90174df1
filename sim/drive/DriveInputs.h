#pragma once
// The drive's digital inputs as switches wired to them move them: the input
// word steps through a list of patterns on the drive's clock, each held for
// the same time, then over again ([Inputs] of a profile). Without patterns
// the word keeps what it was given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace drivesim {

// The variable that holds the drive's digital inputs, one bit an input.
inline constexpr std::string_view kInputWord = "IV10";
inline constexpr size_t kMaxInputPatterns = 64;
inline constexpr uint32_t kMaxInputStepMs = 3600000;

struct InputWiring {
    std::vector<uint32_t> patterns;  // the input word in turn
    uint32_t stepMs = 0;             // how long each pattern holds
    bool Wired() const { return !patterns.empty(); }
};

// One key of [Inputs]: Patterns (hexadecimal words separated by commas or
// blanks, at most kMaxInputPatterns), Step (ms, 1 to kMaxInputStepMs).
// false, nothing stored, when the key is unknown or its value does not read.
bool SetInputKey(InputWiring& wiring, std::string_view key, std::string_view value);
// Empty when the keys given make a whole wiring (both or none), else what is
// missing.
std::string InputWiringProblem(const InputWiring& wiring);
// The input word elapsedMs after power-up.
uint32_t InputWordAt(const InputWiring& wiring, uint32_t elapsedMs);

}  // namespace drivesim
