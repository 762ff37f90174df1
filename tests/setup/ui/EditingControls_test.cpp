// The editing controls: the decimal/hexadecimal edit, the list with its
// in-place editor, and the one-shot cell editors, driven by keys and mouse.
#include "setup/ui/CComboInListView.h"
#include "setup/ui/CListEditCtrl.h"
#include "setup/ui/NvEdit.h"
#include "setup/ui/NvListCtrl.h"
#include "setup/core/LanguageLibrary.h"
#include "tests/setup/app/DropDownTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::FindControl;
using testsupport::ProcessEvents;

void ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void DeleteLaterNow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(NvEdit, ConversionsReadAsScanfAndWriteAsPrintf)
{
    const struct {
        const char* text;
        std::optional<std::string> hex;      // DecimalTextToHex
        std::optional<std::string> decimal;  // HexTextToDecimal
    } cases[] = {
        {"255", "ff", "597"},
        {"-1", "ffffffff", "-1"},
        {"ffffffff", std::nullopt, "-1"},
        {"80000000", "4c4b400", "-2147483648"},
        {"0x10", "0", "16"},
        {" 42 V", "2a", "66"},
        {"zz", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecimalTextToHex(c.text), c.hex);
        EXPECT_EQ(HexTextToDecimal(c.text), c.decimal);
    }
}

TEST(NvEdit, ToggleShowsHexAndGivesDecimalBack)
{
    testsupport::TestApplication();
    NvEdit edit;
    edit.EnableHexToggle();
    edit.SetValueText("255");
    EXPECT_EQ(edit.text(), "255");
    edit.ToggleDisplay();
    EXPECT_TRUE(edit.IsHexDisplay());
    EXPECT_EQ(edit.text(), "ff");
    std::string out;
    edit.GetValueText(out);
    EXPECT_EQ(out, "255");
    edit.SetValueText("16", 0);
    EXPECT_EQ(edit.text(), "10");
    edit.SetValueText("-1");
    EXPECT_EQ(edit.text(), "ffffffff");
    edit.GetValueText(out);
    EXPECT_EQ(out, "-1");
    edit.ToggleDisplay();
    EXPECT_FALSE(edit.IsHexDisplay());
    EXPECT_EQ(edit.text(), "-1");

    // Letters that are no hexadecimal digits: nothing changes, out is kept.
    edit.ToggleDisplay();
    edit.setText("zz");
    edit.ToggleDisplay();
    EXPECT_TRUE(edit.IsHexDisplay());
    EXPECT_EQ(edit.text(), "zz");
    out = "kept";
    edit.GetValueText(out);
    EXPECT_EQ(out, "kept");
    edit.SetValueText("abc");
    EXPECT_EQ(edit.text(), "zz");
}

TEST(NvEdit, WithoutTheToggleTextPassesUnchangedAndThereIsNoMenu)
{
    testsupport::TestApplication();
    NvEdit edit;
    edit.SetValueText("255");
    edit.ToggleDisplay();
    EXPECT_EQ(edit.text(), "255");
    EXPECT_FALSE(edit.IsHexDisplay());
    edit.setText("zz");
    std::string out;
    edit.GetValueText(out);
    EXPECT_EQ(out, "zz");
    EXPECT_EQ(edit.CreateContextMenu(), nullptr);
}

TEST(NvEdit, MenuCommandIsCheckedWhileHexInEveryLanguage)
{
    testsupport::TestApplication();
    for (const char* language : {"english", "spanish", "basque"}) {
        SCOPED_TRACE(language);
        auto library = std::make_shared<LanguageLibrary>();
        ASSERT_TRUE(library->Load(testsupport::SourcePath(std::string("data/lang/") + language + "/ltarvik.txt")));
        SetCurrentLanguageLibrary(library);
        NvEdit edit;
        edit.EnableHexToggle();
        edit.SetValueText("255");
        auto menu = edit.CreateContextMenu();
        ASSERT_NE(menu, nullptr);
        auto* command = menu->findChild<QAction*>(QString::number(kNvEditHexCommand));
        ASSERT_NE(command, nullptr);
        EXPECT_FALSE(command->text().isEmpty());
        EXPECT_TRUE(command->isCheckable());
        EXPECT_FALSE(command->isChecked());
        command->trigger();
        EXPECT_EQ(edit.text(), "ff");
        EXPECT_TRUE(edit.CreateContextMenu()->findChild<QAction*>(QString::number(kNvEditHexCommand))->isChecked());
    }
    SetCurrentLanguageLibrary(nullptr);
}

TEST(NvListCtrl, ArrowKeysMoveOnlyInsideTheTable)
{
    // row, column of a 3 x 3 table; focus; selection end; text length.
    const struct {
        const char* name;
        int key;
        ListKeyState state;
        ListMove move;
    } cases[] = {
        {"left at the start", Qt::Key_Left, {1, 1, 3, 3, true, 0, 2}, ListMove::Left},
        {"left inside the text", Qt::Key_Left, {1, 1, 3, 3, true, 1, 2}, ListMove::None},
        {"left in column 0", Qt::Key_Left, {1, 0, 3, 3, true, 0, 2}, ListMove::None},
        {"left without focus", Qt::Key_Left, {1, 1, 3, 3, false, 0, 2}, ListMove::None},
        {"right, all selected", Qt::Key_Right, {1, 1, 3, 3, true, 2, 2}, ListMove::Right},
        {"right, caret inside", Qt::Key_Right, {1, 1, 3, 3, true, 1, 2}, ListMove::None},
        {"right in the last column", Qt::Key_Right, {1, 2, 3, 3, true, 2, 2}, ListMove::None},
        {"right in an empty cell", Qt::Key_Right, {1, 0, 3, 3, true, 0, 0}, ListMove::Right},
        {"up", Qt::Key_Up, {1, 1, 3, 3, false, 0, 0}, ListMove::Up},
        {"up in row 0", Qt::Key_Up, {0, 1, 3, 3, true, 0, 0}, ListMove::None},
        {"down", Qt::Key_Down, {1, 1, 3, 3, true, 0, 0}, ListMove::Down},
        {"down in the last row", Qt::Key_Down, {2, 1, 3, 3, true, 0, 0}, ListMove::None},
        {"another key", Qt::Key_Home, {1, 1, 3, 3, true, 0, 0}, ListMove::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArrowKeyMove(c.key, c.state), c.move);
    }
}

TEST(NvListCtrl, ClickFindsTheCellByColumnOneOrTheOnlyColumn)
{
    const std::vector<ListCellSpan> rows = {{0, 20}, {20, 40}};
    const std::vector<ListCellSpan> three = {{0, 50}, {50, 100}, {100, 150}};
    const std::vector<ListCellSpan> one = {{0, 50}};
    const struct {
        const char* name;
        const std::vector<ListCellSpan>* columns;
        int x, y;
        int row, column;
    } cases[] = {
        {"first cell", &three, 10, 5, 0, 0},
        {"row bottom is the next row", &three, 10, 20, 1, 0},
        {"left edge of column 1", &three, 50, 25, 1, 1},
        {"right edge of column 2", &three, 150, 25, 1, 2},
        {"right of every column", &three, 151, 25, -1, -1},
        {"below the rows", &three, 10, 40, -1, -1},
        {"one column", &one, 10, 30, 1, 0},
        {"one column, right of it", &one, 70, 30, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ListCell hit = HitTestListCell(rows, *c.columns, c.x, c.y);
        EXPECT_EQ(hit.row, c.row);
        EXPECT_EQ(hit.column, c.column);
    }
}

class ListWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::TestApplication();
        auto* layout = new QVBoxLayout(&dialog);
        list = new NvListCtrl(&dialog);
        list->setObjectName("1200");
        list->setColumnCount(3);
        list->setRowCount(3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                list->setItem(r, c, new QTableWidgetItem(QString("%1%2").arg(r).arg(c)));
        layout->addWidget(list);
        auto* ok = new QPushButton("OK", &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        layout->addWidget(ok);
        dialog.resize(400, 300);
        ShowActive(dialog);
    }

    void Click(int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        const QRect cell = list->visualRect(list->model()->index(row, column));
        QTest::mouseClick(list->viewport(), button, {}, cell.center());
        ProcessEvents();
    }
    QLineEdit* Editor() { return FindControl<QLineEdit>(list, NvListCtrl::kEditorId); }

    bool app_ = (testsupport::TestApplication(), true);
    QDialog dialog;
    NvListCtrl* list = nullptr;
};

TEST_F(ListWindow, EnterWritesTheCellAndNotifiesOnceAndNeverClosesTheDialog)
{
    QSignalSpy committed(list, &NvListCtrl::ValueCommitted);
    Click(1, 2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(list->GetCurrentRow(), 1);
    EXPECT_EQ(list->GetCurrentColumn(), 2);
    EXPECT_EQ(Editor()->text(), "12");
    EXPECT_EQ(Editor()->selectedText(), "12");
    EXPECT_TRUE(Editor()->hasFocus());
    EXPECT_EQ(Editor()->geometry(), list->visualRect(list->model()->index(1, 2)).adjusted(1, 1, -1, -1));

    QTest::keyClicks(Editor(), "42");
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(list->item(1, 2)->text(), "42");
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed[0][0].toInt(), 1);
    EXPECT_EQ(committed[0][1].toInt(), 2);
    EXPECT_EQ(Editor()->selectedText(), "42");
    ProcessEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(ListWindow, ArrowsMoveTheEditorAcrossCellsButNotPastTheEdges)
{
    Click(2, 0);
    QLineEdit* editor = Editor();
    ASSERT_NE(editor, nullptr);
    // Whole text selected: Right moves at once.
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_EQ(list->GetCurrentColumn(), 1);
    EXPECT_EQ(editor->text(), "21");
    // Caret inside the text: Right only moves the caret.
    editor->setCursorPosition(1);
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_EQ(list->GetCurrentColumn(), 1);
    EXPECT_EQ(editor->cursorPosition(), 2);
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_EQ(list->GetCurrentColumn(), 2);
    // Left needs the caret at the start.
    QTest::keyClick(editor, Qt::Key_Left);
    EXPECT_EQ(list->GetCurrentColumn(), 2);
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_Left);
    EXPECT_EQ(list->GetCurrentColumn(), 1);
    // Last row: Down changes nothing; Up selects the row above, alone.
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(list->GetCurrentRow(), 2);
    QTest::keyClick(editor, Qt::Key_Up);
    ProcessEvents();
    EXPECT_EQ(list->GetCurrentRow(), 1);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list->selectionModel()->selectedRows().front().row(), 1);
    EXPECT_EQ(editor->text(), "11");
    EXPECT_EQ(editor->selectedText(), "11");
    EXPECT_TRUE(editor->hasFocus());
    // The focus the list takes from its own editor goes straight back.
    list->setFocus();
    ProcessEvents();
    EXPECT_TRUE(editor->hasFocus());
}

TEST_F(ListWindow, SetEditLimitPlacesTheOpenEditorAgain)
{
    Click(0, 1);
    QTest::keyClicks(Editor(), "123456");
    list->SetEditLimit(3);
    EXPECT_EQ(Editor()->maxLength(), 3);
    EXPECT_EQ(Editor()->text(), "01");
    EXPECT_EQ(Editor()->selectedText(), "01");
    QTest::keyClicks(Editor(), "98765");
    EXPECT_EQ(Editor()->text(), "987");
}

TEST_F(ListWindow, RightClickAsksTheOwnerAndKeepsTheSelection)
{
    Click(0, 0);
    QSignalSpy asked(list, &NvListCtrl::ContextMenuRequested);
    Click(2, 1, Qt::RightButton);
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(list->GetCurrentRow(), 0);
    EXPECT_EQ(list->selectionModel()->selectedRows().front().row(), 0);
}

TEST_F(ListWindow, RowColoursAndTheCurrentCellAsDrawn)
{
    list->SetRowColors(0, {0, QColor(255, 255, 200), QColor(160, 0, 0)});
    Click(1, 1);
    ProcessEvents();
    const QImage shot = list->viewport()->grab().toImage();
    const QRect yellow = list->visualRect(list->model()->index(0, 2));
    EXPECT_EQ(shot.pixelColor(yellow.left() + 3, yellow.center().y()), QColor(255, 255, 200));
    const QRect current = list->visualRect(list->model()->index(1, 1));
    EXPECT_EQ(shot.pixelColor(current.left(), current.center().y()), NvListCtrl::kCurrentCellFrameColor);
    EXPECT_FALSE(testsupport::SaveScreenshot(&dialog, "NvListCtrl").empty());

    // Rows taken away under the current cell leave no editor outside the
    // table: it follows the selection to a row that is left, or goes.
    list->setRowCount(1);
    ProcessEvents();
    if (Editor()->isVisible()) {
        EXPECT_EQ(list->GetCurrentRow(), 0);
        EXPECT_EQ(Editor()->geometry(), list->visualRect(list->model()->index(0, 1)).adjusted(1, 1, -1, -1));
    }
    list->setRowCount(0);
    ProcessEvents();
    EXPECT_FALSE(Editor()->isVisible());
}

TEST_F(ListWindow, SingleColumnFindsTheRowByColumnZero)
{
    list->setColumnCount(1);
    Click(2, 0);
    EXPECT_EQ(list->GetCurrentRow(), 2);
    EXPECT_EQ(list->GetCurrentColumn(), 0);
    EXPECT_EQ(Editor()->text(), "20");
}

// The editor's host and its parent: the notice goes to whoever listens.
class OneShotEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::TestApplication();
        auto* layout = new QVBoxLayout(&window);
        list = new QWidget(&window);
        list->setFocusPolicy(Qt::StrongFocus);
        list->setFixedSize(300, 120);
        other = new QLineEdit(&window);
        layout->addWidget(list);
        layout->addWidget(other);
        // An action of the window that must never see the editor's keys.
        deleteAction = new QAction(&window);
        deleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
        window.addAction(deleteAction);
        selectAllAction = new QAction(&window);
        selectAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
        window.addAction(selectAllAction);
        ShowActive(window);
    }

    template <class Editor>
    void Listen(Editor* editor)
    {
        QObject::connect(editor, &Editor::EndLabelEdit, [this](const NvEndLabelEdit& n) { notices.push_back(n); });
    }

    bool app_ = (testsupport::TestApplication(), true);
    QWidget window;
    QWidget* list = nullptr;
    QLineEdit* other = nullptr;
    QAction* deleteAction = nullptr;
    QAction* selectAllAction = nullptr;
    std::vector<NvEndLabelEdit> notices;
};

TEST_F(OneShotEditors, EditEndingsReportOnceWithTheTextOrNone)
{
    const struct {
        const char* name;
        int endKey;  // 0: the focus moves elsewhere
        std::optional<QString> text;
    } cases[] = {
        {"Enter", Qt::Key_Return, QString("7.5x")},
        {"Escape", Qt::Key_Escape, std::nullopt},
        {"focus elsewhere", 0, QString("7.5x")},
    };
    QSignalSpy deleteFired(deleteAction, &QAction::triggered);
    QSignalSpy ctrlFired(selectAllAction, &QAction::triggered);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        QPointer<CListEditCtrl> edit = new CListEditCtrl(3, 1, "7.5");
        Listen(edit.data());
        ASSERT_TRUE(edit->Create(list, QRect(10, 10, 60, 22), 1390));
        EXPECT_EQ(edit->text(), "7.5");
        EXPECT_EQ(edit->cursorPosition(), 0);
        EXPECT_FALSE(edit->hasSelectedText());
        EXPECT_TRUE(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, "xy");
        QTest::keyClick(edit, Qt::Key_Delete);  // nothing after the caret
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
        if (c.endKey)
            QTest::keyClick(edit, static_cast<Qt::Key>(c.endKey));
        else
            other->setFocus();
        ProcessEvents();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].editorId, 1390);
        EXPECT_EQ(notices[0].row, 3);
        EXPECT_EQ(notices[0].column, 1);
        EXPECT_EQ(notices[0].text, c.text);
        EXPECT_EQ(notices[0].textLength, 4);
        EXPECT_FALSE(notices[0].hasChoice);
        DeleteLaterNow();
        EXPECT_TRUE(edit.isNull());
        list->setFocus();
        ProcessEvents();
        EXPECT_EQ(notices.size(), 1u);
    }
    EXPECT_EQ(deleteFired.count(), 0);
    EXPECT_EQ(ctrlFired.count(), 0);
}

TEST_F(OneShotEditors, EditGrowsWithItsTextUpToTheListsRightEdge)
{
    auto* edit = new CListEditCtrl(0, 0, "");
    ASSERT_TRUE(edit->Create(list, QRect(200, 10, 40, 22), 1390));
    QTest::keyClicks(edit, "ab");
    EXPECT_EQ(edit->width(), 40);
    QTest::keyClicks(edit, "cdefgh");
    const int needed = edit->fontMetrics().horizontalAdvance("abcdefgh") + CListEditCtrl::kGrowMargin;
    EXPECT_EQ(edit->width(), std::min(needed, 100));
    QTest::keyClicks(edit, "ijklmnopqrstuvwxyz0123456789");
    EXPECT_EQ(edit->geometry().right(), list->width() - 1);
    edit->deleteLater();
    DeleteLaterNow();
}

TEST_F(OneShotEditors, ComboReportsTheChoiceOnlyWhenOneIsSelected)
{
    const struct {
        const char* name;
        int choose;  // -1: none
        int endKey;  // 0: the drop-down closes
        bool notice;
        std::optional<QString> text;
    } cases[] = {
        {"Enter on a choice", 2, Qt::Key_Return, true, QString("fast")},
        {"Escape on a choice", 1, Qt::Key_Escape, true, std::nullopt},
        {"closed on a choice", 0, 0, true, QString("off")},
        {"closed without a choice", -1, 0, false, std::nullopt},
        {"Enter without a choice", -1, Qt::Key_Return, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        QStringList choices = {"off", "slow", "fast"};
        QPointer<CComboInListView> combo = new CComboInListView(4, 2, choices);
        choices.clear();  // the combo keeps its own copy
        Listen(combo.data());
        ASSERT_TRUE(combo->Create(list, QRect(10, 10, 100, 24), 1391));
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(2), "fast");
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_TRUE(combo->hasFocus());
        if (c.choose >= 0)
            combo->setCurrentIndex(c.choose);
        if (c.endKey) {
            QTest::keyClick(combo, static_cast<Qt::Key>(c.endKey));
        } else {
            combo->showPopup();
            ProcessEvents();
            ASSERT_FALSE(combo.isNull());
            combo->hidePopup();
        }
        ProcessEvents();
        ASSERT_EQ(notices.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_EQ(notices[0].editorId, 1391);
            EXPECT_EQ(notices[0].row, 4);
            EXPECT_EQ(notices[0].column, 2);
            EXPECT_TRUE(notices[0].hasChoice);
            EXPECT_EQ(notices[0].choice, c.choose);
            EXPECT_EQ(notices[0].text, c.text);
        }
        DeleteLaterNow();
        EXPECT_TRUE(combo.isNull());
        list->setFocus();
        ProcessEvents();
    }
}

TEST_F(OneShotEditors, ComboEndsWithThePickMadeInItsOpenList)
{
    using testsupport::PickBy;
    const struct {
        const char* name;
        int shown;  // selected as the list opens, as a grid does
        int pick;   // -1: Escape in the open list
        PickBy how;
        bool notice;
        std::optional<QString> text;
    } cases[] = {
        {"Enter on another option", 0, 2, PickBy::Enter, true, QString("fast")},
        {"click on another option", 2, 1, PickBy::Mouse, true, QString("slow")},
        {"Enter on a list without a choice", -1, 1, PickBy::Enter, true, QString("slow")},
        {"click on the option shown", 1, 1, PickBy::Mouse, true, QString("slow")},
        {"Escape in the open list", 0, -1, PickBy::Enter, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        QPointer<CComboInListView> combo = new CComboInListView(3, 1, {"off", "slow", "fast"});
        Listen(combo.data());
        ASSERT_TRUE(combo->Create(list, QRect(10, 10, 100, 24), 4661));
        combo->setCurrentIndex(c.shown);
        combo->showPopup();
        ProcessEvents();
        ASSERT_TRUE(combo->view()->isVisible());
        if (c.pick >= 0)
            testsupport::PickInOpenList(combo, c.pick, c.how);
        else
            QTest::keyClick(combo->view(), Qt::Key_Escape);
        ProcessEvents();
        ASSERT_EQ(notices.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_EQ(notices[0].row, 3);
            EXPECT_EQ(notices[0].column, 1);
            EXPECT_EQ(notices[0].text, c.text);
            if (c.pick >= 0) {
                EXPECT_EQ(notices[0].choice, c.pick);
            }
        }
        EXPECT_TRUE(list->hasFocus());
        DeleteLaterNow();
        EXPECT_TRUE(combo.isNull());
    }
}

}  // namespace
