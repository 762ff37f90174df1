#pragma once
// A simulated drive on a pseudo-terminal: the slave side is the serial port
// a program opens (by its path, or a symlink to it), a thread of the server
// plays the drive on the master side. The drive hears the rate the client
// set on the port (SlaveLineSpeed.h); when it paces, a request's bytes take
// their line time to arrive and each answer byte its own to leave.
//
// When the drive hangs the line up (DropLinkAfterChunks) the pair is closed,
// which every client sees as an unplugged adapter, and a new pair is opened
// at once: its slave path is reported to the port-changed callback (the
// server's thread calls it) so that a link can be pointed at it.
//
// Start and Stop belong to the thread that owns the server; the rest is
// thread-safe.
#include "platform/serial/PtyPair.h"
#include "sim/drive/DriveSimulator.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace drivesim {

class DrivePtyServer {
public:
    DrivePtyServer() = default;
    ~DrivePtyServer();
    DrivePtyServer(const DrivePtyServer&) = delete;
    DrivePtyServer& operator=(const DrivePtyServer&) = delete;

    // Opens a pseudo-terminal and serves the drive on it; a running server
    // is stopped first.
    serial::SerialError Start(std::shared_ptr<DriveSimulator> simulator);
    // Stops serving and closes the pseudo-terminal; safe to repeat.
    void Stop();
    bool Running() const { return thread_.joinable(); }

    // The slave side's path now ("/dev/pts/5").
    std::string PortPath() const;
    // Called on the server's thread with the new path after a hang-up.
    void SetPortChanged(std::function<void(const std::string&)> changed);
    uint64_t HangUps() const { return hangUps_; }

private:
    void Serve();
    void HangUpAndReopen();

    serial::PtyPair pty_;
    std::shared_ptr<DriveSimulator> sim_;
    std::unique_ptr<DriveLine> line_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> hangUps_{0};
    mutable std::mutex mutex_;
    std::string path_;
    std::function<void(const std::string&)> portChanged_;
};

}  // namespace drivesim
