#include "platform/win/instance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

constexpr mode_t kLockFileMode = 0644;
constexpr mode_t kPrivateFolderMode = 0700;

// A folder of ours that neither group nor others may enter.
bool IsPrivateFolder(const struct stat& st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool IsAbsolute(const char* path)
{
    return path && path[0] == '/';
}

}  // namespace

FolderLock::State FolderLock::TryLock(const std::string& path)
{
    if (fd_ >= 0)
        return State::Held;
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    bool exists = true;
    int fd = ::open(path.c_str(), O_RDONLY | flags);
    if (fd < 0 && errno == ENOENT) {
        exists = false;
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | flags, kLockFileMode);
        if (fd < 0 && errno == EEXIST) {
            exists = true;
            fd = ::open(path.c_str(), O_RDONLY | flags);
        }
    }
    if (fd < 0) {
        // A file stands there that we may not open: someone else's lock.
        return exists && errno != ENOENT ? State::InUse : State::Unavailable;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return State::InUse;
    }
    // The umask may have taken the others' read bit; they need it to lock.
    if (!exists)
        (void)::fchmod(fd, kLockFileMode);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        return e == EWOULDBLOCK ? State::InUse : State::Unavailable;
    }
    fd_ = fd;
    return State::Held;
}

void FolderLock::Release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::string PrivateRuntimeFolder()
{
    struct stat st{};
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsAbsolute(runtime) && ::stat(runtime, &st) == 0 && IsPrivateFolder(st))
        return runtime;

    const char* tmp = std::getenv("TMPDIR");
    std::string folder = IsAbsolute(tmp) ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    folder += "/tarvik-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
        return {};
    // Whatever stands there must be our own folder, not a link to one.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), kPrivateFolderMode) != 0)
        return {};
    return folder;
}

std::optional<uid_t> PeerUser(int socketFd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

}  // namespace win
