#include "setup/monitor/MonitorToolDrive.h"

#include "setup/core/NvTarvikInfo.h"

#include <cstring>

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
        std::string buffer(65536, '\0');
        int length = static_cast<int>(buffer.size());
        const int result = NvTarvikInfo::ReadDomain(drive, name, buffer, &length);
        if (result == 0) {
            const size_t end = buffer.find('\0');
            value = buffer.substr(0, end == std::string::npos ? buffer.size() : end);
        }
        return result;
    };
    return io;
}
