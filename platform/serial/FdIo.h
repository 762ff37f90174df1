#pragma once
// Byte transfer on a non-blocking file descriptor with a deadline, shared by
// SerialDevice and the master side of PtyPair. Internal to platform/serial.
#include "platform/serial/SerialError.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace serial::detail {

// A point in monotonic time; a negative timeout counts as 0 (check once,
// never wait forever).
class Deadline {
public:
    explicit Deadline(int timeoutMs);
    // Milliseconds left, rounded up so a wait never ends before the deadline.
    int RemainingMs() const;

private:
    std::chrono::steady_clock::time_point end_;
};

// The error a failed system call stands for. A hang-up (EIO, ENXIO, ENODEV,
// EPIPE) is Closed.
SerialError ErrorFromErrno(int errnum);

// Waits for at least one byte and returns what has arrived, up to max.
// `lastErrno` receives the errno of a failure.
ReadResult ReadSome(int fd, uint8_t* buf, size_t max, const Deadline& deadline, int& lastErrno);
// Reads exactly n bytes unless the deadline passes or the line fails first.
ReadResult ReadExactly(int fd, uint8_t* buf, size_t n, const Deadline& deadline, int& lastErrno);
// Ok when a byte can be read without waiting.
SerialError WaitReadable(int fd, const Deadline& deadline, int& lastErrno);
// Writes all n bytes, waiting for room as long as the deadline allows.
SerialError WriteAll(int fd, const uint8_t* data, size_t n, const Deadline& deadline, int& lastErrno);

}  // namespace serial::detail
