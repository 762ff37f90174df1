#pragma once
// Modbus ASCII framing (PROTOCOL.md, 2.6): ':' then unit, PDU and LRC as
// hexadecimal digits, then CR LF. The same codec serves both ends; ASCII
// frames look the same in both directions.
#include "platform/vcom/ModbusPdu.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace vcom::modbus {

inline constexpr uint8_t kAsciiStart = ':';
// Address, PDU and LRC as bytes, and as characters with ':' and CR LF.
inline constexpr size_t kMaxAsciiBytes = 1 + kMaxPduBytes + 1;
inline constexpr size_t kMaxAsciiChars = 1 + 2 * kMaxAsciiBytes + 2;

// The frame's characters, upper-case hexadecimal; empty for an empty PDU or
// one above kMaxPduBytes.
std::vector<uint8_t> EncodeAscii(const ModbusFrame& frame);

// Takes received characters in pieces of any size and gives the whole frames
// with a right LRC. A ':' always starts a new frame.
class AsciiDecoder {
public:
    static constexpr size_t kMaxQueuedFrames = 8;

    struct Counters {
        size_t frames = 0;
        size_t droppedChars = 0;  // outside frames, or in frames dropped
        size_t badLrc = 0;
        size_t malformed = 0;     // non-hex character, odd digit count, too short or too long, CR without LF
        size_t overflow = 0;      // whole frames dropped because none were taken
    };

    void Feed(std::span<const uint8_t> chars);
    void Feed(uint8_t c);

    bool HasFrame() const { return !frames_.empty(); }
    std::optional<ModbusFrame> Take();
    // Characters held of a frame not yet whole (':' included).
    size_t Pending() const { return state_ == State::Searching ? 0 : 1 + digits_.size() + (state_ == State::GotCr ? 1 : 0); }
    void Reset();
    const Counters& Stats() const { return counters_; }

private:
    enum class State { Searching, InFrame, GotCr };

    void Drop(bool malformed);
    void Finish();

    State state_ = State::Searching;
    std::vector<uint8_t> digits_;
    std::deque<ModbusFrame> frames_;
    Counters counters_;
};

}  // namespace vcom::modbus
