// The debugger and the files dialog in the running program against the
// simulated PUX: opened by their commands, a source checked against the
// drive's compiled program, run, stopped on breakpoints and stepped; a lost
// poll; files moved both ways on workers; the slot rules; the texts and
// looks in three languages.
#include "tests/setup/app/ShellFixture.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/grid/NvGridFileLists.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/motion/debugger/DebuggerTexts.h"
#include "setup/motion/debugger/McFiles.h"
#include "setup/motion/debugger/ui/CDebuggerView.h"
#include "setup/motion/debugger/ui/MotionProgramWindows.h"
#include "setup/motion/debugger/ui/NvMCFilesDlg.h"
#include "setup/ui/FileDialogs.h"
#include "setup/ui/WindowSupport.h"
#include "setup/ui/XStatusBar.h"
#include "sim/drive/DriveMotionProgram.h"
#include "tests/support/qt/BoxAnswerer.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTextBlock>
#include <QTextFrame>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

using testsupport::FindControl;

class MotionShell {
public:
    MotionShell()
    {
        shell.UseTwoAxisPux();
        RegisterMotionProgramWindows();
        SetFileDialogService(&dialogs);
    }
    ~MotionShell() { SetFileDialogService(nullptr); }

    bool Connect() { return shell.Start() && shell.WaitConnected(); }
    NvDriveInfo& Drive() { return *g_Drives.GetAt(NvTarvikInfo::GetCurrentDrive()); }
    drivesim::DriveSimulator& Pux() { return *shell.Simulators().Get("pux"); }

    CDebuggerView* OpenDebugger()
    {
        shell.Frame().OnCommand(ID_DEBUGGER);
        testsupport::ProcessEvents(50);
        if (!win::IsWindow(Drive().GetDocWindow(CDebuggerView::kDocumentSlot)))
            return nullptr;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<CDebuggerView*>(widget))
                return view;
        return nullptr;
    }

    // A source beside its compiled program, the drive's own 1.MCC.
    std::string WriteSource()
    {
        std::string program;
        Pux().With([&](drivesim::DriveModel& model) { program = model.FindFile("1.MCC")->bytes; });
        const std::string source = shell.Folder().Write("work/axis.mc", program);
        const std::string compiled = shell.Folder().Write("work/axis.mcc", program);
        namespace fs = std::filesystem;
        fs::last_write_time(source, fs::last_write_time(compiled) - std::chrono::seconds(60));
        return source;
    }

    apptest::ShellFixture shell;
    ScriptedFileDialogs dialogs;
    testsupport::BoxAnswerer boxes;
};

bool WaitFor(const std::function<bool()>& condition)
{
    return testsupport::ProcessEventsUntil(condition);
}

void PutCaretOnLine(CDebuggerView* view, int line)
{
    view->setTextCursor(QTextCursor(view->document()->findBlockByNumber(line - 1)));
}

TEST(Debugger, FollowsTheProgramOfTheDriveWithBreakpointsAndSteps)
{
    MotionShell m;
    ASSERT_TRUE(m.Connect());
    CDebuggerView* view = m.OpenDebugger();
    ASSERT_NE(view, nullptr);
    auto* frame = dynamic_cast<CDebuggerFrm*>(FrameOfView(view));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->StatusBar()->GetCount(), 9);
    EXPECT_EQ(view->document()->rootFrame()->frameFormat().leftMargin(), CDebuggerView::kLeftMargin);
    EXPECT_EQ(view->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_FALSE(FindControl<QToolBar>(frame, kDebuggerTemplateId)->actions().empty());

    const std::string source = m.WriteSource();
    m.dialogs.Answer({source});
    view->OnCommand(kCommandOpenSource);
    EXPECT_EQ(DebugSourcePath(), source);
    EXPECT_EQ(view->document()->findBlockByNumber(1).text().toStdString(), "PROGRAM 1");
    EXPECT_EQ(view->document()->rootFrame()->frameFormat().leftMargin(), CDebuggerView::kLeftMargin);
    ASSERT_TRUE(WaitFor([&] { return view->Session().Status() == kStatusStopped; }));
    ASSERT_TRUE(view->IsPolling());

    PutCaretOnLine(view, 5);
    view->OnCommand(kCommandToggleBreakpoint);
    EXPECT_EQ(view->Session().Slots()[1], 5);
    EXPECT_EQ(view->LineFormat(4).foreground().color(), QColor(255, 0, 0));
    m.Pux().With([](drivesim::DriveModel& model) { EXPECT_EQ(model.Program().Slots()[1], 5); });

    view->OnCommand(kCommandRun);
    ASSERT_TRUE(WaitFor([&] { return view->Session().Status() == kStatusStopped && view->Session().CurrentLine() == 5; }));
    // The current line on a breakpoint is dark green and bold.
    EXPECT_EQ(view->LineFormat(4).foreground().color(), QColor(0, 127, 0));
    EXPECT_EQ(view->LineFormat(4).fontWeight(), QFont::Bold);

    view->OnCommand(kCommandStepLine);
    ASSERT_TRUE(WaitFor([&] {
        return view->Session().Status() == kStatusStopped && view->Session().CurrentLine() == 6 &&
               !view->Session().OneShotRun();
    }));
    EXPECT_EQ(view->Session().Mode(), 0);
    EXPECT_EQ(view->LineFormat(4).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(view->LineFormat(5).foreground().color(), QColor(0, 0, 255));
    m.Pux().With([](drivesim::DriveModel& model) {
        std::string mode;
        model.Read("LV14", mode);
        EXPECT_EQ(mode, "0");
    });

    view->OnCommand(kCommandClearBreakpoints);
    EXPECT_EQ(view->Session().Slots()[1], kFreeSlot);
    m.Pux().With([](drivesim::DriveModel& model) { EXPECT_EQ(model.Program().Slots()[1], -1); });

    // Run to the caret: the drive stops there and frees its slot 0.
    view->OnCommand(kCommandResetProgram);
    ASSERT_TRUE(WaitFor([&] { return view->Session().Status() == kStatusStopped && view->Session().CurrentLine() == 1; }));
    PutCaretOnLine(view, 3);
    view->OnCommand(kCommandRunToCaret);
    ASSERT_TRUE(WaitFor([&] { return view->Session().Status() == kStatusStopped && view->Session().CurrentLine() == 3; }));
    EXPECT_EQ(view->Session().Slots()[0], kFreeSlot);

    // 57602 closes the window, its slot and the source path go.
    win::SendMessage(m.Drive().GetDocWindow(CDebuggerView::kDocumentSlot), win::WM_APPNOTIFY, ID_FILE_CLOSE, 0);
    testsupport::ProcessEvents(50);
    EXPECT_FALSE(win::IsWindow(m.Drive().GetDocWindow(CDebuggerView::kDocumentSlot)));
    EXPECT_EQ(DebugSourcePath(), "");
}

TEST(Debugger, ASourceThatIsNotTheDrivesProgramIsRefused)
{
    MotionShell m;
    ASSERT_TRUE(m.Connect());
    CDebuggerView* view = m.OpenDebugger();
    ASSERT_NE(view, nullptr);
    const std::string source = m.WriteSource();
    m.shell.Folder().Write("work/axis.mcc", "0123");
    std::filesystem::last_write_time(source, std::filesystem::last_write_time(source) - std::chrono::seconds(120));
    m.dialogs.Answer({source});
    view->OnCommand(kCommandOpenSource);
    ASSERT_FALSE(m.boxes.texts.empty());
    EXPECT_EQ(m.boxes.texts.back(), NvTarvikInfo::GetText(kTextCompiledDiffers, kDebuggerTextGroup));
    EXPECT_FALSE(view->IsPolling());
    EXPECT_TRUE(view->document()->isEmpty());
}

TEST(Debugger, AFailedPollStopsWithStatus6AndReloadStartsAgain)
{
    MotionShell m;
    ASSERT_TRUE(m.Connect());
    CDebuggerView* view = m.OpenDebugger();
    ASSERT_NE(view, nullptr);
    m.dialogs.Answer({m.WriteSource()});
    view->OnCommand(kCommandOpenSource);
    ASSERT_TRUE(WaitFor([&] { return view->Session().Status() == kStatusStopped; }));

    drivesim::DriveFaults faults;
    faults.refusedNames = {"LV13", "LV14", "LV27", "LV28", "LV30", "LV31"};
    m.Pux().SetFaults(faults);
    ASSERT_TRUE(WaitFor([&] { return view->Session().Status() == kStatusPollingStopped; }));
    EXPECT_FALSE(view->IsPolling());
    EXPECT_EQ(view->palette().color(QPalette::Base), QColor(127, 127, 127));
    auto* frame = dynamic_cast<CDebuggerFrm*>(FrameOfView(view));
    const std::string status = frame->StatusBar()->GetXPaneInfo(0).GetText(true);
    EXPECT_EQ(status, NvTarvikInfo::GetText(kTextPollingStopped, kDebuggerTextGroup));
    EXPECT_EQ(frame->StatusBar()->GetXPaneInfo(6).GetText(true), " ");
    QAction* reload = nullptr;
    for (QAction* action : frame->ToolBar()->actions())
        if (action->objectName() == QString::number(kCommandReload))
            reload = action;
    ASSERT_NE(reload, nullptr);
    EXPECT_TRUE(reload->isEnabled());

    m.Pux().SetFaults({});
    view->OnCommand(kCommandReload);
    ASSERT_TRUE(WaitFor([&] { return view->Session().Status() == kStatusStopped; }));
    EXPECT_EQ(view->palette().color(QPalette::Base), QColor(255, 255, 255));
}

TEST(Debugger, ClosingWhileTheProgramRunsStopsItFirst)
{
    MotionShell m;
    ASSERT_TRUE(m.Connect());
    CDebuggerView* view = m.OpenDebugger();
    ASSERT_NE(view, nullptr);
    // A program that runs for half a minute.
    std::string program;
    for (int line = 0; line < 200; ++line)
        program += "WAIT 150\r\n";
    m.Pux().With([&](drivesim::DriveModel& model) { ASSERT_EQ(model.StoreFile("1.MCC", program), drivesim::Status::Done); });
    m.dialogs.Answer({m.WriteSource()});
    view->OnCommand(kCommandOpenSource);
    ASSERT_TRUE(WaitFor([&] { return view->Session().Status() == kStatusStopped; }));
    view->OnCommand(kCommandRun);
    bool running = false;
    m.Pux().With([&](drivesim::DriveModel& model) { running = model.Program().Running(); });
    ASSERT_TRUE(running);
    FrameOfView(view)->close();
    testsupport::ProcessEvents(50);
    EXPECT_FALSE(win::IsWindow(m.Drive().GetDocWindow(CDebuggerView::kDocumentSlot)));
    m.Pux().With([&](drivesim::DriveModel& model) { running = model.Program().Running(); });
    EXPECT_FALSE(running);
}

TEST(Debugger, SameCommandClosesTheWindow)
{
    MotionShell m;
    ASSERT_TRUE(m.Connect());
    ASSERT_NE(m.OpenDebugger(), nullptr);
    m.shell.Frame().OnCommand(ID_DEBUGGER);
    testsupport::ProcessEvents(50);
    EXPECT_FALSE(win::IsWindow(m.Drive().GetDocWindow(CDebuggerView::kDocumentSlot)));
    // WM_CLOSE closes it too.
    ASSERT_NE(m.OpenDebugger(), nullptr);
    win::SendMessage(m.Drive().GetDocWindow(CDebuggerView::kDocumentSlot), win::WM_CLOSE, 0, 0);
    testsupport::ProcessEvents(50);
    EXPECT_FALSE(win::IsWindow(m.Drive().GetDocWindow(CDebuggerView::kDocumentSlot)));
}

NvMCFilesDlg* FindFilesDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<NvMCFilesDlg*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Runs the modal dialog of a command; act sees it open.
void RunFilesDialog(MotionShell& m, int command, const std::function<void(NvMCFilesDlg*)>& act)
{
    bool acted = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(WaitFor([] { return FindFilesDialog() != nullptr; }));
        NvMCFilesDlg* dialog = FindFilesDialog();
        act(dialog);
        acted = true;
        dialog->reject();
    });
    m.shell.Frame().OnCommand(command);
    EXPECT_TRUE(acted);
}

TEST(McFilesDialog, DownloadsThreeFilesInListOrderAndGoesOnAfterAFailure)
{
    MotionShell m;
    ASSERT_TRUE(m.Connect());
    m.shell.Folder().Write("axis/prog.mcc", "NEW PROGRAM\r\n");
    m.shell.Folder().Write("axis/prof.cam", std::string(drivesim::kMaxDriveFileBytes + 16, 'x'));  // refused
    m.shell.Folder().Write("axis/setup.cfg", "NEW CONFIG\r\n");
    NvTarvikInfo::SetLastFolder(m.shell.Folder() / "axis/");
    RunFilesDialog(m, ID_MC_FILES_DOWNLOAD, [&](NvMCFilesDlg* dialog) {
        auto* list = FindControl<NvGridMCFileList>(dialog, kIdFileList);
        ASSERT_EQ(list->GetRowCount(), 3);
        EXPECT_TRUE(FindControl<QWidget>(dialog, kIdBaseNameEdit)->isHidden());
        auto* transfer = FindControl<QPushButton>(dialog, kIdTransferButton);
        ASSERT_TRUE(transfer->isEnabled());
        transfer->click();
        ASSERT_TRUE(WaitFor([&] { return !dialog->isEnabled(); }));
        ASSERT_TRUE(WaitFor([&] { return dialog->isEnabled(); }));
        EXPECT_FALSE(dialog->Transferring());
    });
    m.Pux().With([](drivesim::DriveModel& model) {
        EXPECT_EQ(model.FindFile("1.MCC")->bytes, "NEW PROGRAM\r\n");
        EXPECT_EQ(model.FindFile("1.CFG")->bytes, "NEW CONFIG\r\n");
        EXPECT_FALSE(model.FindFile("1.CAM").has_value());
    });
}

TEST(McFilesDialog, TwoFilesOfOneKindBlockTheDownload)
{
    MotionShell m;
    ASSERT_TRUE(m.Connect());
    m.shell.Folder().Write("axis/a.mcc", "A");
    m.shell.Folder().Write("axis/b.MCC", "B");
    NvTarvikInfo::SetLastFolder(m.shell.Folder() / "axis");
    RunFilesDialog(m, ID_MC_FILES_DOWNLOAD, [&](NvMCFilesDlg* dialog) {
        EXPECT_EQ(FindControl<NvGridMCFileList>(dialog, kIdFileList)->GetRowCount(), 2);
        EXPECT_FALSE(FindControl<QPushButton>(dialog, kIdTransferButton)->isEnabled());
    });
}

TEST(McFilesDialog, UploadNamesTheFilesThatDidNotArriveAndAsksBeforeReplacing)
{
    MotionShell m;
    ASSERT_TRUE(m.Connect());
    const std::string old = m.shell.Folder().Write("V1.2/V1.mcc", "OLD");
    m.shell.Folder().Write("V1.2/V1.cam", "OLD CAM");
    NvTarvikInfo::SetLastFolder(m.shell.Folder() / "V1.2");
    // First refused: the files stay; then replaced.
    m.boxes.Queue(QMessageBox::No);
    RunFilesDialog(m, ID_MC_FILES_UPLOAD, [&](NvMCFilesDlg* dialog) {
        auto* base = FindControl<QLineEdit>(dialog, kIdBaseNameEdit);
        EXPECT_EQ(base->text().toStdString(), "V1");
        auto* transfer = FindControl<QPushButton>(dialog, kIdTransferButton);
        transfer->click();
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return dialog->isEnabled(); }, 30000));
        EXPECT_EQ(m.shell.Folder().Read("V1.2/V1.mcc"), "OLD");

        base->setText("");
        transfer->click();
        EXPECT_EQ(m.boxes.texts.back(), NvTarvikInfo::GetText(kTextEmptyBaseName, kDebuggerTextGroup));

        base->setText("V1");
        m.boxes.Queue(QMessageBox::Yes);
        transfer->click();
        ASSERT_TRUE(WaitFor([&] { return !dialog->isEnabled(); }));
        ASSERT_TRUE(WaitFor([&] { return dialog->isEnabled(); }));
    });
    std::string program;
    m.Pux().With([&](drivesim::DriveModel& model) { program = model.FindFile("1.MCC")->bytes; });
    EXPECT_EQ(m.shell.Folder().Read("V1.2/V1.mcc"), program);
    // The drive has no cam file: named, and the old local one is not taken
    // for the drive's.
    bool named = false;
    for (const std::string& text : m.boxes.texts)
        if (text.find(NvTarvikInfo::GetText(kTextUploadMissing, kDebuggerTextGroup)) == 0)
            named = text.find("V1.CAM") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST(MotionProgramWindows, TextsInEveryLanguage)
{
    testsupport::TextList list;
    for (int id : kDebuggerTextIds)
        list.texts.push_back({TextRef{kDebuggerTextGroup, id}, 0});
    for (int id : kCamEditorTextIds)
        list.texts.push_back({TextRef{kCamEditorTextGroup, id}, 0});
    for (int id : kDebuggerCommands)
        list.strings.push_back({id, 0});
    for (int id : kDebuggerIndicators)
        list.strings.push_back({id, 0});
    list.dialogs = {{kMcFilesDialogId, {0, kIdBaseNameLabel, kIdTransferButton, kIdBrowseButton}},
                    {kCamFilesDialogId, {0, 1646, 1647, 1691, 1692}},
                    {kCamEditorFormId, {0}}};
    list.menus = {{kDebuggerMenuId,
                   {{kCommandOpenSource, 0, kCommandRun, kCommandHalt, kCommandAbort, kCommandResetProgram, 0,
                     kCommandStepLine, kCommandStepInstruction, kCommandRunToCaret, 0, kCommandToggleBreakpoint,
                     kCommandClearBreakpoints, 0, kCommandReload, kCommandFont}}}};
    list.toolbars = {kDebuggerTemplateId};
    testsupport::ExpectTextsInEveryLanguage(list);
}

TEST(MotionProgramWindows, ScreenshotsAndNoCutTextsInThreeLanguages)
{
    MotionShell m;
    ASSERT_TRUE(m.Connect());
    const std::string source = m.WriteSource();
    testsupport::ExpectWholeTextsInEachLanguage(
        {[&]() -> QWidget* {
             CDebuggerView* view = m.OpenDebugger();
             if (view == nullptr)
                 return nullptr;
             m.dialogs.Answer({source});
             view->OnCommand(kCommandOpenSource);
             WaitFor([&] { return view->Session().Status() == kStatusStopped; });
             return FrameOfView(view);
         },
         {},
         [&](QWidget*) {
             win::SendMessage(m.Drive().GetDocWindow(CDebuggerView::kDocumentSlot), win::WM_APPNOTIFY, ID_FILE_CLOSE, 0);
             testsupport::ProcessEvents(50);
         }},
        "CDebuggerView");
    m.shell.Folder().Write("axis/prog.mcc", "P");
    NvTarvikInfo::SetLastFolder(m.shell.Folder() / "axis");
    for (int direction : {kDirectionDownload, kDirectionUpload})
        testsupport::ExpectWholeTexts(
            [&] { return std::make_unique<NvMCFilesDlg>(nullptr, direction); },
            direction == kDirectionDownload ? "NvMCFilesDlg-download" : "NvMCFilesDlg-upload");
}

}  // namespace
