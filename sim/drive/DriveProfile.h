#pragma once
// The profile of a simulated drive (sim/profiles/<name>.ini): who the drive
// is, how it is reached, what it holds at start and which faults it shows.
//
//   [Drive]    Family (KEL, PUX, ...), GV2 (identification), GV9 (hardware
//              reference), GP5 (version digits as the drive answers them),
//              DescriptorFolder (below DESCRIP; default from family and GP5),
//              DataFolder (the folder holding DESCRIP, relative to the
//              profile's folder; default the program folder), Language,
//              PositionTable (1: the drive keeps 1.BEX), FileTypes (the
//              extensions of the files it keeps; default PAR, BEX, MOT, MCC,
//              PCD, CAM, CFG, CAN, PSW), StartTime (ms the drive reports
//              state 0, starting, in DV31 after power-up and after a
//              restart), State (the state 0-3 it reports once started)
//   [Link]     Protocol (0, 1 native; 2 Modbus RTU; 3 Modbus ASCII), Node,
//              Bauds (the rates it answers at; empty: any), Framing (8N1,
//              8E1, 7E1, ...), Pace (1: output at the line's baud rate)
//   [Access]   Codes (levels 0-3), Level (at start), LevelZeroCodes (more
//              codes that grant level 0), Enforce (1: writes above the
//              granted level are refused)
//   [Values]   name=value: start values of items (raw text; every set of a
//              parameter unless the name has a set suffix), and names the
//              drive answers beyond its descriptor
//   [Files]    drive file name=local file (relative to the profile's folder)
//   [Domains]  name=address,size: memory domains beyond the descriptor's
//   [Memory]   hexadecimal address=bytes from there on, in memory order, as
//              hexadecimal digits (at most kMaxMemoryLineBytes): what the
//              controller memory holds at start (the rest reads its pattern)
//   [Commands] command=run time in ms (default: the command's poll delay)
//   [Errors]   Active=hexadecimal codes active at start (bit 15: warning)
//   [Faults]   the switches of DriveFaults.h by their names
//   [Scope]    the recorder: Wide, MinimumPeriod, Signal.<mnemonic>
//              (sim/drive/RecorderProfile.h)
//   [Inputs]   the input word IV10 as switches move it: Patterns
//              (hexadecimal words in turn), Step (ms each holds)
//              (sim/drive/DriveInputs.h)
#include "platform/serial/SerialDevice.h"
#include "sim/drive/DriveFaults.h"
#include "sim/drive/DriveInputs.h"
#include "sim/drive/RecorderProfile.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace drivesim {

inline constexpr int kProtocolNative = 0;
inline constexpr int kProtocolNativeMulti = 1;
inline constexpr int kProtocolModbusRtu = 2;
inline constexpr int kProtocolModbusAscii = 3;

// The drive state of DV31 bits 14-15: 0 while the drive starts, then the
// state it runs in (1 ready: powered, waiting for its enable).
inline constexpr int kDefaultStartTimeMs = 1500;
inline constexpr int kDefaultRunningState = 1;

struct DriveFile {
    std::string name;
    std::string bytes;
};

struct MemoryDomain {
    std::string name;
    uint32_t address = 0;
    uint32_t size = 0;
};

struct MemoryContent {
    uint32_t address = 0;
    std::vector<uint8_t> bytes;
};
inline constexpr size_t kMaxMemoryLineBytes = 256;

struct DriveProfile {
    std::string name;  // the profile file's stem
    int family = 1;  // DriveFamily number
    std::string identification;  // GV2
    std::string hardwareReference;  // GV9
    std::string versionDigits;  // GP5
    std::string descriptorFolder;
    std::string dataFolder;  // absolute, or empty for the program folder
    std::string language = "ENGLISH";
    bool positionTable = true;
    std::vector<std::string> fileTypes;  // empty: the default types
    int startTimeMs = kDefaultStartTimeMs;
    int runningState = kDefaultRunningState;

    int protocol = kProtocolNative;
    int node = 0;
    std::vector<uint32_t> bauds;
    serial::SerialSettings framing;
    bool pace = false;

    std::array<std::string, 4> accessCodes{"5817", "6293", "7048", "3961"};
    std::vector<std::string> levelZeroCodes;
    int accessLevel = 0;
    bool enforceAccess = false;

    std::vector<std::pair<std::string, std::string>> values;  // in file order
    std::vector<DriveFile> files;
    std::vector<MemoryDomain> domains;
    std::vector<MemoryContent> memory;
    std::map<std::string, uint32_t> commandTimes;
    std::vector<uint16_t> activeErrors;
    DriveFaults faults;
    RecorderProfile scope;
    InputWiring inputs;
};

// "8N1", "8E1", "7E1", "8O2", ...: data bits 7 or 8, parity N/E/O, stop bits
// 1 or 2.
std::optional<serial::SerialSettings> ParseFraming(std::string_view text);
std::string FramingText(const serial::SerialSettings& settings);

// Reads a profile file (a file system path). Empty, with error saying what
// is wrong (the file, the section and key, the value), when the file is
// missing or a key does not hold its kind of value. Local files named in
// [Files] are read now; a missing one is an error.
std::optional<DriveProfile> LoadDriveProfile(const std::string& path, std::string* error = nullptr);

// A bus profile holds only [Bus] Drives=name,name,...: the drive profiles
// (of the same folder) whose drives share one multi-slave line, each at its
// own node. The names, empty when the file is no bus profile.
std::vector<std::string> BusProfileDrives(const std::string& path);

}  // namespace drivesim
