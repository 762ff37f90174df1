#pragma once
// The core's drive-data reads for the program with windows: the reads that
// its notifications start on the user-interface thread (the parameters read
// again after a command or the drive's restart, the option words) run
// through DriveIoRunner, so the windows keep repainting meanwhile. The
// application installs it (NvTarvikInfo::SetDriveDataServices).
#include "setup/core/CoreServices.h"

#include <string>

class DriveIoDriveData final : public DriveDataServices {
public:
    int ReadTab(int drive, const std::string& localDir, const std::string& remoteName, const std::string& localName,
                bool report) override;
    int LoadParameterTextFile(int drive, const std::string& path, int which) override;
    void ReadAllParameters(int drive, int which) override;
    void ReadParameterStream(int drive) override;
    int ReadVar(int drive, const std::string& name, std::string& value, bool report) override;
    int RunGC1(int drive) override;
    void SetAccessLevel(int drive, int level) override;
    std::string Level0AccessCode() override;
};
