#include "platform/win/process.h"

#include "platform/win/numbers.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::TempDir;
using win::ProcessError;
using win::ProcessResult;
using win::RunProcess;
using win::StartProcess;

constexpr int kGenerousMs = 20000;  // for programs that end at once

bool FileExists(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

// Polls (bounded) until a file appears; programs we did not wait for write it.
bool WaitForFile(const std::string& path)
{
    for (int i = 0; i < 1000; ++i) {
        if (FileExists(path))
            return true;
        ::usleep(10000);
    }
    return false;
}

// True when a process is gone or only a zombie (a container's init may not
// reap the orphans we make).
bool ProcessEnded(int pid)
{
    if (::kill(pid, 0) != 0)
        return errno == ESRCH;
    std::string stat;
    int fd = ::open(("/proc/" + win::FormatInt(pid) + "/stat").c_str(), O_RDONLY);
    if (fd < 0)
        return true;
    char buffer[512];
    ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0)
        return true;
    stat.assign(buffer, static_cast<size_t>(n));
    size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z';
}

// The fields of /proc/<pid>/stat after the command name: [0] state, [1] ppid,
// [2] process group, [3] session.
std::vector<std::string> StatFields(const std::string& text)
{
    std::vector<std::string> fields;
    size_t paren = text.rfind(')');
    if (paren == std::string::npos)
        return fields;
    std::string field;
    for (size_t i = paren + 1; i < text.size(); ++i) {
        if (text[i] == ' ' || text[i] == '\n') {
            if (!field.empty())
                fields.push_back(field);
            field.clear();
        } else {
            field += text[i];
        }
    }
    if (!field.empty())
        fields.push_back(field);
    return fields;
}

bool NoChildLeft()
{
    int status = 0;
    return ::waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}

class ScopedPath {
public:
    explicit ScopedPath(const std::string& value)
    {
        if (const char* old = ::getenv("PATH"))
            old_ = old;
        ::setenv("PATH", value.c_str(), 1);
    }
    ~ScopedPath()
    {
        if (old_)
            ::setenv("PATH", old_->c_str(), 1);
        else
            ::unsetenv("PATH");
    }

private:
    std::optional<std::string> old_;
};

struct StartFailureCase {
    const char* name;
    std::vector<std::string> argv;  // "@" at the start of an entry stands for the temp folder
    std::string folder;             // same
    ProcessError expected;
};

void PrintTo(const StartFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartFailures : public ::testing::TestWithParam<StartFailureCase> {};

// Both ways of starting refuse the same things the same way, and the user
// gets a sentence naming the program.
TEST_P(StartFailures, AreReportedNotHidden)
{
    TempDir dir;
    std::string plain = dir.Write("plain.txt", "not a program\n");
    ::chmod(plain.c_str(), 0644);
    // No "#!": run through a shell it would create "marker".
    std::string script = dir.Write("script", "touch marker\n");
    ::chmod(script.c_str(), 0755);
    auto expand = [&dir](std::string text) {
        if (!text.empty() && text.front() == '@')
            text = dir.Path() + text.substr(1);
        return text;
    };
    const StartFailureCase& c = GetParam();
    std::vector<std::string> argv;
    for (const std::string& arg : c.argv)
        argv.push_back(expand(arg));
    std::string folder = expand(c.folder);

    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "StartProcess" : "RunProcess");
        ProcessResult r = way == 0 ? StartProcess(argv, folder) : RunProcess(argv, folder, kGenerousMs);
        EXPECT_EQ(r.error, c.expected);
        EXPECT_EQ(r.pid, 0);
        std::string program = argv.empty() ? std::string() : argv.front();
        std::string text = win::ProcessErrorText(r, program);
        EXPECT_NE(text.find(program), std::string::npos) << text;
    }
    EXPECT_FALSE(FileExists(dir / "marker"));
    EXPECT_TRUE(NoChildLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Process, StartFailures,
    ::testing::Values(
        StartFailureCase{"EmptyVector", {}, "", ProcessError::NoProgram},
        StartFailureCase{"EmptyProgram", {""}, "", ProcessError::NoProgram},
        StartFailureCase{"MissingAbsolute", {"/nonexistent/tarvik-no-such-tool"}, "", ProcessError::NotFound},
        StartFailureCase{"MissingBareName", {"tarvik-no-such-tool-3f9a"}, "", ProcessError::NotFound},
        StartFailureCase{"MissingRelative", {"no/such/tool"}, "", ProcessError::NotFound},
        StartFailureCase{"Folder", {"@"}, "", ProcessError::AccessDenied},
        StartFailureCase{"NotExecutableBit", {"@/plain.txt"}, "", ProcessError::AccessDenied},
        StartFailureCase{"ScriptWithoutInterpreter", {"@/script"}, "@", ProcessError::NotExecutable},
        StartFailureCase{"MissingFolder", {"/bin/true"}, "@/missing", ProcessError::BadFolder},
        StartFailureCase{"FileAsFolder", {"/bin/true"}, "@/plain.txt", ProcessError::BadFolder},
        StartFailureCase{"NulInArgument", {"/bin/true", std::string("a\0b", 3)}, "", ProcessError::BadArgument}),
    [](const ::testing::TestParamInfo<StartFailureCase>& info) { return std::string(info.param.name); });

TEST(Process, FailureTextCarriesTheSystemReason)
{
    ProcessResult r = RunProcess({"/nonexistent/hex2000"}, "", kGenerousMs);
    ASSERT_EQ(r.error, ProcessError::NotFound);
    EXPECT_EQ(r.systemError, ENOENT);
    std::string text = win::ProcessErrorText(r, "/nonexistent/hex2000");
    EXPECT_NE(text.find("/nonexistent/hex2000"), std::string::npos) << text;
    EXPECT_NE(text.find("No such file"), std::string::npos) << text;
}

TEST(Process, BareNamesAreLookedUpInPathOnly)
{
    TempDir dir;
    dir.MakeFolder("bin");
    std::string readable = dir.Write("bin/readonly-tool", "#!/bin/sh\nexit 0\n");
    ::chmod(readable.c_str(), 0644);
    std::string cwdTool = dir.Write("cwd-tool", "#!/bin/sh\nexit 5\n");
    ::chmod(cwdTool.c_str(), 0755);
    std::string pathTool = dir.Write("bin/path-tool", "#!/bin/sh\nexit 6\n");
    ::chmod(pathTool.c_str(), 0755);

    // An empty entry would mean the current folder; it is skipped.
    ScopedPath path(":" + dir.Path() + "/bin:/usr/bin:/bin");
    EXPECT_EQ(RunProcess({"path-tool"}, "", kGenerousMs).exitCode, 6);
    EXPECT_EQ(RunProcess({"readonly-tool"}, "", kGenerousMs).error, ProcessError::AccessDenied);
    EXPECT_EQ(RunProcess({"cwd-tool"}, dir.Path(), kGenerousMs).error, ProcessError::NotFound);
    EXPECT_EQ(RunProcess({"./cwd-tool"}, dir.Path(), kGenerousMs).error, ProcessError::NotFound)
        << "a relative path is taken from our folder, not the program's";
}

struct ExitCase {
    const char* name;
    std::vector<std::string> argv;
    int exitCode;
    int signal;
};

TEST(Process, RunReportsHowTheProgramEnded)
{
    const ExitCase cases[] = {
        {"success", {"/bin/true"}, 0, 0},
        {"failure", {"false"}, 1, 0},
        {"own code", {"/bin/sh", "-c", "exit 7"}, 7, 0},
        {"after a while", {"/bin/sh", "-c", "sleep 0.1; exit 4"}, 4, 0},
        {"killed", {"/bin/sh", "-c", "kill -KILL $$"}, -1, SIGKILL},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessResult r = RunProcess(c.argv, "", win::kWaitWithoutLimit);
        EXPECT_EQ(r.error, ProcessError::Ok);
        EXPECT_GT(r.pid, 0);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.signal, c.signal);
    }
    EXPECT_TRUE(NoChildLeft());
}

TEST(Process, ArgumentsReachTheProgramUntouchedInItsFolder)
{
    TempDir dir;
    // Each would be split, expanded or quoted away by a shell.
    const std::vector<std::string> names = {"a b", "semi;colon", "$HOME", "*", "'quoted'", "\"dq\"", "back\\slash",
                                            "new\nline", "-n"};
    std::vector<std::string> argv = {"touch", "--"};
    argv.insert(argv.end(), names.begin(), names.end());
    ProcessResult r = RunProcess(argv, dir.Path(), kGenerousMs);
    ASSERT_TRUE(r.Ok()) << win::ProcessErrorText(r, "touch");
    EXPECT_EQ(r.exitCode, 0);
    for (const std::string& name : names)
        EXPECT_TRUE(FileExists(dir / name)) << name;
}

TEST(Process, OnlyStandardOutputAndErrorAreInherited)
{
    TempDir dir;
    std::string file = dir.Write("open.txt", "x");
    int fd = ::open(file.c_str(), O_RDONLY);  // no O_CLOEXEC, on purpose
    ASSERT_GE(fd, 3);
    std::string check = "test ! -e /proc/self/fd/" + win::FormatInt(fd) +
                        " && test \"$(readlink /proc/self/fd/0)\" = /dev/null && test -e /proc/self/fd/2";
    ProcessResult r = RunProcess({"/bin/sh", "-c", check}, "", kGenerousMs);
    ::close(fd);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.exitCode, 0);
}

TEST(Process, TimeLimitStopsTheProgramAndWhatItStarted)
{
    struct Case {
        const char* name;
        const char* script;  // writes the pid of its background child to "child"
        int signal;
    };
    const Case cases[] = {
        {"ends on SIGTERM", "sleep 30 & echo $! > child; wait", SIGTERM},
        {"ignores SIGTERM", "trap '' TERM; sleep 30 & echo $! > child; wait; sleep 30", SIGKILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ProcessResult r = RunProcess({"/bin/sh", "-c", c.script}, dir.Path(), 500);
        EXPECT_EQ(r.error, ProcessError::TimedOut);
        EXPECT_EQ(r.signal, c.signal);
        EXPECT_EQ(r.exitCode, -1);
        ASSERT_GT(r.pid, 0);
        EXPECT_TRUE(ProcessEnded(r.pid));
        ASSERT_TRUE(WaitForFile(dir / "child"));
        std::optional<int32_t> child = win::ParseInt(dir.Read("child"));
        ASSERT_TRUE(child.has_value());
        bool ended = false;
        for (int i = 0; i < 500 && !ended; ++i) {
            ended = ProcessEnded(*child);
            if (!ended)
                ::usleep(10000);
        }
        EXPECT_TRUE(ended) << "the program's own child survived the time-out";
        EXPECT_NE(win::ProcessErrorText(r, "/bin/sh").find("did not finish"), std::string::npos);
    }
    EXPECT_TRUE(NoChildLeft());
}

// The program runs on after the call, in its own session, and is not our
// child: nothing is left for us to reap.
TEST(Process, StartedProgramIsDetached)
{
    TempDir dir;
    const char* script =
        "i=0; while [ ! -e go ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done;"
        "cp /proc/$$/stat stat.tmp && mv stat.tmp stat";
    ProcessResult r = StartProcess({"/bin/sh", "-c", script}, dir.Path());
    ASSERT_TRUE(r.Ok()) << win::ProcessErrorText(r, "/bin/sh");
    EXPECT_GT(r.pid, 0);
    EXPECT_EQ(win::ProcessErrorText(r, "/bin/sh"), "\"/bin/sh\" was started");
    // It cannot have finished: it waits for "go".
    EXPECT_FALSE(FileExists(dir / "stat"));
    EXPECT_TRUE(NoChildLeft());

    dir.Write("go", "");
    ASSERT_TRUE(WaitForFile(dir / "stat"));
    std::string stat = dir.Read("stat");
    EXPECT_EQ(win::LeadingInt(stat), r.pid);
    std::vector<std::string> fields = StatFields(stat);
    ASSERT_GE(fields.size(), 4u);
    EXPECT_NE(win::ParseInt(fields[1]), std::optional<int32_t>(::getpid())) << "parent";
    EXPECT_NE(win::ParseInt(fields[3]), std::optional<int32_t>(::getsid(0))) << "session";
    EXPECT_TRUE(NoChildLeft());
}

}  // namespace
