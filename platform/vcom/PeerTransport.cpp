#include "platform/vcom/PeerTransport.h"

#include <algorithm>

namespace vcom {

// The state both sides share: the bytes on their way to the client.
class PeerTransport::Link : public PeerLink {
public:
    void Send(std::span<const uint8_t> bytes) override { SendAt(bytes, std::chrono::steady_clock::now()); }

    void SendAt(std::span<const uint8_t> bytes, SteadyTime when) override
    {
        if (bytes.empty())
            return;
        {
            std::lock_guard lock(mutex_);
            if (!open_ || hungUp_)
                return;
            // Bytes keep their order: none arrives before bytes sent earlier.
            if (!chunks_.empty())
                when = std::max(when, chunks_.back().when);
            chunks_.push_back(Chunk{when, std::vector<uint8_t>(bytes.begin(), bytes.end()), 0});
        }
        changed_.notify_all();
    }

    void HangUp() override
    {
        {
            std::lock_guard lock(mutex_);
            if (!open_)
                return;
            hungUp_ = true;
        }
        changed_.notify_all();
    }

    void Open(uint32_t baud)
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        hungUp_ = false;
        baud_ = baud;
        chunks_.clear();
    }

    void Close()
    {
        {
            std::lock_guard lock(mutex_);
            open_ = false;
            hungUp_ = false;
            baud_ = 0;
            chunks_.clear();
        }
        changed_.notify_all();
    }

    bool IsOpen() const
    {
        std::lock_guard lock(mutex_);
        return open_;
    }

    bool HungUp() const
    {
        std::lock_guard lock(mutex_);
        return hungUp_;
    }

    uint32_t Baud() const
    {
        std::lock_guard lock(mutex_);
        return baud_;
    }

    void SetBaud(uint32_t baud)
    {
        std::lock_guard lock(mutex_);
        baud_ = baud;
    }

    TransportRead Read(std::span<uint8_t> buffer, int timeoutMs)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        std::unique_lock lock(mutex_);
        TransportRead result;
        for (;;) {
            if (!open_) {
                result.error = TransportError::NotOpen;
                return result;
            }
            auto now = std::chrono::steady_clock::now();
            if (!chunks_.empty() && chunks_.front().when <= now)
                break;
            if (chunks_.empty() && hungUp_) {
                result.error = TransportError::Closed;
                return result;
            }
            if (now >= deadline) {
                result.error = TransportError::Timeout;
                return result;
            }
            auto wakeAt = deadline;
            if (!chunks_.empty())
                wakeAt = std::min(wakeAt, chunks_.front().when);
            changed_.wait_until(lock, wakeAt);
        }
        auto now = std::chrono::steady_clock::now();
        while (result.count < buffer.size() && !chunks_.empty() && chunks_.front().when <= now) {
            Chunk& chunk = chunks_.front();
            size_t take = std::min(buffer.size() - result.count, chunk.bytes.size() - chunk.taken);
            std::copy_n(chunk.bytes.begin() + static_cast<std::ptrdiff_t>(chunk.taken), take,
                        buffer.begin() + static_cast<std::ptrdiff_t>(result.count));
            chunk.taken += take;
            result.count += take;
            if (chunk.taken == chunk.bytes.size())
                chunks_.pop_front();
        }
        return result;
    }

    void FlushArrived()
    {
        std::lock_guard lock(mutex_);
        auto now = std::chrono::steady_clock::now();
        while (!chunks_.empty() && chunks_.front().when <= now)
            chunks_.pop_front();
    }

private:
    struct Chunk {
        SteadyTime when;
        std::vector<uint8_t> bytes;
        size_t taken;
    };

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Chunk> chunks_;
    bool open_ = false;
    bool hungUp_ = false;
    uint32_t baud_ = 0;
};

PeerTransport::PeerTransport(std::shared_ptr<Peer> peer, std::string name)
    : peer_(std::move(peer)), name_(std::move(name)), link_(std::make_shared<Link>())
{
}

PeerTransport::~PeerTransport()
{
    Close();
}

TransportError PeerTransport::Open(uint32_t baud, const serial::SerialSettings& settings)
{
    Close();
    if (!peer_)
        return TransportError::NotFound;
    if (baud == 0)
        return TransportError::BadSettings;
    link_->Open(baud);
    peer_->LineOpened(baud, settings, *link_);
    return TransportError::Ok;
}

void PeerTransport::Close()
{
    if (!link_->IsOpen())
        return;
    link_->Close();
    if (peer_)
        peer_->LineClosed();
}

bool PeerTransport::IsOpen() const
{
    return link_->IsOpen();
}

TransportError PeerTransport::SetBaud(uint32_t baud)
{
    if (!link_->IsOpen())
        return TransportError::NotOpen;
    if (baud == 0)
        return TransportError::BadSettings;
    link_->SetBaud(baud);
    peer_->LineChanged(baud);
    return TransportError::Ok;
}

uint32_t PeerTransport::Baud() const
{
    return link_->Baud();
}

TransportError PeerTransport::Write(std::span<const uint8_t> bytes, int /*timeoutMs*/)
{
    if (!link_->IsOpen())
        return TransportError::NotOpen;
    if (link_->HungUp())
        return TransportError::Closed;
    if (!bytes.empty())
        peer_->Received(bytes, *link_);
    return TransportError::Ok;
}

TransportRead PeerTransport::Read(std::span<uint8_t> buffer, int timeoutMs)
{
    return link_->Read(buffer, timeoutMs);
}

TransportError PeerTransport::FlushInput()
{
    if (!link_->IsOpen())
        return TransportError::NotOpen;
    link_->FlushArrived();
    return TransportError::Ok;
}

std::string PeerTransport::LastErrorText() const
{
    if (link_->HungUp())
        return name_ + ": the simulated line hung up";
    return "";
}

}  // namespace vcom
