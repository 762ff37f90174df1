#include "platform/win/textfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

// Keeps the permissions a replaced file had; a new file gets 0644 (mkstemp makes 0600).
void CopyMode(const std::string& from, const std::string& to)
{
    struct stat st;
    if (::stat(from.c_str(), &st) == 0)
        ::chmod(to.c_str(), st.st_mode & 07777);
    else
        ::chmod(to.c_str(), 0644);
}

// Flushes, syncs and closes f, then renames temp over target. A second
// descriptor keeps the temporary file's lock until the rename is done, so no
// other save in the folder takes it for a leftover meanwhile.
bool CommitTemp(std::FILE* f, const std::string& temp, const std::string& target, bool failed)
{
    const int lockHolder = ::fcntl(fileno(f), F_DUPFD_CLOEXEC, 0);
    bool ok = !failed && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    ok = (std::fclose(f) == 0) && ok;
    if (ok) {
        CopyMode(target, temp);
        ok = ::rename(temp.c_str(), target.c_str()) == 0;
    }
    const int reason = errno;
    if (!ok)
        ::unlink(temp.c_str());
    if (lockHolder >= 0)
        ::close(lockHolder);
    errno = reason;
    return ok;
}

// A name OpenTempBeside makes: something, ".tmp", then mkstemp's six letters
// and digits.
bool IsTemporaryName(std::string_view name)
{
    constexpr std::string_view kMarker = ".tmp";
    constexpr size_t kRandomLength = 6;
    if (name.size() <= kMarker.size() + kRandomLength)
        return false;
    const std::string_view suffix = name.substr(name.size() - kMarker.size() - kRandomLength);
    if (suffix.substr(0, kMarker.size()) != kMarker)
        return false;
    for (char c : suffix.substr(kMarker.size()))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// An empty temporary file this new may still be between its creation and
// its lock in another process.
constexpr time_t kFreshTemporarySeconds = 2;

// Removes the temporary files in folder that a save left when its process
// died (killed, power lost): our name pattern, a plain file of this user
// with mkstemp's mode 0600 and one link, that nobody holds locked. A save
// in progress holds its file locked; anything else is left alone.
void RemoveDeadTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (!IsTemporaryName(name))
            continue;
        struct stat st{};
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held{};
        const bool ours = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_ino == st.st_ino &&
                          held.st_dev == st.st_dev && held.st_uid == ::geteuid() &&
                          (held.st_mode & 07777) == 0600 && held.st_nlink == 1;
        const bool fresh = held.st_size == 0 && now - held.st_ctim.tv_sec < kFreshTemporarySeconds;
        if (ours && !fresh && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            struct stat again{};
            if (::fstatat(dirFd, name, &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_ino == held.st_ino &&
                again.st_dev == held.st_dev)
                (void)::unlinkat(dirFd, name, 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Linux lets fopen open a folder, which then reads as an empty file.
std::FILE* OpenForReading(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    struct stat st;
    if (f && (::fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode))) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

}  // namespace

std::FILE* OpenTempBeside(const std::string& target, std::string& tempPath)
{
    RemoveDeadTemporaries(FolderOf(target));
    tempPath = target + ".tmpXXXXXX";
    int fd = mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0) {
        tempPath.clear();
        return nullptr;
    }
    // Held while the file is written and until it is renamed: the mark of a
    // save in progress. A file system without locks still saves.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    std::FILE* f = fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        tempPath.clear();
    }
    return f;
}

bool TextReader::Open(const std::string& path)
{
    Close();
    file_ = OpenForReading(path);
    return file_ != nullptr;
}

bool TextReader::ReadLine(std::string& line)
{
    line.clear();
    if (!file_)
        return false;
    int c;
    bool any = false;
    while ((c = std::getc(file_)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
    }
    if (!any)
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

void TextReader::Close()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

std::optional<std::vector<std::string>> ReadLines(const std::string& path)
{
    TextReader reader;
    if (!reader.Open(path))
        return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    return lines;
}

std::optional<std::string> ReadFileBytes(const std::string& path)
{
    std::FILE* f = OpenForReading(path);
    if (!f)
        return std::nullopt;
    std::string bytes;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok)
        return std::nullopt;
    return bytes;
}

std::optional<std::string> ReadFileHead(const std::string& path, size_t maxBytes)
{
    std::FILE* f = OpenForReading(path);
    if (!f)
        return std::nullopt;
    std::string bytes(maxBytes, '\0');
    const size_t n = maxBytes == 0 ? 0 : std::fread(bytes.data(), 1, maxBytes, f);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok)
        return std::nullopt;
    bytes.resize(n);
    return bytes;
}

bool TextWriter::Open(const std::string& path, Mode mode)
{
    Close();
    failed_ = false;
    target_ = path;
    if (mode == Mode::Append) {
        temp_.clear();
        file_ = std::fopen(path.c_str(), "ab");
    } else {
        file_ = OpenTempBeside(path, temp_);
    }
    failed_ = file_ == nullptr;
    return file_ != nullptr;
}

void TextWriter::Write(std::string_view text)
{
    if (!file_)
        return;
    size_t start = 0;
    while (start <= text.size()) {
        size_t lf = text.find('\n', start);
        size_t end = lf == std::string_view::npos ? text.size() : lf;
        if (end > start && std::fwrite(text.data() + start, 1, end - start, file_) != end - start)
            failed_ = true;
        if (lf == std::string_view::npos)
            break;
        if (std::fwrite("\r\n", 1, 2, file_) != 2)
            failed_ = true;
        start = lf + 1;
    }
}

bool TextWriter::Close()
{
    if (!file_)
        return !failed_;
    std::FILE* f = file_;
    file_ = nullptr;
    bool ok;
    if (temp_.empty()) {
        ok = !failed_ && std::fflush(f) == 0;
        ok = (std::fclose(f) == 0) && ok;
    } else {
        ok = CommitTemp(f, temp_, target_, failed_);
        temp_.clear();
    }
    failed_ = !ok;
    return ok;
}

void TextWriter::Abandon()
{
    if (!file_)
        return;
    std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

bool SaveFileSafely(const std::string& path, std::string_view bytes, std::string* error, int* systemError)
{
    if (systemError)
        *systemError = 0;
    std::string temp;
    std::FILE* f = OpenTempBeside(path, temp);
    if (!f) {
        const int e = errno;
        if (error)
            *error = "cannot create a file beside " + path + ": " + std::strerror(e);
        if (systemError)
            *systemError = e;
        return false;
    }
    bool failed = !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size();
    int savedErrno = errno;
    errno = 0;
    if (!CommitTemp(f, temp, path, failed)) {
        const int e = failed ? savedErrno : (errno ? errno : EIO);
        if (error)
            *error = "cannot write " + path + ": " + std::strerror(e);
        if (systemError)
            *systemError = e;
        return false;
    }
    return true;
}

}  // namespace win
