#include "tests/support/Unprivileged.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

bool RunUnprivileged(const std::function<bool()>& body)
{
    if (::geteuid() != 0)
        return body();
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

UnprivilegedProcess::UnprivilegedProcess(const std::function<bool()>& body)
{
    int report[2];
    int release[2];
    if (::pipe(report) != 0)
        return;
    if (::pipe(release) != 0) {
        ::close(report[0]);
        ::close(report[1]);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(report[0]);
        ::close(release[1]);
        const bool ok = ::setgid(kUnprivilegedUser) == 0 && ::setuid(kUnprivilegedUser) == 0 && body();
        const char result = ok ? '1' : '0';
        (void)!::write(report[1], &result, 1);
        char done;
        (void)!::read(release[0], &done, 1);
        ::_exit(0);
    }
    ::close(report[1]);
    ::close(release[0]);
    release_ = release[1];
    char result = '0';
    ok_ = pid_ > 0 && ::read(report[0], &result, 1) == 1 && result == '1';
    ::close(report[0]);
}

UnprivilegedProcess::~UnprivilegedProcess()
{
    if (release_ >= 0)
        ::close(release_);
    if (pid_ > 0)
        ::waitpid(pid_, nullptr, 0);
}

}  // namespace testsupport
