#pragma once
// The whole program with the monitoring windows registered, against the
// simulated PUX (the shared two-axis settings, node 2) or the line of two
// PUX drives, for the widget tests of the watch sheet: boxes answered and
// recorded, file dialogs answered from a script.
#include "tests/setup/app/ShellFixture.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/monitor/ui/MonitorWindows.h"
#include "setup/monitor/ui/WatchSheet.h"
#include "setup/ui/FileDialogs.h"
#include "tests/support/qt/BoxAnswerer.h"

#include <QApplication>

#include <string>

namespace watchtest {

class WatchShell {
public:
    // profile: "pux" (one drive, node 2 of a bus of two), "pux-bus" (both
    // nodes on the line) or "kel-axis" (the shipped settings).
    explicit WatchShell(const std::string& profile = "pux")
    {
        if (profile != "kel-axis") {
            shell.UseTwoAxisPux();
            if (profile != "pux") {
                std::string ports = shell.Folder().Read("Config/ports.ini");
                const std::string mapped = "98=sim:pux\r\n";
                ports.replace(ports.rfind(mapped), mapped.size(), "98=sim:" + profile + "\r\n");
                shell.Folder().Write("Config/ports.ini", ports);
            }
        }
        RegisterMonitorWindows();
        SetFileDialogService(&files);
    }
    ~WatchShell() { SetFileDialogService(nullptr); }

    // Connected at access level 2, where the watch writes memory.
    bool Connect()
    {
        if (!shell.Start() || !shell.WaitConnected())
            return false;
        NvTarvikInfo::SetAccessLevel(NvTarvikInfo::GetCurrentDrive(), 2);
        testsupport::ProcessEvents(20);
        return true;
    }
    NvDriveInfo& Drive() { return *g_Drives.GetAt(NvTarvikInfo::GetCurrentDrive()); }
    win::WindowId SlotWindow() { return Drive().GetToolWindow(kToolSlotWatch); }
    // The sheet in tool slot 6, or null.
    WatchSheet* Sheet()
    {
        const win::WindowId id = SlotWindow();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* sheet = dynamic_cast<WatchSheet*>(widget); sheet && id != 0 && sheet->Id() == id)
                return sheet;
        return nullptr;
    }
    // Command 32800 as the main frame runs it.
    WatchSheet* Open()
    {
        shell.Frame().OnCommand(ID_WATCH);
        testsupport::ProcessEvents(50);
        return Sheet();
    }
    std::string Value(const std::string& profile, const std::string& name)
    {
        std::string value;
        shell.Simulators().Get(profile)->With([&](drivesim::DriveModel& model) { model.Read(name, value); });
        return value;
    }
    uint32_t Memory(uint32_t address, int bytes)
    {
        uint32_t value = 0;
        shell.Simulators().Get("pux")->With(
            [&](drivesim::DriveModel& model) { value = model.Memory().ReadLittle(address, bytes); });
        return value;
    }

    apptest::ShellFixture shell;
    ScriptedFileDialogs files;
    testsupport::BoxAnswerer boxes;
};

}  // namespace watchtest
