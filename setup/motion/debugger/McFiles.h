#pragma once
// The motion-program files dialog without widgets: the files of a folder by
// active extension, the names on the PC and in the drive, and the transfers
// of both directions as the dialog's timer hands them to one worker at a
// time.
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kDirectionUpload = 0;    // drive to PC
inline constexpr int kDirectionDownload = 1;  // PC to drive
inline constexpr int kDownloadTimerId = 666;
inline constexpr int kUploadTimerId = 999;
inline constexpr int kTransferPeriodMs = 300;
// The box of a folder that cannot be found; the path follows it directly.
inline constexpr const char* kFolderMissingText = "Folder does not exist";

// Controls of dialog 215.
inline constexpr int kIdBaseNameLabel = 1697;
inline constexpr int kIdBaseNameEdit = 1099;
inline constexpr int kIdTransferButton = 1696;
inline constexpr int kIdFileList = 1695;
inline constexpr int kIdBrowseButton = 1693;
inline constexpr int kIdFolderEdit = 1098;

struct McFileRow {
    std::string name;       // as on the PC
    std::string extension;  // the active extension it matched
    std::string driveName;  // "1" and the upper-case extension
    bool alarm = false;     // another file has the same extension
};

struct McFileListing {
    bool folderMissing = false;
    bool ambiguous = false;
    std::vector<McFileRow> rows;
};

// Files of the folder matching "*.<E>" for each extension in order (names
// matched without regard to case, in name order within an extension).
McFileListing ListMcFiles(const std::string& folder, const std::vector<std::string>& extensions);
// Download needs an unambiguous folder with files; upload only a folder.
bool TransferEnabled(const McFileListing& listing, int direction);

// One trailing '\' or '/' removed.
std::string WithoutTrailingSeparator(std::string_view folder);
// The last component of a folder without the part from its last dot:
// "C:\WORK\V1.2" gives "V1".
std::string FolderBaseName(std::string_view folder);
// "prog.mcc" gives "1.MCC".
std::string DriveFileNameFor(std::string_view localName);
// "<base>.<ext>" for each extension.
std::vector<std::string> UploadNames(const std::string& baseName, const std::vector<std::string>& extensions);
// Of those, the ones already in the folder (names matched without regard
// to case).
std::vector<std::string> ExistingUploadFiles(const std::string& folder, const std::string& baseName,
                                             const std::vector<std::string>& extensions);
// Of those, the ones not among the arrived names.
std::vector<std::string> MissingUploads(const std::string& baseName, const std::vector<std::string>& extensions,
                                        const std::vector<std::string>& arrived);

struct McDownloadJob {
    int drive = 0;
    std::string folder;
    std::string localName;
    std::string driveName;
};
struct McUploadJob {
    int drive = 0;
    std::string folder;
    std::string baseName;
};

// The transfer state of the dialog's two timers. A job is written on the
// user-interface thread before its busy flag is set; the worker reads it and
// clears the flag as its last step, with the names that arrived before it.
class McTransfers {
public:
    struct Effects {
        std::function<void(bool enabled)> enableDialog;
        // Starts a worker that runs RunDownload or RunUpload.
        std::function<void(const McDownloadJob& job)> startDownload;
        std::function<void(const McUploadJob& job)> startUpload;
        // Once after each upload: the names that arrived.
        std::function<void(const std::vector<std::string>& arrived)> uploadArrived;
        // Every tick after the upload ended: the list is to be refilled.
        std::function<void()> uploadEnded;
    };
    explicit McTransfers(Effects effects) : effects_(std::move(effects)) {}

    // The transfer button; true when the timer is to be started.
    bool BeginDownload();
    bool BeginUpload();
    // Timer 666 over the listed file names.
    void DownloadTick(int drive, const std::string& folder, const std::vector<std::string>& names);
    // Timer 999.
    void UploadTick(int drive, const std::string& folder, const std::string& baseName);

    // The workers' bodies.
    void RunDownload(const McDownloadJob& job, const std::function<int(const McDownloadJob&)>& writeTab);
    void RunUpload(const McUploadJob& job,
                   const std::function<std::vector<std::string>(const McUploadJob&)>& readAllTables);

    bool DownloadBusy() const { return downloadBusy_.load(); }
    bool UploadBusy() const { return uploadBusy_.load(); }
    int DownloadRow() const { return downloadRow_; }
    // The names of the last upload that arrived; read once UploadBusy is
    // clear.
    std::vector<std::string> Arrived() const { return arrived_; }
    bool UploadStarted() const { return uploadState_ == 0; }

private:
    Effects effects_;
    std::atomic<bool> downloadBusy_{false};
    std::atomic<bool> uploadBusy_{false};
    int downloadRow_ = -1;
    int uploadState_ = -1;
    bool uploadReported_ = true;
    std::vector<std::string> arrived_;
};
