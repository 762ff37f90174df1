#pragma once
// A simulated drive on its lines: the drive model, the faults it shows and
// the protocol its profile speaks. Each line that reaches it (an in-process
// link, a pseudo-terminal) opens a DriveLine, which holds what belongs to
// the line: the bytes of a request not yet whole, the memory of the last
// request and a file transfer under way. The drive hears a line only at the
// baud rates (and, where the line tells it, the framing) its profile
// answers at.
//
// Thread-safe: every call takes the drive's lock, so tests change faults and
// values while a line is served on another thread.
#include "platform/serial/SerialDevice.h"
#include "platform/win/clock.h"
#include "sim/drive/DriveFaults.h"
#include "sim/drive/DriveModel.h"
#include "sim/drive/DriveProfile.h"
#include "sim/drive/DriveRegisters.h"
#include "sim/drive/ProtocolServer.h"
#include "sim/line/PacedPtyServer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace drivesim {

using SteadyTime = std::chrono::steady_clock::time_point;

struct LineSettings {
    uint32_t baud = 0;
    // Empty where the line cannot tell it (a pseudo-terminal).
    std::optional<serial::SerialSettings> framing;
};

// What the drive sends in answer to what it received, in order.
struct Outgoing {
    std::vector<uint8_t> bytes;
    uint32_t delayMs = 0;  // after the request came in (SlowAnswerMs)
    bool hangUp = false;  // instead of bytes: the drive hangs the line up
};

struct SimulatorCounters {
    uint64_t requests = 0;  // requests for this drive that it heard
    uint64_t answers = 0;  // answers sent (a broadcast counts, unanswered)
    uint64_t ignored = 0;  // first attempts it let go unheard
    uint64_t lostAnswers = 0;  // answers withheld
    uint64_t silenced = 0;  // requests met by silence (SilentAfterFrames, restart)
    uint64_t deafBytes = 0;  // bytes heard as noise (wrong rate or framing)
    uint64_t corruptedBytes = 0;  // answer bytes sent with a bit flipped
    uint64_t hangUps = 0;
};

// Time one byte takes on a line: start bit, data bits, parity, stop bits.
std::chrono::nanoseconds ByteTime(uint32_t baud, const serial::SerialSettings& framing);
// Paced answers are handed on in slices (simline::PacedSliceBytes), in
// process as on a pseudo-terminal.
using simline::kPacedSliceTime;
using simline::PacedSliceBytes;

class DriveLine;

class DriveSimulator : public std::enable_shared_from_this<DriveSimulator> {
public:
    // Loads the drive of a profile; empty with error set when it cannot.
    // clock: the time of command runs (the program's clock when null).
    static std::shared_ptr<DriveSimulator> Create(const DriveProfile& profile, std::string* error = nullptr,
                                                  win::Clock* clock = nullptr);

    DriveSimulator(const DriveSimulator&) = delete;
    DriveSimulator& operator=(const DriveSimulator&) = delete;

    std::unique_ptr<DriveLine> OpenLine();

    void SetFaults(const DriveFaults& faults);
    DriveFaults Faults() const;
    // Answers at the line's rate, byte after byte, instead of at once.
    void SetPacing(bool pace);
    bool Pacing() const;
    // Runs f on the drive under its lock: values, errors, files, table.
    void With(const std::function<void(DriveModel&)>& f);
    // One line per request heard, with its outcome. Called under the
    // drive's lock: it must not call the simulator.
    void SetLog(std::function<void(const std::string&)> log);
    SimulatorCounters Counters() const;
    void ResetCounters();
    const DriveProfile& Profile() const { return profile_; }

    // Whether a line at these settings reaches the drive.
    bool Hears(const LineSettings& line) const;

private:
    friend class DriveLine;
    DriveSimulator(const DriveProfile& profile, std::unique_ptr<DriveModel> model);
    bool HearsLocked(const LineSettings& line) const;
    void Log(const std::string& line) const;
    std::vector<uint8_t> Corrupt(std::vector<uint8_t> bytes);

    mutable std::mutex mutex_;
    DriveProfile profile_;
    std::unique_ptr<DriveModel> model_;
    std::unique_ptr<DriveRegisters> registers_;
    DriveFaults faults_;
    std::mt19937 random_;
    bool pacing_ = false;
    SimulatorCounters counters_;
    uint64_t answeredSinceFaults_ = 0;  // SilentAfterFrames counts from SetFaults
    std::function<void(const std::string&)> log_;
};

class DriveLine {
public:
    ~DriveLine();
    DriveLine(const DriveLine&) = delete;
    DriveLine& operator=(const DriveLine&) = delete;

    // Bytes from the line at a moment; what the drive sends back.
    std::vector<Outgoing> Receive(std::span<const uint8_t> bytes, const LineSettings& line, SteadyTime now);
    // Nothing came up to now: a request left incomplete for a stall
    // (vcom::StalledFrameMs) is given up, and a frame that ends at the
    // silence (or was hidden behind a stray start byte) is served. A server
    // calls this once its line has been quiet that long.
    std::vector<Outgoing> Quiet(const LineSettings& line, SteadyTime now);
    // Bytes held of a request not yet whole: a server looks at the quiet
    // line only while there are some.
    size_t HeldBytes() const;
    // The line was opened, closed or hung up: nothing of it is kept.
    void Reset();

    DriveSimulator& Simulator() { return *sim_; }

private:
    friend class DriveSimulator;
    explicit DriveLine(std::shared_ptr<DriveSimulator> sim);
    void IdleIfQuiet(const LineSettings& line, SteadyTime now);
    void ServeRequests(std::vector<Outgoing>& out);

    std::shared_ptr<DriveSimulator> sim_;
    std::unique_ptr<ProtocolServer> server_;
    SteadyTime lastByte_{};
    std::vector<uint8_t> ignoredRequest_;  // the first attempt let go
    std::vector<uint8_t> lostAnswer_;  // the request whose answer was withheld
};

}  // namespace drivesim
