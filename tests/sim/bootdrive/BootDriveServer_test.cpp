// The drive that takes new firmware: the native protocol until a capture
// byte comes between requests, then the boot program. (A whole firmware
// run across it is the boot dialog's end-to-end test.)
#include "sim/bootdrive/BootDriveServer.h"

#include "platform/serial/SerialDevice.h"
#include "platform/vcom/VCom.h"
#include "platform/win/paths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using bootdrivesim::BootDriveServer;

drivesim::DriveProfile KelAxis()
{
    std::string error;
    std::optional<drivesim::DriveProfile> profile =
        drivesim::LoadDriveProfile(testsupport::SourcePath("sim/profiles/kel-axis.ini"), &error);
    EXPECT_TRUE(profile) << error;
    profile->dataFolder = testsupport::SourcePath("data");
    return *profile;
}

TEST(BootDriveServer, DriveUntilACaptureByteComesBetweenRequests)
{
    testsupport::TempDir home;
    BootDriveServer server;
    bootdrivesim::BootDriveConfig config;
    config.boot.captureCode = 0x5A;
    std::string error;
    ASSERT_EQ(server.Start(KelAxis(), config, &error), serial::SerialError::Ok) << error;
    ASSERT_TRUE(server.WritePortMap(home.Path(), 1));
    win::SetProgramFolder(home.Path());

    // A request full of 0x00 bytes (node 0, status 0, length high byte) is
    // the drive's.
    int handle = 0;
    ASSERT_EQ(vcom::DRIVE_Open(1, 57600, vcom::kModeFullDuplex, 0, &handle), 0);
    std::string value;
    EXPECT_EQ(vcom::VCOM_ReadVar(handle, "GV2", value), 0);
    EXPECT_EQ(value, "V06.02 AXIS");
    EXPECT_EQ(vcom::VCOM_Close(handle), 0);
    EXPECT_EQ(server.CurrentMode(), BootDriveServer::Mode::Drive);

    // The capture byte alone: the boot program answers, at another rate.
    serial::SerialDevice port;
    ASSERT_EQ(port.Open(server.PortPath(), 115200), serial::SerialError::Ok);
    const uint8_t capture = 0x00;
    ASSERT_EQ(port.Write(&capture, 1, 1000), serial::SerialError::Ok);
    uint8_t answer = 0;
    ASSERT_EQ(port.ReadExactly(&answer, 1, 5000).error, serial::SerialError::Ok);
    EXPECT_EQ(answer, 0x5A);
    EXPECT_EQ(server.CurrentMode(), BootDriveServer::Mode::Boot);
    int captures = 0;
    server.WithBoot([&](bootsim::BootPeer& peer) { captures = peer.Log().captures; });
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(server.Boots(), 0);
    port.Close();
    server.Stop();
    win::SetProgramFolder("");
}

}  // namespace
