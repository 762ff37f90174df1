#pragma once
// What the line exchange (LineExchange.h) and the simulator's servers need
// of a frame format: encode a frame, take received bytes in pieces of any
// size, give the whole frames, and tell what is held and what was given up.
// One interface for the native frames and both Modbus framings, so that one
// exchange loop serves every link, as one loop serves every backend of a
// Modbus library.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vcom {

// The receiving half, whatever the frames are.
class FrameReceiver {
public:
    virtual ~FrameReceiver() = default;

    virtual void Feed(std::span<const uint8_t> bytes) = 0;
    // The line has been quiet for a stall: a frame held incomplete is given
    // up (its first byte, the rest searched again), or taken where silence
    // ends a frame (RTU of unknown length). Framings that end with their
    // own characters (ASCII) ignore it.
    virtual void LineIdle() = 0;
    // Bytes held towards a frame not yet whole.
    virtual size_t Pending() const = 0;
    // Candidates given up so far (wrong check, impossible header, cut
    // short): something frame-like came, not merely silence or noise.
    virtual size_t Broken() const = 0;
    // Forgets held bytes and frames, not the counts.
    virtual void Reset() = 0;
};

template <typename FrameT>
class FrameCodec : public FrameReceiver {
public:
    using Frame = FrameT;

    // The frame's bytes on the line; empty when it cannot be sent.
    virtual std::vector<uint8_t> Encode(const FrameT& frame) const = 0;
    // The oldest whole frame, if any.
    virtual std::optional<FrameT> Take() = 0;
};

}  // namespace vcom
