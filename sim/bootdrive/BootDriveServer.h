#pragma once
// A drive on a pseudo-terminal that can be loaded with new firmware: the
// simulated drive (sim/drive, the native protocol) until the boot engine
// captures the line, then the simulated boot program (sim/boot) through
// the whole boot, and the drive again once the loader has ended, running
// the new firmware after a boot that burnt flash. So one pseudo-terminal
// carries a whole firmware run: the table saved over the drive link, the
// engine's boot, the table written back and GV11.
//
// Capture: the running firmware hands the line to its boot program when a
// capture byte (0x00) comes while no request of the native protocol is on
// the line; a request never holds a 0x00 before its start byte 0xA5, so a
// program talking to the drive never captures it by mistake. The boot
// program then answers at whatever rate the PC uses.
//
// After the loader's closing (0x16) the drive starts again: after a boot
// that burnt flash a new drive of the profile, with firmwareAfterBoot as
// its identification (GV2) and its start values (the firmware update
// forgets the parameters), else the drive as it was.
//
// Start and Stop belong to the thread that owns the server; the rest is
// thread-safe.
#include "sim/boot/BootPeer.h"
#include "sim/drive/DriveProfile.h"
#include "sim/drive/DriveSimulator.h"
#include "sim/line/PacedPtyServer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace bootdrivesim {

struct BootDriveConfig {
    bootsim::BootPeerConfig boot;
    // GV2 of the drive after a boot that burnt flash; empty keeps the profile's.
    std::string firmwareAfterBoot;
};

class BootDriveServer {
public:
    enum class Mode { Drive, Boot };

    BootDriveServer();
    ~BootDriveServer();
    BootDriveServer(const BootDriveServer&) = delete;
    BootDriveServer& operator=(const BootDriveServer&) = delete;

    // Loads the drive of the profile and serves it; empty error on success.
    serial::SerialError Start(const drivesim::DriveProfile& profile, const BootDriveConfig& config,
                              std::string* error = nullptr);
    void Stop();
    std::string PortPath() const { return server_.PortPath(); }
    // Writes Config/ports.ini of a program folder naming this port as COMn.
    bool WritePortMap(const std::string& programFolder, int portNumber) const;

    Mode CurrentMode() const;
    // Boots the drive went through to the loader's closing.
    int Boots() const;
    // The drive running now (a new one after a boot that burnt flash).
    std::shared_ptr<drivesim::DriveSimulator> Drive() const;
    // The boot program under the lock; its log spans every boot.
    void WithBoot(const std::function<void(bootsim::BootPeer&)>& f);
    bool InjectBoot(const bootsim::FaultRule& rule);
    uint64_t BytesReceived() const { return server_.BytesReceived(); }

private:
    class Line;

    drivesim::DriveProfile profile_;
    BootDriveConfig config_;
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Drive;
    int boots_ = 0;
    std::shared_ptr<drivesim::DriveSimulator> drive_;
    std::unique_ptr<bootsim::BootPeer> boot_;
    std::unique_ptr<Line> line_;
    simline::PacedPtyServer server_;
};

}  // namespace bootdrivesim
