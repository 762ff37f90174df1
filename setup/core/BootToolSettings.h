#pragma once
// Where the outside programs of the firmware loading are: the flash
// programmer and the hex conversion utility, two settings of section USER
// in Config\Tarvik.ini beside each other, and the folder they work in. A
// relative value is taken from the program folder, an absolute one as it
// stands; an empty or missing value is the default. Read afresh on every
// call, so an edit of the file applies to the next start.
#include <string>

inline constexpr const char* kBootToolsSection = "USER";
inline constexpr const char* kFlashProgrammerPathKey = "FlashProgrammerPath";
inline constexpr const char* kDefaultFlashProgrammerPath = "C2oooProg\\c2prog.exe";
inline constexpr const char* kHexUtilityPathKey = "HexUtilityPath";
inline constexpr const char* kDefaultHexUtilityPath = "C2oooProg\\hex2000.exe";
// The programmer finds the converted file in this folder of the program
// folder, where the converter writes it.
inline constexpr const char* kBootToolsFolder = "C2oooProg";

// A program path of a setting as a path of this system.
std::string BootToolPath(const std::string& setting, const std::string& defaultPath);
std::string FlashProgrammerPath();
std::string HexUtilityPath();
// <program folder>/C2oooProg.
std::string BootToolsFolder();
