// The typed grid as a widget: mouse and keys on each cell kind, the in-place
// editors ended by Enter, Escape and focus loss, and the messages its parent
// gets, with their arguments.
#include "setup/ui/CComboInListView.h"
#include "tests/setup/grid/GridTestSupport.h"

#include <gtest/gtest.h>

namespace {

using gridtest::Message;

class CountingGrid : public NvGridCtrl {
public:
    using NvGridCtrl::NvGridCtrl;
    void OnCheckChanged(int row, int column) override { checks.push_back({row, column}); }
    void OnCustomCell(int row, int column) override { customs.push_back({row, column}); }
    std::vector<std::pair<int, int>> checks, customs;
};

struct GridFixture : ::testing::Test {
    void SetUp() override
    {
        grid = page.Add<CountingGrid>(1390);
        grid->InsertColumn(0, "Item");
        grid->InsertColumn(1, "Value");
        grid->InsertColumn(2, "Bits");
        for (int r = 0; r < 4; ++r)
            grid->InsertRow(r, "row " + std::to_string(r));
        grid->SetCellHeader(0, 0);
        grid->SetCellEdit(0, 1, "12");
        grid->SetCellCombo(1, 1, 1, &options, 4, 1);
        grid->SetCellCheck(2, 1, 0);
        grid->SetCellText(2, 1, "Enabled");
        grid->SetCellIcon(3, 1, 190);
        grid->SetCellCustom(3, 0, "custom");
        grid->SetCellBits(0, 2, {1, 0, -1, 0, 1});
        grid->SetCellBold(1, 0, 1);
        grid->SetRowAlarm(3, 1);
        grid->SetHeaderCheck(1, CHECK_SOME);
        grid->setShowGrid(true);
        grid->AutoSizeColumns();
        page.resize(460, 220);
        page.show();
        testsupport::ProcessEvents();
    }
    const std::vector<std::string> options{"Off", "On", "Auto"};
    bool app = (testsupport::TestApplication(), true);
    win::qt::QtHost host;
    win::ScopedHost scoped{host};
    gridtest::TestPage page;
    CountingGrid* grid = nullptr;
    const uint32_t editChanged = WM_NVGRIDCTRL_EDIT_CHANGED;
};

TEST_F(GridFixture, TextEditorEndsByEnterEscapeAndFocusLoss)
{
    const struct {
        const char* name;
        std::function<void(QLineEdit*)> end;
        const char* expect;
        bool sent;
    } cases[] = {
        {"Enter", [](QLineEdit* e) { gridtest::Key(e, Qt::Key_Return); }, "345", true},
        {"Escape", [](QLineEdit* e) { gridtest::Key(e, Qt::Key_Escape); }, "12", false},
        {"focus loss", [this](QLineEdit*) { gridtest::ClickCell(grid, 0, 0); }, "345", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetCellText(0, 1, "12");
        page.messages.clear();
        gridtest::ClickCell(grid, 0, 1);
        auto* editor = gridtest::OpenEditor<QLineEdit>(grid, NvGridCtrl::kTextEditorId);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->selectedText(), "12");  // all selected: typing replaces
        QTest::keyClicks(editor, "345");
        c.end(editor);
        testsupport::ProcessEvents();
        EXPECT_EQ(grid->GetCellText(0, 1), c.expect);
        const std::vector<Message> expect =
            c.sent ? std::vector<Message>{{editChanged, 1, static_cast<win::LPARAM>(grid->Id())}} : std::vector<Message>{};
        EXPECT_EQ(page.Of(editChanged), expect);
        EXPECT_EQ(gridtest::OpenEditor<QLineEdit>(grid, NvGridCtrl::kTextEditorId), nullptr);
    }
}

TEST_F(GridFixture, ComboChoiceSetsTheTextAndKeepsTheSelection)
{
    grid->setFocus();
    grid->SetFocusedRow(1);
    grid->SetFocusColumn(1);
    gridtest::Key(grid, Qt::Key_Return);  // Enter opens it as a click does
    auto* combo = gridtest::OpenEditor<CComboInListView>(grid, NvGridCtrl::kComboEditorId);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "On");  // the option equal to the cell text
    combo->setCurrentIndex(2);
    combo->hidePopup();
    testsupport::ProcessEvents();
    EXPECT_EQ(grid->GetCellText(1, 1), "Auto");
    EXPECT_EQ(grid->Cell(1, 1)->ComboSel, 1);
    EXPECT_EQ(page.Of(editChanged), (std::vector<Message>{{editChanged, (1 << 16) | 1, static_cast<win::LPARAM>(grid->Id())}}));
}

TEST_F(GridFixture, MouseOnChecksBitsButtonsAndCustomCells)
{
    const uint32_t checkClicked = WM_NVGRIDCTRL_CHECKBOX_CLICKED;
    const uint32_t bitClicked = WM_NVGRIDCTRL_CHECKARRAYBOX_CLICKED;
    const uint32_t buttonClicked = WM_NVGRIDCTRL_BUTTON_CLICKED;
    gridtest::ClickCell(grid, 2, 1);
    EXPECT_EQ(grid->Cell(2, 1)->State, 1);
    EXPECT_EQ(grid->checks, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(page.Of(checkClicked), (std::vector<Message>{{checkClicked, 2, 1}}));
    EXPECT_EQ(grid->GetHeaderCheck(1), CHECK_SOME);  // one of four rows
    // Enter toggles it back without hook or message.
    gridtest::Key(grid, Qt::Key_Return);
    EXPECT_EQ(grid->Cell(2, 1)->State, 0);
    EXPECT_EQ(grid->checks.size(), 1u);
    EXPECT_EQ(page.Of(checkClicked).size(), 1u);

    // Bit boxes: the rightmost box is bit 1 (entry 4).
    GridRect rect;
    grid->GetCellRect(0, 2, &rect);
    const std::vector<GridRect> boxes = BitBoxes(rect, 5);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(boxes[4].left + 3, boxes[4].top + 5));
    testsupport::ProcessEvents();
    EXPECT_EQ(grid->Cell(0, 2)->Bits, (std::vector<int>{1, 0, -1, 0, 0}));
    EXPECT_EQ(page.Of(bitClicked), (std::vector<Message>{{bitClicked, 0, 2}}));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(boxes[2].left + 3, boxes[2].top + 5));  // fixed
    EXPECT_EQ(page.Of(bitClicked).size(), 1u);
    gridtest::Key(grid, Qt::Key_Return);  // every box but the fixed one
    EXPECT_EQ(grid->Cell(0, 2)->Bits, (std::vector<int>{0, 1, -1, 1, 1}));
    EXPECT_EQ(page.Of(bitClicked).size(), 1u);

    // The icon button: pushed while held, released when the mouse leaves;
    // only a completed click sends.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, gridtest::CellCentre(grid, 3, 1));
    EXPECT_EQ(grid->Cell(3, 1)->State, 1);
    QMouseEvent move(QEvent::MouseMove, QPointF(gridtest::CellCentre(grid, 3, 0)), QPointF(), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &move);
    EXPECT_EQ(grid->Cell(3, 1)->State, 0);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, gridtest::CellCentre(grid, 3, 0));
    EXPECT_TRUE(page.Of(buttonClicked).empty());
    gridtest::ClickCell(grid, 3, 1);
    EXPECT_EQ(page.Of(buttonClicked), (std::vector<Message>{{buttonClicked, 3, 1}}));
    EXPECT_EQ(grid->Cell(3, 1)->State, 0);
    EXPECT_EQ(grid->customs, (std::vector<std::pair<int, int>>{{3, 0}}));  // the release on (3, 0) above

    // A disabled cell moves the focus column and nothing else.
    grid->EnableCell(0, 1, 0);
    page.messages.clear();
    gridtest::ClickCell(grid, 0, 1);
    EXPECT_EQ(grid->FocusColumn(), 1);
    EXPECT_EQ(gridtest::OpenEditor<QLineEdit>(grid, NvGridCtrl::kTextEditorId), nullptr);
    EXPECT_TRUE(page.messages.empty());
}

TEST_F(GridFixture, HeadingClickChecksAllThenNone)
{
    grid->SetCellCheck(0, 1, -1);
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    testsupport::ProcessEvents();
    EXPECT_EQ(grid->GetHeaderCheck(1), CHECK_ALL);
    EXPECT_EQ(grid->Cell(2, 1)->State, 1);
    EXPECT_EQ(grid->Cell(0, 1)->State, -1);
    EXPECT_EQ(grid->Cell(1, 1)->State, 1);  // a combo cell's State too, as the list's
    EXPECT_TRUE(grid->checks.empty());
    EXPECT_TRUE(page.messages.empty());
}

TEST_F(GridFixture, ItemRecords)
{
    EXPECT_EQ(grid->InsertItem({-1, 0, "x"}), -1);
    EXPECT_EQ(grid->InsertItem({99, 1, "tail"}), 4);  // past the end appends
    EXPECT_EQ(grid->GetCellText(4, 1), "tail");
    EXPECT_EQ(grid->Cell(4, 2)->Type, GCT_TEXT);      // fresh cells in every column
    EXPECT_EQ(grid->SetItem({-1, 0, "x"}), -1);
    EXPECT_EQ(grid->SetItem({4, 3, "x"}), 0);
    EXPECT_EQ(grid->SetItem({4, 2, "set"}), 1);
    EXPECT_EQ(grid->GetCellText(4, 2), "set");
}

TEST_F(GridFixture, ArrowKeysMoveTheFocusColumnWithinTheRow)
{
    grid->setFocus();
    grid->SetFocusedRow(0);
    grid->SetFocusColumn(0);
    gridtest::Key(grid, Qt::Key_Left);
    EXPECT_EQ(grid->FocusColumn(), 0);
    gridtest::Key(grid, Qt::Key_Right);
    gridtest::Key(grid, Qt::Key_Right);
    gridtest::Key(grid, Qt::Key_Right);
    EXPECT_EQ(grid->FocusColumn(), 2);
    EXPECT_EQ(grid->GetFocusedRow(), 0);
}

TEST_F(GridFixture, WidthSettingsAndHeightFit)
{
    grid->SetColumnWidthSetting(0, 77);
    grid->SetColumnWidthSetting(2, kWidthFitContents);
    EXPECT_EQ(grid->AutoSizeColumns(), 1);
    EXPECT_EQ(grid->columnWidth(0), 77);
    EXPECT_GE(grid->columnWidth(2), 5 * (grid->rowHeight(0) - 1));  // the five boxes
    grid->FitHeightToRows();
    EXPECT_EQ(grid->height(), grid->horizontalHeader()->height() + 4 * grid->rowHeight(0) + 2 * grid->frameWidth());
    grid->SetColumnWidthSetting(1, kWidthFitContentsAndHeading);
    grid->AutoSizeColumns();
    EXPECT_TRUE(testsupport::FindCutTexts(&page).empty());
    EXPECT_TRUE(gridtest::CutCellTexts(&page).empty());
    grid->SetFocusedRow(1);
    grid->selectRow(1);
    grid->SetFocusColumn(1);
    page.adjustSize();
    EXPECT_FALSE(testsupport::SaveScreenshot(&page, "GridCtrl").empty());
}

}  // namespace
