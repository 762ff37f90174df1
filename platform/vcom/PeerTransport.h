#pragma once
// An in-process transport: the far end is a Peer object (the drive
// simulator, a test's scripted drive) instead of a serial device. The peer
// gets every byte the client writes and answers through its PeerLink, at
// once or at a moment of its choosing, so slow answers, output paced at the
// baud rate and silence need no thread of its own.
//
// Threads: the client uses the transport from one thread, as any transport.
// The peer's calls come on the client's thread (inside Open, SetBaud, Write,
// Close); a peer with a thread of its own may also call its link from there
// at any time, which is safe until LineClosed.
#include "platform/serial/SerialDevice.h"
#include "platform/vcom/Transport.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace vcom {

using SteadyTime = std::chrono::steady_clock::time_point;

// The peer's side of the link. Thread-safe.
class PeerLink {
public:
    virtual ~PeerLink() = default;
    // Bytes for the client; they arrive at once.
    virtual void Send(std::span<const uint8_t> bytes) = 0;
    // Bytes that arrive at a moment (after bytes sent before them, in order):
    // a slow answer, or each byte at its time on a paced line.
    virtual void SendAt(std::span<const uint8_t> bytes, SteadyTime when) = 0;
    // The line hangs up: once what was sent has been read, the client reads
    // Closed, and its writes fail, until the link is opened again.
    virtual void HangUp() = 0;
};

class Peer {
public:
    virtual ~Peer() = default;
    // The client opened the line, or changed its rate. The link stays valid
    // until LineClosed.
    virtual void LineOpened(uint32_t baud, const serial::SerialSettings& settings, PeerLink& link) = 0;
    virtual void LineChanged(uint32_t baud) = 0;
    // Bytes the client wrote, in order, as they leave the client.
    virtual void Received(std::span<const uint8_t> bytes, PeerLink& link) = 0;
    // The client closed the line; the link must not be used any more.
    virtual void LineClosed() = 0;
};

class PeerTransport : public Transport {
public:
    // name: what Describe says ("sim:kel").
    PeerTransport(std::shared_ptr<Peer> peer, std::string name);
    ~PeerTransport() override;
    PeerTransport(const PeerTransport&) = delete;
    PeerTransport& operator=(const PeerTransport&) = delete;

    TransportError Open(uint32_t baud, const serial::SerialSettings& settings) override;
    void Close() override;
    bool IsOpen() const override;
    TransportError SetBaud(uint32_t baud) override;
    uint32_t Baud() const override;
    TransportError Write(std::span<const uint8_t> bytes, int timeoutMs) override;
    TransportRead Read(std::span<uint8_t> buffer, int timeoutMs) override;
    // Discards what has arrived; bytes the peer scheduled for later still
    // come, as on a real line.
    TransportError FlushInput() override;
    std::string Describe() const override { return name_; }
    std::string LastErrorText() const override;

private:
    class Link;

    std::shared_ptr<Peer> peer_;
    std::string name_;
    std::shared_ptr<Link> link_;
};

}  // namespace vcom
