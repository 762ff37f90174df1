#pragma once
// Shared by the simulator's tests: the shipped profiles with the source
// tree's data folder, and in-process links to a simulated drive.
#include "platform/vcom/PeerTransport.h"
#include "platform/win/paths.h"
#include "setup/model/NvDriveInfo.h"
#include "sim/drive/DriveModel.h"
#include "sim/drive/DrivePeer.h"
#include "sim/drive/DriveProfile.h"
#include "sim/drive/DriveSimulator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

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

}  // namespace simtest
