#pragma once
// What a single running instance needs: a lock on the program folder that
// holds across users, a folder only this user can reach for the socket that
// a second start of the same user asks, and the user at the other end of
// such a socket.
#include <optional>
#include <string>
#include <sys/types.h>

namespace win {

// An advisory lock (flock) on a file in the program folder. The file is made
// readable by everyone, so an instance of another user can lock it too and
// sees it held; it is never removed (a removed file would let two instances
// lock two different files). The lock ends with the object or the process.
class FolderLock {
public:
    enum class State {
        Held,         // this object holds the lock
        InUse,        // another instance holds it (or a file we may not open stands there)
        Unavailable,  // no lock file can be made or opened (the folder cannot be written)
    };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Tries once, without waiting; a held lock is kept.
    State TryLock(const std::string& path);
    bool IsHeld() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

// A folder of this user that no other user may enter: $XDG_RUNTIME_DIR when it
// is an absolute path to such a folder, else "tarvik-<uid>" in $TMPDIR (when
// absolute) or /tmp, made with mode 0700. Empty when neither can be had (a
// fallback that exists but is a link, or another user's, or open to others).
std::string PrivateRuntimeFolder();

// The user of the process at the other end of a connected local (AF_UNIX)
// socket; nothing when the system cannot tell.
std::optional<uid_t> PeerUser(int socketFd);

}  // namespace win
