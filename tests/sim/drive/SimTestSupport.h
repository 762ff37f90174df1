#pragma once
// Shared by the simulator's tests: the shipped profiles with the source
// tree's data folder, and in-process links to a simulated drive.
#include "platform/vcom/PeerTransport.h"
#include "platform/win/paths.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/NvDriveInfo.h"
#include "sim/drive/DriveModel.h"
#include "sim/drive/DrivePeer.h"
#include "sim/drive/DriveProfile.h"
#include "sim/drive/DriveSimulator.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include <memory>
#include <string>

namespace simtest {

inline std::string ProfilePath(const std::string& name)
{
    return testsupport::SourcePath("sim/profiles/" + name + ".ini");
}

// A shipped profile, reading its descriptor from the source tree.
inline drivesim::DriveProfile Profile(const std::string& name)
{
    std::string error;
    std::optional<drivesim::DriveProfile> profile = drivesim::LoadDriveProfile(ProfilePath(name), &error);
    EXPECT_TRUE(profile.has_value()) << error;
    if (!profile)
        return {};
    profile->dataFolder = testsupport::SourcePath("data");
    return *profile;
}

inline std::unique_ptr<drivesim::DriveModel> Model(const drivesim::DriveProfile& profile, win::Clock* clock = nullptr)
{
    drivesim::DriveModel::LoadResult loaded = drivesim::DriveModel::Load(profile, clock);
    EXPECT_TRUE(loaded.model) << loaded.error;
    return std::move(loaded.model);
}

inline std::shared_ptr<drivesim::DriveSimulator> Simulator(const drivesim::DriveProfile& profile,
                                                           win::Clock* clock = nullptr)
{
    std::string error;
    std::shared_ptr<drivesim::DriveSimulator> sim = drivesim::DriveSimulator::Create(profile, &error, clock);
    EXPECT_TRUE(sim) << error;
    return sim;
}

// The program's own copy of a drive's descriptor, as the core loads it: the
// model reading the same version folder, with no values read yet.
inline std::unique_ptr<NvDriveInfo> ProgramSideDrive(const drivesim::DriveProfile& profile)
{
    win::SetProgramFolder(profile.dataFolder);
    auto drive = std::make_unique<NvDriveInfo>();
    drive->m_Family = profile.family;
    drive->m_IsMcFamily = IsMcDriveFamily(profile.family);
    drive->SetVersionString(profile.identification);
    drive->m_VersionFolder = profile.descriptorFolder;
    DescriptorLoadResult loaded = drive->LoadDescriptor(profile.language);
    win::SetProgramFolder("");
    EXPECT_TRUE(loaded.Succeeded()) << loaded.Describe();
    return drive;
}

// An in-process line to a drive, opened at a rate and framing.
struct PeerLine {
    std::shared_ptr<drivesim::DriveSimulator> sim;
    std::unique_ptr<vcom::PeerTransport> transport;

    PeerLine(std::shared_ptr<drivesim::DriveSimulator> drive, uint32_t baud,
             const serial::SerialSettings& settings = {})
        : sim(std::move(drive)),
          transport(std::make_unique<vcom::PeerTransport>(std::make_shared<drivesim::DrivePeer>(sim), "sim:test"))
    {
        EXPECT_EQ(transport->Open(baud, settings), vcom::TransportError::Ok);
    }
};

// Where the build put tarvik-drivesim: beside the test's own folder tree
// (<build>/tests/sim/drive/test_x -> <build>/bin/tarvik-drivesim);
// empty when it is not there.
inline std::string DrivesimProgram()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    fs::path program =
        self.parent_path().parent_path().parent_path().parent_path() / "bin" / "tarvik-drivesim";
    return fs::exists(program, ec) ? program.string() : std::string();
}

// tarvik-drivesim in a process of its own, serving a profile on link with
// the shipped data, its output (both streams) in log. The child's pid, or
// -1; linked tells whether the link appeared within three seconds.
inline pid_t StartDrivesim(const std::string& program, const std::string& profile, const std::string& link,
                           const std::string& log, const std::vector<std::string>& extra, bool* linked)
{
    const std::string data = testsupport::SourcePath("data");
    std::vector<std::string> args = {program, "--profile", profile, "--link", link, "--data", data};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    std::error_code ec;
    if (child > 0)
        testsupport::WaitUntil([&] { return std::filesystem::is_symlink(link, ec); });
    *linked = child > 0 && std::filesystem::is_symlink(link, ec);
    return child;
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace simtest
