#pragma once
// Starting outside programs (the hex utility, the flash programmer, the logic
// loader, a help-page viewer). A program is given as an argument vector and
// is executed directly, never through a shell, so no argument is ever split,
// quoted or expanded. A failure to start comes back as a value the caller can
// show.
#include <string>
#include <vector>

namespace win {

enum class ProcessError {
    Ok,
    NoProgram,      // empty argument vector or empty program name
    BadArgument,    // an argument or the folder holds a NUL byte
    NotFound,       // no such program (or a folder of its path is missing)
    AccessDenied,   // the program is not executable for this user, or is a folder
    NotExecutable,  // not a program this system can run (a script without "#!")
    BadFolder,      // the working folder is missing or cannot be entered
    StartFailed,    // the system could not create the process (see systemError)
    TimedOut,       // RunProcess: the time limit ran out; the program was stopped
};

struct ProcessResult {
    ProcessError error = ProcessError::Ok;
    int systemError = 0;  // the errno behind a failure to start, else 0
    int pid = 0;          // the started process (for logs); 0 when none started
    int exitCode = -1;    // RunProcess: the program's exit status; -1 when it did not exit by itself
    int signal = 0;       // RunProcess: the signal that ended it, else 0

    bool Ok() const { return error == ProcessError::Ok; }
};

// RunProcess waits without limit when given this.
constexpr int kWaitWithoutLimit = -1;
// After the time limit a program gets this long to end on SIGTERM before it,
// and every process it started in its group, is killed.
constexpr int kTerminateGraceMs = 500;

// Starts a program and returns once it runs (or failed to start); it is not
// waited for. It runs in a session of its own, so closing our terminal or
// ending our process does not end it, and it is not our child: no zombie is
// left behind when it ends.
//
// argv[0] is the program: a path with a '/' is used as given (a relative one
// from our current folder, not from workingFolder); a bare name is looked up
// in $PATH (empty entries, meaning the current folder, are skipped). Empty
// workingFolder keeps ours. The program gets our environment, its standard
// input from /dev/null, our standard output and error, and none of our other
// open descriptors.
ProcessResult StartProcess(const std::vector<std::string>& argv, const std::string& workingFolder);

// Starts a program as StartProcess does (but as our child, in a process group
// of its own) and waits for it to end, at most timeoutMs (kWaitWithoutLimit:
// no limit). When the limit runs out the program and its group are stopped
// (SIGTERM, then SIGKILL after kTerminateGraceMs) and reaped, and the result
// is TimedOut. Blocks the calling thread: call it from a worker, never from
// the user-interface thread.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& workingFolder, int timeoutMs);

// One English sentence for the user: what failed and what to do, with the
// system's reason; for a program that ran, how it ended.
std::string ProcessErrorText(const ProcessResult& result, const std::string& program);

}  // namespace win
