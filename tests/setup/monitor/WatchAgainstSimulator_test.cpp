// The watch sheet's presenters through the core against the simulated PUX:
// its name lists, its option words and controller memory read in blocks,
// values edited and found in the drive's memory; and two PUX drives on one
// multi-slave line, each entry read and written on its own axis.
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/monitor/WatchSheetModel.h"
#include "tests/setup/core/SimulatedDrive.h"
#include "tests/setup/monitor/MonitorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using coretest::Route;
using coretest::SimulatedDrive;

namespace {

std::string Read(int drive, const std::string& name)
{
    std::string value;
    EXPECT_EQ(NvTarvikInfo::ReadVar(drive, name, value, true), 0) << name;
    return value;
}

// The facts of the simulated PUX as the connection would have left them,
// without a descriptor of its own (drive items are typed names).
WatchDriveFacts PuxFacts(int drive)
{
    WatchDriveFacts facts;
    facts.drive = drive;
    facts.accessLevel = 2;
    facts.hasMcOption = facts.hasPlcOption = true;
    facts.mcOptionText = Read(drive, "GV36");
    facts.plcOptionText = Read(drive, "GV35");
    facts.paramReadMode = 2;
    return facts;
}

std::vector<std::string> Values(const WatchPresenter& watch)
{
    std::vector<std::string> values;
    for (int r = 0; r < watch.ShownRows(); ++r)
        values.push_back(watch.Rows()[static_cast<size_t>(r)].value);
    return values;
}

class WatchAgainstSimulator : public ::testing::TestWithParam<Route> {};

TEST_P(WatchAgainstSimulator, BlocksOfThePuxsMemoryAndValuesWrittenIntoIt)
{
    SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("pux", GetParam()));
    ASSERT_EQ(sim.Open(), 0);
    CoreWatchAccess access;
    monitortest::RecordedEffects effects;
    WatchSheetModel sheet(PuxFacts(0), access, effects.Make());
    sheet.Open();
    McPageModel& mc = *sheet.McPage();
    PlcPageModel& plc = *sheet.PlcPage();
    ASSERT_GE(mc.Available().size(), 12u);
    EXPECT_EQ(mc.Available()[3].text, "TABLE");
    EXPECT_EQ(mc.Available()[4].text, "TABLE[0]");
    ASSERT_EQ(plc.Counts().Total(), 544);

    for (int line : {0, 1}) {  // SPEED, POSITION
        mc.SelectAvailable(line);
        mc.OnMove();
    }
    const int r1 = *plc.Counts().LineOf(7, 1);
    const int reg16 = *plc.Counts().LineOf(13, 1);
    for (int line : {0, 2, r1, reg16}) {  // I1, I3, R1, REG16_1
        plc.SelectAvailable(line);
        plc.OnMove();
    }
    sheet.DrivePage().AddTypedItem("AP1");
    sheet.DrivePage().AddTypedItem("%V61");
    EXPECT_EQ(plc.Chosen()[2].text, "R1");
    EXPECT_EQ(plc.Chosen()[3].text, "REG16_1");

    WatchPresenter& watch = sheet.Watch();
    watch.OnSetActive();
    // I1, I3 and R1 are one block; REG16_1 is 768 bytes further, a block of its own.
    EXPECT_EQ(watch.PlcTable().Requests(), (std::vector<std::string>{"40000000004100040004", "43000000000100040004"}));
    watch.StartWatch();
    for (int tick = 0; tick < 5; ++tick)
        watch.OnTimer();
    EXPECT_EQ(Values(watch), (std::vector<std::string>{"1.5000", "-0.4000", "1", "1", "1234", "-1", "3", "0"}));
    EXPECT_TRUE(watch.Running());
    EXPECT_TRUE(sim.host.Boxes().empty());

    struct Edit {
        int row;
        const char* text;
    };
    for (const Edit& edit : {Edit{1, "2.5"}, Edit{4, "42"}, Edit{5, "-2"}, Edit{6, "4"}, Edit{7, "1.5"}}) {
        watch.BeginEdit(edit.row);
        ASSERT_TRUE(watch.IsEditing(edit.row)) << edit.row;
        watch.WriteEntry(edit.row, edit.text);
    }
    // I2 is bit 1 of the inputs' word: set by reading the word and writing it back.
    plc.FocusAvailable();
    plc.SelectAvailable(1);
    plc.OnMove();
    watch.OnSetActive();
    watch.BeginEdit(8);
    watch.WriteEntry(8, "1");
    EXPECT_TRUE(sim.host.Boxes().empty());
    sim.Simulator().With([](drivesim::DriveModel& model) {
        EXPECT_EQ(model.Memory().ReadLittle(0x8004, 4), 25000u);
        EXPECT_EQ(model.Memory().ReadLittle(0x4100, 4), 42u);
        EXPECT_EQ(model.Memory().ReadLittle(0x4300, 2), 0xFFFEu);
        EXPECT_EQ(model.Memory().ReadLittle(0x4000, 2), 0x0007u);
    });
    EXPECT_EQ(Read(0, "AP1"), "4");
    EXPECT_EQ(Read(0, "%V61"), "3FF8000000000000");

    watch.StartWatch();
    for (int tick = 0; tick < 6; ++tick)
        watch.OnTimer();
    EXPECT_EQ(Values(watch),
              (std::vector<std::string>{"1.5000", "2.5000", "1", "1", "42", "-2", "4", "1.5", "1"}));
}

INSTANTIATE_TEST_SUITE_P(Routes, WatchAgainstSimulator, ::testing::Values(Route::InProcess, Route::Pty),
                         [](const auto& info) { return std::string(coretest::RouteName(info.param)); });

// pux-bus: the sheet's drive is node 2 (drive index 1); an entry of axis 1
// reads and writes drive index 1 - 1 = 0 over a link opened with the sheet
// drive's settings and node 1.
TEST(WatchOnTwoAxes, EachEntryIsReadAndWrittenOnItsOwnAxis)
{
    SimulatedDrive sim;
    ASSERT_TRUE(sim.Attach("pux", Route::InProcess));
    sim.home.Write("Config/ports.ini", "[PORTS]\r\n1=sim:pux-bus\r\n");
    g_Drives.SetSize(2);
    NvDriveInfo& sheetDrive = *g_Drives.GetAt(1);
    const NvDriveInfo& attached = *g_Drives.GetAt(0);
    sheetDrive.m_Port = attached.m_Port;
    sheetDrive.m_CommProtocol = attached.m_CommProtocol;
    sheetDrive.m_BaudRate = attached.m_BaudRate;
    sheetDrive.m_Node = 2;
    g_Drives.SetCurrentIndex(1);
    ASSERT_EQ(NvTarvikInfo::OpenDrive(1), 0);

    CoreWatchAccess access;
    monitortest::RecordedEffects effects;
    WatchDriveFacts facts = PuxFacts(1);
    facts.maxAxis = 2;
    facts.activeAxis = 2;
    WatchSheetModel sheet(facts, access, effects.Make());
    sheet.Open();
    DrivePageModel& page = sheet.DrivePage();
    page.SelectAxis(1);
    page.AddTypedItem("AP1");
    page.SelectAxis(2);
    page.AddTypedItem("AP1");
    sheet.McPage()->SelectAvailable(0);
    sheet.McPage()->OnMove();
    EXPECT_EQ(page.Chosen()[0].text, "(1)AP1");

    WatchPresenter& watch = sheet.Watch();
    watch.OnSetActive();
    EXPECT_EQ(watch.OpenAxes(), (std::set<int>{1}));
    EXPECT_EQ(g_Drives.GetAt(0)->m_Node, 1);
    watch.StartWatch();
    for (int tick = 0; tick < 3; ++tick)
        watch.OnTimer();
    EXPECT_EQ(Values(watch), (std::vector<std::string>{"5", "3", "1.5000"}));

    watch.BeginEdit(0);
    watch.WriteEntry(0, "6");
    std::string axis1;
    std::string axis2;
    sim.Registry().Get("pux-axis1")->With([&](drivesim::DriveModel& model) { model.Read("AP1", axis1); });
    sim.Registry().Get("pux")->With([&](drivesim::DriveModel& model) { model.Read("AP1", axis2); });
    EXPECT_EQ(axis1, "6");
    EXPECT_EQ(axis2, "3");
    EXPECT_TRUE(sim.host.Boxes().empty());

    watch.OnKillActive();
    EXPECT_TRUE(watch.OpenAxes().empty());
    std::string value;
    EXPECT_NE(vcom::VCOM_ReadVar(g_Drives.GetAt(0)->m_Handle, "AP1", value), 0) << "axis 1's link is closed";
    EXPECT_EQ(Read(1, "AP1"), "3");
}

}  // namespace
