// The editor's and the monitor's rules with the core's services against the
// simulated BEX drive: reading on opening, whole-table writes over both
// links, selected blocks over Modbus, a refused write, undo after a write,
// and the monitor following the table the drive runs.
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/motion/table/TableCoreServices.h"
#include "setup/motion/table/TableEditor.h"
#include "setup/motion/table/TableMonitor.h"
#include "tests/setup/core/SimulatedDrive.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using coretest::Route;
using Words = std::array<uint16_t, kTableBlockWords>;

Words Pack(const NvTableBlockInfo& block)
{
    Words words{};
    NvTarvikInfo::PackRow(block, words.data());
    return words;
}

Words DriveBlock(coretest::SimulatedDrive& sim, int n)
{
    Words words{};
    sim.Simulator().With([&](drivesim::DriveModel& model) { words = model.GetTableBlock(n); });
    return words;
}

CellEntry Text(const char* text)
{
    CellEntry entry;
    entry.text = text;
    return entry;
}

// Waits, ticking, until done() holds; false after a generous deadline.
bool TickUntil(TableMonitor& monitor, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline || !monitor.Running())
            return false;
        monitor.Tick();
    }
    return true;
}

struct LinkCase {
    const char* profile;
    Route route;
};

class TableEditorAgainstSimulator : public ::testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override { Connect(GetParam().profile, GetParam().route); }

    void Connect(const char* profile, Route route)
    {
        ASSERT_TRUE(sim.Attach(profile, route));
        ASSERT_EQ(sim.Open(), 0);
        NvDriveInfo& drive = sim.Drive();
        drive.m_Family = FamilyBEX;
        drive.m_SoftwareVersion = "V01.05";
        drive.m_VersionFolder = "BEX0105";
        drive.m_IsMcFamily = true;
        const DescriptorLoadResult loaded = drive.LoadDescriptor("ENGLISH");
        ASSERT_TRUE(loaded.Succeeded()) << loaded.Describe();
        drive.m_ConnStatus = 1;
        NvTarvikInfo::SetConnectionStatus(1);
        TableEditorServices services = TableEditorServicesFor(0, sim.MainWindow().Id());
        services.rowChanged = [this](int row) { changedRows.push_back(row); };
        services.allRowsChanged = [this] { ++allRows; };
        services.enableMainWindow = [this](bool enable) { mainWindow.push_back(enable); };
        editor = std::make_unique<TableEditor>(std::move(services));
    }

    bool Modbus() { return sim.Drive().m_CommProtocol >= 2; }
    NvTableInfo& Table() { return sim.Drive().m_Table; }

    coretest::SimulatedDrive sim;
    std::unique_ptr<TableEditor> editor;
    std::vector<int> changedRows;
    int allRows = 0;
    std::vector<bool> mainWindow;
};

TEST_P(TableEditorAgainstSimulator, OpeningReadsTheDrivesTable)
{
    const Words stop{0, 5, 0, 0, 0, 0, 0x0102, 0, 0, 0, 1, 254};
    sim.Simulator().With([&](drivesim::DriveModel& model) {
        model.SetTableBlock(2, stop);
        model.SetTableBlock(15, stop);
    });
    editor->Open();
    EXPECT_EQ(mainWindow, (std::vector<bool>{false, true}));
    EXPECT_EQ(allRows, 1);
    EXPECT_EQ(editor->Row(2).cells[kColumnMode].text, "STOP");
    EXPECT_EQ(editor->Row(2).cells[kColumnNumber].text, "3");
    EXPECT_EQ(editor->Row(15).cells[kColumnNext].text, "END");
    EXPECT_EQ(editor->ColumnCount(), 12);
    EXPECT_TRUE(sim.host.Boxes().empty());
}

TEST_P(TableEditorAgainstSimulator, WholeTableWriteLeavesTheDrivesTableEqualToTheEditors)
{
    // Blocks 1 -> 2 -> 3 (END), entered as a user would.
    for (int row : {0, 1, 2})
        editor->EditCell(row, kColumnMode, Text("ABSOLUTE"));
    editor->EditCell(0, kColumnPosition, Text("12.5"));
    editor->EditCell(1, kColumnPosition, Text("-3.25"));
    editor->EditCell(1, kColumnVelocity, Text("800"));
    editor->EditCell(2, kColumnNext, Text("END"));
    editor->EditCell(2, kColumnIncrCnt, [] {
        CellEntry checked;
        checked.checked = true;
        return checked;
    }());
    editor->Row(2);  // the jump cell opens on block 1
    EXPECT_TRUE(sim.host.Boxes().empty());
    EXPECT_EQ(editor->Row(0).cells[kColumnNumber].text, "1 *");

    editor->WriteTable();
    EXPECT_TRUE(sim.host.Boxes().empty());
    // The drive file carries blocks 1-16; Modbus every block.
    for (int n = 0; n < (Modbus() ? 128 : 16); ++n) {
        EXPECT_EQ(DriveBlock(sim, n), Pack(*Table().GetBlock(n))) << "block " << n + 1;
        EXPECT_EQ(editor->Row(n).cells[kColumnNumber].text, std::to_string(n + 1)) << n;
    }
    EXPECT_EQ(Table().GetBlock(0)->m_PosVal, 125000);
    EXPECT_EQ(DriveBlock(sim, 2)[11], 0x01FE);  // END, counting, jump 1
}

TEST_P(TableEditorAgainstSimulator, ABadSuccessorIsRefusedAndNothingIsSent)
{
    editor->EditCell(0, kColumnMode, Text("STOP"));
    editor->EditCell(0, kColumnNext, Text("9"));
    const uint64_t requests = sim.Simulator().Counters().requests;
    editor->WriteTable();
    const std::vector<win::BoxRecord> boxes = sim.host.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, LoadResourceString(kStringBadSuccessor) + " 1");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(sim.Simulator().Counters().requests, requests);
    EXPECT_EQ(DriveBlock(sim, 0)[1], 0);
}

TEST_P(TableEditorAgainstSimulator, BlocksBeyondTheDriveFileAreNamedOnNativeLinks)
{
    editor->EditCell(20, kColumnMode, Text("STOP"));
    editor->EditCell(20, kColumnNext, Text("END"));
    editor->WriteTable();
    const std::vector<win::BoxRecord> boxes = sim.host.Boxes();
    if (Modbus()) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(DriveBlock(sim, 20), Pack(*Table().GetBlock(20)));
        return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("21"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(DriveBlock(sim, 20)[1], 0);
    EXPECT_EQ(editor->Row(20).cells[kColumnNumber].text, "21 *");
}

INSTANTIATE_TEST_SUITE_P(Links, TableEditorAgainstSimulator,
                         ::testing::Values(LinkCase{"bex", Route::InProcess}, LinkCase{"bex", Route::Pty},
                                           LinkCase{"bex-modbus", Route::InProcess}),
                         [](const auto& info) {
                             return std::string(info.param.profile[3] == '-' ? "Modbus" : "Native") +
                                    coretest::RouteName(info.param.route);
                         });

class TableEditorOverModbus : public TableEditorAgainstSimulator {
protected:
    void SetUp() override { Connect("bex-modbus", Route::InProcess); }
};

TEST_F(TableEditorOverModbus, WriteSelectedSendsOnlyTheSelectedBlocks)
{
    ASSERT_TRUE(editor->CommandState(kCommandWriteSelected, false, true).enabled);
    for (int row : {3, 40}) {
        editor->EditCell(row, kColumnMode, Text("INCREMENTAL"));
        editor->EditCell(row, kColumnPosition, Text("1"));
    }
    editor->WriteSelected({40});
    EXPECT_EQ(DriveBlock(sim, 40), Pack(*Table().GetBlock(40)));
    EXPECT_EQ(DriveBlock(sim, 3)[1], 0);
    // The blocks stay marked: only a whole write or a read brings them in step.
    EXPECT_EQ(editor->Row(40).cells[kColumnNumber].text, "41 *");
    EXPECT_TRUE(sim.host.Boxes().empty());
}

TEST_F(TableEditorOverModbus, UndoAfterAWriteSendsTheRestoredBlockAgain)
{
    const Words stop{0, 5, 0, 0, 0, 0, 0x0102, 0, 0, 0, 1, 254};
    const Words absolute{0, 1, 0, 100, 0, 5, 0x0102, 0, 0, 0, 1, 254};
    sim.Simulator().With([&](drivesim::DriveModel& model) {
        model.SetTableBlock(0, absolute);
        model.SetTableBlock(4, stop);
    });
    editor->ReadTable();
    ASSERT_EQ(editor->Row(4).cells[kColumnNumber].text, "5");
    editor->Copy({0}, true);
    editor->Paste({4}, true);
    editor->WriteTable();
    ASSERT_EQ(DriveBlock(sim, 4), absolute);
    editor->Undo();
    EXPECT_EQ(editor->Row(4).cells[kColumnMode].text, "STOP");
    EXPECT_EQ(editor->Row(4).cells[kColumnNumber].text, "5 *");
    editor->WriteTable();
    EXPECT_EQ(DriveBlock(sim, 4), stop);
    EXPECT_TRUE(sim.host.Boxes().empty());
}

class TableMonitorAgainstSimulator : public TableEditorAgainstSimulator {
protected:
    void SetUp() override
    {
        Connect("bex", Route::InProcess);
        TableMonitorServices services = TableMonitorServicesFor(0, sim.MainWindow().Id());
        services.timer = [](bool) {};  // the test ticks
        services.rowAlarm = [this](int row, bool on) { alarms[row] = on; };
        monitor = std::make_unique<TableMonitor>(std::move(services));
    }
    std::string DriveValue(const char* name)
    {
        std::string value;
        sim.Simulator().With([&](drivesim::DriveModel& model) { model.Read(name, value); });
        return value;
    }

    std::unique_ptr<TableMonitor> monitor;
    std::map<int, bool> alarms;
};

TEST_F(TableMonitorAgainstSimulator, FollowsTheTableTheDriveRuns)
{
    for (int row : {0, 1, 2})
        editor->EditCell(row, kColumnMode, Text("STOP"));
    editor->EditCell(2, kColumnNext, Text("END"));
    editor->WriteTable();

    monitor->Toggle();
    ASSERT_TRUE(monitor->Running());
    EXPECT_TRUE(monitor->Panel().controls.at(kIdStartButton).visible);
    monitor->RadioClicked(kIdAutomaticRadio);
    EXPECT_EQ(DriveValue("LV13"), "1");
    monitor->PulseButton(kIdStartButton);
    EXPECT_EQ(DriveValue("LV15"), "0");  // a pulse: 1, then 0

    EXPECT_TRUE(TickUntil(*monitor, [&] { return monitor->ExecutingRow() == 1; }));
    EXPECT_TRUE(alarms[1]);
    EXPECT_TRUE(TickUntil(*monitor, [&] { return monitor->ExecutingRow() == 2; }));
    EXPECT_FALSE(alarms[1]);
    EXPECT_TRUE(TickUntil(*monitor, [&] { return monitor->ExecutingRow() == -1; }));
    EXPECT_FALSE(alarms[2]);
    EXPECT_EQ(monitor->MonitorValue(0, 1), "0");
    EXPECT_TRUE(sim.host.Boxes().empty());

    // GV11 started by the command bar pauses the monitor; its end resumes it.
    monitor->OnGv11Started();
    EXPECT_FALSE(monitor->Running());
    monitor->OnGv11Done();
    EXPECT_TRUE(monitor->Running());
}

TEST_F(TableMonitorAgainstSimulator, ALostLinkStopsTheMonitorWithOneBox)
{
    monitor->Toggle();
    ASSERT_TRUE(monitor->Running());
    drivesim::DriveFaults faults;
    faults.silentBauds = {19200};
    sim.Simulator().SetFaults(faults);
    for (int tick = 0; tick < 20; ++tick)
        monitor->Tick();
    EXPECT_FALSE(monitor->Running());
    EXPECT_EQ(sim.host.Boxes().size(), 1u);
}

}  // namespace
