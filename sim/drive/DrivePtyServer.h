#pragma once
// A simulated drive on a pseudo-terminal (sim/line/PacedPtyServer.h): the
// slave side is the serial port a program opens (by its path, or a symlink
// to it), the server's thread plays the drive on the master side. The drive
// hears the rate the client set on the port (SlaveLineSpeed.h), read when
// bytes come; when it paces, a request's bytes take their line time to
// arrive and each answer byte its own to leave.
//
// When the drive hangs the line up (DropLinkAfterChunks) the pair is closed,
// which every client sees as an unplugged adapter, and a new pair is opened
// at once: its slave path is reported to the port-changed callback (the
// server's thread calls it) so that a link can be pointed at it.
//
// Start and Stop belong to the thread that owns the server; the rest is
// thread-safe.
#include "sim/drive/DriveSimulator.h"
#include "sim/line/PacedPtyServer.h"

#include <functional>
#include <memory>
#include <string>

namespace drivesim {

class DrivePtyServer {
public:
    DrivePtyServer();
    ~DrivePtyServer();
    DrivePtyServer(const DrivePtyServer&) = delete;
    DrivePtyServer& operator=(const DrivePtyServer&) = delete;

    // Opens a pseudo-terminal and serves the drive on it; a running server
    // is stopped first.
    serial::SerialError Start(std::shared_ptr<DriveSimulator> simulator);
    // Stops serving and closes the pseudo-terminal; safe to repeat.
    void Stop();
    bool Running() const { return server_.Running(); }

    // The slave side's path now ("/dev/pts/5").
    std::string PortPath() const { return server_.PortPath(); }
    // Called on the server's thread with the new path after a hang-up.
    void SetPortChanged(std::function<void(const std::string&)> changed);
    uint64_t HangUps() const { return server_.HangUps(); }
    // Bytes the drive took from the line and put on it.
    uint64_t BytesReceived() const { return server_.BytesReceived(); }
    uint64_t BytesSent() const { return server_.BytesSent(); }
    // Times the serving thread woke up.
    uint64_t WakeUps() const { return server_.WakeUps(); }

private:
    class Peer;

    std::unique_ptr<Peer> peer_;
    simline::PacedPtyServer server_;
};

}  // namespace drivesim
