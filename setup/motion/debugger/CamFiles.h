#pragma once
// The cam editor host's arguments: the cam-file list of dialog 144 as the
// values and project names of the cam-files method, and the answer to the
// editor's request for the program's temporary folder.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Controls of dialog 144 and form 156.
inline constexpr int kIdCamFileGrid = 1686;
inline constexpr int kIdCamFileBrowse = 1647;
inline constexpr int kIdCamFileEdit = 1645;
inline constexpr int kIdCamFileLabel = 1646;
inline constexpr int kIdCamAddRow = 1692;
inline constexpr int kIdCamDeleteRow = 1691;
inline constexpr int kIdCamEditorControl = 1638;
// Columns of the cam-file grid.
inline constexpr int kCamValueColumn = 1;
inline constexpr int kCamProjectColumn = 3;

struct CamFileRowText {
    std::string value;    // column 1
    std::string project;  // column 3
};

struct CamFileArguments {
    std::vector<uint32_t> values;
    std::vector<std::string> files;
    std::string camFile;
    bool operator==(const CamFileArguments&) const = default;
};

// Rows in order; a value that is not wholly an unsigned number passes 0.
CamFileArguments CamFileArgumentsOf(const std::vector<CamFileRowText>& rows, const std::string& camFile);

// The buffer must hold at least this many bytes to get the folder.
inline constexpr size_t kTempFolderBufferMin = 260;
inline constexpr size_t kTempFolderPathMax = 260;
// tmpFolder is the full path with its trailing separator. Writes the path
// without it and a zero byte to the start of the buffer; false when nothing
// was written (an empty or too long path, a buffer under 260 bytes).
bool AnswerTempFolderRequest(const std::string& tmpFolder, std::span<uint8_t> buffer);
