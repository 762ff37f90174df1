#pragma once
// A Modbus RTU master on a serial device through libmodbus. The device is
// opened by our serial layer (exclusive, any baud rate, the same errors as
// every other link) and libmodbus runs its RTU exchange on that descriptor;
// this class adds the link's time-outs, gap and retries around it.
#include "platform/serial/SerialDevice.h"
#include "platform/vcom/ModbusMaster.h"

#include <chrono>
#include <cstddef>
#include <string>

typedef struct _modbus modbus_t;

namespace vcom::modbus {

class LibmodbusRtuMaster : public ModbusMaster {
public:
    // unit: 1-247.
    LibmodbusRtuMaster(std::string devicePath, uint32_t baud, const serial::SerialSettings& settings, uint8_t unit);
    ~LibmodbusRtuMaster() override;
    LibmodbusRtuMaster(const LibmodbusRtuMaster&) = delete;
    LibmodbusRtuMaster& operator=(const LibmodbusRtuMaster&) = delete;

    int Open() override;
    void Close() override;
    int ReadRegisters(uint16_t wireAddress, std::span<uint16_t> values) override;
    int WriteRegisters(uint16_t wireAddress, std::span<const uint16_t> values) override;

    // Requests sent, retries included.
    size_t Sends() const { return sends_; }

private:
    using SteadyClock = std::chrono::steady_clock;

    // Runs call (a libmodbus request returning -1 with errno on failure) up
    // to kAttempts times.
    template <class Call>
    int Attempts(size_t requestBytes, size_t longestAnswerBytes, Call call);

    std::string path_;
    uint32_t baud_;
    serial::SerialSettings settings_;
    uint8_t unit_;
    serial::SerialDevice device_;
    modbus_t* context_ = nullptr;
    SteadyClock::time_point lastTraffic_{};
    size_t sends_ = 0;
};

// The library's code of a libmodbus errno, and whether the request is worth
// sending again (no answer, or an answer that was not whole and right).
struct LibmodbusFailure {
    int code = 0;
    bool retry = false;
};
LibmodbusFailure FailureOfLibmodbusErrno(int error);

}  // namespace vcom::modbus
