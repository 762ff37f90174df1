#include "sim/bootdrive/BootDriveServer.h"

#include "platform/vcom/LineTiming.h"
#include "sim/drive/SlaveLineSpeed.h"

#include <charconv>
#include <filesystem>
#include <fstream>

namespace bootdrivesim {

namespace {

constexpr uint8_t kCaptureByte = 0x00;

}  // namespace

class BootDriveServer::Line : public simline::LinePeer {
public:
    explicit Line(BootDriveServer& server) : server_(server) { OpenDriveLine(); }

    std::chrono::nanoseconds ByteTime(int masterFd) override
    {
        settings_.baud = drivesim::SlaveLineSpeed(masterFd).value_or(0);
        return std::chrono::nanoseconds(0);
    }
    void Receive(uint8_t byte, simline::Clock::time_point arrived, std::vector<simline::Reply>& replies) override
    {
        std::lock_guard lock(server_.mutex_);
        lastByte_ = arrived;
        quietSeen_ = false;
        if (server_.mode_ == Mode::Drive) {
            if (byte != kCaptureByte || driveLine_->HeldBytes() != 0) {
                Add(driveLine_->Receive(std::span<const uint8_t>(&byte, 1), settings_, arrived), replies);
                return;
            }
            server_.mode_ = Mode::Boot;
            server_.boot_->Reset();
            closings_ = server_.boot_->Log().closings;
            burnt_ = server_.boot_->Log().burntSegments.size();
        }
        std::vector<bootsim::Reply> out;
        server_.boot_->Receive(byte, out);
        for (bootsim::Reply& r : out)
            replies.push_back(simline::Reply{std::move(r.bytes), std::chrono::milliseconds(r.delayMs), r.hangUp});
        if (server_.boot_->Log().closings != closings_)
            Restart();
    }
    std::optional<simline::Clock::time_point> QuietDue() override
    {
        std::lock_guard lock(server_.mutex_);
        if (server_.mode_ == Mode::Boot) {
            std::optional<uint32_t> idle = server_.boot_->IdleTimeoutMs();
            if (!idle)
                return std::nullopt;
            return lastByte_ + std::chrono::milliseconds(*idle);
        }
        if (quietSeen_ || driveLine_->HeldBytes() == 0)
            return std::nullopt;
        return lastByte_ + std::chrono::milliseconds(vcom::StalledFrameMs(settings_.baud));
    }
    void Quiet(simline::Clock::time_point now, std::vector<simline::Reply>& replies) override
    {
        std::lock_guard lock(server_.mutex_);
        if (server_.mode_ == Mode::Boot) {
            std::vector<bootsim::Reply> out;
            server_.boot_->Idle(out);
            for (bootsim::Reply& r : out)
                replies.push_back(simline::Reply{std::move(r.bytes), std::chrono::milliseconds(r.delayMs), r.hangUp});
            return;
        }
        for (size_t held = driveLine_->HeldBytes(); held > 0;) {
            Add(driveLine_->Quiet(settings_, now), replies);
            const size_t left = driveLine_->HeldBytes();
            if (left >= held)
                break;
            held = left;
        }
        quietSeen_ = true;
    }
    void LineReset() override
    {
        std::lock_guard lock(server_.mutex_);
        driveLine_->Reset();
    }

private:
    // Under the server's lock.
    void OpenDriveLine() { driveLine_ = server_.drive_->OpenLine(); }
    void Restart()
    {
        ++server_.boots_;
        const bool burnt = server_.boot_->Log().burntSegments.size() != burnt_;
        if (burnt && !server_.config_.firmwareAfterBoot.empty()) {
            drivesim::DriveProfile profile = server_.profile_;
            profile.identification = server_.config_.firmwareAfterBoot;
            std::string error;
            if (std::shared_ptr<drivesim::DriveSimulator> drive = drivesim::DriveSimulator::Create(profile, &error))
                server_.drive_ = std::move(drive);
        }
        OpenDriveLine();
        server_.mode_ = Mode::Drive;
    }
    static void Add(std::vector<drivesim::Outgoing> out, std::vector<simline::Reply>& replies)
    {
        for (drivesim::Outgoing& o : out)
            replies.push_back(simline::Reply{std::move(o.bytes), std::chrono::milliseconds(o.delayMs), o.hangUp});
    }

    BootDriveServer& server_;
    std::unique_ptr<drivesim::DriveLine> driveLine_;
    drivesim::LineSettings settings_;
    simline::Clock::time_point lastByte_ = simline::Clock::now();
    bool quietSeen_ = false;
    int closings_ = 0;
    size_t burnt_ = 0;
};

BootDriveServer::BootDriveServer() = default;

BootDriveServer::~BootDriveServer()
{
    Stop();
}

serial::SerialError BootDriveServer::Start(const drivesim::DriveProfile& profile, const BootDriveConfig& config,
                                           std::string* error)
{
    Stop();
    std::string why;
    std::shared_ptr<drivesim::DriveSimulator> drive = drivesim::DriveSimulator::Create(profile, &why);
    if (!drive) {
        if (error)
            *error = why;
        return serial::SerialError::NotOpen;
    }
    {
        std::lock_guard lock(mutex_);
        profile_ = profile;
        config_ = config;
        drive_ = std::move(drive);
        boot_ = std::make_unique<bootsim::BootPeer>(config.boot);
        mode_ = Mode::Drive;
        boots_ = 0;
        line_ = std::make_unique<Line>(*this);
    }
    return server_.Start(*line_, simline::PacedPtyServer::AfterHangUp::Stop);
}

void BootDriveServer::Stop()
{
    server_.Stop();
    line_.reset();
}

bool BootDriveServer::WritePortMap(const std::string& programFolder, int portNumber) const
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::path(programFolder) / "Config";
    fs::create_directories(folder, error);
    if (error)
        return false;
    std::ofstream file(folder / "ports.ini", std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    char number[16];
    const auto converted = std::to_chars(number, number + sizeof number, portNumber);
    file << "[PORTS]\r\n" << std::string(number, converted.ptr) << '=' << server_.PortPath() << "\r\n";
    return static_cast<bool>(file.flush());
}

BootDriveServer::Mode BootDriveServer::CurrentMode() const
{
    std::lock_guard lock(mutex_);
    return mode_;
}

int BootDriveServer::Boots() const
{
    std::lock_guard lock(mutex_);
    return boots_;
}

std::shared_ptr<drivesim::DriveSimulator> BootDriveServer::Drive() const
{
    std::lock_guard lock(mutex_);
    return drive_;
}

void BootDriveServer::WithBoot(const std::function<void(bootsim::BootPeer&)>& f)
{
    std::lock_guard lock(mutex_);
    f(*boot_);
}

bool BootDriveServer::InjectBoot(const bootsim::FaultRule& rule)
{
    std::lock_guard lock(mutex_);
    return boot_->Inject(rule);
}

}  // namespace bootdrivesim
