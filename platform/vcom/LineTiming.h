#pragma once
// Times of the drive link, scaled to the baud rate. Every wait of the
// library is one of these, so a slow line gets longer waits and no wait is
// unbounded.
#include <cstddef>
#include <cstdint>

namespace vcom {

// Bit times counted for one byte on the line: start, 8 data and stop bits,
// plus one bit of slack for a parity bit or a second stop bit.
inline constexpr uint32_t kBitsPerByte = 11;
// Time a drive may take to start its answer, including the latency of a USB
// adapter in both directions.
inline constexpr uint32_t kTurnaroundMs = 100;
// Modbus RTU silence between frames: 3.5 character times, and a fixed
// 1750 us above 19200 baud (the Modbus serial line guide's rule: a UART's
// timers cannot resolve the short times of fast lines).
inline constexpr uint32_t kModbusFixedGapUs = 1750;
inline constexpr uint32_t kModbusFixedGapAboveBaud = 19200;
// The native link needs no silence before a request: its frames carry their
// length and start byte, and the master discards its input before sending.
inline constexpr uint32_t kNativeGapUs = 0;
// Sends of one request: the first and two retries.
inline constexpr int kAttempts = 3;
// Fixed part of a write's bound, beyond twice the line time.
inline constexpr uint32_t kWriteSlackMs = 1000;

// Line time of n bytes at the rate, rounded up; 0 baud counts as 1.
uint32_t LineTimeMs(size_t bytes, uint32_t baud);
uint64_t LineTimeUs(size_t bytes, uint32_t baud);

// The two limits of one answer, counted from the moment the request left the
// port: the first byte must come within firstByteMs, the whole answer within
// completeMs.
struct AnswerTimeouts {
    uint32_t firstByteMs = 0;
    uint32_t completeMs = 0;
};
// requestBytes: the request frame just sent; longestAnswerBytes: the longest
// frame the answer can be.
AnswerTimeouts AnswerTimeoutsFor(size_t requestBytes, size_t longestAnswerBytes, uint32_t baud);

// Modbus RTU silence between frames (t3.5), in microseconds: 3.5 byte
// times, kModbusFixedGapUs above kModbusFixedGapAboveBaud.
uint32_t ModbusGapUs(uint32_t baud);
// The same in whole milliseconds, rounded up: the silence after which a
// receiver may take a frame of unknown length as ended.
uint32_t InterFrameGapMs(uint32_t baud);

// Silence inside a frame after which a receiver gives the frame up. Longer
// than the inter-frame gap: a USB adapter hands a frame on in pieces (a short
// rest waits for its latency timer, 16 ms by default) and a busy system reads
// late, so a pause of a few milliseconds inside a frame is not its end.
inline constexpr uint32_t kStalledFrameMs = 50;
// max(InterFrameGapMs(baud), kStalledFrameMs).
uint32_t StalledFrameMs(uint32_t baud);

// How long a drive keeps its last answer for a repeat of the request: the
// master's kAttempts of the longest exchange, each with its gap. A request
// equal to the last one that comes later is a new request.
uint32_t RepeatWindowMs(size_t longestFrameBytes, uint32_t baud);

// Bound of writing n bytes: twice their line time plus kWriteSlackMs.
uint32_t WriteTimeoutMs(size_t bytes, uint32_t baud);

}  // namespace vcom
