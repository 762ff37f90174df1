// The execution monitor and the control panel over a scripted drive.
#include "setup/motion/table/TableMonitor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A drive of variables by name; names in failing refuse reads and writes.
struct ScriptedDrive {
    std::map<std::string, std::string> values = {
        {"LP48", "1"},   {"LV13", "0"}, {"LV14", "0"},  {"LV19", "0"},  {"LP22", "100"}, {"LP23", "0"},
        {"RG4", "1"},    {"RG1", "10"}, {"RG3", "0"},   {"LV35", "11"}, {"LV36", "12"},  {"PV51", "13"},
        {"LV158", "14"}, {"LV159", "15"}, {"PV189", "16"}, {"RG2", "17"}, {"PV53", "18"}, {"PC150", "0"},
    };
    std::set<std::string> failing;
    std::vector<std::string> log;  // "R name" and "W name=value"
    std::vector<std::string> commands;
    std::vector<uint32_t> waits;
    std::vector<bool> timer;
    std::map<int, bool> alarms;  // row -> coloured
    std::vector<std::string> cells;
    int panelChanges = 0;
    std::function<void()> duringRead;  // runs inside a read, as a box would

    TableMonitorServices Services()
    {
        TableMonitorServices s;
        s.readVar = [this](const std::string& name, std::string& value) {
            log.push_back("R " + name);
            if (duringRead) {
                auto hook = std::move(duringRead);
                hook();
            }
            if (failing.count(name))
                return 4001;
            value = values[name];
            return 0;
        };
        s.writeVar = [this](const std::string& name, const std::string& value) {
            log.push_back("W " + name + "=" + value);
            if (failing.count(name))
                return 4001;
            values[name] = value;
            return 0;
        };
        s.runCommand = [this](const std::string& name) {
            commands.push_back(name);
            return true;
        };
        s.wait = [this](uint32_t ms) { waits.push_back(ms); };
        s.timer = [this](bool run) { timer.push_back(run); };
        s.rowAlarm = [this](int row, bool on) { alarms[row] = on; };
        s.monitorCell = [this](int row, int column, const std::string& text) {
            cells.push_back(std::to_string(row) + "," + std::to_string(column) + "=" + text);
        };
        s.panelChanged = [this] { ++panelChanges; };
        return s;
    }
    std::vector<std::string> Reads() const
    {
        std::vector<std::string> reads;
        for (const std::string& entry : log)
            if (entry.rfind("R ", 0) == 0)
                reads.push_back(entry.substr(2));
        return reads;
    }
    std::vector<std::string> Writes() const
    {
        std::vector<std::string> writes;
        for (const std::string& entry : log)
            if (entry.rfind("W ", 0) == 0)
                writes.push_back(entry.substr(2));
        return writes;
    }
};

const std::vector<std::string> kStartReads = {"LP48", "LV13", "LV14", "LV19", "LP22", "LP23", "RG4", "RG1"};

TEST(TableMonitor, StartReadsThePanelThenCyclesNineVariables)
{
    ScriptedDrive drive;
    TableMonitor monitor(drive.Services());
    monitor.Toggle();
    ASSERT_TRUE(monitor.Running());
    EXPECT_EQ(drive.Reads(), kStartReads);
    EXPECT_EQ(drive.timer, (std::vector<bool>{true}));
    const PanelView panel = monitor.Panel();
    EXPECT_EQ(panel.editTexts.at(kIdPiecesEdit), "10");
    EXPECT_EQ(panel.editTexts.at(kIdStartBlockEdit), "1");
    EXPECT_EQ(panel.editTexts.at(kIdOverrideEdit), "100");
    EXPECT_TRUE(panel.controls.at(kIdManualRadio).checked);
    EXPECT_FALSE(panel.controls.at(kIdAutomaticRadio).checked);

    drive.log.clear();
    for (int tick = 0; tick < 10; ++tick)
        monitor.Tick();
    EXPECT_EQ(drive.Reads(), (std::vector<std::string>{"RG3", "LV35", "LV36", "PV51", "LV158", "LV159", "PV189",
                                                       "RG2", "PV53", "RG3"}));
    EXPECT_EQ(drive.cells[1], "1,1=11");
    EXPECT_EQ(drive.cells[4], "0,3=14");
    EXPECT_EQ(drive.cells[7], "3,3=17");
    EXPECT_EQ(drive.cells[8], "4,1=18");
    EXPECT_EQ(monitor.MonitorValue(2, 3), "16");
    EXPECT_EQ(monitor.Step(), 1);
}

TEST(TableMonitor, ExecutingRowFollowsRG3)
{
    ScriptedDrive drive;
    TableMonitor monitor(drive.Services());
    monitor.Toggle();
    const auto rg3 = [&](const char* value) {
        drive.values["RG3"] = value;
        for (int tick = 0; tick < kMonitorSteps; ++tick)
            monitor.Tick();
    };
    rg3("1");
    EXPECT_EQ(monitor.ExecutingRow(), 0);
    EXPECT_TRUE(drive.alarms[0]);
    rg3("4");
    EXPECT_FALSE(drive.alarms[0]);
    EXPECT_TRUE(drive.alarms[3]);
    rg3("0");
    EXPECT_EQ(monitor.ExecutingRow(), -1);
    EXPECT_FALSE(drive.alarms[3]);
    rg3("2");
    rg3("200");  // beyond the table: the old row loses its colour, none gets it
    EXPECT_FALSE(drive.alarms[1]);
    EXPECT_EQ(drive.alarms.count(199), 0u);
    rg3("x");  // no number changes nothing
    EXPECT_EQ(monitor.ExecutingRow(), 199);
    rg3("3");
    EXPECT_TRUE(drive.alarms[2]);

    // The colour stays while the monitor is off, and after a restart.
    monitor.Toggle();
    EXPECT_FALSE(monitor.Running());
    EXPECT_EQ(monitor.ExecutingRow(), 2);
    drive.log.clear();
    monitor.Toggle();
    EXPECT_EQ(drive.Reads(), kStartReads);
    EXPECT_EQ(monitor.Step(), 0);
    EXPECT_TRUE(drive.alarms[2]);
}

TEST(TableMonitor, AFailedReadStopsTheMonitorOnce)
{
    ScriptedDrive drive;
    TableMonitor monitor(drive.Services());
    monitor.Toggle();
    monitor.Tick();
    drive.failing.insert("LV35");
    monitor.Tick();
    EXPECT_FALSE(monitor.Running());
    EXPECT_EQ(drive.timer, (std::vector<bool>{true, false}));
    drive.log.clear();
    monitor.Tick();  // a tick already queued reads nothing
    EXPECT_TRUE(drive.log.empty());
    EXPECT_FALSE(monitor.Panel().controls.at(kIdStartButton).visible);
}

TEST(TableMonitor, AFailedStartLeavesItOff)
{
    for (const char* failing : {"LP48", "LV19", "RG1"}) {
        ScriptedDrive drive;
        drive.failing.insert(failing);
        TableMonitor monitor(drive.Services());
        monitor.Toggle();
        EXPECT_FALSE(monitor.Running()) << failing;
        EXPECT_TRUE(drive.timer.empty()) << failing;
    }
    ScriptedDrive drive;
    drive.values["LP23"] = "many";
    TableMonitor monitor(drive.Services());
    monitor.Toggle();
    EXPECT_FALSE(monitor.Running());
    EXPECT_TRUE(drive.timer.empty());
}

TEST(TableMonitor, ATickWhileATickWaitsDoesNothing)
{
    ScriptedDrive drive;
    TableMonitor monitor(drive.Services());
    monitor.Toggle();
    drive.log.clear();
    drive.duringRead = [&] { monitor.Tick(); };  // a tick inside the first read's box
    monitor.Tick();
    EXPECT_EQ(drive.Reads(), (std::vector<std::string>{"RG3"}));
    EXPECT_EQ(monitor.Step(), 1);
}

TEST(TableMonitor, Gv11PausesAndResumes)
{
    ScriptedDrive drive;
    TableMonitor monitor(drive.Services());
    monitor.OnGv11Started();  // off: nothing
    monitor.OnGv11Done();
    EXPECT_FALSE(monitor.Running());
    EXPECT_TRUE(drive.log.empty());

    monitor.Toggle();
    monitor.Tick();
    monitor.OnGv11Started();
    EXPECT_FALSE(monitor.Running());
    EXPECT_TRUE(monitor.Paused());
    drive.log.clear();
    monitor.OnGv11Done();
    EXPECT_TRUE(monitor.Running());
    EXPECT_FALSE(monitor.Paused());
    EXPECT_EQ(drive.Reads(), kStartReads);
    EXPECT_EQ(drive.timer, (std::vector<bool>{true, false, true}));

    // Switched off by hand while paused: the end of GV11 leaves it off.
    monitor.OnGv11Started();
    monitor.Toggle();
    monitor.Toggle();
    monitor.OnGv11Done();
    EXPECT_FALSE(monitor.Running());
    monitor.Toggle();
    monitor.Stop();
    EXPECT_FALSE(monitor.Running());
    EXPECT_EQ(drive.timer.back(), false);
}

TEST(TableMonitor, PanelShowsWithTheMonitorAndBySubPanel)
{
    ScriptedDrive drive;
    TableMonitor monitor(drive.Services());
    for (const auto& [id, control] : monitor.Panel().controls)
        EXPECT_FALSE(control.visible) << id;
    monitor.Toggle();
    PanelView view = monitor.Panel();
    for (int id : {kIdManualRadio, kIdAutomaticRadio, kIdPanelFrame, kIdModeFrame, kIdStartButton, kIdCycleButton,
                   kIdContinuousRadio, kIdStartBlockEdit, kIdPiecesLabel})
        EXPECT_TRUE(view.controls.at(id).visible) << id;
    for (int id : {kIdHoldRadio, kIdStepRadio, kIdOverrideEdit, kIdCyclesLabel})
        EXPECT_FALSE(view.controls.at(id).visible) << id;
    monitor.RadioClicked(kIdAutomaticRadio);
    EXPECT_EQ(drive.values["LV13"], "1");
    view = monitor.Panel();
    EXPECT_EQ(monitor.PanelIndex(), 1);
    EXPECT_TRUE(view.controls.at(kIdHoldRadio).visible);
    EXPECT_FALSE(view.controls.at(kIdPiecesEdit).visible);
}

// The enable rule by LP48 (bit 0 free jog, bit 1 by-bit rules, bits 2-8).
TEST(TableMonitor, EnableTable)
{
    const struct {
        int id;
        bool clear, bit0, bit1None, bit1All;  // W = 0, 1, 2, 0x1FE
        bool panel1Bit1All;                    // panel 1, W = 0x1FE
    } rows[] = {
        {kIdManualRadio, false, true, false, true, true},
        {kIdBlockByBlockRadio, false, true, false, true, true},
        {kIdOverrideEdit, true, true, false, true, true},
        {kIdCyclesLabel, true, true, false, true, true},
        {kIdPiecesEdit, true, true, true, true, true},
        {kIdPiecesLabel, true, true, true, true, true},
        {kIdStartBlockEdit, false, true, false, true, true},
        {kIdStopButton, false, true, false, true, true},
        {kIdStartButton, false, true, false, true, false},
        {kIdResetButton, false, true, false, true, false},
        {kIdJogPlusButton, false, false, false, false, true},
        {kIdJogMinusButton, false, false, false, false, true},
        {kIdHomingButton, false, true, false, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(PanelControlEnabled(row.id, 0, 0, false), row.clear);
        EXPECT_EQ(PanelControlEnabled(row.id, 1, 0, false), row.bit0);
        EXPECT_EQ(PanelControlEnabled(row.id, 2, 0, false), row.bit1None);
        EXPECT_EQ(PanelControlEnabled(row.id, 0x1FE, 0, false), row.bit1All);
        EXPECT_EQ(PanelControlEnabled(row.id, 0x1FE, 1, false), row.panel1Bit1All);
    }
    // With bit 1, each control follows its own bit.
    const struct {
        int id;
        int bit;
        int panel;
    } bits[] = {{kIdManualRadio, 5, 0}, {kIdOverrideEdit, 5, 1}, {kIdStartBlockEdit, 2, 0}, {kIdStopButton, 3, 0},
                {kIdStartButton, 3, 0}, {kIdResetButton, 4, 0},  {kIdJogPlusButton, 6, 1},   {kIdHomingButton, 7, 0}};
    for (const auto& b : bits) {
        EXPECT_TRUE(PanelControlEnabled(b.id, 2 | (1 << b.bit), b.panel, false)) << b.id;
        EXPECT_FALSE(PanelControlEnabled(b.id, 0x1FE & ~(1 << b.bit), b.panel, false)) << b.id;
    }
    EXPECT_TRUE(PanelControlEnabled(kIdCycleButton, 0, 0, true));
    EXPECT_FALSE(PanelControlEnabled(kIdCycleButton, 0x1FF, 0, false));
}

TEST(TableMonitor, Pc150AllowedByAp1AndLp48)
{
    const struct {
        int32_t word;
        int32_t ip14;
        int32_t ap1;
        bool allowed;
    } cases[] = {{0, 1, 5, true},     {0, 0, 5, false},   {1, 0, 5, true},  {3, 0, 5, false},
                 {0x102, 0, 5, true}, {0x103, 0, 5, true}, {1, 0, 3, false}, {0x102, 0, 4, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPc150Allowed(c.word, c.ip14, c.ap1), c.allowed) << c.word << " " << c.ip14 << " " << c.ap1;

    ScriptedDrive drive;
    TableMonitor monitor(drive.Services());
    EXPECT_FALSE(monitor.Pc150Allowed());
    monitor.OnValuesRead({true, 1, true, 0, 5});
    EXPECT_TRUE(monitor.Pc150Allowed());
    EXPECT_EQ(monitor.RuleWord(), 1);
    monitor.OnValuesRead({false, 0, true, 0, 5});  // no descriptor: nothing
    EXPECT_TRUE(monitor.Pc150Allowed());
    monitor.OnValuesRead({true, std::nullopt, false, 0, 5});  // no LP48: nothing
    EXPECT_TRUE(monitor.Pc150Allowed());
    monitor.OnValuesRead({true, 3, true, 0, 5});
    EXPECT_FALSE(monitor.Pc150Allowed());
}

TEST(TableMonitor, ButtonsWriteTheirVariables)
{
    ScriptedDrive drive;
    TableMonitor monitor(drive.Services());
    monitor.PulseButton(kIdStartButton);
    monitor.PulseButton(kIdResetButton);
    drive.failing.insert("LV16");
    monitor.PulseButton(kIdStopButton);  // the 1 failed: no 0
    EXPECT_EQ(drive.Writes(), (std::vector<std::string>{"LV15=1", "LV15=0", "LV17=1", "LV17=0", "LV16=1"}));
    EXPECT_EQ(drive.waits, (std::vector<uint32_t>{kPulseMs, kPulseMs}));

    drive.log.clear();
    monitor.CommandButton(kIdHomingButton);
    EXPECT_EQ(drive.commands, (std::vector<std::string>{"PC148"}));
    monitor.CommandButton(kIdCycleButton);
    monitor.CommandButton(kIdCycleButton);
    drive.values["PC150"] = "4";
    monitor.CommandButton(kIdCycleButton);
    EXPECT_EQ(drive.Writes(), (std::vector<std::string>{"PC150=3", "PC150=0"}));
}

TEST(TableMonitor, RadioPairsPutBackAFailedChoice)
{
    for (const auto& [zero, one, variable] : {std::tuple{kIdManualRadio, kIdAutomaticRadio, "LV13"},
                                              std::tuple{kIdContinuousRadio, kIdBlockByBlockRadio, "LV14"},
                                              std::tuple{kIdHoldRadio, kIdStepRadio, "LV19"}}) {
        SCOPED_TRACE(variable);
        ScriptedDrive drive;
        TableMonitor monitor(drive.Services());
        monitor.Toggle();
        monitor.RadioClicked(one);
        EXPECT_EQ(drive.values[variable], "1");
        EXPECT_TRUE(monitor.Panel().controls.at(one).checked);
        EXPECT_FALSE(monitor.Panel().controls.at(zero).checked);
        drive.failing.insert(variable);
        monitor.RadioClicked(zero);
        EXPECT_TRUE(monitor.Panel().controls.at(one).checked);
        EXPECT_FALSE(monitor.Panel().controls.at(zero).checked);
    }
}

TEST(TableMonitor, HoldButtonsInHoldMode)
{
    ScriptedDrive drive;
    TableMonitor monitor(drive.Services());
    monitor.Toggle();
    drive.log.clear();
    monitor.HoldClicked(kIdJogPlusButton, true);
    monitor.HoldClicked(kIdJogMinusButton, true);  // releases the other first
    EXPECT_EQ(drive.Writes(), (std::vector<std::string>{"LV21=0", "LV20=1", "LV20=0", "LV21=1"}));
    EXPECT_FALSE(monitor.Panel().controls.at(kIdJogPlusButton).checked);
    EXPECT_TRUE(monitor.Panel().controls.at(kIdJogMinusButton).checked);

    drive.failing.insert("LV21");
    monitor.HoldClicked(kIdJogMinusButton, false);  // the release failed: still held
    EXPECT_TRUE(monitor.Panel().controls.at(kIdJogMinusButton).checked);
    drive.failing = {"LV20"};
    monitor.HoldClicked(kIdJogMinusButton, true);  // releasing the other failed: stop
    drive.failing = {"LV20"};
    drive.log.clear();
    monitor.HoldClicked(kIdJogPlusButton, true);
    EXPECT_EQ(drive.Writes(), (std::vector<std::string>{"LV21=0", "LV20=1"}));
    EXPECT_FALSE(monitor.Panel().controls.at(kIdJogPlusButton).checked);  // LV20 = 1 failed
}

TEST(TableMonitor, HoldButtonsInStepMode)
{
    ScriptedDrive drive;
    drive.values["LV19"] = "1";
    TableMonitor monitor(drive.Services());
    monitor.Toggle();
    drive.log.clear();
    monitor.HoldClicked(kIdJogMinusButton, true);
    EXPECT_EQ(drive.Writes(), (std::vector<std::string>{"LV21=1", "LV21=0"}));
    EXPECT_FALSE(monitor.Panel().controls.at(kIdJogMinusButton).checked);
    monitor.HoldClicked(kIdJogMinusButton, false);
    EXPECT_EQ(drive.Writes().size(), 2u);
}

TEST(TableMonitor, EnterWritesTheFocusedEditAndRestoresOnFailure)
{
    ScriptedDrive drive;
    TableMonitor monitor(drive.Services());
    monitor.Toggle();
    std::map<int, std::string> texts = {
        {kIdPiecesEdit, "25"}, {kIdStartBlockEdit, "3"}, {kIdOverrideEdit, "90"}, {kIdCyclesEdit, "2"}};
    drive.log.clear();
    monitor.EnterPressed(kIdBlockGrid, texts);  // the focus elsewhere: nothing
    EXPECT_TRUE(drive.log.empty());
    monitor.EnterPressed(kIdPiecesEdit, texts);
    EXPECT_EQ(drive.values["RG1"], "25");
    EXPECT_EQ(monitor.Panel().editTexts.at(kIdOverrideEdit), "90");

    drive.failing.insert("LP23");
    texts[kIdCyclesEdit] = "7";
    texts[kIdOverrideEdit] = "50";
    monitor.EnterPressed(kIdCyclesEdit, texts);
    // Back to the texts of the last write that went through.
    EXPECT_EQ(monitor.Panel().editTexts.at(kIdCyclesEdit), "2");
    EXPECT_EQ(monitor.Panel().editTexts.at(kIdOverrideEdit), "90");

    monitor.PiecesEdited("0");
    EXPECT_EQ(drive.values["RG2"], "0");
}

TEST(TableMonitor, GridLabels)
{
    EXPECT_EQ(MonitorHeading(0), "Item");
    EXPECT_EQ(MonitorHeading(3), "Valor");
    EXPECT_EQ(MonitorLabel(0, 0), "Execution block(RG3):");
    EXPECT_EQ(MonitorLabel(3, 2), "Piezas fabricadas (RG2)");
    EXPECT_EQ(MonitorLabel(4, 2), "");
    EXPECT_EQ(MonitorLabel(1, 1), "");
    EXPECT_EQ(MonitorStepAt(7).variable, std::string("RG2"));
    EXPECT_EQ(MonitorStepAt(7).row, kPiecesRow);
    EXPECT_EQ(MonitorStepAt(7).column, kPiecesColumn);
}

}  // namespace
