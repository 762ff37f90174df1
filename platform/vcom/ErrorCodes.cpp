#include "platform/vcom/ErrorCodes.h"

namespace vcom {

namespace {

struct CodeText {
    int code;
    const char* text;
};

constexpr CodeText kTexts[] = {
    {kOk, "Done."},
    {kSilentClose, "The link was not open."},
    {kNoAnswer, "The drive does not answer. Check the cable, the port, the baud rate and the node."},
    {kBadFrame, "The drive's answers arrive damaged. Check the cable and the baud rate."},
    {kRefusedValue, "The drive refused the value."},
    {kNotPossibleOnLink, "This is not possible on this kind of link."},
    {kRefusedName, "The drive does not know this name."},
    {kPortNotFound, "The serial port was not found. Check the port settings."},
    {kPortBusy, "The serial port is in use by another program."},
    {kPortAccessDenied, "No permission to open the serial port."},
    {kBaudRefused, "The serial port does not take this baud rate."},
    {kPortLost, "The serial port stopped working (adapter unplugged?)."},
    {kBadHandle, "No link is open."},
    {kBadArgument, "Invalid request to the drive link."},
    {kDriveBusy, "The drive cannot do this now."},
    {kFileNotFound, "The drive has no such file."},
    {kLocalFileError, "The file on this computer cannot be read or written."},
    {kTransferFailed, "The file transfer failed."},
    {kTransferStopped, "The file transfer was stopped."},
    {kTooManyLinks, "Too many links are open."},
    {kDriveError, "The drive reported an error."},
    {kLocalDiskFull, "There is no space left on the disk of this computer."},
    {kNotSerialPort, "The port's device is not a serial port."},
    {kPortPathTooLong, "The port's path is too long."},
};

}  // namespace

const char* ErrorText(int code)
{
    for (const CodeText& entry : kTexts) {
        if (entry.code == code)
            return entry.text;
    }
    return "Drive link error.";
}

bool IsKnownError(int code)
{
    for (const CodeText& entry : kTexts) {
        if (entry.code == code)
            return true;
    }
    return false;
}

}  // namespace vcom
