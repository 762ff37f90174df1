#include "tools/bootloader/BootPort.h"

#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/ports.h"

namespace bootloader {

PortOpening OpenBootPort(std::string_view portText, serial::SerialDevice& device)
{
    device.Close();
    PortOpening opening;
    std::optional<int> number = win::ParsePortNumber(portText);
    if (!number) {
        opening.message = "'" + std::string(portText) + "' is no port number";
        return opening;
    }
    opening.number = *number;
    const std::string name = "COM" + win::FormatInt(*number);
    const std::string mapFile = win::ResolvePath(win::kPortMapFile);
    win::PortTarget target = win::PortMap::Load().Resolve(*number);
    switch (target.kind) {
    case win::PortKind::None:
        opening.message = name + " has no serial device; map it in " + mapFile;
        return opening;
    case win::PortKind::Simulator:
        opening.message = name + " is mapped to the drive simulator (" + target.Describe() +
                          "), which is no LF240x; map it to a serial device in " + mapFile;
        return opening;
    case win::PortKind::Device:
        break;
    }
    opening.device = target.device;
    serial::SerialError error = device.Open(target.device, kBootBaud);
    if (error != serial::SerialError::Ok) {
        opening.message = name + " (" + target.device + ") cannot be opened: " + device.ErrorMessage(error);
        return opening;
    }
    // Pseudo-terminals have no modem lines; the line works without RTS.
    (void)device.SetRts(true);
    opening.ok = true;
    return opening;
}

}  // namespace bootloader
