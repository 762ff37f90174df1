#include "platform/serial/PtyLink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace serial {

namespace {

constexpr char kPtyFolder[] = "/dev/pts/";

std::optional<std::string> LinkTarget(const std::string& path)
{
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size())
        return std::nullopt;
    target.resize(static_cast<size_t>(n));
    return target;
}

std::string SystemError(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

bool IsPtyLink(const std::string& path)
{
    const std::optional<std::string> target = LinkTarget(path);
    return target && target->rfind(kPtyFolder, 0) == 0 && target->find("/..") == std::string::npos;
}

bool PointPtyLink(const std::string& path, const std::string& target, std::string* error)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            *error = SystemError("cannot look at", path);
            return false;
        }
        // symlink never replaces what may have appeared meanwhile.
        if (::symlink(target.c_str(), path.c_str()) != 0) {
            *error = SystemError("cannot create the link", path);
            return false;
        }
        return true;
    }
    if (!IsPtyLink(path)) {
        *error = path + " exists and is not a link to a pseudo-terminal; it is left as it is";
        return false;
    }
    const std::string fresh = path + ".new-" + std::to_string(::getpid());
    ::unlink(fresh.c_str());  // a leftover of this pid's earlier try
    if (::symlink(target.c_str(), fresh.c_str()) != 0) {
        *error = SystemError("cannot create the link", fresh);
        return false;
    }
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
        *error = SystemError("cannot replace the link", path);
        ::unlink(fresh.c_str());
        return false;
    }
    return true;
}

void RemovePtyLink(const std::string& path, const std::string& target)
{
    if (LinkTarget(path) == target)
        ::unlink(path.c_str());
}

void RemovePtyLinkThenClose(const std::string& path, const std::string& target, const std::function<void()>& close)
{
    RemovePtyLink(path, target);
    if (close)
        close();
}

}  // namespace serial
