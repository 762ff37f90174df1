#pragma once
// The version folders the device and version dialogs offer: the subfolders
// of the program folder's DESCRIP that a family's pattern matches (DOS
// wildcards, case ignored: win::WildcardMatch), and the one preselected.
#include <string>
#include <vector>

namespace versions {

// The pattern of a family ("DESCRIP\PUX????"); "DESCRIP\*.*" for KEL, WUN,
// HOP and none. PUXiVa, which the drives give no pattern, lists
// "DESCRIP\PUXiVa*". The families named by a word and the version digits
// take three or four digits (PUX602 as a Modbus GP5 reads, PUX0602).
std::string FolderPatternOf(int family);
// The version dialog's pattern: every folder for a folder of another kind or
// while disconnected, else the current drive's family pattern for PUX, BEX,
// PUXi and BEXi; empty (nothing listed) for any other family.
std::string VersionDialogPattern(bool motionControllerFolder, int connectionStatus, int family);

// The folders a program path with a pattern names, in name order, without
// "." and ".."; none for an empty pattern.
std::vector<std::string> ListVersionFolders(const std::string& pattern);

// The entry the stored folder selects: the first that begins with it
// (case ignored), else the first; -1 for an empty list.
int PreselectedFolder(const std::vector<std::string>& folders, const std::string& stored);

// A folder of a motion controller: it begins with "PUX" or "BEX" exactly.
bool IsMotionControllerFolder(const std::string& folder);

}  // namespace versions
