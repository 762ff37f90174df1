#pragma once
// Result codes of the drive link library. Every call returns one of these; 0
// is success. The program shows the text of a code from its communication
// error table (index = code), so the numbers are fixed once published: add
// new codes at the end, never renumber. They stay clear of the program's own
// 3618 and -1.
#include <cstdint>

namespace vcom {

inline constexpr int kOk = 0;
// Closing a handle that is not open (closed already, never opened): nothing
// was wrong, and the program closes without a message on this code.
inline constexpr int kSilentClose = 1000;

inline constexpr int kNoAnswer = 4001;          // no byte came back in time, after every attempt
inline constexpr int kBadFrame = 4002;          // bytes came back, but never a whole, well-formed answer
inline constexpr int kRefusedValue = 4003;      // the drive (or the register layout) refused the value
inline constexpr int kNotPossibleOnLink = 4004; // the link cannot do it (file transfer over Modbus, ...)
inline constexpr int kRefusedName = 4005;       // the drive has no such name (also a Modbus name without register)
inline constexpr int kPortNotFound = 4006;      // no device for the port number, or nothing behind the path
inline constexpr int kPortBusy = 4007;          // another program or link holds the port
inline constexpr int kPortAccessDenied = 4008;  // no permission to open the device
inline constexpr int kBaudRefused = 4009;       // the port does not take the baud rate or settings
inline constexpr int kPortLost = 4010;          // the line hung up or failed (adapter unplugged)
inline constexpr int kBadHandle = 4011;         // no open link has this handle
inline constexpr int kBadArgument = 4012;       // a null pointer, a node or register out of range, an empty name
inline constexpr int kDriveBusy = 4013;         // the drive cannot do it now (command running, access level)
inline constexpr int kFileNotFound = 4014;      // no drive file matches the name or pattern
inline constexpr int kLocalFileError = 4015;    // the file on the PC cannot be read or written
inline constexpr int kTransferFailed = 4016;    // the drive refused the file, or its content arrived damaged
inline constexpr int kTransferStopped = 4017;   // the progress callback asked to stop
inline constexpr int kTooManyLinks = 4018;      // no free handle
inline constexpr int kDriveError = 4019;        // the drive answered with an error this library does not know
inline constexpr int kLocalDiskFull = 4020;     // no space left on this computer's disk for the file
inline constexpr int kNotSerialPort = 4021;     // the port's path names a file, a folder or a device that is no serial port
inline constexpr int kPortPathTooLong = 4022;   // the port's path is longer than the system takes

// A short English sentence for logs and for the shipped error texts; never
// null. Unknown codes give a text that names no cause.
const char* ErrorText(int code);
// Whether the code is one of the above.
bool IsKnownError(int code);

}  // namespace vcom
