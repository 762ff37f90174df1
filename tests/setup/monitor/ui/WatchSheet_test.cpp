// The watch sheet in the running program against the simulated PUX, driven
// by control id: opened by command 32800, entries picked on each page, the
// watch ticked by hand and its reads checked at the drive, values edited and
// found in the drive's memory, a watch list saved and loaded, an entry of the
// other axis on a line of two drives, 35013 and 35014.
#include "tests/setup/monitor/ui/WatchShell.h"

#include "setup/monitor/MonitorTexts.h"
#include "setup/monitor/ui/WatchPages.h"
#include "setup/ui/CViewPropertyPage.h"
#include "setup/ui/CViewPropertySheet.h"
#include "setup/ui/NvEdit.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using testsupport::FindControl;
using watchtest::WatchShell;
using Page = WatchSheetModel::Page;

std::string Text(QWidget* control)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        return win::qt::FromQString(label->text());
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return win::qt::FromQString(edit->text());
    return {};
}

std::vector<std::string> Lines(QWidget* page, int list)
{
    std::vector<std::string> lines;
    auto* widget = FindControl<QListWidget>(page, list);
    for (int i = 0; widget && i < widget->count(); ++i)
        lines.push_back(win::qt::FromQString(widget->item(i)->text()));
    return lines;
}

// Chooses available line of a page by its controls.
void Pick(QWidget* page, int available, int move, int line)
{
    auto* list = FindControl<QListWidget>(page, available);
    ASSERT_NE(list, nullptr);
    list->setFocus();
    testsupport::ProcessEvents();
    list->setCurrentRow(line);
    FindControl<QPushButton>(page, move)->click();
    testsupport::ProcessEvents();
}

QWidget* PageOf(WatchSheet* sheet, int dialog)
{
    return FindControl(sheet, dialog);
}

// The labels and values of the shown rows.
std::vector<std::string> Labels(WatchSheet* sheet)
{
    std::vector<std::string> labels;
    for (int r = 0; r < kMaxWatchEntries; ++r)
        if (auto* label = FindControl<QLabel>(sheet, 1481 + r); label && !label->isHidden())
            labels.push_back(Text(label));
    return labels;
}
std::vector<std::string> Values(WatchSheet* sheet)
{
    std::vector<std::string> values;
    for (int r = 0; r < kMaxWatchEntries; ++r)
        if (auto* field = FindControl<NvEdit>(sheet, 1491 + r); field && !field->isHidden())
            values.push_back(Text(field));
    return values;
}

// Types a value into row r and presses Enter.
void Edit(WatchSheet* sheet, int row, const char* text)
{
    auto* field = FindControl<NvEdit>(sheet, 1491 + row);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    testsupport::ProcessEvents();
    ASSERT_FALSE(field->isReadOnly()) << "row " << row << " enters edit mode with the focus";
    field->setText(QString::fromLatin1(text));
    QTest::keyClick(field, Qt::Key_Return);
    testsupport::ProcessEvents();
}

// The requests the drive hears while f runs.
std::vector<std::string> Heard(WatchShell& shell, const std::string& profile, const std::function<void()>& f)
{
    auto lines = std::make_shared<std::vector<std::string>>();
    auto mutex = std::make_shared<std::mutex>();
    drivesim::DriveSimulator& sim = *shell.shell.Simulators().Get(profile);
    sim.SetLog([lines, mutex](const std::string& line) {
        std::lock_guard lock(*mutex);
        lines->push_back(line);
    });
    f();
    sim.SetLog({});
    std::lock_guard lock(*mutex);
    return *lines;
}
int CountWith(const std::vector<std::string>& lines, const std::string& part)
{
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
}

QAction* MenuAction(QMenu* menu, int id)
{
    for (QAction* action : menu->actions())
        if (action->objectName() == QString::number(id))
            return action;
    return nullptr;
}

TEST(WatchSheet, PuxEntriesOnEveryPageTicksEditsFilesAndTheGv11Codes)
{
    WatchShell shell;
    ASSERT_TRUE(shell.Connect());
    WatchSheet* sheet = shell.Open();
    ASSERT_NE(sheet, nullptr) << "command 32800 opens the sheet in tool slot 6";
    EXPECT_EQ(win::qt::FromQString(sheet->windowTitle()), "Watch");
    std::vector<std::string> pages;
    for (int i = 0; i < sheet->Pages()->GetPageCount(); ++i)
        pages.push_back(win::qt::FromQString(sheet->Pages()->GetPage(i)->objectName()));
    EXPECT_EQ(pages, (std::vector<std::string>{"316", "318", "319", "311"}));

    // Drive page: the axis selector of a bus of two with axis 2 chosen; a
    // typed name through the name dialog; a line chosen and removed again.
    QWidget* drive = PageOf(sheet, 316);
    auto* axis = FindControl<QComboBox>(drive, 1627);
    ASSERT_NE(axis, nullptr);
    EXPECT_FALSE(axis->isHidden());
    EXPECT_EQ(axis->count(), 2);
    EXPECT_EQ(axis->currentText(), "2");
    shell.shell.dialogs.Answer("OpenEditBox", {" AP1 "});
    auto* typeName = FindControl<QPushButton>(drive, 1468);
    ASSERT_TRUE(typeName && !typeName->isHidden() && typeName->isEnabled()) << "shown at level 2";
    typeName->click();
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return Lines(drive, 1462).size() == 1; }));
    EXPECT_EQ(Lines(drive, 1462), (std::vector<std::string>{"(2)AP1"}));
    const auto requests = shell.shell.dialogs.RequestsOf("OpenEditBox");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].arguments[1], "106");
    EXPECT_TRUE(shell.shell.Frame().isEnabled()) << "the main window is given back when the name dialog closes";
    ASSERT_FALSE(Lines(drive, 1461).empty());
    Pick(drive, 1461, 1465, 0);
    ASSERT_EQ(Lines(drive, 1462).size(), 2u);
    auto* chosen = FindControl<QListWidget>(drive, 1462);
    chosen->setFocus();
    testsupport::ProcessEvents();
    chosen->setCurrentRow(1);
    QTest::keyClick(chosen, Qt::Key_Delete);
    testsupport::ProcessEvents();
    EXPECT_EQ(Lines(drive, 1462), (std::vector<std::string>{"(2)AP1"})) << "Delete on the chosen list removes";

    // PLC page: I1 and R1, one block; motion-controller page: SPEED.
    ASSERT_TRUE(sheet->ShowPage(Page::Plc));
    QWidget* plc = PageOf(sheet, 318);
    const PlcPageModel& plcModel = *sheet->Model().PlcPage();
    Pick(plc, 1473, 1474, 0);
    // Enter on the available list adds as the move button does.
    auto* plcAvailable = FindControl<QListWidget>(plc, 1473);
    plcAvailable->setFocus();
    plcAvailable->setCurrentRow(*plcModel.Counts().LineOf(7, 1));
    QTest::keyClick(plcAvailable, Qt::Key_Return);
    testsupport::ProcessEvents();
    EXPECT_EQ(Lines(plc, 1480), (std::vector<std::string>{"I1", "R1"}));
    EXPECT_TRUE(sheet->isVisible()) << "Enter stays with the list";
    ASSERT_TRUE(sheet->ShowPage(Page::Mc));
    QWidget* mc = PageOf(sheet, 319);
    ASSERT_GE(Lines(mc, 1521).size(), 2u);
    Pick(mc, 1521, 1514, 0);
    EXPECT_EQ(Lines(mc, 1520), (std::vector<std::string>{"SPEED"}));
    // A number no name took is shown and cannot be chosen.
    const std::vector<std::string> mcLines = Lines(mc, 1521);
    const auto gap = std::find(mcLines.begin(), mcLines.end(), std::string(kGapLine));
    ASSERT_NE(gap, mcLines.end());
    Pick(mc, 1521, 1514, static_cast<int>(gap - mcLines.begin()));
    EXPECT_EQ(Lines(mc, 1520), (std::vector<std::string>{"SPEED"}));

    // The watch page: four rows, the start box; timer 113 at 200 ms. The
    // sheet ends one row below the fourth and has its full size again on
    // another page.
    const int fullHeight = sheet->height();
    ASSERT_TRUE(sheet->ShowPage(Page::Watch));
    EXPECT_EQ(Labels(sheet), (std::vector<std::string>{"(2)AP1 :", "I1 (Plc):", "R1 (Plc):", "SPEED (Mc):"}));
    testsupport::ProcessEvents(20);
    EXPECT_LT(sheet->height(), fullHeight);
    auto* lastRow = FindControl<NvEdit>(sheet, 1494);
    const int lastBottom = lastRow->mapTo(sheet, QPoint(0, lastRow->height())).y();
    EXPECT_GT(sheet->height() - lastBottom, lastRow->height()) << "room for one row more";
    EXPECT_LT(sheet->height() - lastBottom, 3 * lastRow->height());
    auto* start = FindControl<QCheckBox>(sheet, 1210);
    ASSERT_TRUE(start && !start->isHidden());
    start->click();
    auto* timer = sheet->findChild<QTimer*>(QStringLiteral("113"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 200);
    // By hand from here: eight ticks, each one access.
    timer->stop();
    const std::vector<std::string> heard = Heard(shell, "pux", [&] {
        for (int tick = 0; tick < 8; ++tick)
            sheet->Tick();
    });
    // Ticks 1, 4 and 7 read AP1; the PLC block (I1 and R1 in one) at ticks
    // 2, 5 and 8, the motion controller's at 3 and 6: each a request written
    // to %V28 and its answer read.
    EXPECT_EQ(CountWith(heard, "read AP1"), 3);
    EXPECT_EQ(CountWith(heard, "write %V28 = \"40000000004100040004\""), 3);
    EXPECT_EQ(CountWith(heard, "write %V28 = \"80000000"), 2);
    EXPECT_EQ(CountWith(heard, "read %V28"), 5);
    EXPECT_EQ(static_cast<int>(heard.size()), 13);
    EXPECT_EQ(Values(sheet), (std::vector<std::string>{"3", "1", "1234", "1.5000"}));
    EXPECT_TRUE(shell.boxes.texts.empty());

    // Edits: typed into the field by id, Enter writes.
    Edit(sheet, 2, "42");
    Edit(sheet, 0, "7");
    Edit(sheet, 3, "2.5");
    EXPECT_EQ(shell.Memory(0x4100, 4), 42u);
    EXPECT_EQ(shell.Value("pux", "AP1"), "7");
    EXPECT_EQ(shell.Memory(0x8000, 4), 25000u);
    Edit(sheet, 2, "lots");
    ASSERT_EQ(shell.boxes.texts.size(), 1u);
    EXPECT_EQ(shell.boxes.texts[0], MonitorString(kStringWatchValueRefused));
    EXPECT_EQ(shell.Memory(0x4100, 4), 42u) << "a refused value writes nothing";
    // Escape leaves edit mode and the sheet stays.
    auto* field = FindControl<NvEdit>(sheet, 1491);
    field->setFocus();
    testsupport::ProcessEvents();
    EXPECT_FALSE(field->isReadOnly());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_TRUE(sheet->isVisible());
    start->setFocus();
    testsupport::ProcessEvents();
    for (int tick = 0; tick < 3; ++tick)
        sheet->Tick();
    EXPECT_EQ(Values(sheet), (std::vector<std::string>{"7", "1", "42", "2.5000"}));

    // Menu 353: the line check switches only its own text.
    std::unique_ptr<QMenu> menu = sheet->WatchPage()->CreateContextMenu();
    ASSERT_NE(MenuAction(menu.get(), kCommandLineCheck), nullptr);
    EXPECT_EQ(win::qt::FromQString(MenuAction(menu.get(), kCommandLineCheck)->text()), kLineCheckStart);
    MenuAction(menu.get(), kCommandLineCheck)->trigger();
    menu = sheet->WatchPage()->CreateContextMenu();
    EXPECT_EQ(win::qt::FromQString(MenuAction(menu.get(), kCommandLineCheck)->text()), kLineCheckEnd);

    // A watch list saved and loaded while the watch runs: it stops around
    // the file and runs again after.
    ASSERT_TRUE(start->isChecked()) << "still running since the first click";
    const std::string path = shell.shell.Folder().Path() + "/TMP/list.dwf";
    shell.files.Answer({path});
    MenuAction(menu.get(), kCommandSaveWatchList)->trigger();
    testsupport::ProcessEvents();
    ASSERT_EQ(shell.files.requests.size(), 1u);
    EXPECT_FALSE(shell.files.requests[0].open);
    EXPECT_EQ(shell.files.requests[0].fileName, kWatchFileName);
    // The PUX reads its parameters by name: the name form, drive items only.
    const std::string saved = shell.shell.Folder().Read("TMP/list.dwf");
    EXPECT_EQ(saved, "AP1\r\n");
    EXPECT_TRUE(start->isChecked());
    EXPECT_EQ(shell.boxes.texts.back(), MonitorText(kTextFileDone));

    // Another line typed, then the list loaded: the pages are emptied and the
    // file's line comes back on the axis the selector shows.
    ASSERT_TRUE(sheet->ShowPage(Page::Drive));
    EXPECT_EQ(sheet->height(), fullHeight);
    shell.shell.dialogs.Answer("OpenEditBox", {"AP2"});
    FindControl<QPushButton>(drive, 1468)->click();
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return Lines(drive, 1462).size() == 2; }));
    ASSERT_TRUE(sheet->ShowPage(Page::Watch));
    menu = sheet->WatchPage()->CreateContextMenu();
    shell.files.Answer({path});
    MenuAction(menu.get(), kCommandLoadWatchList)->trigger();
    testsupport::ProcessEvents();
    ASSERT_EQ(shell.files.requests.size(), 2u);
    EXPECT_TRUE(shell.files.requests[1].open);
    EXPECT_EQ(Lines(drive, 1462), (std::vector<std::string>{"(2)AP1"}));
    EXPECT_TRUE(Lines(plc, 1480).empty());
    EXPECT_TRUE(Lines(mc, 1520).empty());
    EXPECT_EQ(Labels(sheet), (std::vector<std::string>{"(2)AP1 :"}));
    shell.files.Answer({path});
    menu = sheet->WatchPage()->CreateContextMenu();
    MenuAction(menu.get(), kCommandSaveWatchList)->trigger();
    testsupport::ProcessEvents();
    EXPECT_EQ(shell.shell.Folder().Read("TMP/list.dwf"), saved) << "saved again the same";

    // 35013 stops the watch; 35014 does not start it again.
    if (!start->isChecked())
        start->click();
    ASSERT_TRUE(sheet->Model().Watch().Running());
    NvTarvikInfo::Notify(APPN_GV11STARTED, 0);
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return !start->isChecked(); }));
    EXPECT_FALSE(timer->isActive());
    NvTarvikInfo::Notify(APPN_GV11DONE, 0);
    testsupport::ProcessEvents(50);
    EXPECT_FALSE(start->isChecked());
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(sheet->Model().Watch().Running());
}

// Two drives on one line; the sheet's is node 2: an entry of axis 1 is read
// and written over axis 1's own link, opened while the watch page shows.
TEST(WatchSheet, AnEntryOfTheOtherAxisOnALineOfTwoDrives)
{
    WatchShell shell("pux-bus");
    ASSERT_TRUE(shell.Connect());
    WatchSheet* sheet = shell.Open();
    ASSERT_NE(sheet, nullptr);
    QWidget* drive = PageOf(sheet, 316);
    auto* axis = FindControl<QComboBox>(drive, 1627);
    for (int index : {0, 1}) {
        axis->setCurrentIndex(index);
        shell.shell.dialogs.Answer("OpenEditBox", {"AP1"});
        FindControl<QPushButton>(drive, 1468)->click();
        ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return Lines(drive, 1462).size() == size_t(index) + 1; }));
    }
    EXPECT_EQ(Lines(drive, 1462), (std::vector<std::string>{"(1)AP1", "(2)AP1"}));
    ASSERT_TRUE(sheet->ShowPage(Page::Watch));
    EXPECT_TRUE(sheet->Model().Watch().OpenAxes().contains(1));
    FindControl<QCheckBox>(sheet, 1210)->click();
    sheet->findChild<QTimer*>(QStringLiteral("113"))->stop();
    sheet->Tick();
    sheet->Tick();
    EXPECT_EQ(Values(sheet), (std::vector<std::string>{"5", "3"}));
    Edit(sheet, 0, "6");
    EXPECT_EQ(shell.Value("pux-axis1", "AP1"), "6");
    EXPECT_EQ(shell.Value("pux", "AP1"), "3");
    EXPECT_TRUE(shell.boxes.texts.empty());
    ASSERT_TRUE(sheet->ShowPage(Page::Drive));
    EXPECT_TRUE(sheet->Model().Watch().OpenAxes().empty()) << "leaving the page closes axis 1's link";
}

// The drive's level and the language in use reach the open sheet: below
// level 2 the type-a-name button goes and memory rows stay read-only; a new
// language retexts tabs and labels.
TEST(WatchSheet, AccessLevelAndLanguageNotifications)
{
    WatchShell shell;
    ASSERT_TRUE(shell.Connect());
    WatchSheet* sheet = shell.Open();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->ShowPage(Page::Plc));
    Pick(PageOf(sheet, 318), 1473, 1474, 0);
    ASSERT_TRUE(sheet->ShowPage(Page::Drive));
    QWidget* drive = PageOf(sheet, 316);
    auto* typeName = FindControl<QPushButton>(drive, 1468);
    EXPECT_FALSE(typeName->isHidden());

    NvTarvikInfo::SetAccessLevel(NvTarvikInfo::GetCurrentDrive(), 1);
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return typeName->isHidden(); }));
    ASSERT_TRUE(sheet->ShowPage(Page::Watch));
    auto* field = FindControl<NvEdit>(sheet, 1491);
    field->setFocus();
    testsupport::ProcessEvents();
    EXPECT_TRUE(field->isReadOnly()) << "no memory writes below level 2";
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(field->isReadOnly());

    testsupport::UseLanguage("CASTELLANO");
    NvTarvikInfo::Notify(APPN_LANGUAGE, 0);
    const auto tab = [&] { return win::qt::FromQString(sheet->Pages()->tabText(0)); };
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return tab() == "Accionamiento"; })) << tab();
    EXPECT_EQ(Text(FindControl<QLabel>(drive, 1463)), "Disponibles");
    testsupport::UseLanguage("ENGLISH");
}

}  // namespace
