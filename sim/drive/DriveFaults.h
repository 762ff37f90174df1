#pragma once
// The faults a simulated drive shows on demand. Each switch has one name,
// used as its key in the [Faults] section of a profile and listed in
// kFaultSwitchNames; tests set them through DriveSimulator::SetFaults.
// Every switch is off by default.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace drivesim {

struct DriveFaults {
    // SilentBauds: rates at which the drive hears only noise, beyond the
    // rates its profile does not answer at.
    std::vector<uint32_t> silentBauds;
    // SilentAfterFrames: the drive answers this many requests, then none
    // (it hears nothing and executes nothing). 0 is off.
    int silentAfterFrames = 0;
    // IgnoreFirstAttempts: the first attempt of this many requests goes
    // unheard (not executed, no answer); the same request sent again is
    // served. -1: every request.
    int ignoreFirstAttempts = 0;
    // LoseFirstAnswers: this many requests are executed but their answer is
    // lost; a retry is answered (on the native protocol from the drive's
    // memory of the last request, so nothing runs twice). -1: every request.
    int loseFirstAnswers = 0;
    // LoseAnswers: this many answers never reach the line, a retry's answer
    // counted like any other (the drive's sending wire drops out for a
    // while); the requests are executed all the same. -1: every answer.
    int loseAnswers = 0;
    // CorruptRate: each byte the drive sends has one bit flipped with this
    // probability (0-1); CorruptSeed makes the choice repeatable.
    double corruptRate = 0.0;
    uint32_t corruptSeed = 1;
    // RefusedNames: names answered as unknown (native status 1, Modbus
    // exception 2 on their registers), whether or not the drive has them.
    std::vector<std::string> refusedNames;
    // SlowAnswerMs: every answer leaves this much later.
    uint32_t slowAnswerMs = 0;
    // DropLinkAfterChunks: in a file transfer, the drive hangs the line up
    // instead of answering the request for chunk N (1 = the first chunk).
    // Fires once, then the switch is off again. 0 is off.
    int dropLinkAfterChunks = 0;
    // FailingCommands: commands that end with the failed bit (8) instead of
    // finishing.
    std::vector<std::string> failingCommands;

    bool operator==(const DriveFaults&) const = default;
};

inline constexpr std::array<std::string_view, 11> kFaultSwitchNames = {
    "SilentBauds", "SilentAfterFrames", "IgnoreFirstAttempts", "LoseFirstAnswers",    "LoseAnswers",
    "CorruptRate", "CorruptSeed",       "RefusedNames",        "SlowAnswerMs",        "DropLinkAfterChunks",
    "FailingCommands",
};

// Sets the switch of that name from its profile text. False (and the switch
// unchanged) for an unknown name or a text that is not its value.
bool SetFaultSwitch(DriveFaults& faults, std::string_view name, std::string_view text);

// Comma-separated lists, blanks around the items ignored, empty items
// dropped.
std::vector<std::string> SplitList(std::string_view text);

}  // namespace drivesim
