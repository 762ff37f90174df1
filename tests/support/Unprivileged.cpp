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

}  // namespace testsupport
