#pragma once
// A simulated peer on a pseudo-terminal, served by a thread of its own: the
// slave side is the serial port a program opens, the thread plays the peer
// on the master side. Shared by the simulated drive, the boot program and
// the LF240x boot loader; each brings its protocol as a LinePeer.
//
// Pacing (when the peer gives a byte time) puts real line times on the
// exchange, each direction on its own as on a full-duplex line: a received
// byte is in only one byte time after the one before it, an answer starts
// no earlier than the last byte that caused it is in, and its bytes leave
// one byte time apart, handed on in slices of at most kPacedSliceTime. The
// thread sleeps with a timer slack of 1 ns, so its sleeps end when asked and
// a benchmark measures the program, not the simulator.
//
// Idle, the thread blocks on the line (and a wake-up for Stop) until bytes
// come or the peer's next quiet moment is due: no wake-ups at a fixed rate.
//
// Start and Stop belong to the thread that owns the server; the rest is
// thread-safe.
#include "platform/serial/PtyPair.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace simline {

using Clock = std::chrono::steady_clock;

// The slices of a paced answer must follow each other more closely than an
// inter-frame gap, or a receiver would give the frame up.
inline constexpr std::chrono::microseconds kPacedSliceTime{1000};
// Bytes a paced answer hands on at one moment: as many as take at most
// kPacedSliceTime, at least one.
size_t PacedSliceBytes(std::chrono::nanoseconds byteTime);

// Start, data, parity and stop bits of one character: 8N1.
inline constexpr int kPlainBitsPerByte = 10;
// Time one byte of that many bits takes at the rate, rounded up; 0 (no
// pacing) at rate 0.
std::chrono::nanoseconds LineByteTime(uint32_t baud, int bitsPerByte = kPlainBitsPerByte);

// What the peer sends in answer, in order.
struct Reply {
    std::vector<uint8_t> bytes;
    std::chrono::milliseconds delay{0};  // before it, once what caused it is in
    bool hangUp = false;                 // after the bytes: the peer hangs the line up
};

class LinePeer {
public:
    virtual ~LinePeer() = default;
    // Bytes are coming: the time one byte takes on the line now, 0 for no
    // pacing. masterFd: the pair's master, through which a peer may read the
    // rate the client set.
    virtual std::chrono::nanoseconds ByteTime(int masterFd) = 0;
    // One byte, in at `arrived` (its line time over when pacing).
    virtual void Receive(uint8_t byte, Clock::time_point arrived, std::vector<Reply>& replies) = 0;
    // When the peer wants to look at a quiet line (a request held
    // incomplete, a file's idle close); nullopt: only when bytes come.
    virtual std::optional<Clock::time_point> QuietDue() = 0;
    virtual void Quiet(Clock::time_point now, std::vector<Reply>& replies) = 0;
    // The line hung up (by a reply) or was opened anew: forget what it held.
    virtual void LineReset() {}
};

class PacedPtyServer {
public:
    enum class AfterHangUp {
        Stop,    // the master stays closed and serving ends
        Reopen,  // a new pair opens at once; its path goes to the port-changed callback
    };

    PacedPtyServer() = default;
    ~PacedPtyServer();
    PacedPtyServer(const PacedPtyServer&) = delete;
    PacedPtyServer& operator=(const PacedPtyServer&) = delete;

    // Opens a pseudo-terminal and serves the peer on it (which must outlive
    // the serving); a running server is stopped first.
    serial::SerialError Start(LinePeer& peer, AfterHangUp afterHangUp);
    // Stops serving and closes the pseudo-terminal; safe to repeat.
    void Stop();
    bool Running() const { return thread_.joinable(); }

    // The slave side's path now ("/dev/pts/5"); kept after a hang-up that
    // stops, empty after Stop.
    std::string PortPath() const;
    // Called on the server's thread with the new path after a reopen. Once
    // it returns, the handler it replaced is neither running nor called.
    void SetPortChanged(std::function<void(const std::string&)> changed);

    uint64_t BytesReceived() const { return received_; }
    uint64_t BytesSent() const { return sent_; }
    uint64_t HangUps() const { return hangUps_; }
    bool HungUp() const { return hungUp_; }
    // Times the thread woke up (for bytes, a quiet moment or a signal).
    uint64_t WakeUps() const { return wakeUps_; }

private:
    void Serve();
    enum class Emitted { Sent, LineReset, Stop };
    Emitted Emit(const std::vector<Reply>& replies, std::chrono::nanoseconds byteTime, Clock::time_point inAt);
    // false: the client stopped reading.
    bool Send(const std::vector<uint8_t>& bytes, std::chrono::nanoseconds byteTime, Clock::time_point inAt);
    // false: serving ends.
    bool HangUp();
    void Wake();

    serial::PtyPair pty_;
    LinePeer* peer_ = nullptr;
    AfterHangUp afterHangUp_ = AfterHangUp::Stop;
    std::thread thread_;
    int wakeFd_ = -1;  // an eventfd: Stop wakes the blocked thread
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> received_{0};
    std::atomic<uint64_t> sent_{0};
    std::atomic<uint64_t> hangUps_{0};
    std::atomic<bool> hungUp_{false};
    std::atomic<uint64_t> wakeUps_{0};
    // When each direction of the line is next free, while pacing.
    Clock::time_point rxLine_{};
    Clock::time_point txLine_{};
    mutable std::mutex mutex_;
    std::string path_;
    std::mutex portChangedMutex_;  // held while the handler runs
    std::function<void(const std::string&)> portChanged_;
};

}  // namespace simline
