#include "platform/serial/Termios2.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace serial::detail {

bool SetCustomBaud(int fd, uint32_t baud)
{
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return false;
    // Input rate bits cleared: the input runs at the output rate.
    t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER;
    t.c_ispeed = baud;
    t.c_ospeed = baud;
    return ::ioctl(fd, TCSETS2, &t) == 0;
}

std::optional<LineSpeed> ReadLineSpeed(int fd)
{
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return std::nullopt;
    return LineSpeed{t.c_ospeed, t.c_ispeed};
}

}  // namespace serial::detail
