#include "setup/monitor/MonitorToolDrive.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/monitor/ErrorReports.h"

ToolDriveIo CoreToolIo(int drive)
{
    ToolDriveIo io;
    io.read = [drive](const std::string& name, std::string& value, bool report) {
        return NvTarvikInfo::ReadVar(drive, name, value, report);
    };
    io.write = [drive](const std::string& name, const std::string& value, bool report) {
        return NvTarvikInfo::WriteVar(drive, name, value, report);
    };
    io.readDomain = [drive](const std::string& name, std::string& value) {
        // The core hands a domain over as hexadecimal text: decoded as the
        // error reports decode theirs, up to the first zero byte.
        CoreErrorAccess core;
        return core.ReadDomainText(drive, name, value);
    };
    return io;
}
