#pragma once
// The whole program with the parameter windows registered, against a
// simulated drive (kel-axis, or the two-axis pux), for the widget tests of
// the views: boxes are answered and recorded, file dialogs answer from a
// script.
#include "tests/setup/app/ShellFixture.h"

#include "setup/ui/FileDialogs.h"
#include "setup/app/MainFrameCommands.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/params/ParamsWindows.h"
#include "tests/support/qt/BoxAnswerer.h"

#include <QApplication>

#include <string>

namespace paramstest {

class ParamsShell {
public:
    explicit ParamsShell(const std::string& profile = "kel-axis")
    {
        if (profile == "pux")
            shell.UseTwoAxisPux();
        RegisterParameterWindows();
        SetFileDialogService(&dialogs);
    }
    ~ParamsShell() { SetFileDialogService(nullptr); }

    bool Connect()
    {
        return shell.Start() && shell.WaitConnected();
    }
    // Opens the window of a command and gives its view, or null.
    template <typename View>
    View* Open(int command, int slot)
    {
        shell.Frame().OnCommand(command);
        testsupport::ProcessEvents(50);
        const NvDriveInfo* drive = g_Drives.GetAt(NvTarvikInfo::GetCurrentDrive());
        if (!drive || !win::IsWindow(drive->GetDocWindow(slot)))
            return nullptr;
        return Find<View>();
    }
    template <typename View>
    View* Find()
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<View*>(widget))
                return view;
        return nullptr;
    }
    NvDriveInfo& Drive() { return *g_Drives.GetAt(NvTarvikInfo::GetCurrentDrive()); }
    drivesim::DriveSimulator& Simulator(const std::string& profile = "kel-axis")
    {
        return *shell.Simulators().Get(profile);
    }
    std::string DriveValue(const std::string& name, const std::string& profile = "kel-axis")
    {
        std::string value;
        Simulator(profile).With([&](drivesim::DriveModel& model) { model.Read(name, value); });
        return value;
    }

    apptest::ShellFixture shell;
    ScriptedFileDialogs dialogs;
    testsupport::BoxAnswerer boxes;
};

}  // namespace paramstest
