// Start-up of TarvikSetup: from the process start to the main window shown,
// offscreen, connecting to the in-process simulated KEL axis drive; the
// connection (from the window shown to the drive settled) is counted apart.
// Bound: the window within 0.5 s of the process start.
//
// The program reports both moments itself (TARVIK_STARTUP_REPORT); the
// benchmark starts it in a fresh program folder each time.
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void BM_StartupToWindowShown(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const std::string bin = TARVIK_BINARY_DIR "/bin";
    double shownTotal = 0;
    double connectTotal = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::TempDir folder;
        fs::copy(bin, folder.Path(), fs::copy_options::recursive);
        fs::remove(folder / "TarvikSetup");
        const std::string log = folder / "startup.log";
        const std::string command = "TARVIK_HOME='" + folder.Path() +
                                    "' QT_QPA_PLATFORM=offscreen TARVIK_STARTUP_REPORT=1 exec '" + bin +
                                    "/TarvikSetup' 2>'" + log + "'";
        state.ResumeTiming();
        const long long start = MonotonicNs();
        pid_t pid = 0;
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("the program does not start");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        state.PauseTiming();
        long long shown = 0;
        long long connected = 0;
        if (FILE* file = std::fopen(log.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, file)) {
                long long ns = 0;
                if (std::sscanf(line, "shown %lld", &ns) == 1)
                    shown = ns;
                else if (std::sscanf(line, "connected %lld", &ns) == 1)
                    connected = ns;
            }
            std::fclose(file);
        }
        if (shown == 0 || connected == 0) {
            state.SkipWithError("the program reported no start-up");
            return;
        }
        shownTotal += static_cast<double>(shown - start) / 1e9;
        connectTotal += static_cast<double>(connected - shown) / 1e9;
        ++runs;
        state.ResumeTiming();
    }
    if (runs > 0) {
        state.counters["window_shown_s"] = shownTotal / runs;
        state.counters["bound_s"] = 0.5;
        state.counters["connect_s"] = connectTotal / runs;
    }
}
BENCHMARK(BM_StartupToWindowShown)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
