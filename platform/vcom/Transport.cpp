#include "platform/vcom/Transport.h"

#include "platform/vcom/ErrorCodes.h"

namespace vcom {

int ResultCodeOfTransport(TransportError error)
{
    switch (error) {
    case TransportError::Ok: return kOk;
    case TransportError::NotOpen: return kBadHandle;
    case TransportError::NotFound: return kPortNotFound;
    case TransportError::Busy: return kPortBusy;
    case TransportError::AccessDenied: return kPortAccessDenied;
    case TransportError::BadSettings: return kBaudRefused;
    case TransportError::Timeout: return kNoAnswer;
    case TransportError::Closed: return kPortLost;
    case TransportError::IoError: return kPortLost;
    case TransportError::NotSerialPort: return kNotSerialPort;
    case TransportError::PathTooLong: return kPortPathTooLong;
    }
    return kPortLost;
}

const char* TransportErrorText(TransportError error)
{
    switch (error) {
    case TransportError::Ok: return "done";
    case TransportError::NotOpen: return "the link is not open";
    case TransportError::NotFound: return "no device or simulator behind the port";
    case TransportError::Busy: return "the port is in use";
    case TransportError::AccessDenied: return "no permission to open the port";
    case TransportError::BadSettings: return "the port does not take the baud rate or framing";
    case TransportError::Timeout: return "time-out";
    case TransportError::Closed: return "the line hung up";
    case TransportError::IoError: return "input/output error";
    case TransportError::NotSerialPort: return "the path is not a serial port";
    case TransportError::PathTooLong: return "the path is too long";
    }
    return "unknown error";
}

}  // namespace vcom
