// The cam-editor host in the running program (kel-axis): opened by its
// command into slot 9, every command reaching its method of a recording
// control, status events colouring the pane, the temporary folder, the
// cam-file dialog's arguments, the real editor saving and opening a project,
// and its look in three languages.
#include "tests/setup/app/ShellFixture.h"

#include "platform/camedit/CamEditor.h"
#include "setup/app/MainFrameCommands.h"
#include "setup/grid/GridMessages.h"
#include "setup/grid/NvGridFileLists.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/motion/debugger/DebuggerTexts.h"
#include "setup/motion/debugger/ui/MotionProgramWindows.h"
#include "setup/motion/debugger/ui/NvCamEditorView.h"
#include "setup/ui/FileDialogs.h"
#include "setup/ui/NvStatusBar.h"
#include "setup/ui/SystemColors.h"
#include "setup/ui/WindowSupport.h"
#include "tests/support/qt/BoxAnswerer.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using testsupport::FindControl;

// Records each method call as "<method> <arguments>".
class RecordingControl : public camedit::CamEditorControl {
public:
    using CamEditorControl::CamEditorControl;
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }
    int16_t NewProject() override { return Record("1"); }
    int16_t OpenProject(const std::string& path) override { return Record("2 " + path); }
    int16_t SaveProject(const std::string& path) override { return Record("3 " + path); }
    int16_t ValidateProfile() override { return Record("4"); }
    int32_t ZoomIn() override { return Record("7"); }
    int32_t ZoomOut() override { return Record("8"); }
    int32_t Undo() override { return Record("9"); }
    int32_t Redo() override { return Record("10"); }
    int32_t SetLanguage(const std::string& language) override { return Record("11 " + language); }
    int16_t ConfigureCamFiles(int32_t count, const uint32_t* values, const std::vector<std::string>& files,
                              const std::string& camFile) override
    {
        std::string call = "12 " + std::to_string(count);
        for (int32_t i = 0; i < count; ++i)
            call += " " + std::to_string(values[i]) + "=" + files[static_cast<size_t>(i)];
        return Record(call + " " + camFile);
    }
    void Status(int32_t kind, const std::string& text) { RaiseStatus(kind, text); }
    std::string TempFolder() { return RequestTempFolder(); }

private:
    int16_t Record(const std::string& call)
    {
        Calls().push_back(call);
        return 1;
    }
};

class CamShell {
public:
    explicit CamShell(bool recording = true)
    {
        RegisterMotionProgramWindows();
        SetFileDialogService(&dialogs);
        if (recording) {
            camedit::RegisterControl("Recording", [](QWidget* parent) { return new RecordingControl(parent); });
            NvCamEditorView::ControlName() = "Recording";
        }
        RecordingControl::Calls().clear();
    }
    ~CamShell()
    {
        SetFileDialogService(nullptr);
        NvCamEditorView::ControlName() = camedit::kCamEditorName;
        camedit::RegisterControl("Recording", {});
    }
    bool Connect() { return shell.Start() && shell.WaitConnected(); }
    NvDriveInfo& Drive() { return *g_Drives.GetAt(NvTarvikInfo::GetCurrentDrive()); }
    NvCamEditorView* Open()
    {
        shell.Frame().OnCommand(ID_CAM_EDITOR);
        testsupport::ProcessEvents(50);
        if (!win::IsWindow(Drive().GetDocWindow(NvCamEditorView::kDocumentSlot)))
            return nullptr;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<NvCamEditorView*>(widget))
                return view;
        return nullptr;
    }

    apptest::ShellFixture shell;
    ScriptedFileDialogs dialogs;
    testsupport::BoxAnswerer boxes;
};

TEST(CamEditorHost, EveryCommandReachesItsMethod)
{
    CamShell m;
    ASSERT_TRUE(m.Connect());
    NvCamEditorView* view = m.Open();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(FindControl<RecordingControl>(view, kIdCamEditorControl), nullptr);
    auto* frame = dynamic_cast<NvCamEditorFrm*>(FrameOfView(view));
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(FindControl<QToolBar>(frame, kCamEditorToolbar), nullptr);
    ASSERT_EQ(RecordingControl::Calls(), std::vector<std::string>{"11 ENGLISH"});
    EXPECT_EQ(win::qt::FromQString(view->windowTitle()), NvTarvikInfo::GetText(0, kCamEditorTextGroup) + ": ");

    // Save with no project yet asks for a name as save-as does.
    const std::string project = m.shell.Folder() / "work/p.cpj";
    m.dialogs.Answer({project});
    view->OnCommand(kCommandCamSave);
    ASSERT_EQ(m.dialogs.requests.size(), 1u);
    EXPECT_FALSE(m.dialogs.requests[0].open);
    EXPECT_EQ(m.dialogs.requests[0].filter, NulFilter("CPJ Files(*.cpj)|*.cpj||"));
    m.dialogs.Answer({project});
    view->OnCommand(kCommandCamOpen);
    EXPECT_TRUE(m.dialogs.requests[1].open);
    view->OnCommand(kCommandCamSave);
    for (int command : {kCommandCamValidate, kCommandCamNew, kCommandCamUndo, kCommandCamRedo, kCommandCamZoomIn,
                        kCommandCamZoomOut})
        view->OnCommand(command);
    EXPECT_EQ(RecordingControl::Calls(),
              (std::vector<std::string>{"11 ENGLISH", "3 " + project, "2 " + project, "3 " + project, "4", "1", "9",
                                        "10", "7", "8"}));
    EXPECT_EQ(view->ProjectPath(), project);
    EXPECT_EQ(win::qt::FromQString(view->windowTitle()), NvTarvikInfo::GetText(0, kCamEditorTextGroup) + ": " + project);

    // The language notification runs the language step again.
    win::SendMessage(view->Id(), win::WM_APPNOTIFY, kNotifyLanguage, 0);
    EXPECT_EQ(RecordingControl::Calls().back(), "11 ENGLISH");

    // The same command closes the window.
    m.shell.Frame().OnCommand(ID_CAM_EDITOR);
    testsupport::ProcessEvents(50);
    EXPECT_FALSE(win::IsWindow(m.Drive().GetDocWindow(NvCamEditorView::kDocumentSlot)));
}

TEST(CamEditorHost, StatusEventsColourThePaneByKind)
{
    CamShell m;
    ASSERT_TRUE(m.Connect());
    NvCamEditorView* view = m.Open();
    ASSERT_NE(view, nullptr);
    auto* control = dynamic_cast<RecordingControl*>(view->Control());
    auto* frame = dynamic_cast<NvCamEditorFrm*>(FrameOfView(view));
    ASSERT_TRUE(control && frame);
    const auto pane = [&] { return frame->StatusBar()->GetLines()[0].m_Panes[0]; };
    EXPECT_EQ(frame->StatusBar()->GetLines()[0].m_Height, NvCamEditorFrm::kStatusLineHeight);
    const struct {
        int kind;
        COLORREF text;
        COLORREF background;
    } kinds[] = {{1, ColorRef(0, 0, 0), ColorRef(0, 255, 0)},
                 {2, ColorRef(255, 255, 255), ColorRef(255, 0, 0)},
                 {0, ColorRef(255, 255, 255), ColorRef(0, 0, 255)}};
    for (const auto& k : kinds) {
        control->Status(k.kind, "kind " + std::to_string(k.kind));
        EXPECT_EQ(pane().m_Text, "kind " + std::to_string(k.kind));
        EXPECT_EQ(pane().m_TextColor, k.text);
        EXPECT_EQ(pane().m_BkColor, k.background);
    }
    // Another kind changes the text only.
    control->Status(7, "other");
    EXPECT_EQ(pane().m_Text, "other");
    EXPECT_EQ(pane().m_BkColor, ColorRef(0, 0, 255));
    // The temporary folder, without its separator.
    std::string folder = NvTarvikInfo::GetFullPath("TMP");
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    EXPECT_EQ(control->TempFolder(), folder);
}

TEST(CamEditorHost, CamFilesDialogPassesItsRows)
{
    CamShell m;
    ASSERT_TRUE(m.Connect());
    NvCamEditorView* view = m.Open();
    ASSERT_NE(view, nullptr);
    const std::string project = m.shell.Folder() / "work/a.cpj";
    const std::string cam = m.shell.Folder() / "work/out.cam";
    const auto runDialog = [&](const std::function<void(NvCamFileCfgDlg*)>& act) {
        QTimer::singleShot(0, [&] {
            NvCamFileCfgDlg* dialog = nullptr;
            testsupport::ProcessEventsUntil([&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* d = dynamic_cast<NvCamFileCfgDlg*>(widget); d && d->isVisible())
                        dialog = d;
                return dialog != nullptr;
            });
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
        view->OnCommand(kCommandCamFiles);
    };
    // No rows: a count of 0.
    runDialog([&](NvCamFileCfgDlg* dialog) { dialog->accept(); });
    EXPECT_EQ(RecordingControl::Calls().back(), "12 0 ");
    // Two rows: a value that is no number passes 0, a row without a project
    // an empty name; the project and the cam file from their dialogs.
    runDialog([&](NvCamFileCfgDlg* dialog) {
        FindControl<QPushButton>(dialog, kIdCamAddRow)->click();
        FindControl<QPushButton>(dialog, kIdCamAddRow)->click();
        FindControl<QPushButton>(dialog, kIdCamAddRow)->click();
        FindControl<QPushButton>(dialog, kIdCamDeleteRow)->click();
        NvGridCamFileList* grid = dialog->Grid();
        ASSERT_EQ(grid->GetRowCount(), 2);
        m.dialogs.Answer({project});
        win::SendMessage(dialog->Id(), WM_NVGRIDCTRL_BUTTON_CLICKED, 0, kCamProjectColumn);
        grid->SetCellText(1, kCamValueColumn, "many");
        m.dialogs.Answer({cam});
        FindControl<QPushButton>(dialog, kIdCamFileBrowse)->click();
        dialog->accept();
    });
    EXPECT_EQ(RecordingControl::Calls().back(), "12 2 1024=" + project + " 0= " + cam);
    // Cancel calls nothing.
    const size_t calls = RecordingControl::Calls().size();
    runDialog([&](NvCamFileCfgDlg* dialog) { dialog->reject(); });
    EXPECT_EQ(RecordingControl::Calls().size(), calls);
}

TEST(CamEditorHost, TheEditorSavesAProjectThatOpensAgainUnchanged)
{
    CamShell m(false);
    ASSERT_TRUE(m.Connect());
    NvCamEditorView* view = m.Open();
    ASSERT_NE(view, nullptr);
    auto* editor = dynamic_cast<camedit::CamEditor*>(view->Control());
    ASSERT_NE(editor, nullptr);
    const camedit::CamProfile profile{camedit::Interpolation::Smooth, {{0, 0}, {180, 25.5}, {360, 0}}};
    editor->SetProfile(profile);
    const std::string project = m.shell.Folder() / "work/cam.cpj";
    std::filesystem::create_directories(m.shell.Folder() / "work");
    m.dialogs.Answer({project});
    view->OnCommand(kCommandCamSaveAs);
    view->OnCommand(kCommandCamNew);
    EXPECT_TRUE(editor->Profile().points.empty());
    m.dialogs.Answer({project});
    view->OnCommand(kCommandCamOpen);
    EXPECT_EQ(editor->Profile(), profile);
    auto* frame = dynamic_cast<NvCamEditorFrm*>(FrameOfView(view));
    EXPECT_EQ(frame->StatusBar()->GetLines()[0].m_Panes[0].m_BkColor, ColorRef(0, 255, 0));
}

TEST(CamEditorHost, AProjectThatFailsToOpenIsNeverSavedOver)
{
    CamShell m(false);
    ASSERT_TRUE(m.Connect());
    NvCamEditorView* view = m.Open();
    ASSERT_NE(view, nullptr);
    auto* editor = dynamic_cast<camedit::CamEditor*>(view->Control());
    ASSERT_NE(editor, nullptr);
    const camedit::CamProfile profile{camedit::Interpolation::Linear, {{0, 0}, {90, 10}}};
    editor->SetProfile(profile);
    std::filesystem::create_directories(m.shell.Folder() / "work");
    const std::string good = m.shell.Folder() / "work/good.cpj";
    const std::string bad = m.shell.Folder().Write("work/bad.cpj", "not a cam project\n");
    m.dialogs.Answer({good});
    view->OnCommand(kCommandCamSaveAs);
    // The damaged file does not open; save goes on to the project that is open.
    m.dialogs.Answer({bad});
    view->OnCommand(kCommandCamOpen);
    EXPECT_EQ(editor->Profile(), profile);
    editor->SetProfile({camedit::Interpolation::Linear, {{0, 0}, {90, 20}}});
    view->OnCommand(kCommandCamSave);
    EXPECT_EQ(m.shell.Folder().Read("work/bad.cpj"), "not a cam project\n");
    m.dialogs.Answer({good});
    view->OnCommand(kCommandCamOpen);
    EXPECT_EQ(editor->Profile().points.back().slave, 20);
}

TEST(CamEditorHost, WmCloseClosesTheWindowAndFreesItsSlot)
{
    CamShell m;
    ASSERT_TRUE(m.Connect());
    ASSERT_NE(m.Open(), nullptr);
    win::SendMessage(m.Drive().GetDocWindow(NvCamEditorView::kDocumentSlot), win::WM_CLOSE, 0, 0);
    testsupport::ProcessEvents(50);
    EXPECT_FALSE(win::IsWindow(m.Drive().GetDocWindow(NvCamEditorView::kDocumentSlot)));
    // It opens again.
    EXPECT_NE(m.Open(), nullptr);
}

TEST(CamEditorHost, ScreenshotsAndNoCutTextsInThreeLanguages)
{
    CamShell m(false);
    ASSERT_TRUE(m.Connect());
    testsupport::ExpectWholeTextsInEachLanguage(
        {[&]() -> QWidget* {
             NvCamEditorView* view = m.Open();
             return view ? FrameOfView(view) : nullptr;
         },
         {},
         [&](QWidget*) {
             win::SendMessage(m.Drive().GetDocWindow(NvCamEditorView::kDocumentSlot), win::WM_APPNOTIFY, ID_FILE_CLOSE, 0);
             testsupport::ProcessEvents(50);
             EXPECT_FALSE(win::IsWindow(m.Drive().GetDocWindow(NvCamEditorView::kDocumentSlot)));
         }},
        "NvCamEditorView");
    testsupport::ExpectWholeTexts([] { return std::make_unique<NvCamFileCfgDlg>(nullptr); }, "NvCamFileCfgDlg",
                                  [](QWidget* dialog) {
                                      static_cast<NvCamFileCfgDlg*>(dialog)->Grid()->AddRow();
                                  });
}

}  // namespace
