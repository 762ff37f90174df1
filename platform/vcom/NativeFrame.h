#pragma once
// Frames of the native drive protocol (PROTOCOL.md, section 1): the encoder
// and an incremental decoder, used by both ends: the library sends requests
// and decodes answers, the drive simulator decodes requests and sends
// answers.
//
//   start | node | function | sequence | status | length (2, high first) | payload | CRC-16 (low first)
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace vcom::native {

inline constexpr uint8_t kRequestStart = 0xA5;
inline constexpr uint8_t kAnswerStart = 0x5A;
inline constexpr size_t kHeaderBytes = 7;
inline constexpr size_t kCrcBytes = 2;
inline constexpr size_t kMaxPayload = 1024;
inline constexpr size_t kMinFrameBytes = kHeaderBytes + kCrcBytes;
inline constexpr size_t kMaxFrameBytes = kHeaderBytes + kMaxPayload + kCrcBytes;

// Node 0 is answered by whichever drive is on the line; 255 by none.
inline constexpr uint8_t kAnyNode = 0;
inline constexpr uint8_t kReservedNode = 255;

enum class FrameKind : uint8_t { Request, Answer };

struct Frame {
    FrameKind kind = FrameKind::Request;
    uint8_t node = 0;
    uint8_t function = 0;
    uint8_t sequence = 0;
    uint8_t status = 0;  // the drive's status in an answer; always 0 in a request
    std::vector<uint8_t> payload;

    bool operator==(const Frame&) const = default;
};

// Bytes on the line of a frame with that much payload.
constexpr size_t FrameBytes(size_t payloadBytes) { return kHeaderBytes + payloadBytes + kCrcBytes; }

// The frame as sent; empty when it cannot be sent: a payload above
// kMaxPayload, or a request with a status other than 0 (no receiver would
// take it).
std::vector<uint8_t> EncodeFrame(const Frame& frame);

// Takes received bytes in pieces of any size (one byte at a time too) and
// gives the whole frames of one kind, skipping everything else: bytes before
// a start byte, headers that cannot be, frames with a wrong CRC. Holds at most
// one frame's bytes and a few whole frames, whatever it is fed.
class FrameDecoder {
public:
    // Frames not taken beyond this many are dropped, the oldest first.
    static constexpr size_t kMaxQueuedFrames = 8;

    struct Counters {
        size_t frames = 0;         // whole frames decoded
        size_t droppedBytes = 0;   // bytes skipped as no part of a frame
        size_t badCrc = 0;         // candidates dropped for their CRC
        size_t badHeader = 0;      // candidates dropped for their header
        size_t abandoned = 0;      // incomplete frames given up at a quiet line
        size_t overflow = 0;       // whole frames dropped because none were taken
    };

    explicit FrameDecoder(FrameKind accepts);

    void Feed(std::span<const uint8_t> bytes);
    void Feed(uint8_t byte);
    // The line has been quiet for an inter-frame gap: the frame still
    // incomplete will not be finished. Its start byte is given up and the
    // bytes after it are searched again, so a frame hidden behind a stray
    // start byte comes out.
    void LineIdle();

    bool HasFrame() const { return !frames_.empty(); }
    // The oldest whole frame, if any.
    std::optional<Frame> Take();
    // Bytes held towards a frame that is not whole yet.
    size_t Pending() const { return buffer_.size(); }
    // Forgets held bytes and frames (not the counters).
    void Reset();

    const Counters& Stats() const { return counters_; }

private:
    void Scan();

    FrameKind accepts_;
    uint8_t start_;
    std::vector<uint8_t> buffer_;
    std::deque<Frame> frames_;
    Counters counters_;
};

}  // namespace vcom::native
