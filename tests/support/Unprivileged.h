#pragma once
// Tests run as root in CI, where file permissions stop nothing.
#include <functional>
#include <sys/types.h>

namespace testsupport {

// Runs body as user and group 65534 in a forked child when the tests run as
// root, so that permissions really hold; in place otherwise. The body's result.
bool RunUnprivileged(const std::function<bool()>& body);

// The user id RunUnprivileged and UnprivilegedProcess run as.
inline constexpr uid_t kUnprivilegedUser = 65534;

// Runs body as that user in a forked child (root only: check geteuid first)
// and waits for its result; the child then lives on, holding what body made
// (locks, sockets), until this object is destroyed.
class UnprivilegedProcess {
public:
    explicit UnprivilegedProcess(const std::function<bool()>& body);
    ~UnprivilegedProcess();
    UnprivilegedProcess(const UnprivilegedProcess&) = delete;
    UnprivilegedProcess& operator=(const UnprivilegedProcess&) = delete;

    // Whether the child became that user and body returned true.
    bool Ok() const { return ok_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool ok_ = false;
};

}  // namespace testsupport
