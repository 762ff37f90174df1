#pragma once
// Modbus RTU frames (unit, PDU, CRC-16 low byte first), both sides: the
// simulator decodes requests and sends its answers with these (PROTOCOL.md,
// 2.7), and the library's RTU master uses them where libmodbus cannot serve
// (in-process links, two-wire lines that echo; PROTOCOL.md, 2.8).
//
// RTU has no start byte: a frame is known by its length, which the function
// code gives for the functions listed below, or else by the silence after
// it. A wrong CRC gives up one byte and the search goes on, so a frame
// behind noise is still found.
#include "platform/vcom/ModbusPdu.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace vcom::modbus {

inline constexpr size_t kMaxRtuBytes = 1 + kMaxPduBytes + 2;  // 256
inline constexpr size_t kMinRtuBytes = 4;                      // unit, function, CRC

// The frame's bytes; empty for an empty PDU or one above kMaxPduBytes.
std::vector<uint8_t> EncodeRtu(const ModbusFrame& frame);

enum class RtuDirection { Request, Answer };

// The length of the frame that begins these bytes, from its function code:
// 0 when more bytes are needed to tell, std::nullopt when the function code
// does not give it (the frame ends at the next silence).
//   requests: 1-6 (reads, single writes): 8; 15, 16: 9 + byte count
//   answers:  exceptions: 5; 1-4: 5 + byte count; 5, 6, 15, 16: 8
std::optional<size_t> ExpectedRtuLength(std::span<const uint8_t> head, RtuDirection direction);

class RtuDecoder {
public:
    static constexpr size_t kMaxQueuedFrames = 8;

    struct Counters {
        size_t frames = 0;
        size_t droppedBytes = 0;
        size_t badCrc = 0;
        size_t overflow = 0;
    };

    explicit RtuDecoder(RtuDirection accepts) : accepts_(accepts) {}

    void Feed(std::span<const uint8_t> bytes);
    void Feed(uint8_t byte);
    // The line has been quiet for an inter-frame gap: what is held is a
    // whole frame if its CRC is right, else its first byte is given up and
    // the rest searched again.
    void LineIdle();

    bool HasFrame() const { return !frames_.empty(); }
    std::optional<ModbusFrame> Take();
    size_t Pending() const { return buffer_.size(); }
    void Reset();
    const Counters& Stats() const { return counters_; }

private:
    void Scan();
    bool TakeFrameAt(size_t pos, size_t length);

    RtuDirection accepts_;
    std::vector<uint8_t> buffer_;
    std::deque<ModbusFrame> frames_;
    Counters counters_;
};

}  // namespace vcom::modbus
