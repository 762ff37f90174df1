#pragma once
// The simulated drive as the far end of an in-process link (vcom::Peer): the
// library's "sim:<profile>" ports. Answers go out through the link at once,
// after SlowAnswerMs, or byte after byte at the line's rate when the drive
// paces its output; a request's own bytes then take their line time too
// before the answer starts.
//
// SimulatorRegistry keeps one drive per profile name, so that a port closed
// and opened again (the speed scan, a reconnect) finds the same drive with
// the values written to it.
#include "platform/vcom/PeerTransport.h"
#include "platform/vcom/PortTransport.h"
#include "platform/win/clock.h"
#include "sim/drive/DriveSimulator.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace drivesim {

class DrivePeer : public vcom::Peer {
public:
    explicit DrivePeer(std::shared_ptr<DriveSimulator> simulator);

    void LineOpened(uint32_t baud, const serial::SerialSettings& settings, vcom::PeerLink& link) override;
    void LineChanged(uint32_t baud) override;
    void Received(std::span<const uint8_t> bytes, vcom::PeerLink& link) override;
    void LineClosed() override;

    DriveSimulator& Simulator() { return *sim_; }

private:
    std::shared_ptr<DriveSimulator> sim_;
    std::unique_ptr<DriveLine> line_;
    std::mutex mutex_;
    LineSettings settings_;
    SteadyTime lineFree_{};  // when the drive's sending side is next free
};

// The drives of one multi-slave line: what the client writes reaches each of
// them, and each answers the requests of its own node.
class BusPeer : public vcom::Peer {
public:
    explicit BusPeer(const std::vector<std::shared_ptr<DriveSimulator>>& drives);

    void LineOpened(uint32_t baud, const serial::SerialSettings& settings, vcom::PeerLink& link) override;
    void LineChanged(uint32_t baud) override;
    void Received(std::span<const uint8_t> bytes, vcom::PeerLink& link) override;
    void LineClosed() override;

private:
    std::vector<std::unique_ptr<DrivePeer>> drives_;
};

class SimulatorRegistry : public std::enable_shared_from_this<SimulatorRegistry> {
public:
    // profileFolder: where the profiles <name>.ini are. dataFolder, when not
    // empty, is the folder holding DESCRIP for every profile.
    static std::shared_ptr<SimulatorRegistry> Create(std::string profileFolder, std::string dataFolder = {},
                                                     win::Clock* clock = nullptr);

    // The drive of a profile name, loaded on first use; empty (with error)
    // for a name that is no plain file name or a profile that does not load.
    std::shared_ptr<DriveSimulator> Get(const std::string& name, std::string* error = nullptr);
    // The next Get of the name loads the drive afresh.
    void Forget(const std::string& name);
    // The drives of a bus profile (DriveProfile.h), each as Get gives it;
    // empty (with error) when the name is no bus profile or a drive of it
    // does not load.
    std::vector<std::shared_ptr<DriveSimulator>> GetBus(const std::string& name, std::string* error = nullptr);

    // The maker of sim: peers for vcom::SetSimulatorPeerFactory: a drive's,
    // or a bus's.
    vcom::SimulatorPeerFactory PeerFactory();

private:
    SimulatorRegistry(std::string profileFolder, std::string dataFolder, win::Clock* clock);

    std::string profileFolder_;
    std::string dataFolder_;
    win::Clock* clock_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<DriveSimulator>> drives_;
};

}  // namespace drivesim
