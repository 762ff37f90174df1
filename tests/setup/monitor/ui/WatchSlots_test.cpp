// The rules the watch sheet keeps as the tool window of slot 6: made by
// command 32800 into the slot of the current drive, closed by the command
// again, by WM_CLOSE and by a connection that loses the watch command, freed
// each time with its slot cleared; the main window given back when the sheet
// goes while its name dialog is open; the pages a drive's options give.
#include "tests/setup/monitor/ui/WatchShell.h"

#include "setup/ui/CViewPropertyPage.h"
#include "setup/ui/CViewPropertySheet.h"
#include "setup/ui/WindowSlots.h"

#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using watchtest::WatchShell;

std::vector<std::string> PageIds(WatchSheet* sheet)
{
    std::vector<std::string> ids;
    for (int i = 0; i < sheet->Pages()->GetPageCount(); ++i)
        ids.push_back(win::qt::FromQString(sheet->Pages()->GetPage(i)->objectName()) + ":" +
                      win::qt::FromQString(sheet->Pages()->tabText(i)));
    return ids;
}

TEST(WatchSlots, MadeIntoSlotSixAndFreedWhateverClosesIt)
{
    WatchShell shell;
    ASSERT_TRUE(shell.Connect());
    struct Case {
        const char* name;
        std::function<void(WatchShell&)> close;
    };
    // The lost connection last: the sheet cannot be made without one.
    const Case cases[] = {
        {"the command again", [](WatchShell& s) { s.shell.Frame().OnCommand(ID_WATCH); }},
        {"WM_CLOSE", [](WatchShell& s) { win::SendMessage(s.SlotWindow(), win::WM_CLOSE, 0, 0); }},
        {"a lost connection",
         [](WatchShell& s) {
             NvTarvikInfo::Disconnect();
             ASSERT_TRUE(s.shell.WaitDisconnected());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<WatchSheet> sheet = shell.Open();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(shell.SlotWindow(), sheet->Id());
        EXPECT_EQ(sheet->Kind(), ToolWindowKind::Watch);
        EXPECT_EQ(win::qt::FromQString(sheet->windowTitle()), "Watch");
        c.close(shell);
        ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return sheet.isNull(); })) << "the sheet frees itself";
        EXPECT_EQ(shell.SlotWindow(), 0u);
    }
}

// A name dialog that opens and stays open until the test says.
class OpenNameDialog : public testsupport::ScriptedShellDialogs {
public:
    bool OpenEditBox(QWidget* owner, const std::string& text, int requestCode) override
    {
        ScriptedShellDialogs::OpenEditBox(owner, text, requestCode);
        return true;
    }
};

TEST(WatchSlots, ASheetThatGoesWhileItsNameDialogIsOpenGivesTheMainWindowBack)
{
    WatchShell shell;
    ASSERT_TRUE(shell.Connect());
    OpenNameDialog dialogs;
    SetShellDialogs(&dialogs);
    QPointer<WatchSheet> sheet = shell.Open();
    ASSERT_TRUE(sheet);
    testsupport::FindControl<QPushButton>(sheet, 1468)->click();
    testsupport::ProcessEvents(20);
    EXPECT_FALSE(shell.shell.Frame().isEnabled());
    EXPECT_TRUE(sheet->isEnabled()) << "the sheet stays usable";
    win::SendMessage(shell.SlotWindow(), win::WM_CLOSE, 0, 0);
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return sheet.isNull(); }));
    EXPECT_TRUE(shell.shell.Frame().isEnabled());
    SetShellDialogs(&shell.shell.dialogs);
}

TEST(WatchSlots, PagesByTheDrivesOptionsTabbedByTheirCaptions)
{
    {
        WatchShell shell;
        ASSERT_TRUE(shell.Connect());
        WatchSheet* sheet = shell.Open();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(PageIds(sheet), (std::vector<std::string>{"316:Drive", "318:Logic", "319:Motion control", "311:Watch"}));
    }
    WatchShell shell("kel-axis");
    ASSERT_TRUE(shell.Connect());
    WatchSheet* sheet = shell.Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(PageIds(sheet), (std::vector<std::string>{"316:Drive", "311:Watch"}));
}

}  // namespace
