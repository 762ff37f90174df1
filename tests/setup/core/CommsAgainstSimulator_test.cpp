// The communication wrappers against the simulated demo drives, in process
// and over a pseudo-terminal: reads and writes of variables and parameters
// on the native protocol and on Modbus RTU, and the boot register file over
// Modbus, read back and compared.
#include "tests/setup/core/SimulatedDrive.h"

#include "platform/vcom/ErrorCodes.h"
#include "setup/core/FamilyCapabilities.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/TextTables.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/ItemsFile.h"
#include "setup/model/NvDriveInfo.h"
#include "sim/drive/DriveModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

using coretest::Route;
using coretest::SimulatedDrive;

struct Exchange {
    const char* name;
    const char* write;     // null: read only
    const char* expected;  // what a read gives afterwards
};

struct DriveCase {
    const char* profile;
    // Drive record set up as after identification, descriptors loaded, so
    // the Modbus name map finds the items; null: no descriptors.
    const char* folder;
    int family;
    bool mcFamily;
    std::vector<Exchange> exchanges;
};

std::vector<DriveCase> DriveCases()
{
    return {
        {"kel-axis", nullptr, FamilyKEL, false,
         {{"GV2", nullptr, "V06.02 AXIS"},
          {"GV9", nullptr, "KEL-S0-3-15"},
          {"GP5", nullptr, "0602"},
          {"AP1", "2", "2"},
          {"PP76", "194", "194"},
          {"MP1", "MQA22.40B.I0.200", "MQA22.40B.I0.200"},
          {"MP1.3", "MQB", "MQB"}}},
        {"pux", nullptr, FamilyPUX, true,
         {{"GV2", nullptr, "V06.02"}, {"HV5", nullptr, "103"}, {"AP1", "4", "4"}, {"PP76", "65", "65"}}},
        {"pux-modbus", nullptr, FamilyPUX, true,
         {{"GV2", nullptr, "V06.02"}, {"GV9", nullptr, "PUX-A1-2-08"}, {"HV5", nullptr, "103"}}},
        // GP8 is unsigned and above the signed range; OP4 and PP5 are signed.
        {"gru", "GRU100", FamilyGRU, false,
         {{"GV2", nullptr, nullptr},
          {"AP1", "3", "3"},
          {"AP3", "7", "7"},
          {"GP8", "60000", "60000"},
          {"OP4", "-9000", "-9000"},
          {"PP5", "-2000000000", "-2000000000"}}},
    };
}

class CommsAgainstSimulator : public ::testing::TestWithParam<std::tuple<int, Route>> {
protected:
    const DriveCase& Case() const
    {
        static const std::vector<DriveCase> cases = DriveCases();
        return cases[static_cast<size_t>(std::get<0>(GetParam()))];
    }
    Route LinkRoute() const { return std::get<1>(GetParam()); }

    // False (skipping) when the profile is not shipped yet.
    bool Connect(SimulatedDrive& sim)
    {
        const DriveCase& c = Case();
        if (!std::filesystem::exists(testsupport::SourcePath("sim/profiles/" + std::string(c.profile) + ".ini")))
            return false;
        EXPECT_TRUE(sim.Attach(c.profile, LinkRoute()));
        NvDriveInfo& drive = sim.Drive();
        drive.m_Family = c.family;
        ApplyFamilyCapabilities(drive, GetFamilyCapabilities(c.family, 602));
        EXPECT_EQ(drive.m_IsMcFamily, c.mcFamily);
        if (c.folder) {
            RegisterDefaultItemsFileReader();
            drive.m_VersionFolder = c.folder;
            EXPECT_TRUE(drive.LoadDescriptor("ENGLISH").Succeeded());
        }
        EXPECT_EQ(sim.Open(), 0);
        return !::testing::Test::HasFailure();
    }
};

TEST_P(CommsAgainstSimulator, ReadsAndWritesByName)
{
    SimulatedDrive sim;
    if (!Connect(sim))
        GTEST_SKIP() << Case().profile << " is not there";
    for (const Exchange& e : Case().exchanges) {
        SCOPED_TRACE(e.name);
        if (e.write) {
            EXPECT_EQ(NvTarvikInfo::WriteVar(0, e.name, e.write, true), 0);
            std::string onDrive;
            sim.Simulator().With([&](drivesim::DriveModel& m) { m.Read(e.name, onDrive); });
            EXPECT_EQ(onDrive, e.write);
        }
        std::string value;
        EXPECT_EQ(NvTarvikInfo::ReadVar(0, e.name, value, true), 0);
        if (e.expected)
            EXPECT_EQ(value, e.expected);
        else
            EXPECT_FALSE(value.empty());
    }
    EXPECT_TRUE(sim.host.Boxes().empty());
    EXPECT_EQ(NvTarvikInfo::CloseDrive(0), 0);
}

TEST_P(CommsAgainstSimulator, RefusalsComeBackAsTheLibrarysCodes)
{
    SimulatedDrive sim;
    if (!Connect(sim))
        GTEST_SKIP() << Case().profile << " is not there";
    std::string value;
    // A name the drive does not have; on a Modbus link one without registers.
    EXPECT_EQ(NvTarvikInfo::ReadVar(0, "ZV99", value, false), vcom::kRefusedName);
    EXPECT_TRUE(sim.host.Boxes().empty());
    EXPECT_EQ(NvTarvikInfo::WriteVar(0, "ZV99", "1", true), vcom::kRefusedName);
    ASSERT_EQ(sim.host.Boxes().size(), 1u);
    EXPECT_EQ(sim.host.Boxes()[0].text, "<ERROR 4005><ZV99>" + NvTarvikInfo::GetText(vcom::kRefusedName, 0));
    // MP48 never leaves the program, whatever the link.
    EXPECT_EQ(NvTarvikInfo::WriteVar(0, " MP48", "1", true), kRefusedWriteCode);
    EXPECT_EQ(sim.host.Boxes().size(), 1u);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, Route>>& info)
{
    std::string name = DriveCases()[static_cast<size_t>(std::get<0>(info.param))].profile;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name + "_" + coretest::RouteName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(DemoDrives, CommsAgainstSimulator,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3),
                                            ::testing::Values(Route::InProcess, Route::Pty)),
                         CaseName);

class NativeSpecials : public ::testing::TestWithParam<Route> {};

TEST_P(NativeSpecials, DomainMemoryAndChannels)
{
    SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("kel-axis", GetParam()));
    ASSERT_EQ(sim.Open(), 0);
    std::string buffer;
    int length = 16;
    EXPECT_EQ(NvTarvikInfo::ReadDomain(0, "S17", buffer, &length), 0);
    EXPECT_EQ(length, 16);
    EXPECT_EQ(buffer.size(), 32u);

    std::string value;
    EXPECT_EQ(NvTarvikInfo::ReadMemory(0, "10000000000100040000", value), 0);
    EXPECT_FALSE(value.empty());
    // A request the drive refuses stops before the read.
    EXPECT_EQ(NvTarvikInfo::ReadMemory(0, "1000", value), vcom::kRefusedValue);

    EXPECT_EQ(NvTarvikInfo::WriteChannel(0, 0, "4096", "12"), 0);
    EXPECT_EQ(NvTarvikInfo::WriteChannel(0, 1, "4096", "70000"), 0);
    EXPECT_EQ(NvTarvikInfo::ReadVar(0, "%V1", value, true), 0);
    EXPECT_EQ(value, "4096");
    // The second write fails and is named.
    EXPECT_EQ(NvTarvikInfo::WriteChannel(0, 0, "4096", "x"), vcom::kRefusedValue);
    const std::vector<win::BoxRecord> boxes = sim.host.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "<ERROR 4003><%V28>" + NvTarvikInfo::GetText(vcom::kRefusedValue, 0));
    EXPECT_EQ(boxes[1].text, "<ERROR 4003><%V5>" + NvTarvikInfo::GetText(vcom::kRefusedValue, 0));
}

// An access code the drive does not take is told as such, not as a value
// beyond its limits; any other refused value keeps the general text.
TEST_P(NativeSpecials, ARefusedAccessCodeIsToldAsSuch)
{
    SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("kel-axis", GetParam()));
    ASSERT_EQ(sim.Open(), 0);
    EXPECT_EQ(NvTarvikInfo::WriteVar(0, "GV7", "1234", true), vcom::kRefusedValue);
    EXPECT_EQ(NvTarvikInfo::WriteVar(0, "GV7", "5817", true), 0) << "a code the drive knows";
    EXPECT_EQ(NvTarvikInfo::WriteChannel(0, 0, "4096", "x"), vcom::kRefusedValue);
    const std::vector<win::BoxRecord> boxes = sim.host.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "<ERROR 4003><GV7>" + LoadResourceString(kStringAccessCodeRefused));
    EXPECT_NE(boxes[0].text.find("access code"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].text.find(NvTarvikInfo::GetText(vcom::kRefusedValue, 0)), std::string::npos);
    EXPECT_EQ(boxes[1].text, "<ERROR 4003><%V5>" + NvTarvikInfo::GetText(vcom::kRefusedValue, 0));
}

INSTANTIATE_TEST_SUITE_P(Routes, NativeSpecials, ::testing::Values(Route::InProcess, Route::Pty),
                         [](const auto& info) { return std::string(coretest::RouteName(info.param)); });

class RegisterFileOverModbus : public ::testing::TestWithParam<Route> {};

TEST_P(RegisterFileOverModbus, TheExampleFileLandsInTheDrivesRegisters)
{
    SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("pux-modbus", GetParam()));
    ASSERT_EQ(sim.Open(), 0);
    sim.home.Write("boot.reg", "boot registers\r\n1F\r\n0,5\r\n1,6\r\n5,7\r\n");
    EXPECT_EQ(NvTarvikInfo::WriteRegisterFile(0, sim.home / "boot.reg"), 0);
    std::vector<uint16_t> words(6);
    ASSERT_EQ(NvTarvikInfo::ReadRegisters(0, 32, words.data(), 6), 0);
    EXPECT_EQ(words, (std::vector<uint16_t>{5, 6, 0, 0, 0, 7}));
    EXPECT_TRUE(sim.host.Boxes().empty());
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);

    // Raw registers both ways, and a transfer that a Modbus link cannot do.
    const uint16_t table[3] = {0x1234, 0, 0xFFFF};
    EXPECT_EQ(NvTarvikInfo::WriteRegisters(0, 24593, table, 3), 0);
    std::vector<uint16_t> back(3);
    EXPECT_EQ(NvTarvikInfo::ReadRegisters(0, 24593, back.data(), 3), 0);
    EXPECT_EQ(back, (std::vector<uint16_t>{0x1234, 0, 0xFFFF}));
    EXPECT_EQ(NvTarvikInfo::ReadTab(0, sim.home / "TMP", "1.PAR", "p.par", false), vcom::kNotPossibleOnLink);
}

INSTANTIATE_TEST_SUITE_P(Routes, RegisterFileOverModbus, ::testing::Values(Route::InProcess, Route::Pty),
                         [](const auto& info) { return std::string(coretest::RouteName(info.param)); });

}  // namespace
