#include "tests/support/FullDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace testsupport {

namespace {

constexpr int kUnavailable = 77;

bool WriteText(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// A mount namespace of our own: root may make one at once; another user
// first becomes root of a user namespace of its own.
bool PrivateMounts()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        WriteText("/proc/self/setgroups", "deny");
        if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool FillToTheLastByte(const std::string& folder)
{
    const std::string path = folder + "/filler";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::vector<char> block(4096, 'x');
    for (;;) {
        const ssize_t n = ::write(fd, block.data(), block.size());
        if (n > 0)
            continue;
        const int error = errno;
        // Whatever space is left in a last partial block goes too.
        while (::write(fd, block.data(), 1) == 1) {
        }
        ::close(fd);
        return n < 0 && error == ENOSPC;
    }
}

}  // namespace

FullDiskOutcome RunWithFullDisk(const std::string& folder, const std::function<bool()>& body)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return FullDiskOutcome::Unavailable;
    if (pid == 0) {
        if (!PrivateMounts() || ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0 ||
            !FillToTheLastByte(folder))
            ::_exit(kUnavailable);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status))
        return FullDiskOutcome::Failed;
    switch (WEXITSTATUS(status)) {
    case 0: return FullDiskOutcome::Passed;
    case kUnavailable: return FullDiskOutcome::Unavailable;
    default: return FullDiskOutcome::Failed;
    }
}

}  // namespace testsupport
