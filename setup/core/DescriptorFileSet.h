#pragma once
// The files a version folder must hold before a drive's descriptor is
// loaded, and which of them are missing. With F = "DESCRIP\<folder>\" and
// L = "." + the first three characters of the Language setting, in order:
//   F Descriptor.cfg                        when it exists (items folder), else
//   F PAR.DSC, F PAR L, F VAR.DSC, F VAR L, F COMMAND L     (DSC folder)
//   F ERROR L                               always
//   F WARNING L                             not a motion controller
//   F HARD L                                not a motion controller, nor ZAL, UJ-ZAL, GRU
//   DESCRIP\MOTOR.DSC                       as HARD, and software version below 601
//   F MOTOR.DSC                             a motion controller
// descriptorEx.cfg, TOOLS.DSC, ERRORPLCINFO and the symbol files are never
// required. Names match without regard to case.
#include <string>
#include <vector>

class NvDriveInfo;

// The program paths of the list above for the drive's family, motion
// controller flag and software version. Empty when the folder or the
// language is no safe part of a file name (DriveFamily.h), so nothing
// outside DESCRIP is ever looked at.
std::vector<std::string> RequiredDescriptorFiles(const NvDriveInfo& drive, const std::string& folder,
                                                 const std::string& language);

// missing is emptied, then gets the full path (resolved below the program
// folder) of each program path in files, in order, that names no file; a
// folder of that name is no file. True when none is missing.
bool FindMissingFiles(const std::vector<std::string>& files, std::vector<std::string>& missing);

// FindMissingFiles of RequiredDescriptorFiles. A folder or language that is
// not safe gives false, with the full path of "DESCRIP\<folder>" as the one
// missing entry.
bool CheckDescriptorFiles(const NvDriveInfo& drive, const std::string& folder, const std::string& language,
                          std::vector<std::string>& missing);
