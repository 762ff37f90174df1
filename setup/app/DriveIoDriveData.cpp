#include "setup/app/DriveIoDriveData.h"

#include "setup/ui/DriveIoRunner.h"
#include "setup/core/NvTarvikInfo.h"

int DriveIoDriveData::ReadTab(int drive, const std::string& localDir, const std::string& remoteName,
                              const std::string& localName, bool report)
{
    int code = 0;
    DriveIoRunner::Run(0, [&] { code = NvTarvikInfo::ReadTab(drive, localDir, remoteName, localName, report); });
    return code;
}

int DriveIoDriveData::LoadParameterTextFile(int drive, const std::string& path, int which)
{
    return NvTarvikInfo::LoadParameterTextFile(drive, path, which);
}

void DriveIoDriveData::ReadAllParameters(int drive, int which)
{
    DriveIoRunner::Run(0, [&] { NvTarvikInfo::ReadAllParameters(drive, which); });
}

void DriveIoDriveData::ReadParameterStream(int drive)
{
    DriveIoRunner::Run(0, [&] { NvTarvikInfo::ReadParameterStream(drive); });
}

int DriveIoDriveData::ReadVar(int drive, const std::string& name, std::string& value, bool report)
{
    int code = 0;
    DriveIoRunner::Run(0, [&] { code = NvTarvikInfo::ReadVar(drive, name, value, report); });
    return code;
}

int DriveIoDriveData::RunGC1(int drive)
{
    return NvTarvikInfo::RunGC1(drive);
}

void DriveIoDriveData::SetAccessLevel(int drive, int level)
{
    NvTarvikInfo::SetAccessLevel(drive, level);
}

std::string DriveIoDriveData::Level0AccessCode()
{
    return NvTarvikInfo::Level0AccessCode();
}
