// The program as a technician starts it, against the simulated drives: the
// first connection, the family's menu and toolbar, the pane texts, the
// window commands opening and closing their windows by slot, connect and
// disconnect, the bars, and a frame that is never left disabled.
#include "tests/setup/app/ShellFixture.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/app/CCommandDialogBar.h"
#include "setup/app/CDriveStatusDialogBar.h"
#include "setup/app/NvXStatusBar.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using apptest::ShellFixture;

std::vector<int> ToolbarCommands(QToolBar* toolbar)
{
    std::vector<int> ids;
    for (QAction* action : toolbar->actions())
        ids.push_back(action->isSeparator() ? 0 : action->objectName().toInt());
    return ids;
}

int OpenWindows(NvTarvikMainFrm& frame, const QString& name)
{
    int count = 0;
    for (QMdiSubWindow* window : frame.MdiArea()->subWindowList())
        count += window->objectName() == name ? 1 : 0;
    return count;
}

QString PaneText(NvTarvikMainFrm& frame, unsigned pane)
{
    NvXStatusBar* bar = frame.MainStatusBar();
    const int index = bar->CommandToIndex(pane);
    return index < 0 ? QString() : QString::fromStdString(bar->GetXPaneInfo(index).GetText(true));
}

TEST(MainFrame, ConnectsOnStartAndShowsTheFamilysMenuAndPanes)
{
    ShellFixture shell;
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitConnected());
    NvTarvikMainFrm& frame = shell.Frame();

    // KEL V06.02: the start-up resource 128 stays.
    EXPECT_EQ(frame.FamilyResource(), 128);
    EXPECT_EQ(frame.menuBar()->actions().size(), 7);
    EXPECT_EQ(ToolbarCommands(frame.Toolbar()).front(), ID_CONNECT);
    EXPECT_TRUE(frame.Action(ID_CONNECT)->isChecked());
    EXPECT_EQ(PaneText(frame, kPaneConnection), "Connected");
    EXPECT_EQ(PaneText(frame, kPaneSoftwareVersion), "V06.02 AXIS");
    EXPECT_EQ(PaneText(frame, kPaneHardware).toStdString(), NvTarvikInfo::GetHardwareReference(0));
    EXPECT_EQ(PaneText(frame, kPaneAccessLevel), "User level");
    EXPECT_TRUE(frame.IsCommandBarVisible()) << "a connected drive with commands shows the command bar";
    auto* commands = frame.CommandBar()->findChild<QComboBox*>(QStringLiteral("1071"));
    ASSERT_NE(commands, nullptr);
    EXPECT_GT(commands->count(), 0) << "the drive's commands are listed";

    // The drive-status bar shows by its command and reads the drive.
    ASSERT_TRUE(frame.Action(ID_TOGGLE_DRIVE_STATUS_BAR)->isEnabled());
    frame.Action(ID_TOGGLE_DRIVE_STATUS_BAR)->trigger();
    EXPECT_TRUE(frame.IsDriveStatusBarVisible());
    EXPECT_TRUE(frame.DriveStatusBar()->IsPolling());
    EXPECT_TRUE(frame.Action(ID_TOGGLE_DRIVE_STATUS_BAR)->isChecked());
    testsupport::ProcessEvents(900);
    testsupport::SaveScreenshot(&frame, "MainFrame");
    frame.Action(ID_TOGGLE_DRIVE_STATUS_BAR)->trigger();
    EXPECT_FALSE(frame.IsDriveStatusBarVisible());
    EXPECT_FALSE(frame.DriveStatusBar()->IsPolling());
}

TEST(MainFrame, WindowCommandsOpenAndCloseThroughTheirSlots)
{
    ShellFixture shell;
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitConnected());
    NvTarvikMainFrm& frame = shell.Frame();
    const NvDriveInfo* drive = g_Drives.GetAt(0);

    struct Case {
        int command;
        int slot;
        const char* window;  // object name of its frame window
    };
    const Case documents[] = {{ID_PARAMETER_VIEW, 0, "130"}, {ID_VARIABLE_VIEW, 1, "129"},
                              {ID_OSCILLOSCOPE, 2, "131"},   {ID_ERROR_VIEW, 4, "133"},
                              {ID_PARAMETER_WIZARD, 10, "139"}, {ID_CONFIGURATION, 11, "137"}};
    for (const Case& c : documents) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(frame.Action(c.command)->isEnabled());
        frame.Action(c.command)->trigger();
        testsupport::ProcessEvents(20);
        EXPECT_TRUE(win::IsWindow(drive->GetDocWindow(c.slot)));
        EXPECT_EQ(OpenWindows(frame, c.window), 1);
        EXPECT_TRUE(frame.Action(c.command)->isChecked());
        frame.Action(c.command)->trigger();
        testsupport::ProcessEvents(20);
        EXPECT_FALSE(win::IsWindow(drive->GetDocWindow(c.slot)));
        EXPECT_EQ(OpenWindows(frame, c.window), 0);
        EXPECT_FALSE(frame.Action(c.command)->isChecked());
    }

    // The memory view takes no slot: one more window each time.
    for (int i = 1; i <= 3; ++i) {
        frame.Action(ID_MEMORY_VIEW)->trigger();
        testsupport::ProcessEvents(20);
        EXPECT_EQ(OpenWindows(frame, "135"), i);
    }

    // Tool windows: the watch sheet opens, enters slot 6, and closes again.
    ASSERT_TRUE(frame.Action(ID_WATCH)->isEnabled());
    frame.Action(ID_WATCH)->trigger();
    testsupport::ProcessEvents(20);
    const win::WindowId watch = drive->GetToolWindow(kToolSlotWatch);
    EXPECT_TRUE(win::IsWindow(watch));
    EXPECT_TRUE(frame.Action(ID_WATCH)->isChecked());
    frame.Action(ID_WATCH)->trigger();
    ASSERT_TRUE(ShellFixture::WaitUntil([&] { return !win::IsWindow(watch); }));
    EXPECT_EQ(drive->GetToolWindow(kToolSlotWatch), 0u);
}

TEST(MainFrame, ConnectCommandDisconnectsAndConnectsAgain)
{
    ShellFixture shell;
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitConnected());
    NvTarvikMainFrm& frame = shell.Frame();

    frame.Action(ID_CONNECT)->trigger();
    ASSERT_TRUE(ShellFixture::WaitDisconnected());
    EXPECT_FALSE(frame.Action(ID_CONNECT)->isChecked());
    EXPECT_FALSE(frame.IsCommandBarVisible()) << "disconnecting hides the command bar";
    EXPECT_EQ(PaneText(frame, kPaneConnection), "Disconnected");
    EXPECT_FALSE(frame.Action(ID_VARIABLE_VIEW)->isEnabled());

    frame.Action(ID_CONNECT)->trigger();
    ASSERT_TRUE(ShellFixture::WaitConnected());
    EXPECT_TRUE(frame.Action(ID_CONNECT)->isChecked());
    EXPECT_TRUE(frame.IsCommandBarVisible());

    // The command bar's command hides and shows it.
    frame.Action(ID_TOGGLE_COMMAND_BAR)->trigger();
    EXPECT_FALSE(frame.IsCommandBarVisible());
    EXPECT_FALSE(frame.Action(ID_TOGGLE_COMMAND_BAR)->isChecked());
    frame.Action(ID_TOGGLE_COMMAND_BAR)->trigger();
    EXPECT_TRUE(frame.IsCommandBarVisible());
    EXPECT_TRUE(frame.Action(ID_TOGGLE_COMMAND_BAR)->isChecked());
}

TEST(MainFrame, PuxGetsItsFamilysMenuAndToolbar)
{
    ShellFixture shell;
    shell.MapPort(98, "sim:pux");
    shell.SetSetting("Port", "98");
    shell.SetSetting("CommProtocol", "1");
    shell.SetSetting("Speed", "19200");
    shell.SetSetting("MaxAxis", "2");
    shell.SetSetting("ActiveAxis", "2");
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitConnected());
    NvTarvikMainFrm& frame = shell.Frame();
    EXPECT_EQ(frame.FamilyResource(), 402);
    const std::vector<int> buttons = ToolbarCommands(frame.Toolbar());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), ID_DEBUGGER), buttons.end());
    EXPECT_EQ(PaneText(frame, kPaneDeviceId), "Device ID: 2");
}

TEST(MainFrame, DialogCommandsNeverLeaveTheFrameDisabled)
{
    ShellFixture shell;
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitConnected());
    NvTarvikMainFrm& frame = shell.Frame();

    // The access dialog does not open (no dialogs installed): the frame
    // stays usable.
    frame.Action(ID_ACCESS_LEVEL)->trigger();
    EXPECT_TRUE(frame.isEnabled());

    // The hardware and software dialog holds the frame disabled while it
    // is open and gives it back when it closes.
    ASSERT_TRUE(frame.Action(ID_HARD_SOFT)->isEnabled());
    frame.Action(ID_HARD_SOFT)->trigger();
    testsupport::ProcessEvents(20);
    EXPECT_FALSE(frame.isEnabled());
    QDialog* dialog = nullptr;
    for (QDialog* d : frame.findChildren<QDialog*>()) {
        if (d->isVisible())
            dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isEnabled());
    dialog->close();
    testsupport::ProcessEvents(20);
    EXPECT_TRUE(frame.isEnabled());
}

}  // namespace

namespace {

TEST(MainFrame, BootCommandOpensTheBootDialogThatHoldsTheBootStatus)
{
    apptest::ShellFixture shell;
    shell.SetSetting("ConnectOnStart", "0");
    shell.SetSetting("AskForBootType", "0");
    shell.SetSetting("BootType", "0");
    ASSERT_TRUE(shell.Start());
    testsupport::ProcessEvents(20);
    NvTarvikMainFrm& frame = shell.Frame();
    ASSERT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
    ASSERT_TRUE(frame.Action(ID_BOOT)->isEnabled());

    frame.Action(ID_BOOT)->trigger();
    testsupport::ProcessEvents(20);
    const win::WindowId boot = g_hBootWnd.load();
    ASSERT_TRUE(win::IsWindow(boot));
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kBootInProgress);
    EXPECT_TRUE(frame.Action(ID_BOOT)->isChecked());
    EXPECT_FALSE(frame.Action(ID_CONNECT)->isEnabled()) << "no connection while booting";

    // The dialog closed by its own button gives the line back.
    win::SendMessage(boot, win::WM_CLOSE, 0, 0);
    ASSERT_TRUE(ShellFixture::WaitUntil([&] { return !win::IsWindow(boot); }));
    testsupport::ProcessEvents(20);
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
    EXPECT_FALSE(frame.Action(ID_BOOT)->isChecked());
    EXPECT_TRUE(frame.Action(ID_CONNECT)->isEnabled());
}

}  // namespace

namespace {

TEST(MainFrame, TasksSwitchTheStatusBarToTaskModeAndBack)
{
    apptest::ShellFixture shell;
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(ShellFixture::WaitConnected());
    NvTarvikMainFrm& frame = shell.Frame();
    NvXStatusBar* bar = frame.MainStatusBar();
    ASSERT_EQ(bar->GetCount(), 7);

    NvTask task;
    task.m_Text = "Reading the parameters...";
    task.m_TextId = 50100;
    task.m_Min = 0;
    task.m_Max = 200;
    task.m_Pos = 50;
    task.m_AutoStep = 0;
    uint32_t handle = 0;
    ASSERT_EQ(NvTarvikInfo::AddTask(task, &handle), 0);
    testsupport::ProcessEvents(30);
    ASSERT_EQ(bar->GetCount(), 8);
    EXPECT_EQ(bar->GetItemID(1), kPaneTask);
    EXPECT_NE(bar->GetPaneMode(1) & kPaneProgress, 0u);
    EXPECT_EQ(PaneText(frame, kPaneConnection), "Reading the parameters...");
    EXPECT_EQ(bar->SetProgressPos(1, 50), 50);
    testsupport::SaveScreenshot(&frame, "MainFrameTaskMode");

    ASSERT_EQ(NvTarvikInfo::RemoveTask(handle), 0);
    testsupport::ProcessEvents(30);
    EXPECT_EQ(bar->GetCount(), 7);
    EXPECT_EQ(bar->CommandToIndex(kPaneTask), -1);
    EXPECT_EQ(PaneText(frame, kPaneConnection), "Connected");
}

}  // namespace
