#pragma once
// Result codes of the serial layer. Errors are values: nothing here throws.
#include <cstddef>

namespace serial {

enum class SerialError {
    Ok,
    NotOpen,          // the device is closed, or was never opened
    InvalidArgument,  // a null buffer with a non-zero length
    BadSettings,      // baud 0, data bits other than 7/8, stop bits other than 1/2
    NotFound,         // no such device node, or no device behind it
    AccessDenied,     // no permission to open the node
    Busy,             // another program or SerialDevice holds the device
    NotATerminal,     // the path exists but is not a serial device
    BaudRefused,      // the driver did not take the baud rate
    SettingsRefused,  // the driver did not take data bits, parity, stop bits or flow control
    Timeout,          // the deadline passed first
    Closed,           // hung up: adapter unplugged, far end of a pseudo-terminal closed
    Unsupported,      // the device lacks the feature (modem lines on a pseudo-terminal)
    IoError,          // any other failure of the system; see the kept errno
    PathTooLong,      // the path, or a part of it, is longer than the system takes
};

// A short English sentence for logs and messages; never null.
const char* SerialErrorText(SerialError error);

struct ReadResult {
    SerialError error = SerialError::Ok;
    size_t count = 0;  // bytes stored in the buffer, also when error is not Ok

    bool Ok() const { return error == SerialError::Ok; }
};

}  // namespace serial
