#pragma once
// The LF240x peer on a pseudo-terminal (sim/line/PacedPtyServer.h): the
// slave side is the "serial port" the tool opens, the server's thread plays
// the DSP on the master side.
//
// Pacing (when asked) puts real line times on the exchange: every byte takes
// 10 bit times at the baud rate to arrive and every answer byte 10 bit times
// to go, an answer no sooner than the byte it answers is in.
//
// Start and Stop belong to the thread that owns the server; every other
// call is thread-safe.
#include "sim/lf240x/Lf240xPeer.h"
#include "sim/line/PacedPtyServer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace lf240xsim {

class Lf240xPeerServer {
public:
    Lf240xPeerServer();
    ~Lf240xPeerServer();
    Lf240xPeerServer(const Lf240xPeerServer&) = delete;
    Lf240xPeerServer& operator=(const Lf240xPeerServer&) = delete;

    // Opens the pseudo-terminal and starts serving. A running server is
    // stopped first.
    serial::SerialError Start(PeerFaults faults = {});
    // Stops serving and closes the pseudo-terminal; safe to repeat.
    void Stop();
    bool Running() const { return server_.Running(); }

    // The slave side's path, for the tool's port map.
    std::string PortPath() const { return server_.PortPath(); }

    // 0: answer as fast as the pseudo-terminal goes.
    void SetPaceBaud(uint32_t baud) { paceBaud_ = baud; }
    void SetFaults(const PeerFaults& faults);
    // A reset of the DSP board (see Lf240xPeer::Reset).
    void Reset(PeerFaults faults = {});

    // A copy of the peer as it stands, for checks.
    Lf240xPeer Snapshot() const;
    uint64_t BytesReceived() const { return server_.BytesReceived(); }
    uint64_t BytesSent() const { return server_.BytesSent(); }

private:
    class Line;

    std::atomic<uint32_t> paceBaud_{0};
    mutable std::mutex mutex_;
    Lf240xPeer peer_;
    std::unique_ptr<Line> line_;
    simline::PacedPtyServer server_;
};

}  // namespace lf240xsim
