#pragma once
// The program's file choosers behind one service. The open and save helpers
// below are what every command calls; the service shows the dialog. The
// program installs the Qt dialogs; tests install ScriptedFileDialogs. With
// no service installed every dialog answers Cancel.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// The flags callers pass (the values Windows gives them).
inline constexpr uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr uint32_t OFN_HIDEREADONLY = 0x00000004;
inline constexpr uint32_t OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr uint32_t OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr uint32_t OFN_FILEMUSTEXIST = 0x00001000;

struct FileDialogRequest {
    bool open = true;             // false: a save dialog
    std::string title;
    std::string initialFolder;
    std::string defaultExtension;
    std::string fileName;         // proposed name
    uint32_t flags = 0;
    // Description and pattern strings, each ended by a NUL, the whole ended
    // by one more NUL ("Parameters\0*.par\0All Files (*.*)\0*.*\0\0").
    std::string filter;
};

struct FileDialogResult {
    std::vector<std::string> paths;  // one unless the request allows several
    std::string typePattern;         // the pattern of the type chosen ("*.PAR")
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // No value when the user cancelled.
    virtual std::optional<FileDialogResult> Run(const FileDialogRequest& request) = 0;
};

// Not owned; null removes it.
void SetFileDialogService(FileDialogService* service);
FileDialogService* CurrentFileDialogService();

// The '|'-separated filter of ShowFileDialog ("Parameters(*.par)|*.par||")
// as the NUL-separated form of FileDialogRequest::filter.
std::string PipeFilterToNul(const std::string& filter);

// OK: path becomes the chosen path, true. Cancel: path unchanged, false.
// path holds the initial folder on the way in. unused is never written.
bool ShowFileDialog(std::string& path, std::string& unused, const std::string& title, bool open,
                    const std::string& defaultExtension, const std::string& fileName, uint32_t flags,
                    const std::string& pipeFilter);
// The same over a NUL-separated filter; typePattern gets the chosen type's
// pattern.
bool ShowTypedFileDialog(std::string& path, std::string& typePattern, const std::string& title, bool open,
                         const std::string& defaultExtension, const std::string& fileName, uint32_t flags,
                         const std::string& nulFilter);
// Several files: paths is emptied and gets every chosen path in order.
bool ShowMultiFileDialog(std::vector<std::string>& paths, std::string& typePattern,
                         const std::string& initialFolder, const std::string& title, bool open,
                         const std::string& defaultExtension, const std::string& fileName, uint32_t flags,
                         const std::string& nulFilter);

// Answers from a script, in order, and remembers every request. An empty
// script answers Cancel.
class ScriptedFileDialogs : public FileDialogService {
public:
    std::optional<FileDialogResult> Run(const FileDialogRequest& request) override;

    void Answer(std::vector<std::string> paths, std::string typePattern = {});
    void AnswerCancel();

    std::deque<std::optional<FileDialogResult>> answers;
    std::vector<FileDialogRequest> requests;
};
