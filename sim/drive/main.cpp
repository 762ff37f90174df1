// tarvik-drivesim: a simulated drive on a pseudo-terminal, for the program,
// a test script or a terminal.
//
//   tarvik-drivesim --profile FILE --link PATH [--pace] [--verbose] [--data FOLDER]
//
// PATH becomes a symbolic link to the slave side (an earlier link of ours is
// replaced, anything else there refused); map a port number to it in
// Config/ports.ini. --pace sends answers at the line's baud rate, --verbose
// logs one line per request, --data names the folder holding DESCRIP (else
// the profile's DataFolder, else the program folder). The program serves
// until SIGINT or SIGTERM, then removes the link.
#include "platform/serial/PtyLink.h"
#include "sim/drive/DrivePtyServer.h"
#include "sim/drive/DriveProfile.h"
#include "sim/drive/DriveSimulator.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> g_stop{false};

extern "C" void OnSignal(int)
{
    g_stop = true;
}

std::mutex g_outputMutex;

void Say(std::FILE* stream, const std::string& line)
{
    std::lock_guard lock(g_outputMutex);
    std::fputs(("tarvik-drivesim: " + line + "\n").c_str(), stream);
    std::fflush(stream);
}

int Usage(const std::string& problem)
{
    Say(stderr, problem);
    std::fputs("usage: tarvik-drivesim --profile FILE --link PATH [--pace] [--verbose] [--data FOLDER]\n", stderr);
    return 2;
}

bool PointLink(const std::string& link, const std::string& target)
{
    std::string error;
    if (!serial::PointPtyLink(link, target, &error)) {
        Say(stderr, error);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string profilePath;
    std::string link;
    std::string dataFolder;
    bool pace = false;
    bool verbose = false;

    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--pace") {
            pace = true;
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--profile" || arg == "--link" || arg == "--data") {
            if (i + 1 >= args.size())
                return Usage("missing value after " + arg);
            const std::string& value = args[++i];
            (arg == "--profile" ? profilePath : arg == "--link" ? link : dataFolder) = value;
        } else {
            return Usage("unknown option " + arg);
        }
    }
    if (profilePath.empty() || link.empty())
        return Usage("--profile and --link are required");

    std::string error;
    std::optional<drivesim::DriveProfile> profile = drivesim::LoadDriveProfile(profilePath, &error);
    if (!profile) {
        Say(stderr, error);
        return 1;
    }
    if (!dataFolder.empty())
        profile->dataFolder = std::filesystem::absolute(dataFolder).lexically_normal().string();
    std::shared_ptr<drivesim::DriveSimulator> drive = drivesim::DriveSimulator::Create(*profile, &error);
    if (!drive) {
        Say(stderr, error);
        return 1;
    }
    if (pace)
        drive->SetPacing(true);
    if (verbose)
        drive->SetLog([](const std::string& line) { Say(stdout, line); });

    // Signals only set the flag; the main thread does the rest.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    drivesim::DrivePtyServer server;
    if (server.Start(drive) != serial::SerialError::Ok) {
        Say(stderr, "cannot open a pseudo-terminal");
        return 1;
    }
    server.SetPortChanged([link](const std::string& path) {
        if (PointLink(link, path))
            Say(stdout, "the line was hung up; serving again on " + link + " -> " + path);
    });
    if (!PointLink(link, server.PortPath()))
        return 1;
    Say(stdout, "drive " + profile->name + " serving on " + link + " -> " + server.PortPath());

    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // No hang-up may point the link again once it is taken down.
    server.SetPortChanged({});
    serial::RemovePtyLinkThenClose(link, server.PortPath(), [&] { server.Stop(); });
    Say(stdout, "stopped");
    return 0;
}
