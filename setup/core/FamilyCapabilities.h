#pragma once
// What a drive family offers (oscilloscope, hardware/software dialog, error
// mask, signal generator and analogue outputs, memory view, motion-controller
// behaviour, how parameter values are read), the serial settings a family
// chosen offline implies, and the readings of version-folder names and option
// words shared by the connect run and the offline set-up.
#include <cstdint>
#include <optional>
#include <string>

class NvDriveInfo;

struct FamilyCapabilities {
    bool isMcFamily = false;
    bool hasScope = true;
    bool hasHardSoft = true;
    bool hasGenerator = true;
    bool hasMemView = true;
    bool hasErrorMask = true;
    int paramReadMode = 0;  // NvDriveInfo::kReadOneByOne ... kReadStream
};

// KEL, WUN and HOP read their parameter table up to this software version
// number (V04.00) and the table followed by the stream above it.
constexpr int32_t kTableOnlyVersionLimit = 400;

// The row of a family. versionNumber (602 for V06.02) only matters to KEL,
// WUN and HOP. A number that is no family (FamilyNone included) gets the row
// of KEL, the family a drive is taken for when nothing else names it.
FamilyCapabilities GetFamilyCapabilities(int family, int32_t versionNumber);
// m_IsMcFamily, the five flags and m_ParamReadMode of the row. The option
// flags and m_HasActiveErrors are not the family's and stay.
void ApplyFamilyCapabilities(NvDriveInfo& drive, const FamilyCapabilities& capabilities);

// The communication settings a family chosen offline writes; none for a
// number that is no family, which leaves the settings as they are.
struct OfflineSerialDefaults {
    int commProtocol = 0;
    int commConnection = 0;
    int maxAxis = 1;
    int activeAxis = 0;
    const char* speed = "19200";
};
std::optional<OfflineSerialDefaults> GetOfflineSerialDefaults(int family);

// The software version an offline version folder names ("PUXiVa0602" and
// "0602" give "V06.02"): the digits after the family word for the motion
// controllers; for the others a folder beginning with 'V' is the version
// itself, ZAL, GRU and UJ-ZAL take the digits after their word, KEL, WUN and
// HOP the whole name. NEV-S, no family, and a name with nothing after the
// family word give an empty text.
std::string OfflineSoftwareVersion(int family, const std::string& folder);
// The folder an offline drive loads its descriptors from: outside the motion
// controllers a name beginning with 'V' becomes its digits ("V06.02" gives
// "0602"); any other name stays.
std::string OfflineVersionFolder(int family, const std::string& folder);
// The version number a KEL, WUN or HOP version folder stands for: the
// folder's decimal reading ("0602" gives 602).
int32_t VersionFolderNumber(const std::string& versionFolder);

// An option word (GV35, GV36) says the option is installed when its
// characters 4 to 7 (counted from 1) are there and are not "0000". A shorter
// answer installs nothing.
bool IsOptionInstalled(const std::string& optionText);
