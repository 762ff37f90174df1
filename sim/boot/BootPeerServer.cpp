#include "sim/boot/BootPeerServer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

namespace bootsim {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollMs = 20;
constexpr int kWriteTimeoutMs = 2000;
constexpr int kBitsPerByte = 10;  // start bit, 8 data bits, stop bit

Clock::duration ByteTime(uint32_t baud)
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(kBitsPerByte) / baud));
}

}  // namespace

BootPeerServer::~BootPeerServer()
{
    Stop();
}

serial::SerialError BootPeerServer::Start(const BootPeerConfig& config)
{
    Stop();
    serial::SerialError error = pty_.Open();
    if (error != serial::SerialError::Ok)
        return error;
    {
        std::lock_guard lock(mutex_);
        peer_ = BootPeer(config);
    }
    received_ = 0;
    sent_ = 0;
    dropped_ = false;
    stop_ = false;
    thread_ = std::thread([this] { Serve(); });
    return serial::SerialError::Ok;
}

void BootPeerServer::Stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    pty_.Close();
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
    file << std::string(number, end) << '=' << pty_.SlavePath() << "\r\n";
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
    return double(received_ + sent_) * kBitsPerByte / baud;
}

void BootPeerServer::Serve()
{
    uint8_t buffer[512];
    std::vector<Reply> replies;
    // When each direction of the line is next free: the end of the last
    // byte on it.
    Clock::time_point rxLine = Clock::now();
    Clock::time_point txLine = rxLine;
    Clock::time_point lastByte = rxLine;

    // Writes the replies in order; false once the link is gone.
    auto emit = [&](uint32_t baud) {
        for (const Reply& reply : replies) {
            if (reply.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
            if (!reply.bytes.empty()) {
                if (baud > 0) {
                    txLine = std::max(txLine, Clock::now()) + ByteTime(baud) * reply.bytes.size();
                    std::this_thread::sleep_until(txLine);
                }
                // Counted first: the PC may read the answer before this thread goes on.
                sent_ += reply.bytes.size();
                if (pty_.Write(reply.bytes.data(), reply.bytes.size(), kWriteTimeoutMs) != serial::SerialError::Ok)
                    return false;
            }
            if (reply.hangUp) {
                // Set first: the PC sees the hang-up as soon as the master closes.
                dropped_ = true;
                pty_.CloseMaster();
                return false;
            }
        }
        return true;
    };

    while (!stop_) {
        int waitMs = kPollMs;
        std::optional<uint32_t> idle;
        {
            std::lock_guard lock(mutex_);
            idle = peer_.IdleTimeoutMs();
        }
        if (idle) {
            auto due = lastByte + std::chrono::milliseconds(*idle);
            auto now = Clock::now();
            if (now >= due) {
                replies.clear();
                {
                    std::lock_guard lock(mutex_);
                    peer_.Idle(replies);
                }
                if (!emit(paceBaud_))
                    return;
                continue;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count() + 1;
            waitMs = static_cast<int>(std::min<long long>(waitMs, left));
        }
        serial::ReadResult read = pty_.Read(buffer, sizeof buffer, waitMs);
        if (read.error != serial::SerialError::Ok && read.error != serial::SerialError::Timeout)
            return;
        if (read.count == 0)
            continue;
        const uint32_t baud = paceBaud_;
        const Clock::time_point readTime = Clock::now();
        for (size_t i = 0; i < read.count && !stop_; ++i) {
            ++received_;
            if (baud > 0)
                rxLine = std::max(rxLine, readTime) + ByteTime(baud);
            replies.clear();
            {
                std::lock_guard lock(mutex_);
                peer_.Receive(buffer[i], replies);
            }
            if (replies.empty())
                continue;
            // An answer cannot start before the PC's last byte is in.
            if (baud > 0)
                std::this_thread::sleep_until(rxLine);
            if (!emit(baud))
                return;
        }
        lastByte = std::max(Clock::now(), rxLine);
    }
}

}  // namespace bootsim
