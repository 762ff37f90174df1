#pragma once
// The tool's serial line: the port number the user picks, mapped to a device
// through the program folder's port map (Config/ports.ini), opened at
// 38400 baud, 8 data bits, no parity, 1 stop bit, no handshaking, RTS on.
#include "platform/serial/SerialDevice.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bootloader {

inline constexpr uint32_t kBootBaud = 38400;

struct PortOpening {
    bool ok = false;
    int number = 0;       // the port number read from the text; 0 when none
    std::string device;   // the device it maps to, when it maps to one
    std::string message;  // why it failed, for the log
};

// Opens the port a combo box text names ("2", also "COM2"); a device that is
// open is closed first. Never ends the program: every failure is a message.
PortOpening OpenBootPort(std::string_view portText, serial::SerialDevice& device);

}  // namespace bootloader
