#pragma once
// A transport over one serial device (termios), opened by path.
#include "platform/serial/SerialDevice.h"
#include "platform/vcom/Transport.h"

#include <string>

namespace vcom {

class SerialTransport : public Transport {
public:
    explicit SerialTransport(std::string devicePath) : path_(std::move(devicePath)) {}

    TransportError Open(uint32_t baud, const serial::SerialSettings& settings) override;
    void Close() override;
    bool IsOpen() const override { return device_.IsOpen(); }
    TransportError SetBaud(uint32_t baud) override;
    uint32_t Baud() const override { return device_.Baud(); }
    // Written and drained within the one time-out.
    TransportError Write(std::span<const uint8_t> bytes, int timeoutMs) override;
    TransportRead Read(std::span<uint8_t> buffer, int timeoutMs) override;
    TransportError FlushInput() override;
    std::string Describe() const override { return path_; }
    std::string LastErrorText() const override { return lastError_; }
    std::string DevicePath() const override { return path_; }

private:
    TransportError Result(serial::SerialError error);

    std::string path_;
    serial::SerialDevice device_;
    std::string lastError_;
};

// The transport error of a serial-layer result.
TransportError TransportErrorOfSerial(serial::SerialError error);

}  // namespace vcom
