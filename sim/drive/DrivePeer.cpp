#include "sim/drive/DrivePeer.h"

#include "setup/model/DriveFamily.h"

#include <algorithm>
#include <filesystem>

namespace drivesim {

DrivePeer::DrivePeer(std::shared_ptr<DriveSimulator> simulator) : sim_(std::move(simulator)), line_(sim_->OpenLine()) {}

void DrivePeer::LineOpened(uint32_t baud, const serial::SerialSettings& settings, vcom::PeerLink&)
{
    std::lock_guard lock(mutex_);
    settings_ = LineSettings{baud, settings};
    lineFree_ = std::chrono::steady_clock::now();
    line_->Reset();
}

void DrivePeer::LineChanged(uint32_t baud)
{
    std::lock_guard lock(mutex_);
    settings_.baud = baud;
    line_->Reset();
}

void DrivePeer::LineClosed()
{
    std::lock_guard lock(mutex_);
    line_->Reset();
}

void DrivePeer::Received(std::span<const uint8_t> bytes, vcom::PeerLink& link)
{
    std::lock_guard lock(mutex_);
    const SteadyTime now = std::chrono::steady_clock::now();
    std::vector<Outgoing> out = line_->Receive(bytes, settings_, now);
    if (out.empty())
        return;
    const bool pace = sim_->Pacing();
    const auto byteTime = ByteTime(settings_.baud, settings_.framing.value_or(serial::SerialSettings{}));
    const size_t slice = PacedSliceBytes(byteTime);
    // Written at once here, the request is still on its way on a real line.
    SteadyTime requestEnd = now;
    if (pace)
        requestEnd += std::chrono::duration_cast<SteadyTime::duration>(byteTime * bytes.size());
    for (Outgoing& o : out) {
        if (o.hangUp) {
            link.HangUp();
            return;
        }
        SteadyTime start = std::max(requestEnd + std::chrono::milliseconds(o.delayMs), lineFree_);
        if (!pace) {
            link.SendAt(o.bytes, start);
            lineFree_ = start;
            continue;
        }
        for (size_t i = 0; i < o.bytes.size(); i += slice) {
            size_t n = std::min(slice, o.bytes.size() - i);
            SteadyTime arrives = start + std::chrono::duration_cast<SteadyTime::duration>(byteTime * (i + n));
            link.SendAt(std::span<const uint8_t>(o.bytes).subspan(i, n), arrives);
            lineFree_ = arrives;
        }
    }
}

// ---- BusPeer -------------------------------------------------------------------------

BusPeer::BusPeer(const std::vector<std::shared_ptr<DriveSimulator>>& drives)
{
    for (const std::shared_ptr<DriveSimulator>& drive : drives)
        drives_.push_back(std::make_unique<DrivePeer>(drive));
}

void BusPeer::LineOpened(uint32_t baud, const serial::SerialSettings& settings, vcom::PeerLink& link)
{
    for (const auto& drive : drives_)
        drive->LineOpened(baud, settings, link);
}

void BusPeer::LineChanged(uint32_t baud)
{
    for (const auto& drive : drives_)
        drive->LineChanged(baud);
}

void BusPeer::Received(std::span<const uint8_t> bytes, vcom::PeerLink& link)
{
    for (const auto& drive : drives_)
        drive->Received(bytes, link);
}

void BusPeer::LineClosed()
{
    for (const auto& drive : drives_)
        drive->LineClosed();
}

// ---- SimulatorRegistry -----------------------------------------------------------

SimulatorRegistry::SimulatorRegistry(std::string profileFolder, std::string dataFolder, win::Clock* clock)
    : profileFolder_(std::move(profileFolder)), dataFolder_(std::move(dataFolder)), clock_(clock)
{
}

std::shared_ptr<SimulatorRegistry> SimulatorRegistry::Create(std::string profileFolder, std::string dataFolder,
                                                             win::Clock* clock)
{
    return std::shared_ptr<SimulatorRegistry>(
        new SimulatorRegistry(std::move(profileFolder), std::move(dataFolder), clock));
}

std::shared_ptr<DriveSimulator> SimulatorRegistry::Get(const std::string& name, std::string* error)
{
    std::lock_guard lock(mutex_);
    if (auto it = drives_.find(name); it != drives_.end())
        return it->second;
    // A port map names the profile: it must stay a file inside the folder.
    if (!IsSafeFolderName(name) || name.find("..") != std::string::npos) {
        if (error)
            *error = "\"" + name + "\" is no simulator profile name";
        return nullptr;
    }
    std::string path = (std::filesystem::path(profileFolder_) / (name + ".ini")).string();
    std::optional<DriveProfile> profile = LoadDriveProfile(path, error);
    if (!profile)
        return nullptr;
    if (!dataFolder_.empty())
        profile->dataFolder = dataFolder_;
    std::shared_ptr<DriveSimulator> drive = DriveSimulator::Create(*profile, error, clock_);
    if (drive)
        drives_[name] = drive;
    return drive;
}

std::vector<std::shared_ptr<DriveSimulator>> SimulatorRegistry::GetBus(const std::string& name, std::string* error)
{
    if (!IsSafeFolderName(name) || name.find("..") != std::string::npos) {
        if (error)
            *error = "\"" + name + "\" is no simulator profile name";
        return {};
    }
    const std::vector<std::string> names =
        BusProfileDrives((std::filesystem::path(profileFolder_) / (name + ".ini")).string());
    if (names.empty()) {
        if (error)
            *error = name + " is no bus profile";
        return {};
    }
    std::vector<std::shared_ptr<DriveSimulator>> drives;
    for (const std::string& member : names) {
        std::shared_ptr<DriveSimulator> drive = Get(member, error);
        if (!drive)
            return {};
        drives.push_back(std::move(drive));
    }
    return drives;
}

void SimulatorRegistry::Forget(const std::string& name)
{
    std::lock_guard lock(mutex_);
    drives_.erase(name);
}

vcom::SimulatorPeerFactory SimulatorRegistry::PeerFactory()
{
    std::shared_ptr<SimulatorRegistry> self = shared_from_this();
    return [self](const std::string& profile) -> std::shared_ptr<vcom::Peer> {
        if (std::vector<std::shared_ptr<DriveSimulator>> bus = self->GetBus(profile); !bus.empty())
            return std::make_shared<BusPeer>(bus);
        std::shared_ptr<DriveSimulator> drive = self->Get(profile);
        if (!drive)
            return nullptr;
        return std::make_shared<DrivePeer>(std::move(drive));
    };
}

}  // namespace drivesim
