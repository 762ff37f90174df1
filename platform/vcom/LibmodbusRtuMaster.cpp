#include "platform/vcom/LibmodbusRtuMaster.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/LineTiming.h"
#include "platform/vcom/ModbusPdu.h"
#include "platform/vcom/SerialTransport.h"

#include <modbus.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace vcom::modbus {

namespace {

char ParityLetter(serial::Parity parity)
{
    switch (parity) {
    case serial::Parity::Even: return 'E';
    case serial::Parity::Odd: return 'O';
    default: return 'N';
    }
}

void SetTimeout(modbus_t* context, int (*set)(modbus_t*, uint32_t, uint32_t), uint32_t ms)
{
    set(context, ms / 1000, (ms % 1000) * 1000);
}

}  // namespace

LibmodbusFailure FailureOfLibmodbusErrno(int error)
{
    if (error == ETIMEDOUT)
        return {kNoAnswer, true};
    if (error > MODBUS_ENOBASE && error <= MODBUS_ENOBASE + MODBUS_EXCEPTION_GATEWAY_TARGET)
        return {ResultCodeOfException(static_cast<uint8_t>(error - MODBUS_ENOBASE)), false};
    switch (error) {
    case EMBBADCRC:
    case EMBBADDATA:
    case EMBBADSLAVE:
    case EMBMDATA:
        return {kBadFrame, true};
    case EMBBADEXC:
    case EMBUNKEXC:
        return {kDriveError, false};
    case EINVAL:
        return {kBadArgument, false};
    default:
        // EIO, ENXIO, ECONNRESET (end of file), EBADF: the line is gone.
        return {kPortLost, false};
    }
}

LibmodbusRtuMaster::LibmodbusRtuMaster(std::string devicePath, uint32_t baud, const serial::SerialSettings& settings,
                                       uint8_t unit)
    : path_(std::move(devicePath)), baud_(baud), settings_(settings), unit_(unit)
{
}

LibmodbusRtuMaster::~LibmodbusRtuMaster()
{
    Close();
}

int LibmodbusRtuMaster::Open()
{
    Close();
    serial::SerialError opened = device_.Open(path_, baud_, settings_);
    if (opened != serial::SerialError::Ok)
        return ResultCodeOfTransport(TransportErrorOfSerial(opened));
    // The path and framing are only recorded: the device is open already,
    // and libmodbus never connects itself.
    context_ = modbus_new_rtu(path_.c_str(), static_cast<int>(baud_), ParityLetter(settings_.parity),
                              settings_.dataBits, settings_.stopBits);
    if (!context_ || modbus_set_slave(context_, unit_) != 0 || modbus_set_socket(context_, device_.Handle()) != 0 ||
        modbus_set_error_recovery(context_, MODBUS_ERROR_RECOVERY_NONE) != 0) {
        Close();
        return kBadArgument;
    }
    return kOk;
}

void LibmodbusRtuMaster::Close()
{
    if (context_) {
        // The descriptor is the device's: libmodbus must not close it.
        modbus_set_socket(context_, -1);
        modbus_free(context_);
        context_ = nullptr;
    }
    device_.Close();
}

template <class Call>
int LibmodbusRtuMaster::Attempts(size_t requestBytes, size_t longestAnswerBytes, Call call)
{
    if (!context_)
        return kBadHandle;
    const AnswerTimeouts timeouts = AnswerTimeoutsFor(requestBytes, longestAnswerBytes, baud_);
    SetTimeout(context_, modbus_set_response_timeout, timeouts.firstByteMs);
    // libmodbus bounds each pause inside an answer; a USB adapter hands
    // bytes on in bursts, so the pause gets the turnaround at least.
    SetTimeout(context_, modbus_set_byte_timeout,
               std::max(timeouts.completeMs - timeouts.firstByteMs, kTurnaroundMs));
    const auto gap = std::chrono::microseconds(ModbusGapUs(baud_));
    bool answerLike = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::this_thread::sleep_until(lastTraffic_ + gap);
        device_.Flush(serial::FlushQueue::Input);
        ++sends_;
        errno = 0;
        int rc = call();
        int error = errno;
        lastTraffic_ = SteadyClock::now();
        if (rc >= 0)
            return kOk;
        LibmodbusFailure failure = FailureOfLibmodbusErrno(error);
        if (!failure.retry)
            return failure.code;
        if (failure.code == kBadFrame)
            answerLike = true;
    }
    return answerLike ? kBadFrame : kNoAnswer;
}

int LibmodbusRtuMaster::ReadRegisters(uint16_t wireAddress, std::span<uint16_t> values)
{
    if (values.empty() || values.size() > kMaxReadRegisters || uint32_t{wireAddress} + values.size() > 0x10000u)
        return kBadArgument;
    const int count = static_cast<int>(values.size());
    // Unit, function, address, count, CRC; the answer: unit, function, byte count, data, CRC.
    return Attempts(8, 5 + 2 * values.size(),
                    [&] { return modbus_read_registers(context_, wireAddress, count, values.data()); });
}

int LibmodbusRtuMaster::WriteRegisters(uint16_t wireAddress, std::span<const uint16_t> values)
{
    if (values.empty() || values.size() > kMaxWriteRegisters || uint32_t{wireAddress} + values.size() > 0x10000u)
        return kBadArgument;
    const int count = static_cast<int>(values.size());
    return Attempts(9 + 2 * values.size(), 8,
                    [&] { return modbus_write_registers(context_, wireAddress, count, values.data()); });
}

}  // namespace vcom::modbus
