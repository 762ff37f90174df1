#include "sim/lf240x/Lf240xPeerServer.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace lf240xsim {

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

Lf240xPeerServer::~Lf240xPeerServer()
{
    Stop();
}

serial::SerialError Lf240xPeerServer::Start(PeerFaults faults)
{
    Stop();
    serial::SerialError error = pty_.Open();
    if (error != serial::SerialError::Ok)
        return error;
    {
        std::lock_guard lock(mutex_);
        peer_.Reset(faults);
    }
    received_ = 0;
    sent_ = 0;
    stop_ = false;
    thread_ = std::thread([this] { Serve(); });
    return serial::SerialError::Ok;
}

void Lf240xPeerServer::Stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    pty_.Close();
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

void Lf240xPeerServer::Serve()
{
    uint8_t buffer[256];
    std::vector<uint8_t> reply;
    // When the line is next free: the end of the last byte on it.
    Clock::time_point line = Clock::now();
    bool failed = false;
    while (!stop_ && !failed) {
        serial::ReadResult read = pty_.Read(buffer, sizeof buffer, kPollMs);
        if (read.error != serial::SerialError::Ok && read.error != serial::SerialError::Timeout)
            break;
        const uint32_t baud = paceBaud_;
        for (size_t i = 0; i < read.count && !stop_; ++i) {
            ++received_;
            reply.clear();
            {
                std::lock_guard lock(mutex_);
                peer_.Receive(buffer[i], reply);
            }
            if (baud > 0) {
                line = std::max(line, Clock::now()) + ByteTime(baud) * (1 + reply.size());
                if (!reply.empty())
                    std::this_thread::sleep_until(line);
            }
            if (reply.empty())
                continue;
            if (pty_.Write(reply.data(), reply.size(), kWriteTimeoutMs) != serial::SerialError::Ok) {
                failed = true;
                break;
            }
            sent_ += reply.size();
        }
    }
}

}  // namespace lf240xsim
