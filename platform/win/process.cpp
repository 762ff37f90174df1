#include "platform/win/process.h"

#include "platform/win/numbers.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/close_range.h>

extern char** environ;

namespace win {

namespace {

// What a child writes into the report pipe. The pipe closes on a successful
// exec, so silence means the program runs. Eight bytes are below PIPE_BUF:
// each write arrives whole, whichever of two writers comes first.
enum class Stage : int { Started = 1, Folder, Input, Exec, Fork };
struct ChildReport {
    int stage = 0;
    int value = 0;  // errno, or the pid for Started
};

// Everything the child needs, built before fork: between fork and exec only
// async-signal-safe calls are made, so nothing there may allocate.
struct Launch {
    std::string program;
    std::vector<char*> argv;  // null-terminated, pointing into the caller's strings
    const char* folder = nullptr;
};

std::string CurrentFolder()
{
    std::string buffer(256, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

bool IsExecutableFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The path execve gets, or the errno that stands for "not found here".
// Looking up a bare name ourselves (and not with execvp) keeps a file without
// "#!" from being handed to /bin/sh.
int ResolveProgram(const std::string& name, std::string& path)
{
    if (name.find('/') != std::string::npos) {
        if (name.front() == '/') {
            path = name;
        } else {
            std::string cwd = CurrentFolder();
            if (cwd.empty())
                return errno != 0 ? errno : ENOENT;
            path = cwd + "/" + name;
        }
        return 0;
    }
    const char* searchPath = ::getenv("PATH");
    std::string_view entries = searchPath != nullptr ? searchPath : "/usr/local/bin:/usr/bin:/bin";
    bool sawOne = false;
    while (!entries.empty()) {
        size_t colon = entries.find(':');
        std::string_view folder = entries.substr(0, colon);
        entries = colon == std::string_view::npos ? std::string_view() : entries.substr(colon + 1);
        if (folder.empty())
            continue;
        std::string candidate = std::string(folder) + "/" + name;
        if (IsExecutableFile(candidate)) {
            path = std::move(candidate);
            return 0;
        }
        if (::access(candidate.c_str(), F_OK) == 0)
            sawOne = true;
    }
    return sawOne ? EACCES : ENOENT;
}

ProcessError ErrorFromExecErrno(int errnum)
{
    switch (errnum) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return ProcessError::NotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return ProcessError::AccessDenied;
    case ENOEXEC:
    case ELIBBAD:
    case EINVAL:
    case ETXTBSY: return ProcessError::NotExecutable;
    default: return ProcessError::StartFailed;
    }
}

ProcessResult Failure(ProcessError error, int errnum)
{
    ProcessResult r;
    r.error = error;
    r.systemError = errnum;
    return r;
}

bool HasNul(const std::string& text)
{
    return text.find('\0') != std::string::npos;
}

// Fills launch, or returns the failure that stops the start.
ProcessResult Prepare(const std::vector<std::string>& argv, const std::string& folder, Launch& launch)
{
    if (argv.empty() || argv.front().empty())
        return Failure(ProcessError::NoProgram, 0);
    for (const std::string& arg : argv)
        if (HasNul(arg))
            return Failure(ProcessError::BadArgument, 0);
    if (HasNul(folder))
        return Failure(ProcessError::BadArgument, 0);
    if (int e = ResolveProgram(argv.front(), launch.program); e != 0)
        return Failure(ErrorFromExecErrno(e), e);
    launch.argv.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        launch.argv.push_back(const_cast<char*>(arg.c_str()));
    launch.argv.push_back(nullptr);
    launch.folder = folder.empty() ? nullptr : folder.c_str();
    return {};
}

void WriteReport(int fd, Stage stage, int value)
{
    ChildReport report{static_cast<int>(stage), value};
    while (::write(fd, &report, sizeof report) < 0 && errno == EINTR) {
    }
}

[[noreturn]] void ReportAndExit(int fd, Stage stage, int errnum)
{
    WriteReport(fd, stage, errnum);
    ::_exit(127);
}

// Marks every descriptor from 3 up close-on-exec; the report pipe then
// still works until the exec closes it.
void CloseInheritedDescriptors()
{
    if (::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    for (int fd = 3; fd < 4096; ++fd) {
        int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0)
            (void)::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

// The child side: only async-signal-safe calls from here on.
[[noreturn]] void ExecChild(const Launch& launch, int reportFd)
{
    // Handlers are reset by exec, but ignored signals and the mask are
    // inherited; the program should start as from a fresh login.
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction defaults{};
    defaults.sa_handler = SIG_DFL;
    ::sigemptyset(&defaults.sa_mask);
    for (int s = 1; s < NSIG; ++s)
        (void)::sigaction(s, &defaults, nullptr);

    if (launch.folder != nullptr && ::chdir(launch.folder) != 0)
        ReportAndExit(reportFd, Stage::Folder, errno);
    int input = ::open("/dev/null", O_RDONLY);
    if (input < 0)
        ReportAndExit(reportFd, Stage::Input, errno);
    if (input != STDIN_FILENO) {
        if (::dup2(input, STDIN_FILENO) < 0)
            ReportAndExit(reportFd, Stage::Input, errno);
        ::close(input);
    }
    CloseInheritedDescriptors();
    ::execve(launch.program.c_str(), launch.argv.data(), environ);
    ReportAndExit(reportFd, Stage::Exec, errno);
}

// Reads reports until every writer has closed the pipe.
ProcessResult ReadReports(int fd)
{
    ProcessResult result;
    for (;;) {
        ChildReport report;
        ssize_t n = ::read(fd, &report, sizeof report);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (n != static_cast<ssize_t>(sizeof report)) {
            result.error = ProcessError::StartFailed;
            break;
        }
        switch (static_cast<Stage>(report.stage)) {
        case Stage::Started: result.pid = report.value; break;
        case Stage::Folder:
            result.error = ProcessError::BadFolder;
            result.systemError = report.value;
            break;
        case Stage::Exec:
            result.error = ErrorFromExecErrno(report.value);
            result.systemError = report.value;
            break;
        case Stage::Input:
        case Stage::Fork:
        default:
            result.error = ProcessError::StartFailed;
            result.systemError = report.value;
            break;
        }
    }
    if (!result.Ok())
        result.pid = 0;
    return result;
}

// Reaps pid and returns its wait status, or -1 when it cannot be had (a
// SIGCHLD set to SIG_IGN lets the system reap it first).
int Reap(pid_t pid)
{
    int status = 0;
    for (;;) {
        pid_t r = ::waitpid(pid, &status, 0);
        if (r == pid)
            return status;
        if (r < 0 && errno == EINTR)
            continue;
        return -1;
    }
}

void ApplyStatus(int status, ProcessResult& result)
{
    if (status < 0)
        return;
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
}

int OpenProcessHandle(pid_t pid)
{
#ifdef SYS_pidfd_open
    int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0)
        (void)::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
#else
    (void)pid;
    return -1;
#endif
}

// True when the child has ended (it is left for Reap), false when timeoutMs
// ran out first. Without a process descriptor (kernels before 5.3) it polls.
bool WaitForExit(pid_t pid, int handle, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    if (timeoutMs < 0)
        return true;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left < 0)
            left = 0;
        if (handle >= 0) {
            pollfd p{handle, POLLIN, 0};
            int rc = ::poll(&p, 1, static_cast<int>(left));
            if (rc > 0)
                return true;
            if (rc < 0 && errno != EINTR)
                handle = -1;  // fall back to polling below
            else if (rc == 0)
                return false;
            continue;
        }
        siginfo_t info{};
        int rc = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if ((rc == 0 && info.si_pid != 0) || (rc < 0 && errno == ECHILD))
            return true;
        if (left == 0)
            return false;
        ::usleep(static_cast<useconds_t>(left < 5 ? left : 5) * 1000);
    }
}

void SignalGroup(pid_t pid, int signal)
{
    (void)::kill(-pid, signal);
    (void)::kill(pid, signal);
}

}  // namespace

ProcessResult StartProcess(const std::vector<std::string>& argv, const std::string& workingFolder)
{
    Launch launch;
    if (ProcessResult failed = Prepare(argv, workingFolder, launch); !failed.Ok())
        return failed;
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return Failure(ProcessError::StartFailed, errno);
    pid_t middle = ::fork();
    if (middle < 0) {
        int e = errno;
        ::close(pipe[0]);
        ::close(pipe[1]);
        return Failure(ProcessError::StartFailed, e);
    }
    if (middle == 0) {
        // A short-lived middle process: the program becomes its child in a
        // new session and is handed to init when the middle one exits, so we
        // reap only the middle one and never leave a zombie.
        ::close(pipe[0]);
        if (::setsid() < 0)
            ReportAndExit(pipe[1], Stage::Fork, errno);
        pid_t program = ::fork();
        if (program < 0)
            ReportAndExit(pipe[1], Stage::Fork, errno);
        if (program == 0)
            ExecChild(launch, pipe[1]);
        WriteReport(pipe[1], Stage::Started, program);
        ::_exit(0);
    }
    ::close(pipe[1]);
    ProcessResult result = ReadReports(pipe[0]);
    ::close(pipe[0]);
    (void)Reap(middle);
    return result;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& workingFolder, int timeoutMs)
{
    Launch launch;
    if (ProcessResult failed = Prepare(argv, workingFolder, launch); !failed.Ok())
        return failed;
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return Failure(ProcessError::StartFailed, errno);
    pid_t child = ::fork();
    if (child < 0) {
        int e = errno;
        ::close(pipe[0]);
        ::close(pipe[1]);
        return Failure(ProcessError::StartFailed, e);
    }
    if (child == 0) {
        ::close(pipe[0]);
        // Its own group, so a time-out also stops what it started.
        (void)::setpgid(0, 0);
        ExecChild(launch, pipe[1]);
    }
    (void)::setpgid(child, child);  // either side may win; both ask the same
    ::close(pipe[1]);
    ProcessResult result = ReadReports(pipe[0]);
    ::close(pipe[0]);
    if (!result.Ok()) {
        (void)Reap(child);
        return result;
    }
    result.pid = child;

    int handle = OpenProcessHandle(child);
    if (!WaitForExit(child, handle, timeoutMs)) {
        // The child is not reaped until the group is killed, so its pid (the
        // group's id) cannot be reused by another process meanwhile.
        SignalGroup(child, SIGTERM);
        (void)WaitForExit(child, handle, kTerminateGraceMs);
        SignalGroup(child, SIGKILL);
        result.error = ProcessError::TimedOut;
    }
    if (handle >= 0)
        ::close(handle);
    ApplyStatus(Reap(child), result);
    return result;
}

std::string ProcessErrorText(const ProcessResult& result, const std::string& program)
{
    const std::string name = "\"" + program + "\"";
    std::string text;
    switch (result.error) {
    case ProcessError::Ok:
        if (result.signal != 0)
            text = name + " was ended by signal " + FormatInt(result.signal);
        else if (result.exitCode > 0)
            text = name + " ended with exit code " + FormatInt(result.exitCode);
        else if (result.exitCode == 0)
            text = name + " finished";
        else
            text = name + " was started";
        break;
    case ProcessError::NoProgram: text = "No program was given to start; check the program path in the settings"; break;
    case ProcessError::BadArgument: text = "Cannot start " + name + ": an argument holds a NUL character"; break;
    case ProcessError::NotFound:
        text = "Cannot start " + name + ": the program does not exist; check its path in the settings";
        break;
    case ProcessError::AccessDenied:
        text = "Cannot start " + name + ": it may not be run (not executable, or a folder); check its permissions";
        break;
    case ProcessError::NotExecutable:
        text = "Cannot start " + name + ": it is not a program this system can run";
        break;
    case ProcessError::BadFolder:
        text = "Cannot start " + name + ": its working folder does not exist or cannot be entered";
        break;
    case ProcessError::StartFailed: text = "Cannot start " + name + ": the system could not create a process"; break;
    case ProcessError::TimedOut: text = name + " did not finish in the time allowed and was stopped"; break;
    }
    if (result.systemError != 0) {
        char buffer[128];
        text += " (";
        text += ::strerror_r(result.systemError, buffer, sizeof buffer);
        text += ")";
    }
    return text;
}

}  // namespace win
