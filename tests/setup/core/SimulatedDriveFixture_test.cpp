// The simulated-drive fixture itself: its program folder and its link.
#include "tests/setup/core/SimulatedDrive.h"

#include "platform/vcom/VCom.h"

#include <filesystem>

namespace {

using coretest::Route;

class SimulatedDriveFixture : public ::testing::TestWithParam<Route> {};

TEST_P(SimulatedDriveFixture, ProgramFolderAndLinkToTheDrive)
{
    coretest::SimulatedDrive sim;
    EXPECT_TRUE(std::filesystem::is_directory(sim.home / "TMP"));
    EXPECT_TRUE(std::filesystem::is_regular_file(sim.home / "Config/Tarvik.ini"));
    ASSERT_TRUE(sim.Attach("kel-axis", GetParam()));
    EXPECT_EQ(sim.Drive().m_BaudRate, 57600);
    int handle = 0;
    ASSERT_EQ(vcom::DRIVE_Open(1, 57600, vcom::kModeFullDuplex, sim.Drive().m_Node, &handle), 0);
    std::string value;
    EXPECT_EQ(vcom::VCOM_ReadVar(handle, "GV2", value), 0);
    EXPECT_EQ(value, "V06.02 AXIS");
    EXPECT_EQ(vcom::VCOM_Close(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, SimulatedDriveFixture, ::testing::Values(Route::InProcess, Route::Pty),
                         [](const auto& info) { return std::string(coretest::RouteName(info.param)); });

}  // namespace
