#include "sim/drive/DrivePtyServer.h"

#include "platform/vcom/LineTiming.h"
#include "sim/drive/SlaveLineSpeed.h"

namespace drivesim {

// The drive's line as the paced server's peer.
class DrivePtyServer::Peer : public simline::LinePeer {
public:
    explicit Peer(std::shared_ptr<DriveSimulator> sim) : sim_(std::move(sim)), line_(sim_->OpenLine()) {}

    std::chrono::nanoseconds ByteTime(int masterFd) override
    {
        settings_.baud = SlaveLineSpeed(masterFd).value_or(0);
        // A pseudo-terminal carries 8N1.
        return sim_->Pacing() ? drivesim::ByteTime(settings_.baud, serial::SerialSettings{}) : std::chrono::nanoseconds(0);
    }
    void Receive(uint8_t byte, simline::Clock::time_point arrived, std::vector<simline::Reply>& replies) override
    {
        lastByte_ = arrived;
        quietSeen_ = false;
        Add(line_->Receive(std::span<const uint8_t>(&byte, 1), settings_, arrived), replies);
    }
    std::optional<simline::Clock::time_point> QuietDue() override
    {
        // A request still incomplete after a stall will not be finished;
        // once looked at, the line waits for its next byte.
        if (quietSeen_ || line_->HeldBytes() == 0)
            return std::nullopt;
        return lastByte_ + std::chrono::milliseconds(vcom::StalledFrameMs(settings_.baud));
    }
    void Quiet(simline::Clock::time_point now, std::vector<simline::Reply>& replies) override
    {
        // Each look gives up one candidate; as often as that frees bytes (a
        // request behind a stray start byte comes out). An ASCII frame cut
        // short stays held: only its next character or a new ':' ends it.
        for (size_t held = line_->HeldBytes(); held > 0;) {
            Add(line_->Quiet(settings_, now), replies);
            const size_t left = line_->HeldBytes();
            if (left >= held)
                break;
            held = left;
        }
        quietSeen_ = true;
    }
    void LineReset() override { line_->Reset(); }

private:
    static void Add(std::vector<Outgoing> out, std::vector<simline::Reply>& replies)
    {
        for (Outgoing& o : out)
            replies.push_back(simline::Reply{std::move(o.bytes), std::chrono::milliseconds(o.delayMs), o.hangUp});
    }

    std::shared_ptr<DriveSimulator> sim_;
    std::unique_ptr<DriveLine> line_;
    LineSettings settings_;
    simline::Clock::time_point lastByte_{};
    bool quietSeen_ = false;
};

DrivePtyServer::DrivePtyServer() = default;

DrivePtyServer::~DrivePtyServer()
{
    Stop();
}

serial::SerialError DrivePtyServer::Start(std::shared_ptr<DriveSimulator> simulator)
{
    Stop();
    if (!simulator)
        return serial::SerialError::NotOpen;
    peer_ = std::make_unique<Peer>(std::move(simulator));
    serial::SerialError error = server_.Start(*peer_, simline::PacedPtyServer::AfterHangUp::Reopen);
    if (error != serial::SerialError::Ok)
        peer_.reset();
    return error;
}

void DrivePtyServer::Stop()
{
    server_.Stop();
    peer_.reset();
}

void DrivePtyServer::SetPortChanged(std::function<void(const std::string&)> changed)
{
    server_.SetPortChanged(std::move(changed));
}

}  // namespace drivesim
