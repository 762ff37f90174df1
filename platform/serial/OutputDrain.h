#pragma once
// Waiting for a UART's output queue to empty, apart from the device so that
// a test can play the queue: the wait sleeps the line time of what is queued
// and then looks again, about one character time at a time, never past its
// deadline. A queue polled in fixed steps instead returns up to a step late
// (5 ms steps cost a 16-byte request at 115200 baud, 1.4 ms of line time,
// more than three times its own time).
#include "platform/serial/SerialError.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace serial {

class OutputQueue {
public:
    using Clock = std::chrono::steady_clock;

    struct Level {
        SerialError error = SerialError::Ok;
        bool known = true;  // false: the driver cannot tell (no TIOCOUTQ)
        size_t bytes = 0;
    };

    virtual ~OutputQueue() = default;
    // Bytes written and not yet sent.
    virtual Level Queued() = 0;
    virtual Clock::time_point Now() = 0;
    virtual void SleepUntil(Clock::time_point when) = 0;
};

// Ok once the queue is empty (or cannot tell), Timeout when the deadline
// comes first, the queue's error when it fails. characterTime: one byte on
// the line at the current rate and framing.
SerialError WaitForEmptyQueue(OutputQueue& queue, std::chrono::nanoseconds characterTime,
                              OutputQueue::Clock::time_point deadline);

// Start, data, parity and stop bits of one character at the rate.
std::chrono::nanoseconds CharacterTime(uint32_t baud, int dataBits, bool parity, int stopBits);

}  // namespace serial
