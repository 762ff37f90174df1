#pragma once
// One byte link to a drive, whatever carries it: a serial device, or a peer
// in this process (the drive simulator). The frame and protocol code use only
// this table of operations and never know which transport they have.
//
// Not thread-safe: one thread at a time uses a transport (the link's
// caller). Every wait is bounded by the caller's time-out.
#include "platform/serial/SerialDevice.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vcom {

enum class TransportError {
    Ok,
    NotOpen,       // closed, or never opened
    NotFound,      // no device behind the path, no simulator for the profile
    Busy,          // another program or link holds the device
    AccessDenied,  // no permission to open the device
    BadSettings,   // the device does not take the rate or the framing
    Timeout,       // the time-out passed first
    Closed,        // hung up: adapter unplugged, the peer went away
    IoError,       // any other failure of the system
    NotSerialPort, // the path names something that is no serial device
    PathTooLong,   // the path is longer than the system takes
};

// The library's result code for a transport failure (ErrorCodes.h): NotFound
// kPortNotFound, Busy kPortBusy, Timeout kNoAnswer, Closed and IoError
// kPortLost, NotSerialPort kNotSerialPort, ...; kOk for Ok.
int ResultCodeOfTransport(TransportError error);
const char* TransportErrorText(TransportError error);

struct TransportRead {
    TransportError error = TransportError::Ok;
    size_t count = 0;  // bytes stored, also when error is not Ok

    bool Ok() const { return error == TransportError::Ok; }
};

class Transport {
public:
    virtual ~Transport() = default;

    // Opens the link at the rate and framing; an open link is closed first.
    // Bytes that arrived before are not kept.
    virtual TransportError Open(uint32_t baud, const serial::SerialSettings& settings) = 0;
    // Safe on a closed link and to repeat.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Changes the rate of an open link; a refused rate keeps the old one.
    virtual TransportError SetBaud(uint32_t baud) = 0;
    // The rate in use; 0 when closed.
    virtual uint32_t Baud() const = 0;

    // Sends every byte and returns when they have left the link, or when
    // timeoutMs has passed (Timeout).
    virtual TransportError Write(std::span<const uint8_t> bytes, int timeoutMs) = 0;
    // Waits up to timeoutMs for at least one byte, then returns what has
    // arrived, up to the buffer's size. A time-out of 0 only looks.
    virtual TransportRead Read(std::span<uint8_t> buffer, int timeoutMs) = 0;
    // Discards the bytes received and not read.
    virtual TransportError FlushInput() = 0;

    // What the link goes to, for messages: "/dev/ttyUSB0", "sim:kel".
    virtual std::string Describe() const = 0;
    // What the link can do beyond the table above: the path of a serial
    // device that another library may open by itself (libmodbus); empty
    // for links that have none (in process).
    virtual std::string DevicePath() const { return {}; }
    // The reason of the last failure, for logs; may be empty.
    virtual std::string LastErrorText() const = 0;
};

}  // namespace vcom
