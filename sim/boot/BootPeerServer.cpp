#include "sim/boot/BootPeerServer.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace bootsim {

namespace {

constexpr int kBitsPerByte = simline::kPlainBitsPerByte;

}  // namespace

// The boot program as the paced server's peer.
class BootPeerServer::Line : public simline::LinePeer {
public:
    explicit Line(BootPeerServer& server) : server_(server) {}

    std::chrono::nanoseconds ByteTime(int) override { return simline::LineByteTime(server_.paceBaud_); }
    void Receive(uint8_t byte, simline::Clock::time_point arrived, std::vector<simline::Reply>& replies) override
    {
        lastByte_ = arrived;
        std::vector<Reply> out;
        {
            std::lock_guard lock(server_.mutex_);
            server_.peer_.Receive(byte, out);
        }
        Add(out, replies);
    }
    std::optional<simline::Clock::time_point> QuietDue() override
    {
        std::lock_guard lock(server_.mutex_);
        std::optional<uint32_t> idle = server_.peer_.IdleTimeoutMs();
        if (!idle)
            return std::nullopt;
        return lastByte_ + std::chrono::milliseconds(*idle);
    }
    void Quiet(simline::Clock::time_point, std::vector<simline::Reply>& replies) override
    {
        std::vector<Reply> out;
        {
            std::lock_guard lock(server_.mutex_);
            server_.peer_.Idle(out);
        }
        Add(out, replies);
    }

private:
    static void Add(std::vector<Reply>& out, std::vector<simline::Reply>& replies)
    {
        for (Reply& r : out)
            replies.push_back(simline::Reply{std::move(r.bytes), std::chrono::milliseconds(r.delayMs), r.hangUp});
    }

    BootPeerServer& server_;
    simline::Clock::time_point lastByte_ = simline::Clock::now();
};

BootPeerServer::BootPeerServer() = default;

BootPeerServer::~BootPeerServer()
{
    Stop();
}

serial::SerialError BootPeerServer::Start(const BootPeerConfig& config)
{
    Stop();
    {
        std::lock_guard lock(mutex_);
        peer_ = BootPeer(config);
    }
    line_ = std::make_unique<Line>(*this);
    return server_.Start(*line_, simline::PacedPtyServer::AfterHangUp::Stop);
}

void BootPeerServer::Stop()
{
    server_.Stop();
    line_.reset();
}

bool BootPeerServer::WritePortMap(const std::string& programFolder, int portNumber) const
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder = fs::path(programFolder) / "Config";
    fs::create_directories(folder, error);
    if (error)
        return false;
    std::ofstream file(folder / "ports.ini", std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file << "[PORTS]\r\n";
    char number[16];
    auto [end, failed] = std::to_chars(number, number + sizeof number, portNumber);
    (void)failed;
    file << std::string(number, end) << '=' << server_.PortPath() << "\r\n";
    return static_cast<bool>(file.flush());
}

bool BootPeerServer::Inject(const FaultRule& rule)
{
    std::lock_guard lock(mutex_);
    return peer_.Inject(rule);
}

void BootPeerServer::ClearFaults()
{
    std::lock_guard lock(mutex_);
    peer_.ClearFaults();
}

void BootPeerServer::Reset()
{
    std::lock_guard lock(mutex_);
    peer_.Reset();
}

void BootPeerServer::With(const std::function<void(BootPeer&)>& f)
{
    std::lock_guard lock(mutex_);
    f(peer_);
}

BootPeer BootPeerServer::Snapshot() const
{
    std::lock_guard lock(mutex_);
    return peer_;
}

double BootPeerServer::LineSeconds(uint32_t baud) const
{
    if (baud == 0)
        return 0;
    return double(server_.BytesReceived() + server_.BytesSent()) * kBitsPerByte / baud;
}

}  // namespace bootsim
