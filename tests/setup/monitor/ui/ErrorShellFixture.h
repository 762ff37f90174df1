#pragma once
// The whole program with the error view and the memory view registered,
// against the simulated KEL drive: boxes answered and recorded, the shell's
// dialogs answering from a script.
#include "tests/setup/app/ShellFixture.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/monitor/ui/ErrorWindows.h"
#include "tests/support/qt/BoxAnswerer.h"

#include <QApplication>

#include <string>
#include <vector>

namespace errorui {

class ErrorShell {
public:
    ErrorShell() { RegisterErrorWindows(); }

    bool Connect() { return shell.Start() && shell.WaitConnected(); }

    template <typename View>
    std::vector<View*> FindAll()
    {
        std::vector<View*> views;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<View*>(widget))
                views.push_back(view);
        return views;
    }
    template <typename View>
    View* Find()
    {
        const std::vector<View*> views = FindAll<View>();
        return views.empty() ? nullptr : views.back();
    }
    NvDriveInfo& Drive() { return *g_Drives.GetAt(NvTarvikInfo::GetCurrentDrive()); }
    drivesim::DriveSimulator& Simulator() { return *shell.Simulators().Get("kel-axis"); }
    std::string DriveValue(const std::string& name)
    {
        std::string value;
        Simulator().With([&](drivesim::DriveModel& model) { model.Read(name, value); });
        return value;
    }

    apptest::ShellFixture shell;
    testsupport::BoxAnswerer boxes;
};

}  // namespace errorui
