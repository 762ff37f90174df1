#include "sim/drive/DrivePtyServer.h"

#include "sim/drive/SlaveLineSpeed.h"

#include <algorithm>
#include <chrono>

namespace drivesim {

namespace {

using Clock = std::chrono::steady_clock;

// How often the line is looked at when nothing comes: short, so that a gap
// in a request is seen within about an inter-frame gap.
constexpr int kPollMs = 2;
constexpr int kWriteTimeoutMs = 2000;
// Time a hung-up line stays away before the new pair opens, so that a
// client reading at that moment sees the hang-up.
constexpr auto kHangUpPause = std::chrono::milliseconds(20);

}  // namespace

DrivePtyServer::~DrivePtyServer()
{
    Stop();
}

serial::SerialError DrivePtyServer::Start(std::shared_ptr<DriveSimulator> simulator)
{
    Stop();
    if (!simulator)
        return serial::SerialError::NotOpen;
    serial::SerialError error = pty_.Open();
    if (error != serial::SerialError::Ok)
        return error;
    sim_ = std::move(simulator);
    line_ = sim_->OpenLine();
    {
        std::lock_guard lock(mutex_);
        path_ = pty_.SlavePath();
    }
    stop_ = false;
    thread_ = std::thread([this] { Serve(); });
    return serial::SerialError::Ok;
}

void DrivePtyServer::Stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    pty_.Close();
    line_.reset();
    sim_.reset();
}

std::string DrivePtyServer::PortPath() const
{
    std::lock_guard lock(mutex_);
    return path_;
}

void DrivePtyServer::SetPortChanged(std::function<void(const std::string&)> changed)
{
    std::lock_guard lock(mutex_);
    portChanged_ = std::move(changed);
}

void DrivePtyServer::HangUpAndReopen()
{
    pty_.CloseMaster();
    ++hangUps_;
    line_->Reset();
    std::this_thread::sleep_for(kHangUpPause);
    if (pty_.Open() != serial::SerialError::Ok) {
        stop_ = true;
        return;
    }
    std::function<void(const std::string&)> changed;
    std::string path;
    {
        std::lock_guard lock(mutex_);
        path_ = path = pty_.SlavePath();
        changed = portChanged_;
    }
    if (changed)
        changed(path);
}

void DrivePtyServer::Serve()
{
    uint8_t buffer[1024];
    // When each direction of the line is next free, while pacing.
    Clock::time_point rxLine = Clock::now();
    Clock::time_point txLine = rxLine;
    const serial::SerialSettings framing;  // a pseudo-terminal carries 8N1

    while (!stop_) {
        serial::ReadResult read = pty_.Read(buffer, sizeof buffer, kPollMs);
        // Read after the bytes came: a client sets its rate before it writes.
        LineSettings settings{SlaveLineSpeed(pty_.MasterHandle()).value_or(0), std::nullopt};
        const Clock::time_point now = Clock::now();
        const bool pace = sim_->Pacing();
        const auto byteTime = ByteTime(settings.baud, framing);
        const size_t slice = PacedSliceBytes(byteTime);
        std::vector<Outgoing> out;
        if (read.count == 0) {
            if (read.error != serial::SerialError::Ok && read.error != serial::SerialError::Timeout)
                std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            out = line_->Quiet(settings, now);
        } else {
            if (pace)
                rxLine = std::max(rxLine, now) + byteTime * read.count;
            out = line_->Receive(std::span<const uint8_t>(buffer, read.count), settings, now);
        }
        for (const Outgoing& o : out) {
            if (o.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(o.delayMs));
            if (o.hangUp) {
                HangUpAndReopen();
                break;
            }
            if (!pace) {
                pty_.Write(o.bytes.data(), o.bytes.size(), kWriteTimeoutMs);
                continue;
            }
            // The answer cannot start before the request is in.
            txLine = std::max({txLine, rxLine, Clock::now()});
            for (size_t i = 0; i < o.bytes.size(); i += slice) {
                size_t n = std::min(slice, o.bytes.size() - i);
                txLine += byteTime * n;
                std::this_thread::sleep_until(txLine);
                pty_.Write(o.bytes.data() + i, n, kWriteTimeoutMs);
            }
        }
    }
}

}  // namespace drivesim
