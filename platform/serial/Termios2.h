#pragma once
// Baud rates as numbers through the kernel's termios2 interface. Its header
// clashes with <termios.h>, so it lives in its own translation unit and this
// header uses plain types only. Internal to platform/serial.
#include <cstdint>
#include <optional>

namespace serial::detail {

struct LineSpeed {
    uint32_t output = 0;
    uint32_t input = 0;  // as the driver reports it; 0 means "same as output"
};

// Sets any rate in both directions (BOTHER). False with errno set on failure.
bool SetCustomBaud(int fd, uint32_t baud);
// The rates the driver holds now, whether set by a B-code or as a number.
std::optional<LineSpeed> ReadLineSpeed(int fd);

}  // namespace serial::detail
