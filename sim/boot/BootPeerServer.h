#pragma once
// The simulated boot program on a pseudo-terminal (sim/line/
// PacedPtyServer.h): the slave side is the serial port the engine opens, the
// server's thread plays the drive on the master side.
//
// Pacing (when asked) puts real line times on the exchange: the PC's bytes
// take 10 bit times each to arrive (the peer answers only after the last one
// is in) and every answer byte 10 bit times to go, the two directions
// independent as on a full-duplex line.
//
// Start and Stop belong to the thread that owns the server; every other call
// is thread-safe. The peer's state is updated before its answer is written,
// so once the engine has read an answer, the log shows the exchange.
#include "sim/boot/BootPeer.h"
#include "sim/line/PacedPtyServer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace bootsim {

class BootPeerServer {
public:
    BootPeerServer();
    ~BootPeerServer();
    BootPeerServer(const BootPeerServer&) = delete;
    BootPeerServer& operator=(const BootPeerServer&) = delete;

    // Opens the pseudo-terminal and starts serving a fresh peer. A running
    // server is stopped first.
    serial::SerialError Start(const BootPeerConfig& config = {});
    // Stops serving and closes the pseudo-terminal; safe to repeat.
    void Stop();
    bool Running() const { return server_.Running(); }

    // The slave side's path, for the engine's port map.
    std::string PortPath() const { return server_.PortPath(); }
    // Writes "Config/ports.ini" of a program folder so that the port number
    // names this server's port; false when the file cannot be written.
    bool WritePortMap(const std::string& programFolder, int portNumber) const;

    // 0: answer as fast as the pseudo-terminal goes.
    void SetPaceBaud(uint32_t baud) { paceBaud_ = baud; }
    bool Inject(const FaultRule& rule);
    void ClearFaults();
    // A power cycle of the drive (see BootPeer::Reset).
    void Reset();

    // Runs f on the peer under the lock (to load flash, read the log, ...).
    void With(const std::function<void(BootPeer&)>& f);
    // A copy of the peer as it stands.
    BootPeer Snapshot() const;

    bool LinkDropped() const { return server_.HungUp(); }
    uint64_t BytesReceived() const { return server_.BytesReceived(); }
    uint64_t BytesSent() const { return server_.BytesSent(); }
    // The line time of every byte exchanged so far at a baud rate, in
    // seconds: what a stop-and-wait exchange cannot go below.
    double LineSeconds(uint32_t baud) const;

private:
    class Line;

    std::atomic<uint32_t> paceBaud_{0};
    mutable std::mutex mutex_;
    BootPeer peer_;
    std::unique_ptr<Line> line_;
    simline::PacedPtyServer server_;
};

}  // namespace bootsim
