#pragma once
// The drive families: their numbers 1-12, their words (used in version-folder
// names and shown in the device dialogs), which of them are motion
// controllers, and the version folder a drive's GP5 value names.
#include <array>
#include <string>
#include <string_view>

// A drive record's m_Family holds one of these; FamilyNone until identified.
enum DriveFamily : int {
    FamilyNone = -1,
    FamilyKEL = 1,     // axis drive, the default family
    FamilyPUX = 2,     // motion controller
    FamilyWUN = 3,
    FamilyBEX = 4,     // motion controller
    FamilyZAL = 5,     // regenerative power supply
    FamilyPUXi = 6,    // motion controller
    FamilyBEXi = 7,    // motion controller
    FamilyHOP = 8,
    FamilyPUXiVa = 9,  // motion controller
    FamilyGRU = 10,
    FamilyNEVS = 11,
    FamilyUJZAL = 12,  // power supply
};

constexpr int kDriveFamilyCount = 12;

// Indexed by family number; entry 0 is empty and is no family.
extern const std::array<std::string_view, kDriveFamilyCount + 1> DriveFamilyNames;

bool IsDriveFamily(int family);  // 1-12
// The family's word, empty for a number outside 1-12.
std::string GetDriveFamilyName(int family);
// The family whose word equals the text exactly (case matters: PUXi, PUXiVa), -1 when none.
int FindDriveFamily(std::string_view word);
// PUX, BEX, PUXi, BEXi and PUXiVa.
bool IsMcDriveFamily(int family);
// ZAL, UJ-ZAL, GRU and NEV-S: identification sets a fixed kind and read mode.
bool IsFixedKindFamily(int family);

// A folder name that may stand below DESCRIP: 1-64 characters of ASCII
// letters, digits, '-', '_', '.' and inner blanks, not beginning with '.'. So
// a name never holds a separator, never is or climbs through "..", and never
// names an absolute path.
bool IsSafeFolderName(std::string_view name);

// The version folder of a drive from its GP5 value: the family word followed
// by the value for every family but KEL, WUN, HOP and no family, which use the
// value alone. Empty when the result is not a safe folder name, so a value
// from the drive never leads outside DESCRIP.
std::string VersionFolderFor(int family, std::string_view gp5Value);
