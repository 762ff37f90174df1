#pragma once
// One serial device (termios): open by path at any baud rate, raw 8-bit
// bytes, exclusive, every wait bounded by a deadline.
//
// Not thread-safe: one thread at a time may use a device. A caller that must
// stop a transfer lets the current call run out its deadline.
#include "platform/serial/SerialError.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace serial {

enum class Parity { None, Odd, Even, Mark, Space };
enum class FlowControl { None, RtsCts, XonXoff };

struct SerialSettings {
    int dataBits = 8;  // 7 or 8
    int stopBits = 1;  // 1 or 2
    Parity parity = Parity::None;
    FlowControl flow = FlowControl::None;
};

// Whether a rate has its own termios code (B50 ... B4000000); the others are
// set as numbers through termios2.
bool IsStandardBaud(uint32_t baud);
// Whether the rate a driver reports is the one asked for. Drivers report the
// rate their clock divider gives, a little off for odd rates (256000 may come
// back as 256410); within 2% a UART frame is still read right.
bool BaudRateMatches(uint32_t requested, uint32_t reported);

enum class FlushQueue { Input, Output, Both };

class SerialDevice {
public:
    SerialDevice() = default;
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;
    SerialDevice(SerialDevice&& other) noexcept;
    SerialDevice& operator=(SerialDevice&& other) noexcept;

    // Opens a device in raw mode (no echo, no line editing, no CR/LF or
    // XON/XOFF handling unless flow control asks for it; CLOCAL | CREAD),
    // exclusively: a second SerialDevice on the same device, in this or
    // another process, gets Busy (flock), and so does any other program
    // that does not run as root (TIOCEXCL). Both queues are flushed after
    // setting up. An open device is closed first.
    SerialError Open(const std::string& path, uint32_t baud, const SerialSettings& settings = {});
    // Safe to call on a closed device and any number of times.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Changes the rate of an open device. When the driver refuses it, the
    // previous rate is put back and BaudRefused returned.
    SerialError SetBaud(uint32_t baud);
    // The rate asked for and taken; 0 when closed.
    uint32_t Baud() const { return baud_; }
    // The rate the driver reported back (BaudRateMatches(Baud(), ActualBaud())).
    uint32_t ActualBaud() const { return actualBaud_; }
    const SerialSettings& Settings() const { return settings_; }
    const std::string& Path() const { return path_; }

    // Waits up to timeoutMs for at least one byte, then returns what has
    // arrived, up to max. Timeout when nothing came; Closed when the line
    // hung up (adapter unplugged, far end of a pseudo-terminal closed).
    ReadResult Read(uint8_t* buf, size_t max, int timeoutMs);
    // Reads exactly n bytes within one overall deadline; on failure count
    // says how many did arrive.
    ReadResult ReadExactly(uint8_t* buf, size_t n, int timeoutMs);
    // Ok when a byte can be read at once or arrives within timeoutMs;
    // nothing is taken from the input.
    SerialError WaitReadable(int timeoutMs);
    // Writes all n bytes, waiting for room in the output queue as long as
    // the deadline allows. Ok means the bytes are with the driver; Drain
    // waits until they have left.
    SerialError Write(const uint8_t* data, size_t n, int timeoutMs);
    // Waits until the output queue is empty (tcdrain), at most timeoutMs
    // while the driver still reports queued bytes.
    SerialError Drain(int timeoutMs);
    // Discards bytes received and not read, and/or written and not sent.
    SerialError Flush(FlushQueue which = FlushQueue::Both);

    // Modem control lines; Unsupported on devices without them (ptys).
    SerialError SetRts(bool on);
    SerialError SetDtr(bool on);

    // The errno behind the last failure, 0 when the failure was no system
    // error (Timeout, a hang-up seen as end of file, refused settings).
    int LastErrno() const { return lastErrno_; }
    // SerialErrorText of the error with the system's reason appended.
    std::string ErrorMessage(SerialError error) const;
    // The file descriptor, for an event loop that watches it; -1 when closed.
    int Handle() const { return fd_; }

private:
    SerialError Fail(SerialError error, int errnum);
    SerialError Configure(uint32_t baud, const SerialSettings& settings);
    SerialError ApplyBaud(uint32_t baud);
    SerialError SetModemLine(int line, bool on);

    int fd_ = -1;
    bool exclusive_ = false;  // TIOCEXCL set by us, cleared again on close
    bool pseudoTerminal_ = false;
    uint32_t baud_ = 0;
    uint32_t actualBaud_ = 0;
    SerialSettings settings_;
    std::string path_;
    int lastErrno_ = 0;
};

}  // namespace serial
