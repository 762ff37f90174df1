#pragma once
// The whole program with the parameter windows registered, against a
// simulated drive, for the widget tests of the views: boxes are answered and
// recorded, file dialogs answer from a script.
#include "tests/setup/app/ShellFixture.h"

#include "setup/app/FileDialogs.h"
#include "setup/app/MainFrameCommands.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/params/ParamsWindows.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <string>
#include <vector>

namespace paramstest {

// Answers every message box as it opens (the queued answers first, then the
// box's default button) and keeps its text.
class BoxAnswerer {
public:
    BoxAnswerer()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(5);
    }
    void Queue(QMessageBox::StandardButton answer) { answers_.push_back(answer); }
    std::vector<std::string> texts;

private:
    void Answer()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            // A new box may take the address of an old one: mark it.
            if (!box || !box->isVisible() || box->property("answered").toBool())
                continue;
            box->setProperty("answered", true);
            texts.push_back(win::qt::FromQString(box->text()));
            QMessageBox::StandardButton answer = QMessageBox::NoButton;
            if (!answers_.empty()) {
                answer = answers_.front();
                answers_.pop_front();
            }
            QAbstractButton* button = answer != QMessageBox::NoButton ? box->button(answer) : box->defaultButton();
            if (button)
                button->click();
            else
                box->reject();
        }
    }
    QTimer timer_;
    std::deque<QMessageBox::StandardButton> answers_;
};

class ParamsShell {
public:
    explicit ParamsShell(const std::string& profile = "kel-axis")
    {
        if (profile == "pux") {
            // The motion controller at node 2 of a bus of two.
            shell.MapPort(98, "sim:pux");
            shell.SetSetting("Port", "98");
            shell.SetSetting("CommProtocol", "1");
            shell.SetSetting("Speed", "19200");
            shell.SetSetting("MaxAxis", "2");
            shell.SetSetting("ActiveAxis", "2");
        }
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
    BoxAnswerer boxes;
};

}  // namespace paramstest
