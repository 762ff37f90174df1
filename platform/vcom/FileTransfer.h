#pragma once
// The PC's side of a drive file transfer (VCOM_ReadTab, VCOM_WriteTab): the
// local file in its folder, read whole before anything is sent, and
// replaced (a temporary file beside it, then a rename) only once the drive's
// content has come whole and checked, so a failed transfer leaves the old
// local file as it was.
#include "platform/vcom/DriveLink.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcom {

// The file localName of the folder localDir on this machine. The folder is a
// path of the program ('\' or '/' separated; a relative one is taken from the
// program folder, an empty one is the program folder itself) or an absolute
// path.
std::string LocalFilePath(std::string_view localDir, std::string_view localName);

// Reads the local file whole: kOk, kLocalFileError when it is missing, no
// plain file or unreadable, kTransferFailed when it is larger than a drive
// file can be.
int ReadLocalFile(const std::string& path, std::vector<uint8_t>& content);
// Replaces the local file with the content, creating missing folders:
// kOk or kLocalFileError.
int SaveLocalFile(const std::string& path, const std::vector<uint8_t>& content);

// The drive file that remoteName names (a name or a pattern such as
// "*.MOT": the drive picks the file) into localDir/localName. localName is
// a plain name (no wildcard).
int ReadTable(DriveLink& link, std::string_view localDir, std::string_view remoteName, std::string_view localName,
              const TransferCallback& progress);
// The local file localDir/localName to the drive file remoteName (no
// wildcard). localName may be a pattern: the first matching file of the
// folder in name order is sent.
int WriteTable(DriveLink& link, std::string_view localDir, std::string_view localName, std::string_view remoteName,
               const TransferCallback& progress);

}  // namespace vcom
