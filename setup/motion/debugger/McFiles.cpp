#include "setup/motion/debugger/McFiles.h"

#include "platform/win/paths.h"
#include "platform/win/text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

McFileListing ListMcFiles(const std::string& folder, const std::vector<std::string>& extensions)
{
    McFileListing listing;
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        listing.folderMissing = true;
        return listing;
    }
    for (const std::string& extension : extensions) {
        const size_t first = listing.rows.size();
        for (const win::DirEntry& entry : win::ListDirectory(win::JoinPath(folder, "*." + extension))) {
            if (entry.isFolder)
                continue;
            listing.rows.push_back({entry.name, extension, "1." + win::AsciiUpper(extension), false});
        }
        if (listing.rows.size() - first >= 2) {
            listing.ambiguous = true;
            for (size_t i = first; i < listing.rows.size(); ++i)
                listing.rows[i].alarm = true;
        }
    }
    return listing;
}

bool TransferEnabled(const McFileListing& listing, int direction)
{
    if (listing.folderMissing)
        return false;
    if (direction == kDirectionDownload)
        return !listing.ambiguous && !listing.rows.empty();
    return true;
}

std::string WithoutTrailingSeparator(std::string_view folder)
{
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.remove_suffix(1);
    return std::string(folder);
}

std::string FolderBaseName(std::string_view folder)
{
    const std::string trimmed = WithoutTrailingSeparator(folder);
    const size_t slash = trimmed.find_last_of("\\/");
    std::string last = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    if (last.size() == 2 && last[1] == ':')
        return {};
    const size_t dot = last.rfind('.');
    if (dot != std::string::npos)
        last.erase(dot);
    return last;
}

std::string DriveFileNameFor(std::string_view localName)
{
    const std::string upper = win::AsciiUpper(localName);
    const size_t dot = upper.rfind('.');
    return "1" + (dot == std::string::npos ? std::string() : upper.substr(dot));
}

std::vector<std::string> UploadNames(const std::string& baseName, const std::vector<std::string>& extensions)
{
    std::vector<std::string> names;
    for (const std::string& extension : extensions)
        names.push_back(baseName + "." + extension);
    return names;
}

std::vector<std::string> ExistingUploadFiles(const std::string& folder, const std::string& baseName,
                                             const std::vector<std::string>& extensions)
{
    std::vector<std::string> existing;
    for (const std::string& name : UploadNames(baseName, extensions))
        for (const win::DirEntry& entry : win::ListDirectory(win::JoinPath(folder, name)))
            if (!entry.isFolder && win::EqualNoCase(entry.name, name))
                existing.push_back(entry.name);
    return existing;
}

std::vector<std::string> MissingUploads(const std::string& baseName, const std::vector<std::string>& extensions,
                                        const std::vector<std::string>& arrived)
{
    std::vector<std::string> missing;
    for (const std::string& name : UploadNames(baseName, extensions)) {
        const bool came = std::any_of(arrived.begin(), arrived.end(),
                                      [&](const std::string& a) { return win::EqualNoCase(a, name); });
        if (!came)
            missing.push_back(name);
    }
    return missing;
}

bool McTransfers::BeginDownload()
{
    downloadRow_ = -1;
    return !downloadBusy_.load();
}

bool McTransfers::BeginUpload()
{
    uploadState_ = -1;
    return !uploadBusy_.load();
}

void McTransfers::DownloadTick(int drive, const std::string& folder, const std::vector<std::string>& names)
{
    if (downloadRow_ + 1 >= static_cast<int>(names.size())) {
        if (!downloadBusy_.load())
            effects_.enableDialog(true);
        return;
    }
    if (downloadBusy_.load())
        return;
    ++downloadRow_;
    const std::string& name = names[static_cast<size_t>(downloadRow_)];
    // The name as listed: the folder's file system tells case apart.
    McDownloadJob job{drive, folder, name, DriveFileNameFor(name)};
    effects_.enableDialog(false);
    downloadBusy_.store(true);
    effects_.startDownload(job);
}

void McTransfers::UploadTick(int drive, const std::string& folder, const std::string& baseName)
{
    if (uploadBusy_.load())
        return;
    if (uploadState_ == -1) {
        uploadState_ = 0;
        effects_.enableDialog(false);
        arrived_.clear();
        uploadReported_ = false;
        uploadBusy_.store(true);
        effects_.startUpload({drive, folder, baseName});
        return;
    }
    if (!uploadReported_) {
        uploadReported_ = true;
        if (effects_.uploadArrived)
            effects_.uploadArrived(arrived_);
    }
    effects_.uploadEnded();
    effects_.enableDialog(true);
}

void McTransfers::RunDownload(const McDownloadJob& job, const std::function<int(const McDownloadJob&)>& writeTab)
{
    writeTab(job);
    downloadBusy_.store(false);
}

void McTransfers::RunUpload(const McUploadJob& job,
                            const std::function<std::vector<std::string>(const McUploadJob&)>& readAllTables)
{
    arrived_ = readAllTables(job);
    uploadBusy_.store(false);
}
