#pragma once
// The program's file choosers behind one service. The open and save helpers
// below are what every command calls; the service shows the dialog. The
// program installs the Qt dialogs; tests install ScriptedFileDialogs. With
// no service installed every dialog answers Cancel.
#include <cstdint>
#include <deque>
#include <functional>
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
    // Told the 1-based index of the type shown when the dialog opens and of
    // each type the user chooses after (the caller follows the type even
    // when the dialog is cancelled). May be empty.
    std::function<void(int index)> typeChanged;
};

struct FileDialogResult {
    std::vector<std::string> paths;  // one unless the request allows several
    std::string typePattern;         // the pattern of the type chosen ("*.PAR")
};

// The folder chooser (CFolderDialog).
inline constexpr uint32_t BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr uint32_t BIF_STATUSTEXT = 0x0004;

struct FolderDialogRequest {
    std::string title;
    std::string initialFolder;  // selected when the chooser opens; may be empty
    uint32_t flags = 0;         // BIF_ flags
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // No value when the user cancelled.
    virtual std::optional<FileDialogResult> Run(const FileDialogRequest& request) = 0;
    // The chosen folder; no value when the user cancelled, an empty text
    // when the choice has no folder of the file system. The base class
    // cancels.
    virtual std::optional<std::string> RunFolder(const FolderDialogRequest& request);
};

// Not owned; null removes it.
void SetFileDialogService(FileDialogService* service);
FileDialogService* CurrentFileDialogService();

// One dialog through the installed service: no value for Cancel, without a
// service, and for an answer without a path.
std::optional<FileDialogResult> RunFileDialog(const FileDialogRequest& request);
std::optional<std::string> RunFolderDialog(const FolderDialogRequest& request);

// The '|'-separated filter of ShowFileDialog ("Parameters(*.par)|*.par||")
// as the NUL-separated form of FileDialogRequest::filter.
std::string PipeFilterToNul(const std::string& filter);
// A filter in either form as the NUL-separated one: a text without NUL is
// taken as '|'-separated.
std::string NulFilter(const std::string& filter);

// The entries of a NUL-separated filter, in order, up to its first empty
// string; a description without a pattern ends the list.
struct FileFilterEntry {
    std::string description;
    std::string pattern;  // as written ("*.par", "*.mot;*.dat")
};
std::vector<FileFilterEntry> ParseFileFilter(const std::string& nulFilter);
// The pattern of entry index (1-based) as written in the filter; empty past
// the last entry. Index 0 (no type reported yet) gives the first pattern.
std::string TypePatternAt(const std::string& nulFilter, int index);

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
    std::optional<std::string> RunFolder(const FolderDialogRequest& request) override;

    void Answer(std::vector<std::string> paths, std::string typePattern = {});
    void AnswerCancel();
    void AnswerFolder(std::string folder);
    void AnswerFolderCancel();

    std::deque<std::optional<FileDialogResult>> answers;
    std::vector<FileDialogRequest> requests;
    // The types (1-based) the user shows in the next dialog, in order,
    // before it answers; told to its typeChanged after the opening index 1.
    std::vector<int> typeChoices;
    std::deque<std::optional<std::string>> folderAnswers;
    std::vector<FolderDialogRequest> folderRequests;
};
