// The table editor in the running program against the simulated BEX drive,
// driven by control id: opening by its command and reading the table, the
// slot and close rules, cell edits from the keyboard, refused writes,
// whole-table and selected writes over both links, files, clipboard and
// undo by the view's keys, the monitor following the running table, and
// its look in the three languages.
#include "tests/setup/motion/table/ui/TableWindowFixture.h"

#include "setup/core/LanguageLibrary.h"
#include "setup/grid/NvGridCtrl.h"
#include "setup/motion/table/TableStrings.h"
#include "setup/motion/table/TableTexts.h"
#include "setup/ui/CComboInListView.h"
#include "setup/ui/CListEditCtrl.h"
#include "setup/ui/WindowSlots.h"
#include "tests/setup/app/DropDownTestSupport.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using tableuitest::TableShell;
using tableuitest::Words;
using testsupport::FindControl;

// Block 3 of the drive: STOP, END.
const Words kStopEnd{0, 5, 0, 0, 0, 0, 0x0102, 0, 0, 0, 1, 254};

bool HasBox(const TableShell& shell, int stringId)
{
    const std::string text = LoadResourceString(stringId);
    for (const std::string& box : shell.boxes.texts)
        if (box.rfind(text, 0) == 0)
            return true;
    return false;
}

// The rows selected as a click and Ctrl+clicks select them, whatever
// modifier the last key left behind.
void SelectRows(NvTableEditorGrid* grid, std::initializer_list<int> rows)
{
    grid->selectionModel()->clearSelection();
    for (int row : rows)
        grid->selectionModel()->select(grid->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

std::string CellText(NvTableEditorView* view, int row, int column)
{
    return view->BlockGrid()->GetCellText(row, column);
}

// Blocks 1 -> 2 -> 3 (END), entered in the cells.
void EnterThreeBlocks(NvTableEditorView* view)
{
    for (int row : {0, 1, 2})
        TableShell::EnterCell(view, row, kColumnMode, "ABSOLUTE");
    TableShell::EnterCell(view, 0, kColumnPosition, "1.5");
    TableShell::EnterCell(view, 1, kColumnVelocity, "120");
    TableShell::EnterCell(view, 2, kColumnNext, "END");
}

TEST(TableEditorWindow, TheCommandOpensTheEditorWhichReadsTheTableAndKeepsTheSlotRules)
{
    TableShell shell;
    shell.SetDriveBlock(2, kStopEnd);
    ASSERT_TRUE(shell.Connect()) << shell.Boxes();
    NvTableEditorView* view = shell.Open();
    ASSERT_NE(view, nullptr);
    NvTableEditorFrm* frame = TableShell::Frame(view);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->objectName(), QStringLiteral("136"));
    ASSERT_NE(frame->ToolBar(), nullptr);
    EXPECT_EQ(frame->ToolBar()->objectName(), QStringLiteral("150"));
    EXPECT_EQ(frame->ToolBar()->actions().size() - 3, static_cast<qsizetype>(std::size(kTableToolbarCommands)));

    // The table was read on opening.
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return CellText(view, 2, kColumnMode) == "STOP"; }));
    EXPECT_EQ(CellText(view, 2, kColumnNumber), "3");
    EXPECT_EQ(CellText(view, 2, kColumnNext), "END");
    EXPECT_EQ(view->BlockGrid()->GetColumnCount(), 12);
    EXPECT_EQ(view->BlockGrid()->GetRowCount(), 128);
    EXPECT_TRUE(shell.shell.Frame().isEnabled());

    // Document slot 6 names the view; the watch's tool slot 6 stays free.
    const int drive = NvTarvikInfo::GetCurrentDrive();
    EXPECT_EQ(DocumentSlotWindow(drive, NvTableEditorView::kSlot), view->Id());
    EXPECT_EQ(ToolSlotWindow(drive, kToolSlotWatch), 0u);

    // 57602 and WM_CLOSE close the frame and clear the slot.
    struct Close {
        const char* name;
        uint32_t msg;
        win::WPARAM wParam;
    };
    for (const Close& c : {Close{"57602", win::WM_APPNOTIFY, ID_FILE_CLOSE}, Close{"WM_CLOSE", win::WM_CLOSE, 0}}) {
        SCOPED_TRACE(c.name);
        if (!view)
            view = shell.Open();
        ASSERT_NE(view, nullptr);
        win::SendMessage(view->Id(), c.msg, c.wParam, 0);
        ASSERT_TRUE(testsupport::ProcessEventsUntil([] { return TableShell::Find() == nullptr; }));
        EXPECT_EQ(DocumentSlotWindow(drive, NvTableEditorView::kSlot), 0u);
        view = nullptr;
    }

    // A change of the connection closes a new one too.
    view = shell.Open();
    ASSERT_NE(view, nullptr);
    NvTarvikInfo::Disconnect();
    ASSERT_TRUE(shell.shell.WaitDisconnected());
    ASSERT_TRUE(testsupport::ProcessEventsUntil([] { return TableShell::Find() == nullptr; }));
    EXPECT_EQ(DocumentSlotWindow(drive, NvTableEditorView::kSlot), 0u);
    EXPECT_TRUE(shell.shell.Frame().isEnabled());
}

TEST(TableEditorWindow, AConnectionChangeDuringABoxClosesTheEditorAfterTheBox)
{
    TableShell shell;
    ASSERT_TRUE(shell.Connect()) << shell.Boxes();
    NvTableEditorView* view = shell.Open();
    ASSERT_NE(view, nullptr);
    TableShell::EnterCell(view, 0, kColumnMode, "ABSOLUTE");
    // The notice comes while the box of the refused entry is open; the view
    // goes once the entry is done.
    win::PostMessage(view->Id(), win::WM_APPNOTIFY, APPN_CONNECTION, 0);
    TableShell::EnterCell(view, 0, kColumnTime, "70000");
    EXPECT_TRUE(HasBox(shell, kStringTimeOrLoopOutOfRange));
    // Still there when the entry's handling ended: nothing of it ran on a
    // view already gone.
    EXPECT_EQ(TableShell::Find(), view);
    ASSERT_TRUE(testsupport::ProcessEventsUntil([] { return TableShell::Find() == nullptr; }));
    EXPECT_EQ(DocumentSlotWindow(NvTarvikInfo::GetCurrentDrive(), NvTableEditorView::kSlot), 0u);
}

TEST(TableEditorWindow, CellsAreEditedFromTheKeyboard)
{
    TableShell shell;
    ASSERT_TRUE(shell.Connect()) << shell.Boxes();
    NvTableEditorView* view = shell.Open();
    ASSERT_NE(view, nullptr);
    NvTableEditorGrid* grid = view->BlockGrid();
    grid->setFocus();
    grid->SetFocusedRow(0);

    // The mode: Enter opens the list, the pick takes effect.
    grid->SetFocusColumn(kColumnMode);
    QTest::keyClick(grid, Qt::Key_Return);
    auto* combo = grid->findChild<CComboInListView*>(QString::number(NvGridCtrl::kComboEditorId));
    ASSERT_NE(combo, nullptr);
    const int absolute = combo->findText(QStringLiteral("ABSOLUTE"));
    ASSERT_GE(absolute, 0);
    testsupport::PickInOpenList(combo, absolute, testsupport::PickBy::Enter);
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return shell.Table().GetBlock(0)->m_PosMode == kModeAbsolute; }));
    EXPECT_EQ(CellText(view, 0, kColumnNumber), "1 *");

    // A number: Enter opens the editor, Enter stores the entry.
    const auto type = [&](int column, const char* text) {
        grid->SetFocusColumn(column);
        QTest::keyClick(grid, Qt::Key_Return);
        auto* edit = grid->findChild<CListEditCtrl*>(QString::number(NvGridCtrl::kTextEditorId));
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Return);
        testsupport::ProcessEvents(20);
    };
    const bool level2 = shell.Drive().IsPP76Level2();
    type(kColumnPosition, "2.5");
    EXPECT_DOUBLE_EQ(shell.Table().GetBlock(0)->m_PosVal, 2.5 * PositionFactor(level2));
    EXPECT_EQ(CellText(view, 0, kColumnPosition), FormatPosition(2.5 * PositionFactor(level2), level2));
    type(kColumnTime, "70000");
    EXPECT_TRUE(HasBox(shell, kStringTimeOrLoopOutOfRange));
    EXPECT_EQ(shell.Table().GetBlock(0)->m_Time, NvTableBlockInfo{}.m_Time);
    type(kColumnLoop, "abc");
    EXPECT_EQ(CellText(view, 0, kColumnLoop), std::to_string(NvTableBlockInfo{}.m_Loop));

    // Check and bit cells take Enter and Space.
    grid->SetFocusColumn(kColumnIncrCnt);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(shell.Table().GetBlock(0)->m_IncrCnt, 1);
    EXPECT_EQ(shell.Table().GetBlock(0)->m_CondJmp, 1);  // the jump cell opens on block 1
    EXPECT_TRUE(grid->Cell(0, kColumnCondJmp)->Enabled);
    grid->SetFocusColumn(kColumnOutputs);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(shell.Table().GetBlock(0)->m_ProgOut, 0xFF);

    // The jump takes a block number or 0, nothing cut to a byte.
    type(kColumnCondJmp, "300");
    EXPECT_TRUE(HasBox(shell, kStringConditionalJumpOutOfRange));
    EXPECT_EQ(shell.Table().GetBlock(0)->m_CondJmp, 1);

    // The empty mode makes the block unused: its other cells go empty and off.
    TableShell::EnterCell(view, 0, kColumnMode, "");
    EXPECT_EQ(shell.Table().GetBlock(0)->m_PosMode, kModeUnused);
    EXPECT_FALSE(grid->Cell(0, kColumnPosition)->Enabled);
    EXPECT_EQ(CellText(view, 0, kColumnPosition), "");
}

TEST(TableEditorWindow, ToolTipsNameTheBitBoxAndTheJump)
{
    TableShell shell;
    ASSERT_TRUE(shell.Connect()) << shell.Boxes();
    NvTableEditorView* view = shell.Open();
    ASSERT_NE(view, nullptr);
    TableShell::EnterCell(view, 4, kColumnMode, "ABSOLUTE");
    NvTableEditorGrid* grid = view->BlockGrid();
    grid->scrollTo(grid->model()->index(4, 0));
    testsupport::ProcessEvents(20);

    GridRect cell;
    ASSERT_TRUE(grid->GetCellRect(4, kColumnOutputs, &cell));
    const std::vector<GridRect> boxes = BitBoxes(cell, 8);
    ASSERT_EQ(boxes.size(), 8u);
    struct Case {
        const char* name;
        QPoint point;
        int toolId;
        std::string text;
    };
    const GridRect& leftmost = boxes.front();
    const GridRect& rightmost = boxes.back();
    const Case cases[] = {
        {"leftmost box", QPoint((leftmost.left + leftmost.right) / 2, (leftmost.top + leftmost.bottom) / 2),
         4 * 1000 + kColumnOutputs * 10 + 8, "BIT 7"},
        {"rightmost box", QPoint((rightmost.left + rightmost.right) / 2, (rightmost.top + rightmost.bottom) / 2),
         4 * 1000 + kColumnOutputs * 10 + 1, "BIT 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid->ToolIdAt(c.point), c.toolId);
        EXPECT_EQ(grid->ToolTextAt(c.point), c.text);
    }
    ASSERT_TRUE(grid->GetCellRect(4, kColumnCondJmp, &cell));
    const QPoint jump((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    EXPECT_EQ(grid->ToolIdAt(jump), 4 * 1000 + kColumnCondJmp * 10);
    EXPECT_EQ(grid->ToolTextAt(jump), BlockToolTipText(kColumnCondJmp, 0).substr(0, kToolTipMaxChars));
    EXPECT_FALSE(grid->ToolTextAt(jump).empty());
}

TEST(TableEditorWindow, AWriteToAnUnusedBlockIsRefusedAndSendsNothing)
{
    TableShell shell;
    ASSERT_TRUE(shell.Connect()) << shell.Boxes();
    NvTableEditorView* view = shell.Open();
    ASSERT_NE(view, nullptr);
    const Words before = shell.DriveBlock(0);
    TableShell::EnterCell(view, 0, kColumnMode, "ABSOLUTE");  // NEXT to block 2, unused
    shell.boxes.texts.clear();
    ASSERT_TRUE(TableShell::Press(view, kCommandWriteTable));
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return !shell.boxes.texts.empty(); }));
    EXPECT_EQ(shell.boxes.texts.front(), LoadResourceString(kStringBadSuccessor) + " 1");
    EXPECT_EQ(shell.DriveBlock(0), before);
    EXPECT_EQ(CellText(view, 0, kColumnNumber), "1 *");
}

TEST(TableEditorWindow, AWholeTableWriteLeavesTheDrivesTableEqualToTheEditors)
{
    TableShell shell;
    ASSERT_TRUE(shell.Connect()) << shell.Boxes();
    NvTableEditorView* view = shell.Open();
    ASSERT_NE(view, nullptr);
    EnterThreeBlocks(view);
    ASSERT_TRUE(TableShell::Press(view, kCommandWriteTable));
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return CellText(view, 0, kColumnNumber) == "1"; }));
    for (int row = 0; row < 16; ++row)
        EXPECT_EQ(shell.DriveBlock(row), TableShell::Pack(*shell.Table().GetBlock(row))) << row;
    EXPECT_EQ(CellText(view, 2, kColumnNumber), "3");
    EXPECT_TRUE(shell.boxes.texts.empty());

    // Write selected is for Modbus links only.
    SelectRows(view->BlockGrid(), {1});
    EXPECT_FALSE(TableShell::Press(view, kCommandWriteSelected));
}

TEST(TableEditorWindow, SaveAndLoadGoThroughTheFileDialogs)
{
    TableShell shell;
    ASSERT_TRUE(shell.Connect()) << shell.Boxes();
    NvTableEditorView* view = shell.Open();
    ASSERT_NE(view, nullptr);
    EnterThreeBlocks(view);
    const std::string path = shell.shell.Folder() / "TMP/three.tbl";
    shell.dialogs.Answer({path});
    ASSERT_TRUE(TableShell::Press(view, kCommandSaveTable));
    ASSERT_TRUE(std::filesystem::exists(path));
    ASSERT_EQ(shell.dialogs.requests.size(), 1u);
    EXPECT_FALSE(shell.dialogs.requests[0].open);

    ASSERT_TRUE(TableShell::Press(view, kCommandResetTable));
    EXPECT_EQ(CellText(view, 1, kColumnMode), "");
    shell.dialogs.Answer({path});
    ASSERT_TRUE(TableShell::Press(view, kCommandLoadTable));
    EXPECT_EQ(CellText(view, 1, kColumnMode), "ABSOLUTE");
    EXPECT_EQ(CellText(view, 2, kColumnNext), "END");
    EXPECT_TRUE(shell.boxes.texts.empty());

    // Cancel changes nothing.
    shell.dialogs.AnswerCancel();
    ASSERT_TRUE(TableShell::Press(view, kCommandLoadTable));
    EXPECT_EQ(CellText(view, 1, kColumnMode), "ABSOLUTE");
}

TEST(TableEditorWindow, ClipboardAndUndoAnswerTheirKeysInTheBlockGridOnly)
{
    TableShell shell;
    ASSERT_TRUE(shell.Connect()) << shell.Boxes();
    NvTableEditorView* view = shell.Open();
    ASSERT_NE(view, nullptr);
    NvTableEditorGrid* grid = view->BlockGrid();
    TableShell::EnterCell(view, 2, kColumnMode, "STOP");
    TableShell::EnterCell(view, 4, kColumnMode, "INCREMENTAL");
    // The keys are the view's while its window is the active one.
    shell.shell.Frame().activateWindow();
    grid->setFocus();
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return grid->hasFocus(); }));

    // Copy rows 3 and 5, paste at row 10: rows 10 and 12 take them.
    SelectRows(grid, {2, 4});
    QTest::keySequence(grid, QKeySequence::Copy);
    SelectRows(grid, {9});
    QTest::keySequence(grid, QKeySequence::Paste);
    EXPECT_EQ(CellText(view, 9, kColumnMode), "STOP");
    EXPECT_EQ(CellText(view, 10, kColumnMode), "");
    EXPECT_EQ(CellText(view, 11, kColumnMode), "INCREMENTAL");
    QTest::keySequence(grid, QKeySequence::Undo);
    EXPECT_EQ(CellText(view, 9, kColumnMode), "");
    EXPECT_EQ(CellText(view, 11, kColumnMode), "");

    // Cut and clear by their keys.
    SelectRows(grid, {2});
    QTest::keySequence(grid, QKeySequence::Cut);
    EXPECT_EQ(CellText(view, 2, kColumnMode), "");
    QTest::keySequence(grid, QKeySequence::Undo);
    EXPECT_EQ(CellText(view, 2, kColumnMode), "STOP");

    // With the focus elsewhere the edit commands do nothing.
    SelectRows(grid, {2});
    view->setFocus();
    grid->clearFocus();
    ASSERT_TRUE(TableShell::Press(view, kCommandEditCut));
    EXPECT_EQ(CellText(view, 2, kColumnMode), "STOP");
}

TEST(TableEditorWindow, ABlockBroughtBackByUndoAfterAWriteIsSentByTheNext)
{
    TableShell shell;
    ASSERT_TRUE(shell.Connect()) << shell.Boxes();
    NvTableEditorView* view = shell.Open();
    ASSERT_NE(view, nullptr);
    TableShell::EnterCell(view, 0, kColumnMode, "STOP");
    TableShell::EnterCell(view, 0, kColumnNext, "END");
    ASSERT_TRUE(TableShell::Press(view, kCommandWriteTable));
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return CellText(view, 0, kColumnNumber) == "1"; }));
    const Words stop = shell.DriveBlock(0);

    // Clear it and write: the drive's block 1 is unused.
    NvTableEditorGrid* grid = view->BlockGrid();
    grid->setFocus();
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return grid->hasFocus(); }));
    SelectRows(grid, {0});
    ASSERT_TRUE(TableShell::Press(view, kCommandEditClear));
    ASSERT_TRUE(TableShell::Press(view, kCommandWriteTable));
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return shell.DriveBlock(0) != stop; }));

    // Undo brings it back marked, and the next write sends it.
    ASSERT_TRUE(TableShell::Press(view, kCommandEditUndo));
    EXPECT_EQ(CellText(view, 0, kColumnMode), "STOP");
    EXPECT_EQ(CellText(view, 0, kColumnNumber), "1 *");
    ASSERT_TRUE(TableShell::Press(view, kCommandWriteTable));
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return shell.DriveBlock(0) == stop; }));
    EXPECT_EQ(CellText(view, 0, kColumnNumber), "1");
}

TEST(TableEditorWindow, TheMonitorFollowsTheRunningTableAndPausesForGv11)
{
    TableShell shell;
    ASSERT_TRUE(shell.Connect()) << shell.Boxes();
    NvTableEditorView* view = shell.Open();
    ASSERT_NE(view, nullptr);
    // Each block runs long enough for the monitor's cycle to see it.
    for (int row : {0, 1, 2}) {
        TableShell::EnterCell(view, row, kColumnMode, "STOP");
        TableShell::EnterCell(view, row, kColumnLoop, "8");
    }
    TableShell::EnterCell(view, 2, kColumnNext, "END");
    ASSERT_TRUE(TableShell::Press(view, kCommandWriteTable));
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return CellText(view, 0, kColumnNumber) == "1"; }));
    QWidget* panel = FindControl(view, kIdPanelFrame);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(view->MonitorGrid()->isVisible());

    ASSERT_TRUE(TableShell::Press(view, kCommandMonitor));
    ASSERT_TRUE(view->Monitor().Running());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(view->MonitorGrid()->isVisible());
    TableShell::Frame(view)->UpdateToolBar();
    EXPECT_TRUE(TableShell::Action(view, kCommandMonitor)->isChecked());

    // The values read tell the view that PC150 may be used (AP1 5, LP48 1).
    win::SendMessage(view->Id(), win::WM_APPNOTIFY, APPN_VALUESREAD, 100);
    auto* cycle = FindControl<QAbstractButton>(view, kIdCycleButton);
    ASSERT_NE(cycle, nullptr);
    ASSERT_TRUE(cycle->isEnabled() && cycle->isVisible());
    cycle->click();
    EXPECT_EQ(shell.DriveValue("PC150"), "3");

    // The executing row turns red as RG3 moves; the monitor grid shows RG3.
    const auto alarmRow = [&](int row) {
        const GridCell_st* cell = view->BlockGrid()->Cell(row, kColumnNumber);
        return cell && cell->Alarm != 0;
    };
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return alarmRow(0); }));
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return alarmRow(1) && !alarmRow(0); }));
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return alarmRow(2) && !alarmRow(1); }));
    EXPECT_EQ(view->MonitorGrid()->GetCellText(0, 1), view->Monitor().MonitorValue(0, 1));
    EXPECT_NE(view->MonitorGrid()->GetCellText(0, 1), "");

    // Stop is a pulse of LV16: its 1 ends the endless cycle, its 0 follows.
    auto* stop = FindControl<QAbstractButton>(view, kIdStopButton);
    ASSERT_NE(stop, nullptr);
    ASSERT_TRUE(stop->isEnabled() && stop->isVisible());
    stop->click();
    EXPECT_EQ(shell.DriveValue("LV16"), "0");
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return !alarmRow(0) && !alarmRow(1) && !alarmRow(2); }));

    // The mode pair shows the other panel.
    auto* automatic = FindControl<QAbstractButton>(view, kIdAutomaticRadio);
    ASSERT_NE(automatic, nullptr);
    ASSERT_TRUE(automatic->isEnabled() && automatic->isVisible());
    automatic->click();
    EXPECT_EQ(shell.DriveValue("LV13"), "1");
    EXPECT_TRUE(FindControl(view, kIdOverrideEdit)->isVisible());
    EXPECT_FALSE(FindControl(view, kIdStartBlockEdit)->isVisible());

    // GV11 pauses and resumes the monitor.
    win::SendMessage(view->Id(), win::WM_APPNOTIFY, APPN_GV11STARTED, 0);
    EXPECT_FALSE(view->Monitor().Running());
    EXPECT_FALSE(panel->isVisible());
    win::SendMessage(view->Id(), win::WM_APPNOTIFY, APPN_GV11DONE, 0);
    EXPECT_TRUE(view->Monitor().Running());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(shell.boxes.texts.empty());

    ASSERT_TRUE(TableShell::Press(view, kCommandMonitor));
    EXPECT_FALSE(view->Monitor().Running());
    EXPECT_FALSE(panel->isVisible());
}

TEST(TableEditorWindow, ScreenshotsAndNoCutTextsInThreeLanguages)
{
    TableShell shell;
    ASSERT_TRUE(shell.Connect()) << shell.Boxes();
    testsupport::ExpectWholeTextsInEachLanguage(
        {[&]() -> QWidget* {
             NvTableEditorView* view = shell.Open();
             if (!view)
                 return nullptr;
             // A main window of a usual screen's size, the editor filling it.
             shell.shell.Frame().resize(1280, 800);
             QWidget* frame = TableShell::Frame(view);
             frame->showMaximized();
             return frame;
         },
         [&](QWidget*) {
             NvTableEditorView* view = TableShell::Find();
             TableShell::Press(view, kCommandMonitor);
             testsupport::ProcessEvents(50);
         },
         [&](QWidget*) {
             win::SendMessage(shell.Drive().GetDocWindow(NvTableEditorView::kSlot), win::WM_APPNOTIFY, ID_FILE_CLOSE, 0);
             testsupport::ProcessEventsUntil([] { return TableShell::Find() == nullptr; });
         }},
        "TableEditor");
}

TEST(TableEditorWindow, EveryTextItShowsIsInTheThreeLanguages)
{
    testsupport::TextList list;
    for (int id : kTableStringIds)
        list.strings.push_back({id});
    for (int id : kTableCommandIds)
        list.strings.push_back({id});
    testsupport::TextList::Dialog form{kTableFormId, {0}};
    for (int id : kTableFormTexts)
        form.controls.push_back(id);
    list.dialogs.push_back(form);
    list.toolbars.push_back(kTableToolbarId);
    testsupport::ExpectTextsInEveryLanguage(list);
}

}  // namespace
