#pragma once
// The whole program with the oscilloscope registered, against the simulated
// kel-axis drive: the graph page is a recording double, boxes are answered,
// file dialogs answer from a script and the registry stand-in writes into
// the test's folder.
#include "tests/setup/app/ShellFixture.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/scope/ui/BlankScopeGraphPage.h"
#include "setup/scope/ui/COsciloWnd.h"
#include "setup/scope/ui/ScopeGraphPage.h"
#include "setup/scope/ui/ScopeWindows.h"
#include "setup/ui/FileDialogs.h"
#include "tests/support/qt/BoxAnswerer.h"

#include <QApplication>
#include <QSettings>

#include <string>
#include <vector>

namespace scopeuitest {

// The graph page of the tests: a blank page that writes down what the
// window asks of it.
class RecordingGraphPage : public BlankScopeGraphPage {
public:
    explicit RecordingGraphPage(QWidget* parent) : BlankScopeGraphPage(parent) { last = this; }
    ~RecordingGraphPage() override
    {
        if (last == this)
            last = nullptr;
    }

    void SetTraceData(int index, bool analogue, const scope::TraceData* data) override
    {
        calls.push_back(std::string("SetTraceData ") + (analogue ? "A" : "D") + std::to_string(index) + " " +
                        std::to_string(data ? data->count : 0));
        BlankScopeGraphPage::SetTraceData(index, analogue, data);
    }
    void ShowCursorMarker(int cursor, bool show) override
    {
        calls.push_back("ShowCursorMarker " + std::to_string(cursor) + " " + (show ? "1" : "0"));
    }
    void SetZoom(int factor) override
    {
        calls.push_back("SetZoom " + std::to_string(factor));
        BlankScopeGraphPage::SetZoom(factor);
    }
    bool Scroll(bool left) override
    {
        calls.push_back(std::string("Scroll ") + (left ? "left" : "right"));
        return true;
    }
    int Samples() const { return samples_; }
    // Counts the calls that begin with a text.
    int Count(const std::string& start) const
    {
        int count = 0;
        for (const std::string& call : calls)
            count += call.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }

    std::vector<std::string> calls;
    static inline RecordingGraphPage* last = nullptr;
};

class ScopeShell {
public:
    ScopeShell()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString(shell.Folder() / "REGISTRY"));
        RegisterScopeWindows();
        SetScopeGraphPageFactory([](QWidget* parent) -> ScopeGraphPage* { return new RecordingGraphPage(parent); });
        SetFileDialogService(&files);
    }
    ~ScopeShell()
    {
        SetFileDialogService(nullptr);
        SetScopeGraphPageFactory({});
    }

    bool Connect() { return shell.Start() && shell.WaitConnected(); }
    NvDriveInfo& Drive() { return *g_Drives.GetAt(NvTarvikInfo::GetCurrentDrive()); }
    // Command 32816; the window of slot 2, or null.
    COsciloWnd* Open()
    {
        shell.Frame().OnCommand(ID_OSCILLOSCOPE);
        testsupport::ProcessEvents(50);
        if (!win::IsWindow(Drive().GetDocWindow(2)))
            return nullptr;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<COsciloWnd*>(widget); view && view->Id() == Drive().GetDocWindow(2))
                return view;
        return nullptr;
    }
    void Close()
    {
        win::SendMessage(Drive().GetDocWindow(2), win::WM_APPNOTIFY, ID_FILE_CLOSE, 0);
        testsupport::ProcessEventsUntil([&] { return !win::IsWindow(Drive().GetDocWindow(2)); });
    }
    std::string RegistryValue()
    {
        QSettings registry(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TarvikSetup"),
                           QStringLiteral("TarvikSetup"));
        return registry.value(QStringLiteral("OSCILLOSCOPE/Config")).toString().toStdString();
    }

    apptest::ShellFixture shell;
    ScriptedFileDialogs files;
    testsupport::BoxAnswerer boxes;
};

}  // namespace scopeuitest
