#pragma once
// The drive accesses of the small monitoring tool windows, as functions, so
// their presenters run against a script or the core alike.
#include <functional>
#include <string>

struct ToolDriveIo {
    // 0 on success, else the library's code; report asks the core for its
    // error box.
    std::function<int(const std::string& name, std::string& value, bool report)> read;
    std::function<int(const std::string& name, const std::string& value, bool report)> write;
    // A memory domain's text up to its first zero byte.
    std::function<int(const std::string& name, std::string& value)> readDomain;
};

// The accesses of drive index drive through NvTarvikInfo.
ToolDriveIo CoreToolIo(int drive);
