#include "platform/vcom/SerialTransport.h"

#include <algorithm>
#include <chrono>

namespace vcom {

TransportError TransportErrorOfSerial(serial::SerialError error)
{
    using serial::SerialError;
    switch (error) {
    case SerialError::Ok: return TransportError::Ok;
    case SerialError::NotOpen: return TransportError::NotOpen;
    case SerialError::NotFound: return TransportError::NotFound;
    case SerialError::NotATerminal: return TransportError::NotSerialPort;
    case SerialError::PathTooLong: return TransportError::PathTooLong;
    case SerialError::AccessDenied: return TransportError::AccessDenied;
    case SerialError::Busy: return TransportError::Busy;
    case SerialError::BadSettings: return TransportError::BadSettings;
    case SerialError::BaudRefused: return TransportError::BadSettings;
    case SerialError::SettingsRefused: return TransportError::BadSettings;
    case SerialError::Timeout: return TransportError::Timeout;
    case SerialError::Closed: return TransportError::Closed;
    case SerialError::InvalidArgument: return TransportError::IoError;
    case SerialError::Unsupported: return TransportError::IoError;
    case SerialError::IoError: return TransportError::IoError;
    }
    return TransportError::IoError;
}

TransportError SerialTransport::Result(serial::SerialError error)
{
    if (error == serial::SerialError::Ok)
        lastError_.clear();
    else
        lastError_ = path_ + ": " + device_.ErrorMessage(error);
    return TransportErrorOfSerial(error);
}

TransportError SerialTransport::Open(uint32_t baud, const serial::SerialSettings& settings)
{
    return Result(device_.Open(path_, baud, settings));
}

void SerialTransport::Close()
{
    device_.Close();
}

TransportError SerialTransport::SetBaud(uint32_t baud)
{
    return Result(device_.SetBaud(baud));
}

TransportError SerialTransport::Write(std::span<const uint8_t> bytes, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    serial::SerialError written = device_.Write(bytes.data(), bytes.size(), timeoutMs);
    if (written != serial::SerialError::Ok)
        return Result(written);
    auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    int left = std::max(0, timeoutMs - static_cast<int>(spent));
    return Result(device_.Drain(left));
}

TransportRead SerialTransport::Read(std::span<uint8_t> buffer, int timeoutMs)
{
    serial::ReadResult got = device_.Read(buffer.data(), buffer.size(), timeoutMs);
    TransportRead result;
    result.count = got.count;
    // A time-out is no failure of the port; keep the last real reason.
    result.error = got.error == serial::SerialError::Timeout ? TransportError::Timeout : Result(got.error);
    return result;
}

TransportError SerialTransport::FlushInput()
{
    return Result(device_.Flush(serial::FlushQueue::Input));
}

}  // namespace vcom
