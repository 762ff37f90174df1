#pragma once
// What the watch sheet knows of its drive, and the drive accesses it makes,
// behind one small interface so its presenters run against a script or the
// core alike.
#include <string>

class CGroupList;
class CCommandList;

struct WatchDriveFacts {
    int drive = 0;  // the drive index when the sheet was made
    const CGroupList* groups = nullptr;
    const CCommandList* commands = nullptr;
    int accessLevel = 0;
    bool asynchronousMotor = false;
    int driveKind = 1;  // 1 axis, 2 spindle
    int maxAxis = 1;    // axes on the bus
    int activeAxis = 0;  // node of the connected axis (0 on a one-axis bus)
    bool hasMcOption = false;
    bool hasPlcOption = false;
    std::string mcOptionText;   // GV36
    std::string plcOptionText;  // GV35
    int paramReadMode = 0;      // 2: watch files in the number form
    std::string pp76Text;

    // The axis that motion-controller and PLC entries belong to.
    int SheetAxis() const { return activeAxis == 0 ? 1 : activeAxis; }
};

// The facts of drive index drive, read through the core.
WatchDriveFacts ReadWatchDriveFacts(int drive);

class WatchDriveAccess {
public:
    virtual ~WatchDriveAccess() = default;
    // As NvTarvikInfo's: 0 on success, else the library's code (the core
    // shows the error boxes).
    virtual int ReadVar(int drive, const std::string& name, std::string& value, bool report) = 0;
    virtual int WriteVar(int drive, const std::string& name, const std::string& value, bool report) = 0;
    virtual int ReadMemory(int drive, const std::string& request, std::string& value) = 0;
    virtual int WriteChannel(int drive, int width, const std::string& address, const std::string& value) = 0;
    // The link of another axis on the sheet drive's line: that axis's drive
    // record (index axis - 1) gets a copy of the sheet drive's serial
    // settings with the axis as its node, and its link is opened.
    virtual int OpenAxis(int sheetDrive, int axis) = 0;
    virtual int CloseAxis(int axis) = 0;
};

// The accesses through NvTarvikInfo and the drive records.
class CoreWatchAccess : public WatchDriveAccess {
public:
    int ReadVar(int drive, const std::string& name, std::string& value, bool report) override;
    int WriteVar(int drive, const std::string& name, const std::string& value, bool report) override;
    int ReadMemory(int drive, const std::string& request, std::string& value) override;
    int WriteChannel(int drive, int width, const std::string& address, const std::string& value) override;
    int OpenAxis(int sheetDrive, int axis) override;
    int CloseAxis(int axis) override;
};
