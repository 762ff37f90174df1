// The program as a technician starts it, against the simulated drives: the
// first connection, the family's menu and toolbar, the pane texts, the
// window commands opening and closing their windows by slot, connect and
// disconnect, the bars, and a frame that is never left disabled.
#include "tests/setup/app/ShellFixture.h"

#include "setup/ui/AppIcons.h"
#include "setup/app/DocumentWindowPlacement.h"
#include "setup/app/MainFrameCommands.h"
#include "setup/ui/PlaceholderWindows.h"
#include "setup/ui/WindowFactories.h"
#include "setup/app/WindowMenu.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/app/CCommandDialogBar.h"
#include "setup/app/CDriveStatusDialogBar.h"
#include "setup/app/NvXStatusBar.h"

#include "sim/drive/DriveFaults.h"
#include "sim/drive/DriveSimulator.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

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
    auto* state = frame.DriveStatusBar()->findChild<QLabel*>(QString::number(CDriveStatusDialogBar::kStateText));
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(ShellFixture::WaitUntil([&] { return state->text() == QStringLiteral("Ready"); }, 15000));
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

namespace {

// Closes every message box as it opens, with its default button, and keeps
// its text: a failed connect run ends with one.
class BoxCloser {
public:
    BoxCloser()
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts_.push_back(box->text().toStdString());
                box->done(QMessageBox::Ok);
            }
        });
        poll_.start(10);
    }
    const std::vector<std::string>& Texts() const { return texts_; }

private:
    QTimer poll_;
    std::vector<std::string> texts_;
};

// The connect worker and the reloads change what the rules read without a
// notice of their own: the toolbar follows all the same, and a stale press of
// a window command opens nothing its class refuses.
TEST(MainFrame, UpdateRulesFollowTheConnectWorkerAndTheReloadFlag)
{
    ShellFixture shell;
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitConnected());
    NvTarvikMainFrm& frame = shell.Frame();
    frame.Action(ID_CONNECT)->trigger();
    ASSERT_TRUE(ShellFixture::WaitDisconnected());
    QAction* connect = frame.Action(ID_CONNECT);
    QAction* parameters = frame.Action(ID_PARAMETER_VIEW);
    ASSERT_TRUE(parameters->isEnabled()) << "the offline drive keeps its items";

    // A reload on another thread: the items count as not loaded until it ends.
    g_Reloading = 1;
    EXPECT_TRUE(ShellFixture::WaitUntil([&] { return !parameters->isEnabled(); }, 5000));
    g_Reloading = 0;
    EXPECT_TRUE(ShellFixture::WaitUntil([&] { return parameters->isEnabled(); }, 5000));

    // A run the drive never answers: status 3 while it scans every rate,
    // then 0.
    drivesim::DriveFaults silent;
    silent.silentBauds = {9600, 19200, 38400, 57600, 115200};
    shell.Simulators().Get("kel-axis")->SetFaults(silent);
    BoxCloser boxes;
    ASSERT_EQ(NvTarvikInfo::ConnectWithSettings(), 1);
    EXPECT_TRUE(ShellFixture::WaitUntil([&] {
        return NvTarvikInfo::GetConnectionStatus() == kConnecting && connect->isChecked() &&
               !parameters->isEnabled();
    }))
        << "connecting: the connect button is checked, the views' commands disabled";
    ASSERT_EQ(NvTarvikInfo::GetConnectionStatus(), kConnecting);
    frame.OnCommand(ID_PARAMETER_VIEW);
    testsupport::ProcessEvents(20);
    EXPECT_EQ(OpenWindows(frame, "130"), 0) << "its class refuses the view while connecting";

    EXPECT_TRUE(ShellFixture::WaitUntil([&] {
        return NvTarvikInfo::GetConnectionStatus() == kDisconnected && NvTarvikInfo::GetTaskCount() == 0 &&
               !connect->isChecked() && parameters->isEnabled();
    }, 60000))
        << "after the failed run";
    EXPECT_EQ(boxes.Texts().size(), 1u);
}

}  // namespace

namespace {

// A document view that fits its frame window to its own size when it is
// first shown, as the property-sheet views do, and needs minimum room.
class FittingView : public QWidget {
public:
    FittingView(QWidget* placeholder, QSize fit, QSize minimum) : fit_(fit)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(placeholder);
        setMinimumSize(minimum);
        setWindowTitle(placeholder->windowTitle());
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (!fitted_ && parentWidget()) {
            fitted_ = true;
            parentWidget()->resize(fit_);
        }
    }

private:
    QSize fit_;
    bool fitted_ = false;
};

void RegisterFittingViews(QSize fit, QSize minimum)
{
    for (int index = 0; index < kDocTemplateCount; ++index) {
        RegisterViewFactory(index, [index, fit, minimum](int drive) -> QWidget* {
            QWidget* placeholder = CreatePlaceholderView(index, drive);
            return placeholder ? new FittingView(placeholder, fit, minimum) : nullptr;
        });
    }
}

QMdiSubWindow* Window(NvTarvikMainFrm& frame, const QString& name)
{
    for (QMdiSubWindow* window : frame.MdiArea()->subWindowList())
        if (window->objectName() == name)
            return window;
    return nullptr;
}

// The area's visible part in the area's viewport coordinates.
QRect WorkArea(NvTarvikMainFrm& frame)
{
    return frame.MdiArea()->viewport()->rect();
}

const int kThreeWindows[] = {ID_PARAMETER_VIEW, ID_VARIABLE_VIEW, ID_OSCILLOSCOPE};

TEST(MainFrame, NewWindowsOpenInsideTheWorkArea)
{
    ShellFixture shell;
    RegisterFittingViews({2000, 1500}, {100, 80});  // larger than any screen here
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitConnected());
    NvTarvikMainFrm& frame = shell.Frame();
    for (int command : kThreeWindows) {
        SCOPED_TRACE(command);
        frame.Action(command)->trigger();
    }
    ASSERT_TRUE(ShellFixture::WaitUntil([&] {
        const QRect work = WorkArea(frame);
        const QList<QMdiSubWindow*> windows = frame.MdiArea()->subWindowList();
        return windows.size() == 3 && std::all_of(windows.begin(), windows.end(), [&](QMdiSubWindow* w) {
                   return work.contains(w->geometry());
               });
    }, 5000)) << "every new window lies inside the area's visible part";
}

TEST(MainFrame, TileAndCascadeKeepTheFrameOnTheScreenAndEveryWindowUsable)
{
    ShellFixture shell;
    // Views that open at 600 x 420 and need 700 x 500 at least: three of them
    // cannot be tiled into the area.
    RegisterFittingViews({600, 420}, {700, 500});
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitConnected());
    NvTarvikMainFrm& frame = shell.Frame();
    const QRect screen = frame.screen()->availableGeometry();
    const QSize before = frame.size();
    ASSERT_LE(before.width(), screen.width());
    ASSERT_LE(before.height(), screen.height());
    for (int command : kThreeWindows)
        frame.Action(command)->trigger();
    ASSERT_TRUE(ShellFixture::WaitUntil([&] { return frame.MdiArea()->subWindowList().size() == 3; }, 5000));
    testsupport::ProcessEvents(50);

    for (int command : {ID_WINDOW_TILE_HORZ, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ}) {
        SCOPED_TRACE(command);
        frame.Action(command)->trigger();
        testsupport::ProcessEvents(50);
        EXPECT_EQ(frame.size(), before) << "the main window keeps its size";
        EXPECT_TRUE(frame.statusBar()->isVisible());
        EXPECT_TRUE(QRect(QPoint(0, 0), frame.size()).contains(frame.statusBar()->geometry()))
            << "the status bar stays inside the window";
        for (QMdiSubWindow* window : frame.MdiArea()->subWindowList()) {
            SCOPED_TRACE(window->objectName().toStdString());
            EXPECT_GE(window->width(), kUsefulWindowSize.width());
            EXPECT_GE(window->height(), kUsefulWindowSize.height());
        }
    }
}

// A window smaller than the useful size keeps the size it opened at.
TEST(MainFrame, CascadeKeepsASmallWindowAtItsOpeningSize)
{
    ShellFixture shell;
    RegisterFittingViews({300, 200}, {0, 0});
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitConnected());
    NvTarvikMainFrm& frame = shell.Frame();
    frame.Action(ID_PARAMETER_WIZARD)->trigger();
    ASSERT_TRUE(ShellFixture::WaitUntil([&] { return Window(frame, "139") != nullptr; }, 5000));
    QMdiSubWindow* wizard = Window(frame, "139");
    ASSERT_TRUE(ShellFixture::WaitUntil([&] { return wizard->minimumSize() == QSize(300, 200); }, 5000));
    frame.Action(ID_WINDOW_CASCADE)->trigger();
    testsupport::ProcessEvents(20);
    EXPECT_GE(wizard->width(), 300);
    EXPECT_GE(wizard->height(), 200);
}

// The dialog bars' row stands whether the bars show or not: the toolbar's
// buttons never move under the mouse when the connection shows a bar.
TEST(MainFrame, ShowingTheBarsMovesNoToolbarButton)
{
    ShellFixture shell;
    shell.SetSetting("ConnectOnStart", "0");
    ASSERT_TRUE(shell.Start());
    NvTarvikMainFrm& frame = shell.Frame();
    testsupport::ProcessEvents(50);
    ASSERT_FALSE(frame.IsCommandBarVisible());
    // Places as (x, y) in the frame.
    auto at = [&](QWidget* widget) {
        const QPoint p = widget ? widget->mapTo(&frame, QPoint(0, 0)) : QPoint(-1, -1);
        return std::pair(p.x(), p.y());
    };
    auto place = [&](int id) { return at(frame.Toolbar()->widgetForAction(frame.Action(id))); };
    const auto connect = place(ID_CONNECT);
    const auto last = place(ToolbarCommands(frame.Toolbar()).back());
    const auto area = at(frame.MdiArea());

    frame.Action(ID_CONNECT)->trigger();
    ASSERT_TRUE(ShellFixture::WaitConnected());
    ASSERT_TRUE(frame.IsCommandBarVisible());
    frame.Action(ID_TOGGLE_DRIVE_STATUS_BAR)->trigger();
    ASSERT_TRUE(frame.IsDriveStatusBarVisible());
    testsupport::ProcessEvents(50);
    EXPECT_EQ(place(ID_CONNECT), connect);
    EXPECT_EQ(place(ToolbarCommands(frame.Toolbar()).back()), last);
    EXPECT_EQ(at(frame.MdiArea()), area) << "nor the windows' area";

    frame.Action(ID_CONNECT)->trigger();
    ASSERT_TRUE(ShellFixture::WaitDisconnected());
    ASSERT_FALSE(frame.IsCommandBarVisible());
    ASSERT_FALSE(frame.IsDriveStatusBarVisible());
    testsupport::ProcessEvents(50);
    EXPECT_EQ(place(ID_CONNECT), connect);
    EXPECT_EQ(at(frame.MdiArea()), area);
}

QMenu* WindowPopup(NvTarvikMainFrm& frame)
{
    for (QAction* entry : frame.menuBar()->actions()) {
        if (QMenu* popup = entry->menu(); popup && popup->actions().contains(frame.Action(ID_WINDOW_CASCADE)))
            return popup;
    }
    return nullptr;
}

std::vector<std::string> WindowList(QMenu* popup)
{
    emit popup->aboutToShow();
    std::vector<std::string> entries;
    for (QAction* action : popup->actions()) {
        if (action->objectName().toInt() >= AFX_IDM_FIRST_MDICHILD)
            entries.push_back((action->isChecked() ? "* " : "") + action->text().toStdString());
    }
    return entries;
}

TEST(MainFrame, TheWindowMenuListsTheOpenWindowsAndCtrlF4ClosesTheActiveOne)
{
    ShellFixture shell;
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitConnected());
    NvTarvikMainFrm& frame = shell.Frame();
    EXPECT_FALSE(frame.Action(ID_WINDOW_CASCADE)->isCheckable()) << "no toggle, no check box";
    EXPECT_FALSE(frame.Action(ID_WINDOW_TILE_HORZ)->isCheckable());
    EXPECT_FALSE(frame.Action(ID_APP_ABOUT)->isCheckable());
    QMenu* popup = WindowPopup(frame);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(WindowList(popup).empty());

    frame.Action(ID_PARAMETER_VIEW)->trigger();
    frame.Action(ID_VARIABLE_VIEW)->trigger();
    testsupport::ProcessEvents(20);
    const QString parameters = Window(frame, "130")->windowTitle();
    const QString variables = Window(frame, "129")->windowTitle();
    EXPECT_EQ(WindowList(popup), (std::vector<std::string>{"&1 " + parameters.toStdString(),
                                                            "* &2 " + variables.toStdString()}));

    // Choosing an entry activates its window.
    QAction* first = popup->findChild<QAction*>(QString::number(AFX_IDM_FIRST_MDICHILD));
    ASSERT_NE(first, nullptr);
    first->trigger();
    EXPECT_EQ(frame.MdiArea()->activeSubWindow(), Window(frame, "130"));

    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame, 5000));
    // Ctrl+F4 wherever the focus is in the frame: in a control of the active
    // window, or in the command bar's list.
    struct Case {
        const char* name;
        const char* window;  // the active one, closed
        std::function<QWidget*()> focus;
    };
    const Case cases[] = {
        {"a control of the window", "130",
         [&]() -> QWidget* {
             auto* edit = new QLineEdit(frame.MdiArea()->activeSubWindow()->widget());
             edit->show();
             return edit;
         }},
        {"the command bar's list", "129",
         [&]() -> QWidget* { return frame.CommandBar()->findChild<QComboBox*>(QStringLiteral("1071")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.MdiArea()->setActiveSubWindow(Window(frame, c.window));
        QWidget* focus = c.focus();
        ASSERT_NE(focus, nullptr);
        focus->setFocus();
        testsupport::ProcessEvents(20);
        ASSERT_EQ(QApplication::focusWidget(), focus);
        ASSERT_EQ(frame.MdiArea()->activeSubWindow(), Window(frame, c.window));
        QTest::keyClick(focus, Qt::Key_F4, Qt::ControlModifier);
        EXPECT_TRUE(ShellFixture::WaitUntil([&] { return Window(frame, c.window) == nullptr; }, 5000))
            << "Ctrl+F4 closes the active window";
    }
    EXPECT_TRUE(ShellFixture::WaitUntil([&] { return !win::IsWindow(g_Drives.GetAt(0)->GetDocWindow(0)); }, 5000))
        << "the closed window's slot is free";
    EXPECT_TRUE(WindowList(popup).empty());
}

TEST(MainFrame, EveryTemplatesWindowShowsItsOwnIcon)
{
    ShellFixture shell;
    shell.SetSetting("ConnectOnStart", "0");
    ASSERT_TRUE(shell.Start());
    NvTarvikMainFrm& frame = shell.Frame();
    EXPECT_EQ(QApplication::windowIcon().pixmap(32).toImage(), AppIcon(128).pixmap(32).toImage())
        << "a window without an icon of its own shows the program's";
    for (int index = 0; index < kDocTemplateCount; ++index) {
        const int id = GetDocTemplateInfo(index).resourceId;
        SCOPED_TRACE(id);
        ASSERT_TRUE(shell.App().OpenView(index));
        testsupport::ProcessEvents(10);
        QMdiSubWindow* window = frame.MdiArea()->subWindowList().back();
        EXPECT_EQ(window->objectName().toInt(), id);
        EXPECT_FALSE(window->windowIcon().isNull());
        EXPECT_EQ(window->windowIcon().pixmap(16).toImage(), AppPixmap(id, 16).toImage());
    }
    frame.Action(ID_WINDOW_TILE_HORZ)->trigger();
    testsupport::SaveScreenshot(&frame, "MainFrameTemplateWindows");
}

}  // namespace

namespace {

// What a pane shows: its own text, else the bar's text of the pane.
std::string ShownPaneText(NvXStatusBar& bar, int pane)
{
    const std::string& own = bar.GetXPaneInfo(pane).GetText(true);
    return own.empty() ? bar.GetBasePaneText(pane) : own;
}

TEST(MainFrame, NoPaneIsEmptyAndTheDriveStateGoesFromStartingToRunning)
{
    ShellFixture shell;
    shell.SetSetting("ConnectOnStart", "0");
    ASSERT_TRUE(shell.Start());
    NvTarvikMainFrm& frame = shell.Frame();
    NvXStatusBar& bar = *frame.MainStatusBar();
    for (int pane = 0; pane < bar.GetCount(); ++pane)
        EXPECT_NE(ShownPaneText(bar, pane), "") << "pane " << bar.GetItemID(pane) << " before any drive";

    frame.Action(ID_CONNECT)->trigger();
    ASSERT_TRUE(ShellFixture::WaitConnected());
    for (int pane = 0; pane < bar.GetCount(); ++pane)
        EXPECT_NE(ShownPaneText(bar, pane), "") << "pane " << bar.GetItemID(pane) << " connected";

    frame.Action(ID_TOGGLE_DRIVE_STATUS_BAR)->trigger();
    auto* state = frame.DriveStatusBar()->findChild<QLabel*>(QString::number(CDriveStatusDialogBar::kStateText));
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(ShellFixture::WaitUntil([&] { return state->text() == QStringLiteral("Ready"); }, 15000))
        << "the started drive reports its running state; it shows " << state->text().toStdString();
}

}  // namespace
