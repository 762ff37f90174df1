#include "setup/scope/ui/ScopeDriveIo.h"

#include "setup/ui/DriveIoRunner.h"

namespace scope {

namespace {

// The communication code of an access whose window went while it ran.
constexpr int kWindowGone = -1;

}  // namespace

int ScopeDriveIo::ReadVar(const std::string& name, std::string& value, bool report)
{
    int code = kWindowGone;
    std::string read;
    if (!DriveIoRunner::Run(owner_, [&] { code = drive_.ReadVar(name, read, report); }))
        return kWindowGone;
    value = read;
    return code;
}

int ScopeDriveIo::WriteVar(const std::string& name, const std::string& value, bool report)
{
    int code = kWindowGone;
    if (!DriveIoRunner::Run(owner_, [&] { code = drive_.WriteVar(name, value, report); }))
        return kWindowGone;
    return code;
}

int ScopeDriveIo::ReadDomain(const std::string& name, std::string& hex, int* length)
{
    int code = kWindowGone;
    std::string read;
    int bytes = *length;
    if (!DriveIoRunner::Run(owner_, [&] { code = drive_.ReadDomain(name, read, &bytes); }))
        return kWindowGone;
    hex = read;
    *length = bytes;
    return code;
}

}  // namespace scope
