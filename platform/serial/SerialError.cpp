#include "platform/serial/SerialError.h"

namespace serial {

const char* SerialErrorText(SerialError error)
{
    switch (error) {
    case SerialError::Ok: return "no error";
    case SerialError::NotOpen: return "the serial port is not open";
    case SerialError::InvalidArgument: return "invalid argument to a serial port call";
    case SerialError::BadSettings:
        return "unsupported serial settings: the baud rate must not be 0, data bits must be 7 or 8, stop bits 1 or 2";
    case SerialError::NotFound: return "the serial device does not exist; check the port setting and the cable";
    case SerialError::AccessDenied:
        return "no permission to open the serial device; the user must be a member of the group that owns it (usually dialout)";
    case SerialError::Busy: return "the serial device is in use by another program";
    case SerialError::NotATerminal: return "the path is not a serial device";
    case SerialError::BaudRefused: return "the serial device refused the baud rate";
    case SerialError::SettingsRefused: return "the serial device refused the data bits, parity, stop bits or flow control";
    case SerialError::Timeout: return "no data within the time allowed";
    case SerialError::Closed: return "the serial device was disconnected or closed by the other side";
    case SerialError::Unsupported: return "the serial device does not support this operation";
    case SerialError::IoError: return "input/output error on the serial device";
    case SerialError::PathTooLong: return "the path of the serial device is too long";
    }
    return "unknown serial error";
}

}  // namespace serial
