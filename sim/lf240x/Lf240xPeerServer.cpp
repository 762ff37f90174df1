#include "sim/lf240x/Lf240xPeerServer.h"

#include <chrono>
#include <vector>

namespace lf240xsim {

// The DSP as the paced server's peer.
class Lf240xPeerServer::Line : public simline::LinePeer {
public:
    explicit Line(Lf240xPeerServer& server) : server_(server) {}

    std::chrono::nanoseconds ByteTime(int) override { return simline::LineByteTime(server_.paceBaud_); }
    void Receive(uint8_t byte, simline::Clock::time_point, std::vector<simline::Reply>& replies) override
    {
        simline::Reply reply;
        {
            std::lock_guard lock(server_.mutex_);
            server_.peer_.Receive(byte, reply.bytes);
        }
        if (!reply.bytes.empty())
            replies.push_back(std::move(reply));
    }
    std::optional<simline::Clock::time_point> QuietDue() override { return std::nullopt; }
    void Quiet(simline::Clock::time_point, std::vector<simline::Reply>&) override {}

private:
    Lf240xPeerServer& server_;
};

Lf240xPeerServer::Lf240xPeerServer() = default;

Lf240xPeerServer::~Lf240xPeerServer()
{
    Stop();
}

serial::SerialError Lf240xPeerServer::Start(PeerFaults faults)
{
    Stop();
    {
        std::lock_guard lock(mutex_);
        peer_.Reset(faults);
    }
    line_ = std::make_unique<Line>(*this);
    return server_.Start(*line_, simline::PacedPtyServer::AfterHangUp::Stop);
}

void Lf240xPeerServer::Stop()
{
    server_.Stop();
    line_.reset();
}

void Lf240xPeerServer::SetFaults(const PeerFaults& faults)
{
    std::lock_guard lock(mutex_);
    peer_.SetFaults(faults);
}

void Lf240xPeerServer::Reset(PeerFaults faults)
{
    std::lock_guard lock(mutex_);
    peer_.Reset(faults);
}

Lf240xPeer Lf240xPeerServer::Snapshot() const
{
    std::lock_guard lock(mutex_);
    return peer_;
}

}  // namespace lf240xsim
