#pragma once
// The LF240x peer on a pseudo-terminal: the slave side is the "serial port"
// the tool opens, a thread of its own plays the DSP on the master side.
//
// Pacing (when asked) puts real line times on the exchange: every byte takes
// 10 bit times at the baud rate to arrive and every answer byte 10 bit times
// to go, one after another, as on a serial line with one byte outstanding.
//
// Start and Stop belong to the thread that owns the server; every other
// call is thread-safe.
#include "platform/serial/PtyPair.h"
#include "sim/lf240x/Lf240xPeer.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace lf240xsim {

class Lf240xPeerServer {
public:
    Lf240xPeerServer() = default;
    ~Lf240xPeerServer();
    Lf240xPeerServer(const Lf240xPeerServer&) = delete;
    Lf240xPeerServer& operator=(const Lf240xPeerServer&) = delete;

    // Opens the pseudo-terminal and starts serving. A running server is
    // stopped first.
    serial::SerialError Start(PeerFaults faults = {});
    // Stops serving and closes the pseudo-terminal; safe to repeat.
    void Stop();
    bool Running() const { return thread_.joinable(); }

    // The slave side's path, for the tool's port map.
    const std::string& PortPath() const { return pty_.SlavePath(); }

    // 0: answer as fast as the pseudo-terminal goes.
    void SetPaceBaud(uint32_t baud) { paceBaud_ = baud; }
    void SetFaults(const PeerFaults& faults);
    // A reset of the DSP board (see Lf240xPeer::Reset).
    void Reset(PeerFaults faults = {});

    // A copy of the peer as it stands, for checks.
    Lf240xPeer Snapshot() const;
    uint64_t BytesReceived() const { return received_; }
    uint64_t BytesSent() const { return sent_; }

private:
    void Serve();

    serial::PtyPair pty_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<uint32_t> paceBaud_{0};
    std::atomic<uint64_t> received_{0};
    std::atomic<uint64_t> sent_{0};
    mutable std::mutex mutex_;
    Lf240xPeer peer_;
};

}  // namespace lf240xsim
