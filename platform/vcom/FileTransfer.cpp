#include "platform/vcom/FileTransfer.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/NativeClient.h"
#include "platform/win/paths.h"
#include "platform/win/textfile.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

namespace vcom {

namespace {

bool HasWildcard(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

}  // namespace

std::string LocalFilePath(std::string_view localDir, std::string_view localName)
{
    size_t end = localDir.size();
    while (end > 1 && IsSeparator(localDir[end - 1]))
        --end;
    std::string_view folder = localDir.substr(0, end);
    if (folder.empty())
        return win::ResolvePath(localName);
    std::string joined(folder);
    if (!IsSeparator(joined.back()))
        joined.push_back('/');
    joined.append(localName);
    return win::ResolvePath(joined);
}

int ReadLocalFile(const std::string& path, std::vector<uint8_t>& content)
{
    content.clear();
    std::error_code error;
    // A FIFO or a device would block the read or never end.
    if (!std::filesystem::is_regular_file(path, error))
        return kLocalFileError;
    uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return kLocalFileError;
    if (size > native::kMaxFileBytes)
        return kTransferFailed;
    std::optional<std::string> bytes = win::ReadFileBytes(path);
    if (!bytes || bytes->size() > native::kMaxFileBytes)
        return kLocalFileError;
    content.assign(bytes->begin(), bytes->end());
    return kOk;
}

// A full disk (or a used-up quota) is told apart: no folder or permission
// the user could check would mend it.
int LocalWriteError(int errnum)
{
    return errnum == ENOSPC || errnum == EDQUOT ? kLocalDiskFull : kLocalFileError;
}

int SaveLocalFile(const std::string& path, const std::vector<uint8_t>& content)
{
    errno = 0;
    if (!win::CreateParentFolders(path))
        return LocalWriteError(errno);
    std::string_view bytes(reinterpret_cast<const char*>(content.data()), content.size());
    errno = 0;
    // errno is that of the write, flush or close that failed: the clean-up
    // after it succeeds and leaves it.
    return win::SaveFileSafely(path, bytes) ? kOk : LocalWriteError(errno);
}

int ReadTable(DriveLink& link, std::string_view localDir, std::string_view remoteName, std::string_view localName,
              const TransferCallback& progress)
{
    if (link.Kind() != LinkKind::Native)
        return kNotPossibleOnLink;
    if (remoteName.empty() || localName.empty() || HasWildcard(localName))
        return kBadArgument;
    std::vector<uint8_t> content;
    if (int code = link.ReadFile(remoteName, content, progress); code != kOk)
        return code;
    return SaveLocalFile(LocalFilePath(localDir, localName), content);
}

int WriteTable(DriveLink& link, std::string_view localDir, std::string_view localName, std::string_view remoteName,
               const TransferCallback& progress)
{
    if (link.Kind() != LinkKind::Native)
        return kNotPossibleOnLink;
    if (remoteName.empty() || localName.empty() || HasWildcard(remoteName))
        return kBadArgument;
    std::string path = LocalFilePath(localDir, localName);
    if (HasWildcard(localName)) {
        const std::string pattern = path;
        const size_t slash = pattern.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
        path.clear();
        for (const win::DirEntry& entry : win::ListDirectory(pattern)) {
            if (!entry.isFolder) {
                path = folder + entry.name;
                break;
            }
        }
        if (path.empty())
            return kLocalFileError;
    }
    std::vector<uint8_t> content;
    if (int code = ReadLocalFile(path, content); code != kOk)
        return code;
    return link.WriteFile(remoteName, content, progress);
}

}  // namespace vcom
