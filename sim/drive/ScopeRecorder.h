#pragma once
// The drive's own two-channel recorder, as the drive keeps it: set up by
// its parameters JP1 ... JP20, started by writing 1 to JV10, watched through
// JV11 (status) and JV16 (the oldest sample of its circular buffers), read
// as JV5 and JV6 (memory domains, or variables on ZAL, UJ-ZAL and GRU).
//
// It samples generated signals on the drive's clock: a recorded variable
// with a [Scope] signal of the profile follows it, any other keeps its
// value. Samples are taken every JP12 base periods (62.5 µs, 50 µs on GRU)
// from the start; the capture keeps JP9 x JP14 / 100 samples before the
// trigger.
//   - Trigger: JP19 names the channel (1 or 2), JP18 its bit (-1: the value
//     against the level JP13, or JP20 for 32-bit samples). JP15 0 rises,
//     1 falls, 2 any crossing; bit 3 (8) or an edge code of 2 also triggers
//     by itself one capture after the pre-trigger samples. Class-2 codes
//     take their edge from the low three bits (4 either way).
//   - Status JV11: 2 stopped (before any start), 0 waiting, 1 captured;
//     bit 14 set while the samples are 32 bits wide.
//   - 32-bit samples: bit 14 of JP5 or JP6 at the start; refused by a drive
//     whose profile says Wide=0 (the write fails). 16-bit samples of a
//     4-byte variable are its bits from the channel word (0-16) on.
//   - A period below MinimumPeriod refuses the start: JV10 reads 1 and
//     JP12 holds the shortest period the drive takes.
//   - Roll mode (JP15 = 3): samples stream; each read gives the last sample
//     of the read before (sample 0 at the first), then every new one; no
//     new sample, no bytes. More new samples than JP9 before a read set
//     status 3 until the next start (the read then gives the newest JP9).
// Words go out big-endian, a 32-bit sample low word first ("CDEF89AB" is
// 0x89ABCDEF). A domain read is one snapshot whatever its chunks.
#include "platform/vcom/NativeMessages.h"
#include "platform/win/clock.h"
#include "sim/drive/RecorderProfile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CData;

namespace drivesim {

class DriveModel;
using Status = vcom::native::DriveStatus;

class ScopeRecorder {
public:
    ScopeRecorder(DriveModel& model, win::Clock* clock);

    // The recorder's share of the drive's names; empty for the names it
    // leaves to the drive (a JP5 write it takes, every other name).
    std::optional<Status> Read(const std::string& name, std::string& value);
    std::optional<Status> Write(const std::string& name, std::string_view value);
    // JV5 and JV6: a fresh snapshot at offset 0, the same one after.
    std::optional<Status> ReadDomain(const std::string& name, uint32_t offset, std::vector<uint8_t>& bytes);

    // What the recorder takes, as the profile's [Scope] says (tests change it).
    const RecorderProfile& Profile() const { return profile_; }
    void SetProfile(const RecorderProfile& profile) { profile_ = profile; }

    enum class State { Stopped, Waiting, Captured, Rolling };
    State CurrentState();
    // The sample index of the trigger, -1 while none came.
    int64_t TriggerIndex() const { return trigger_; }

private:
    struct Setup {
        std::array<std::string, 2> mnemonics;
        std::array<const CData*, 2> items{};
        std::array<int, 2> words{};
        int samples = 0;
        double periodMs = 0.0;
        int pre = 0;
        int mode = 0;
        int bit = -1;
        int source = 1;
        int64_t level = 0;
        bool wide = false;
        // The value of a recorded variable that follows no signal.
        std::array<int64_t, 2> constants{};
    };
    uint32_t Now();
    bool ReadNumber(const std::string& name, int64_t& value);
    void Start();
    // The recorded word of a channel's sample k, and as the trigger compares it.
    uint32_t Word(int channel, int64_t k);
    int64_t Compared(int channel, int64_t k);
    // Samples taken since the start.
    int64_t Taken();
    void Advance();
    bool Triggers(int64_t k);
    std::vector<uint8_t> CaptureBytes(int channel);
    std::vector<uint8_t> RollBytes(int channel);
    void AppendWord(std::vector<uint8_t>& bytes, uint32_t word) const;
    bool BuffersAreVariables() const;

    DriveModel& model_;
    win::Clock* clock_;
    RecorderProfile profile_;
    double basePeriodMs_;
    State state_ = State::Stopped;
    bool refused_ = false;
    Setup setup_;
    uint32_t startTick_ = 0;
    int64_t scanned_ = 0;  // samples looked at for the trigger
    int64_t trigger_ = -1;
    bool overflow_ = false;
    std::array<int64_t, 2> delivered_{1, 1};  // roll mode: the next new sample
    std::array<std::vector<uint8_t>, 2> snapshots_;
};

}  // namespace drivesim
