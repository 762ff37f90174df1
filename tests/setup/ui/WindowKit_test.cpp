// The window kit as a window of a later subsystem uses it: its own frame,
// document, menu and toolbar, its slot held by the guard, commands and
// update rules routed to the active window, the menu and toolbar builders,
// and the shell's dialogs answered by the fixture.
#include "tests/setup/app/ShellFixture.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/ui/WindowKit.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using apptest::ShellFixture;
using testsupport::ProcessEvents;

// Template 3: its own frame kind and document kind, resource 132.
constexpr int kTemplate = 3;
constexpr int kResource = 132;

// A view of a later subsystem: it holds document slot 3 while it lives and
// runs the copy command; the clear command it leaves to its document.
class KitView : public QWidget, public win::qt::QtWindow, public CommandTarget {
public:
    explicit KitView(int drive) : QtWindow(this), slot_(drive, kTemplate, Id())
    {
        setObjectName(QStringLiteral("KitView"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(win::qt::ToQString(TemplateTitle(kTemplate)), this));
        setMinimumSize(320, 160);
    }
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override
    {
        if (msg == win::WM_APPNOTIFY && wParam == static_cast<win::WPARAM>(ID_FILE_CLOSE)) {
            CloseViewFrame(this);
            return 0;
        }
        return QtWindow::OnMessage(msg, wParam, lParam);
    }
    bool OnCommand(int id) override
    {
        if (id != ID_EDIT_COPY)
            return false;
        ++copies;
        return true;
    }
    std::optional<CommandUpdate> OnUpdateCommand(int id) override
    {
        if (id != ID_EDIT_COPY)
            return std::nullopt;
        return CommandUpdate{true, std::nullopt};
    }
    int copies = 0;

private:
    DocumentSlotGuard slot_;
};

class KitDocument : public CDocument, public CommandTarget {
public:
    using CDocument::CDocument;
    bool OnCommand(int id) override
    {
        if (id != ID_EDIT_CLEAR)
            return false;
        ++clears;
        return true;
    }
    std::optional<CommandUpdate> OnUpdateCommand(int id) override
    {
        if (id != ID_EDIT_CLEAR)
            return std::nullopt;
        return CommandUpdate{};
    }
    int clears = 0;
};

// Its frame carries the template's toolbar; without it no window opens.
class KitFrame : public CMDIChildWnd {
public:
    explicit KitFrame(std::string toolbar = std::to_string(kResource)) : toolbarName_(std::move(toolbar)) {}
    QToolBar* toolbar = nullptr;

protected:
    bool OnCreate(QWidget* view) override
    {
        toolbar = AddResourceToolBar(HostWithBars(view), toolbarName_);
        return toolbar != nullptr;
    }

private:
    std::string toolbarName_;
};

void RegisterKitWindow(const std::string& toolbar = std::to_string(kResource))
{
    RegisterViewFactory(kTemplate, [](int drive) -> QWidget* { return new KitView(drive); });
    RegisterFrameFactory(FrameKind::Debugger, [toolbar] { return new KitFrame(toolbar); });
    RegisterDocumentFactory(DocumentKind::Debugger, [](QObject* window) { return new KitDocument(window); });
}

// What the window's subsystem supplies in each language: its template's menu and
// toolbar, and the prompt of the copy command.
void AddTemplateResources(const testsupport::TempDir& folder)
{
    struct Texts {
        const char* folder;
        const char* edit;
        const char* copy;
        const char* clear;
        const char* window;
    };
    const Texts languages[] = {
        {"english", "&Edit", "&Copy", "C&lear", "&Window"},
        {"spanish", "&Editar", "&Copiar", "&Borrar", "&Ventana"},
        {"basque", "&Editatu", "&Kopiatu", "&Ezabatu", "&Leihoa"},
    };
    for (const Texts& t : languages) {
        const std::string path = std::string("lang/") + t.folder + "/ltarvik.txt";
        std::string text = folder.Read(path);
        text += std::string("\r\n[MENU 132]\r\nPOPUP 1=") + t.edit + "\r\n57634=" + t.copy + "\r\n57632=" + t.clear +
                "\r\nPOPUP 2=" + t.window + "\r\n57650=&Cascade\r\n57651=&Tile\r\n" +
                "[TOOLBAR 132]\r\n57634=\r\nSEPARATOR 1=\r\n57632=\r\n" +
                "[STRINGTABLE]\r\n57634=Copy the selection\\nCopy\r\n57632=Clear the selection\\nClear\r\n";
        folder.Write(path, text);
    }
}

std::vector<std::string> MenuTitles(QMenuBar* bar)
{
    std::vector<std::string> titles;
    for (QAction* action : bar->actions())
        titles.push_back(action->text().toStdString());
    return titles;
}

QAction* ButtonOf(QToolBar* toolbar, int id)
{
    for (QAction* action : toolbar->actions())
        if (action->objectName() == QString::number(id))
            return action;
    return nullptr;
}

// The open test view (it has no meta-object of its own for findChild).
KitView* FindKitView(QWidget* top)
{
    for (QWidget* widget : top->findChildren<QWidget*>())
        if (auto* view = dynamic_cast<KitView*>(widget))
            return view;
    return nullptr;
}

KitView* OpenKitWindow(NvTarvikMainFrm& frame)
{
    // The template's class asks for the motion-controller option, which the
    // simulated KEL drive lacks: the test's window stands in for one that has it.
    g_Drives.GetAt(0)->m_HasMcOption = true;
    frame.OnCommand(ID_DEBUGGER);
    ProcessEvents(20);
    return FindKitView(&frame);
}

TEST(WindowKit, ARegisteredWindowOpensInItsOwnFrameWithItsMenuAndGetsItsCommandsWhileActive)
{
    ShellFixture shell;
    AddTemplateResources(shell.Folder());
    RegisterKitWindow();
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitConnected());
    NvTarvikMainFrm& frame = shell.Frame();
    const NvDriveInfo* drive = g_Drives.GetAt(0);
    EXPECT_EQ(frame.ShownMenu(), 128);

    // Its command opens it: its view in its frame with its document, in its
    // slot, and the frame's title the template's document name.
    QPointer<KitView> view = OpenKitWindow(frame);
    ASSERT_TRUE(view);
    EXPECT_EQ(drive->GetDocWindow(kTemplate), view->Id());
    auto* window = dynamic_cast<KitFrame*>(FrameOfView(view));
    ASSERT_NE(window, nullptr);
    auto* document = dynamic_cast<KitDocument*>(DocumentOfView(view));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(window->objectName(), QString::number(kResource));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Debugger"));
    ASSERT_NE(window->toolbar, nullptr);
    EXPECT_EQ(frame.MdiArea()->currentSubWindow(), window);

    // While it is active: its template's menu, and the copy command reaches
    // its view from the menu and from its own toolbar; clear goes on to its
    // document.
    EXPECT_EQ(frame.ShownMenu(), kResource);
    EXPECT_EQ(MenuTitles(frame.menuBar()), (std::vector<std::string>{"&Edit", "&Window"}));
    QAction* copy = frame.Action(ID_EDIT_COPY);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_EQ(copy->statusTip(), QStringLiteral("Copy the selection"));
    copy->trigger();
    EXPECT_EQ(view->copies, 1);
    ASSERT_NE(ButtonOf(window->toolbar, ID_EDIT_COPY), nullptr);
    ButtonOf(window->toolbar, ID_EDIT_COPY)->trigger();
    EXPECT_EQ(view->copies, 2);
    ButtonOf(window->toolbar, ID_EDIT_CLEAR)->trigger();
    EXPECT_EQ(document->clears, 1);
    EXPECT_EQ(view->copies, 2);

    // Another window becomes the active one: the family's menu, and copy
    // has nobody to run it.
    frame.OnCommand(ID_MEMORY_VIEW);
    ProcessEvents(20);
    EXPECT_NE(frame.MdiArea()->currentSubWindow(), window);
    EXPECT_EQ(frame.ShownMenu(), 128);
    EXPECT_FALSE(copy->isEnabled());
    frame.OnCommand(ID_EDIT_COPY);
    EXPECT_EQ(view->copies, 2);

    // Active again, then closed by its command: it leaves its slot and the
    // family's menu comes back.
    frame.MdiArea()->setActiveSubWindow(window);
    ProcessEvents();
    EXPECT_EQ(frame.ShownMenu(), kResource);
    EXPECT_TRUE(copy->isEnabled());
    frame.OnCommand(ID_DEBUGGER);
    ASSERT_TRUE(ShellFixture::WaitUntil([&] { return view.isNull(); }, 5000));
    EXPECT_EQ(drive->GetDocWindow(kTemplate), 0u);
    EXPECT_EQ(frame.ShownMenu(), 128);
    EXPECT_FALSE(copy->isEnabled());
}

TEST(WindowKit, TheWindowShowsItsWholeTextInEachLanguage)
{
    ShellFixture shell;
    AddTemplateResources(shell.Folder());
    RegisterKitWindow();
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitConnected());
    NvTarvikMainFrm& frame = shell.Frame();
    testsupport::ExpectWholeTextsInEachLanguage(
        {[&]() -> QWidget* {
             KitView* view = OpenKitWindow(frame);
             return view ? FrameOfView(view) : nullptr;
         },
         {},
         [&](QWidget* window) {
             QPointer<QWidget> open(window);
             frame.OnCommand(ID_DEBUGGER);
             EXPECT_TRUE(ShellFixture::WaitUntil([&] { return open.isNull(); }, 5000));
         }},
        "KitWindow");
}

TEST(WindowKit, AWindowWhoseFrameCannotBeMadeDoesNotOpen)
{
    ShellFixture shell;
    RegisterKitWindow("IDR_NO_SUCH_TOOLBAR");
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitConnected());
    EXPECT_EQ(shell.App().OpenView(kTemplate), nullptr);
    ProcessEvents(20);
    EXPECT_TRUE(shell.Frame().MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(FindKitView(&shell.Frame()), nullptr) << "the view goes with the frame";
    EXPECT_EQ(g_Drives.GetAt(0)->GetDocWindow(kTemplate), 0u) << "and leaves its slot";
}

// The kit's pieces without the main frame.
class WindowKitParts : public ::testing::Test {
protected:
    WindowKitParts()
    {
        testsupport::TestApplication();
        ResetWindowFactories();
        testsupport::UseLanguageLibrary("ENGLISH");
        g_Drives.SetSize(1);
    }
    ~WindowKitParts() override
    {
        ResetWindowFactories();
        SetCurrentLanguageLibrary(nullptr);
        NvTarvikInfo::ResetProcessState();
    }
};

TEST_F(WindowKitParts, EachTemplateGetsTheShellsFrameAndDocumentUntilItsOwnAreRegistered)
{
    for (int index = 0; index < kDocTemplateCount; ++index) {
        SCOPED_TRACE(index);
        std::unique_ptr<CMDIChildWnd> window(MakeDocumentWindow(index, -1));
        ASSERT_NE(window, nullptr);
        const DocTemplateInfo& info = GetDocTemplateInfo(index);
        const bool wizard = info.frame == FrameKind::WizardChild || info.frame == FrameKind::ConfigWizard;
        EXPECT_EQ(dynamic_cast<NvWizardChildWnd*>(window.get()) != nullptr, wizard);
        EXPECT_EQ(dynamic_cast<NvTarvikChildFrm*>(window.get()) != nullptr, !wizard);
        const bool sheet = info.document == DocumentKind::PropPage;
        EXPECT_EQ(dynamic_cast<CPropPgFormDoc*>(window->GetActiveDocument()) != nullptr, sheet);
        EXPECT_EQ(dynamic_cast<NvTarvikDoc*>(window->GetActiveDocument()) != nullptr, !sheet);
        EXPECT_EQ(window->GetActiveDocument()->View(), window->GetActiveView());
        EXPECT_EQ(window->objectName(), QString::number(info.resourceId));
        EXPECT_EQ(window->TemplateIndex(), index);
    }
    EXPECT_EQ(MakeDocumentWindow(kDocTemplateCount, -1), nullptr);
}

TEST_F(WindowKitParts, CommandsGoToTheViewThenTheFrameThenTheDocument)
{
    // A frame that runs command 1 and gives state to command 2.
    class RoutedFrame : public CMDIChildWnd, public CommandTarget {
    public:
        bool OnCommand(int id) override { return id == 1 && (++runs, true); }
        std::optional<CommandUpdate> OnUpdateCommand(int id) override
        {
            return id == 2 ? std::optional<CommandUpdate>(CommandUpdate{false, true}) : std::nullopt;
        }
        int runs = 0;
    };
    RegisterViewFactory(kTemplate, [](int drive) -> QWidget* { return new KitView(drive); });
    RegisterFrameFactory(FrameKind::Debugger, [] { return new RoutedFrame; });
    RegisterDocumentFactory(DocumentKind::Debugger, [](QObject* window) { return new KitDocument(window); });
    std::unique_ptr<CMDIChildWnd> window(MakeDocumentWindow(kTemplate, 0));
    ASSERT_NE(window, nullptr);
    auto* view = static_cast<KitView*>(window->GetActiveView());
    auto* frame = static_cast<RoutedFrame*>(window.get());
    auto* document = static_cast<KitDocument*>(window->GetActiveDocument());
    const std::vector<CommandTarget*> route = WindowCommandTargets(window.get());
    ASSERT_EQ(route.size(), 3u);

    EXPECT_TRUE(RouteCommand(route, ID_EDIT_COPY));
    EXPECT_TRUE(RouteCommand(route, 1));
    EXPECT_TRUE(RouteCommand(route, ID_EDIT_CLEAR));
    EXPECT_FALSE(RouteCommand(route, ID_EDIT_PASTE)) << "nobody's command";
    EXPECT_EQ(view->copies, 1);
    EXPECT_EQ(frame->runs, 1);
    EXPECT_EQ(document->clears, 1);

    EXPECT_EQ(RouteUpdate(route, ID_EDIT_COPY).value_or(CommandUpdate{false, std::nullopt}).enabled, true);
    const std::optional<CommandUpdate> second = RouteUpdate(route, 2);
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(second->enabled);
    EXPECT_EQ(second->checked, true);
    EXPECT_FALSE(RouteUpdate(route, ID_EDIT_PASTE).has_value());
    EXPECT_TRUE(WindowCommandTargets(nullptr).empty());

    // The frame shows the view's title, one level down in its bars too, and
    // the template's document name while the view has none.
    view->setWindowTitle(QStringLiteral("Program 7"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Program 7"));
    view->setWindowTitle(QString());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Debugger"));
}

TEST_F(WindowKitParts, SlotGuardsLeaveOnlyASlotThatStillNamesTheirWindow)
{
    using Kind = WindowSlotGuard::Kind;
    const auto named = [](Kind kind, int slot) {
        return kind == Kind::Document ? DocumentSlotWindow(0, slot) : ToolSlotWindow(0, slot);
    };
    const struct {
        const char* name;
        Kind kind;
        int slot;
        bool takenMeanwhile;  // another window enters the slot while the guard lives
    } cases[] = {
        {"document slot", Kind::Document, 4, false},
        {"document slot taken over", Kind::Document, 4, true},
        {"tool slot", Kind::Tool, kToolSlotWatch, false},
        {"tool slot taken over", Kind::Tool, kToolSlotWatch, true},
        {"boot slot", Kind::Tool, kToolSlotBoot, false},
        {"boot slot taken over", Kind::Tool, kToolSlotBoot, true},
    };
    constexpr win::WindowId kWindow = 77;
    constexpr win::WindowId kLater = 78;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            WindowSlotGuard guard(c.kind, 0, c.slot, kWindow);
            EXPECT_EQ(named(c.kind, c.slot), kWindow);
            EXPECT_TRUE(guard.Holds());
            if (c.takenMeanwhile) {
                WindowSlotGuard later(c.kind, 0, c.slot, kLater);
                EXPECT_FALSE(guard.Holds());
                guard.Leave();
                EXPECT_EQ(named(c.kind, c.slot), kLater);
            }
        }
        // The later guard left its slot; the first one never cleared it.
        EXPECT_EQ(named(c.kind, c.slot), 0u);
    }

    // No slot (the memory view): nothing is entered or left.
    DocumentSlotGuard none(0, -1, kWindow);
    EXPECT_FALSE(none.Holds());
    // A guard that left early does not clear the slot of a window that took
    // it afterwards.
    std::optional<DocumentSlotGuard> early(std::in_place, 0, 2, kWindow);
    early->Leave();
    DocumentSlotGuard after(0, 2, kLater);
    early.reset();
    EXPECT_EQ(DocumentSlotWindow(0, 2), kLater);
}

TEST_F(WindowKitParts, MenusAndToolbarsComeFromTheLanguageLibrary)
{
    auto library = std::make_shared<LanguageLibrary>();
    library->LoadFromText(
        "[STRINGTABLE]\n32781=Connect to the drive\\nConnect\n"
        "[MENU 9]\nPOPUP 1=&Connection\n32781=&Connect\nSEPARATOR 1=\n32780=&Parameters\nPOPUP 2=&Help\n57664=&About\n"
        "[TOOLBAR IDR_TEST]\n32781=\nSEPARATOR 1=\n32780=\n");
    SetCurrentLanguageLibrary(library);

    // One action per command, shared by the menu and the toolbar.
    QObject owner;
    std::map<int, QAction*> actions;
    const CommandActionSource shared = [&](int id) {
        QAction*& action = actions[id];
        if (!action)
            action = MakeCommandAction(id, &owner);
        return action;
    };
    QMenuBar bar;
    const std::vector<QMenu*> menus = BuildMenuBar(&bar, "9", shared);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(MenuTitles(&bar), (std::vector<std::string>{"&Connection", "&Help"}));
    const QList<QAction*> entries = menus[0]->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->objectName(), QStringLiteral("32781"));
    EXPECT_EQ(entries[0]->text(), QStringLiteral("&Connect"));
    EXPECT_EQ(entries[0]->statusTip(), QStringLiteral("Connect to the drive"));
    EXPECT_EQ(entries[0]->toolTip(), QStringLiteral("Connect"));
    EXPECT_FALSE(entries[0]->icon().isNull());
    EXPECT_TRUE(entries[1]->isSeparator());

    // A toolbar named by a symbol; the same actions.
    QToolBar toolbar;
    ASSERT_TRUE(BuildToolBar(&toolbar, "IDR_TEST", shared));
    ASSERT_EQ(toolbar.actions().size(), 3);
    EXPECT_EQ(toolbar.actions()[0], entries[0]);
    EXPECT_TRUE(toolbar.actions()[1]->isSeparator());
    EXPECT_EQ(toolbar.actions()[2], entries[2]);
    // A missing toolbar leaves the buttons as they are; a missing menu leaves
    // the bar empty.
    EXPECT_FALSE(BuildToolBar(&toolbar, "128", shared));
    EXPECT_EQ(toolbar.actions().size(), 3);
    EXPECT_TRUE(BuildMenuBar(&bar, "8", shared).empty());
    EXPECT_TRUE(bar.actions().isEmpty());

    // A context menu: one popup, actions of its own; an entry the source
    // leaves out is skipped; a popup that is not there adds nothing.
    QMenu context;
    EXPECT_TRUE(BuildPopupMenu(&context, "9", 0, [&](int id) {
        return id == 32780 ? nullptr : NewCommandActions(&context)(id);
    }));
    ASSERT_EQ(context.actions().size(), 2);
    EXPECT_NE(context.actions()[0], entries[0]);
    EXPECT_EQ(context.actions()[0]->objectName(), QStringLiteral("32781"));
    EXPECT_FALSE(BuildPopupMenu(&context, "9", 2, NewCommandActions(&context)));
    EXPECT_EQ(context.actions().size(), 2);
}

TEST(WindowKit, TheFixtureAnswersTheShellsDialogs)
{
    ShellFixture shell;
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitConnected());
    // The print command asks its question; unanswered, it is cancelled and
    // nothing is printed.
    shell.Frame().OnCommand(ID_PRINT_PARAMETERS);
    const auto asked = shell.dialogs.RequestsOf("AskQuestion");
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].arguments.size(), 4u);
    EXPECT_EQ(asked[0].arguments[0], NvTarvikInfo::GetText(0, 29));
    EXPECT_TRUE(shell.Folder().Read("TMP/PARS.TXT").empty());

    // An answer queued goes to the next request of its dialog only.
    shell.dialogs.Answer("InputValue", {"42"});
    EXPECT_EQ(CurrentShellDialogs().AskServiceCode(nullptr, "Code"), std::nullopt);
    EXPECT_EQ(CurrentShellDialogs().InputValue(nullptr, "Address", "0", true), "42");
    EXPECT_EQ(CurrentShellDialogs().InputValue(nullptr, "Address", "0", true), std::nullopt);
    EXPECT_EQ(CurrentShellDialogs().AskBootLevel(nullptr, "BASIC"), "BASIC");
    EXPECT_EQ(shell.dialogs.RequestsOf("InputValue").size(), 2u);
}

}  // namespace
