#include "sim/drive/SlaveLineSpeed.h"

// termios2 gives the rate as a number whatever way it was set; its header
// clashes with <termios.h>, which this file therefore does not include.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace drivesim {

std::optional<uint32_t> SlaveLineSpeed(int masterFd)
{
    struct termios2 settings {};
    if (masterFd < 0 || ioctl(masterFd, TCGETS2, &settings) != 0)
        return std::nullopt;
    return settings.c_ospeed;
}

}  // namespace drivesim
