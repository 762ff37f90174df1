#pragma once
// The whole program with the table editor registered, connected to the
// simulated BEX drive over the native link ("bex") or Modbus RTU
// ("bex-modbus"); boxes are answered and recorded, file dialogs answer
// from a script.
#include "tests/setup/app/ShellFixture.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/GridMessages.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/motion/table/ui/NvTableEditorFrm.h"
#include "setup/motion/table/ui/NvTableEditorGrid.h"
#include "setup/motion/table/ui/NvTableEditorView.h"
#include "setup/motion/table/ui/TableWindows.h"
#include "setup/ui/FileDialogs.h"
#include "tests/support/qt/BoxAnswerer.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>

#include <array>
#include <string>

namespace tableuitest {

using Words = std::array<uint16_t, kTableBlockWords>;

class TableShell {
public:
    static constexpr int kPort = 97;

    explicit TableShell(const std::string& profile = "bex") : profile_(profile)
    {
        shell.MapPort(kPort, "sim:" + profile);
        shell.SetSetting("Port", std::to_string(kPort));
        shell.SetSetting("CommProtocol", profile == "bex-modbus" ? "2" : "0");
        shell.SetSetting("Speed", "19200");
        shell.SetSetting("ActiveAxis", "1");
        RegisterMotionTableWindows();
        SetFileDialogService(&dialogs);
    }
    ~TableShell() { SetFileDialogService(nullptr); }

    bool Connect() { return shell.Start() && shell.WaitConnected(); }
    // The boxes shown so far, for a failure's message.
    std::string Boxes() const
    {
        std::string all = "status " + std::to_string(NvTarvikInfo::GetConnectionStatus()) + ", tasks " +
                          std::to_string(NvTarvikInfo::GetTaskCount()) + ": ";
        for (const std::string& text : boxes.texts)
            all += "[" + text + "] ";
        return all;
    }

    // Command 32955; the view once it holds slot 6 and read its table.
    NvTableEditorView* Open()
    {
        shell.Frame().OnCommand(ID_TABLE_EDITOR);
        NvTableEditorView* view = nullptr;
        testsupport::ProcessEventsUntil([&] {
            view = Find();
            return view && win::IsWindow(Drive().GetDocWindow(NvTableEditorView::kSlot)) &&
                   NvTarvikInfo::GetTaskCount() == 0;
        });
        testsupport::ProcessEvents(50);
        return Find();
    }
    static NvTableEditorView* Find()
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<NvTableEditorView*>(widget))
                return view;
        return nullptr;
    }
    static NvTableEditorFrm* Frame(NvTableEditorView* view)
    {
        return dynamic_cast<NvTableEditorFrm*>(FrameOfView(view));
    }
    // A button of toolbar 150 pressed.
    static QAction* Action(NvTableEditorView* view, int command)
    {
        NvTableEditorFrm* frame = Frame(view);
        if (!frame || !frame->ToolBar())
            return nullptr;
        for (QAction* action : frame->ToolBar()->actions())
            if (action->objectName() == QString::number(command))
                return action;
        return nullptr;
    }
    static bool Press(NvTableEditorView* view, int command)
    {
        NvTableEditorFrm* frame = Frame(view);
        QAction* action = Action(view, command);
        if (!frame || !action)
            return false;
        frame->UpdateToolBar();
        if (!action->isEnabled())
            return false;
        action->trigger();
        testsupport::ProcessEvents(20);
        return true;
    }
    // A finished in-place edit of the block grid, as the grid reports it.
    static void EnterCell(NvTableEditorView* view, int row, int column, const std::string& text)
    {
        NvTableEditorGrid* grid = view->BlockGrid();
        grid->SetCellText(row, column, text);
        win::SendMessage(view->Id(), WM_NVGRIDCTRL_EDIT_CHANGED, GridCellParam(row, column),
                         static_cast<win::LPARAM>(grid->Id()));
    }

    NvDriveInfo& Drive() { return *g_Drives.GetAt(NvTarvikInfo::GetCurrentDrive()); }
    NvTableInfo& Table() { return Drive().m_Table; }
    drivesim::DriveSimulator& Simulator() { return *shell.Simulators().Get(profile_); }
    Words DriveBlock(int row)
    {
        Words words{};
        Simulator().With([&](drivesim::DriveModel& model) { words = model.GetTableBlock(row); });
        return words;
    }
    void SetDriveBlock(int row, const Words& words)
    {
        Simulator().With([&](drivesim::DriveModel& model) { model.SetTableBlock(row, words); });
    }
    static Words Pack(const NvTableBlockInfo& block)
    {
        Words words{};
        NvTarvikInfo::PackRow(block, words.data());
        return words;
    }
    std::string DriveValue(const std::string& name)
    {
        std::string value;
        Simulator().With([&](drivesim::DriveModel& model) { model.Read(name, value); });
        return value;
    }

    apptest::ShellFixture shell;
    ScriptedFileDialogs dialogs;
    testsupport::BoxAnswerer boxes;

private:
    std::string profile_;
};

}  // namespace tableuitest
