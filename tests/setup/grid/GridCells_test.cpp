// The cell store without widgets: range checks, what clicks and Enter do to
// each cell type, combo selections, the bit boxes, the header tri-state and
// the held button.
#include "setup/grid/GridCells.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Two columns, two rows.
GridCellStore TwoByTwo()
{
    GridCellStore store;
    store.InsertColumn(0, "A");
    store.InsertColumn(1, "B");
    store.InsertRow(0, "r0");
    store.InsertRow(1, "r1");
    return store;
}

TEST(GridCells, EveryCellOperationChecksRowColumnAndCells)
{
    const std::vector<std::string> options{"x"};
    const struct {
        const char* name;
        std::function<int(GridCellStore&, int, int)> op;
    } ops[] = {
        {"SetCellText", [](GridCellStore& s, int r, int c) { return s.SetCellText(r, c, "t"); }},
        {"SetCellEdit", [](GridCellStore& s, int r, int c) { return s.SetCellEdit(r, c, "t"); }},
        {"SetCellCustom", [](GridCellStore& s, int r, int c) { return s.SetCellCustom(r, c, "t"); }},
        {"SetCellHeader", [](GridCellStore& s, int r, int c) { return s.SetCellHeader(r, c); }},
        {"SetCellCombo", [&](GridCellStore& s, int r, int c) { return s.SetCellCombo(r, c, 1, &options, 4, 0); }},
        {"SetCellCheck", [](GridCellStore& s, int r, int c) { return s.SetCellCheck(r, c, 1); }},
        {"SetCellIcon", [](GridCellStore& s, int r, int c) { return s.SetCellIcon(r, c, 190); }},
        {"SetCellBits", [](GridCellStore& s, int r, int c) { return s.SetCellBits(r, c, {1, 0}); }},
        {"SetCellBold", [](GridCellStore& s, int r, int c) { return s.SetCellBold(r, c, 1); }},
        {"EnableCell", [](GridCellStore& s, int r, int c) { return s.EnableCell(r, c, 0); }},
        {"SetCellAlarm", [](GridCellStore& s, int r, int c) { return s.SetCellAlarm(r, c, 1); }},
    };
    // A third column inserted after the rows: they have no cell record there.
    const struct {
        int row, column;
    } outside[] = {{-1, 0}, {2, 0}, {0, -1}, {0, 3}, {1, 2}};
    for (const auto& op : ops) {
        SCOPED_TRACE(op.name);
        GridCellStore store = TwoByTwo();
        store.InsertColumn(2, "C");
        for (const auto& at : outside) {
            // The text of a later column is the list's own: it may be set.
            if (at.column == 2 && std::string(op.name) == "SetCellText")
                continue;
            EXPECT_EQ(op.op(store, at.row, at.column), 0) << at.row << "," << at.column;
        }
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                const GridCell_st* cell = store.Cell(r, c);
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->Type, GCT_TEXT);
                EXPECT_EQ(cell->Enabled, 1);
                EXPECT_EQ(cell->Alarm, 0);
                EXPECT_EQ(cell->State, 0);
            }
        EXPECT_EQ(store.GetCellText(0, 0), "r0");
        EXPECT_EQ(op.op(store, 1, 1), 1);
    }
    GridCellStore store = TwoByTwo();
    EXPECT_EQ(store.SetRowAlarm(2, 1), 0);
    EXPECT_EQ(store.SetRowAlarm(1, 1), 1);
    EXPECT_EQ(store.Cell(1, 0)->Alarm + store.Cell(1, 1)->Alarm, 2);
    EXPECT_EQ(store.InsertRow(-1, "x"), -1);
    EXPECT_EQ(store.InsertRow(99, "x"), 2);  // past the end appends
    EXPECT_EQ(store.DeleteRow(5), 0);
    int setting = 7;
    EXPECT_EQ(store.GetColumnWidthSetting(2, &setting), 2);
    EXPECT_EQ(setting, 7);
    EXPECT_EQ(store.SetColumnWidthSetting(2, 50), 2);
    EXPECT_EQ(store.GetColumnWidthSetting(1, &setting), 0);
    EXPECT_EQ(setting, kWidthFitContentsAndHeading);
    EXPECT_EQ(store.GetHeaderCheck(2), -1);
    EXPECT_EQ(store.SetHeaderCheck(-1, 1), 0);
    EXPECT_EQ(store.CountChecked(9), 0);
}

TEST(GridCells, EditWithNullTextSetsTheTypeAndAnswersZero)
{
    GridCellStore store = TwoByTwo();
    store.SetCellHeader(0, 1);
    EXPECT_EQ(store.SetCellEdit(0, 1, nullptr), 0);
    EXPECT_EQ(store.Cell(0, 1)->Type, GCT_TEXT);
    EXPECT_EQ(store.SetCellCustom(0, 1, nullptr), 0);
    EXPECT_EQ(store.Cell(0, 1)->Type, GCT_CUSTOM);
}

TEST(GridCells, ComboSelectionsAndTheirTexts)
{
    const std::vector<std::string> options{"zero", "one", "two"};
    const std::vector<std::string> none;
    const struct {
        const std::vector<std::string>* list;
        int selection;
        int result, expectSel;
        const char* text;
    } cases[] = {
        {&options, 1, 1, 1, "one"},   {&options, 2, 1, 2, "two"},  {&options, -1, 1, 0, "zero"},
        {&options, 3, 1, 0, "zero"},  {&none, 0, 1, 0, "before"},  {nullptr, 0, 0, 0, "before"},
    };
    for (const auto& c : cases) {
        GridCellStore store = TwoByTwo();
        store.SetCellText(0, 1, "before");
        EXPECT_EQ(store.SetCellCombo(0, 1, 1, c.list, 4, c.selection), c.result) << c.selection;
        EXPECT_EQ(store.Cell(0, 1)->ComboSel, c.expectSel);
        EXPECT_EQ(store.GetCellText(0, 1), c.text);
        EXPECT_EQ(store.Cell(0, 1)->Type, c.list ? GCT_COMBO : GCT_TEXT);
    }
}

TEST(GridCells, ClickAndEnterPerCellType)
{
    const std::vector<std::string> options{"a"};
    const GridRect rect{0, 0, 100, 17};
    const struct {
        const char* name;
        std::function<void(GridCellStore&)> make;
        GridAction click, enter;
        int stateAfterClick, stateAfterEnter;
    } cases[] = {
        {"text", [](GridCellStore& s) { s.SetCellEdit(0, 1, "t"); }, GridAction::OpenEditor, GridAction::OpenEditor, 0, 0},
        {"combo", [&](GridCellStore& s) { s.SetCellCombo(0, 1, 1, &options, 4, 0); }, GridAction::OpenCombo,
         GridAction::OpenCombo, 0, 0},
        {"custom", [](GridCellStore& s) { s.SetCellCustom(0, 1, "c"); }, GridAction::Custom, GridAction::Custom, 0, 0},
        {"check", [](GridCellStore& s) { s.SetCellCheck(0, 1, 0); }, GridAction::CheckToggled, GridAction::RepaintCell,
         1, 1},
        {"check fixed -1", [](GridCellStore& s) { s.SetCellCheck(0, 1, -1); }, GridAction::None, GridAction::None, -1,
         -1},
        {"check fixed -2", [](GridCellStore& s) { s.SetCellCheck(0, 1, -2); }, GridAction::None, GridAction::None, -2,
         -2},
        {"header", [](GridCellStore& s) { s.SetCellHeader(0, 1); }, GridAction::None, GridAction::None, 0, 0},
        {"icon", [](GridCellStore& s) { s.SetCellIcon(0, 1, 190); }, GridAction::ButtonClicked, GridAction::None, 0, 0},
        {"disabled text", [](GridCellStore& s) { s.EnableCell(0, 1, 0); }, GridAction::RepaintRow, GridAction::None, 0,
         0},
        {"disabled check",
         [](GridCellStore& s) {
             s.SetCellCheck(0, 1, 0);
             s.EnableCell(0, 1, 0);
         },
         GridAction::RepaintRow, GridAction::None, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridCellStore clicked = TwoByTwo();
        c.make(clicked);
        EXPECT_EQ(clicked.Click(0, 1, 50, 8, rect), c.click);
        EXPECT_EQ(clicked.FocusColumn(), 1);  // also on a disabled cell
        EXPECT_EQ(clicked.Cell(0, 1)->State, c.stateAfterClick);
        GridCellStore entered = TwoByTwo();
        c.make(entered);
        entered.SetFocusColumn(1);
        EXPECT_EQ(entered.Enter(0), c.enter);
        EXPECT_EQ(entered.Cell(0, 1)->State, c.stateAfterEnter);
    }
}

TEST(GridCells, BitBoxesAndBitFromPoint)
{
    // Cell height 17: h = 16, the strip n x 16 wide from left + 1.
    const GridRect cell{10, 0, 400, 17};
    for (int n : {1, 5, 16}) {
        SCOPED_TRACE(n);
        const std::vector<GridRect> boxes = BitBoxes(cell, n);
        ASSERT_EQ(static_cast<int>(boxes.size()), n);
        const int width = n * 16 - 1;
        EXPECT_EQ(boxes.front().left, 11);
        EXPECT_EQ(boxes.back().right, 11 + width);
        for (int j = 1; j < n; ++j)
            EXPECT_EQ(boxes[j].left, boxes[j - 1].right);  // no gaps, no overlap
        GridCellStore store = TwoByTwo();
        std::vector<int> bits(n, 0);
        bits[0] = -1;  // the leftmost box is fixed
        store.SetCellBits(0, 1, bits);
        int bit = 0;
        // Each box's first and last pixel name it: n at the left ... 1 at the right.
        for (int j = 1; j < n; ++j) {
            EXPECT_EQ(store.BitFromPoint(boxes[j].left, 5, 0, 1, cell, &bit), 1);
            EXPECT_EQ(bit, n - j);
            EXPECT_EQ(store.BitFromPoint(boxes[j].right - 1, 5, 0, 1, cell, &bit), 1);
            EXPECT_EQ(bit, n - j);
        }
        bit = 99;
        EXPECT_EQ(store.BitFromPoint(boxes[0].left, 5, 0, 1, cell, &bit), 0);        // fixed
        EXPECT_EQ(store.BitFromPoint(10, 5, 0, 1, cell, &bit), 0);                   // left of the strip
        EXPECT_EQ(store.BitFromPoint(11 + width, 5, 0, 1, cell, &bit), 0);           // right of it
        EXPECT_EQ(store.BitFromPoint(boxes.back().left, 16, 0, 1, cell, &bit), 0);   // below
        EXPECT_EQ(bit, 99);
        // A click toggles the box under it; Enter every box but the fixed one.
        if (n > 1) {
            EXPECT_EQ(store.Click(0, 1, boxes[n - 1].left, 5, cell), GridAction::BitToggled);
            EXPECT_EQ(store.Cell(0, 1)->Bits[n - 1], 1);
            EXPECT_EQ(store.Click(0, 1, boxes[0].left, 5, cell), GridAction::None);
            store.SetFocusColumn(1);
            EXPECT_EQ(store.Enter(0), GridAction::RepaintCell);
            std::vector<int> expect(n, 1);
            expect[0] = -1;
            expect[n - 1] = 0;
            EXPECT_EQ(store.Cell(0, 1)->Bits, expect);
        } else {
            store.SetFocusColumn(1);
            EXPECT_EQ(store.Enter(0), GridAction::None);  // nothing but a fixed box
        }
    }
}

TEST(GridCells, HeaderTriState)
{
    GridCellStore store;
    store.InsertColumn(0, "A");
    for (int r = 0; r < 3; ++r)
        store.InsertRow(r, "");
    // A column not taking part keeps image 0.
    store.SetCellCheck(0, 0, 1);
    EXPECT_EQ(store.GetHeaderCheck(0), CHECK_NONE);
    EXPECT_FALSE(store.ColumnClick(0));
    store.SetHeaderCheck(0, CHECK_SOME);
    store.SetCellCheck(1, 0, 1);
    EXPECT_EQ(store.GetHeaderCheck(0), CHECK_SOME);
    store.SetCellCheck(2, 0, -2);
    EXPECT_EQ(store.GetHeaderCheck(0), CHECK_SOME);
    // Some -> all: every cell but a State -1 is checked; -2 is overwritten.
    store.SetCellCheck(1, 0, -1);
    EXPECT_TRUE(store.ColumnClick(0));
    EXPECT_EQ(store.GetHeaderCheck(0), CHECK_ALL);
    EXPECT_EQ(store.Cell(0, 0)->State, 1);
    EXPECT_EQ(store.Cell(1, 0)->State, -1);
    EXPECT_EQ(store.Cell(2, 0)->State, 1);
    // All -> some: cleared.
    EXPECT_TRUE(store.ColumnClick(0));
    EXPECT_EQ(store.GetHeaderCheck(0), CHECK_SOME);
    EXPECT_EQ(store.CountChecked(0), 0);
    // Checking every row by cell makes it all.
    for (int r = 0; r < 3; ++r)
        store.SetCellCheck(r, 0, 1);
    EXPECT_EQ(store.GetHeaderCheck(0), CHECK_ALL);
    store.SetCellCheck(1, 0, 0);
    EXPECT_EQ(store.GetHeaderCheck(0), CHECK_SOME);
}

TEST(GridCells, HeldButtonIsReleasedWhenTheMouseLeavesOrTheClickEnds)
{
    GridCellStore store = TwoByTwo();
    store.SetCellIcon(1, 1, 190);
    EXPECT_EQ(store.ButtonDown(1, 1), GridAction::RepaintCell);
    EXPECT_EQ(store.Cell(1, 1)->State, 1);
    EXPECT_FALSE(store.MouseMove(1, 1));  // still over it
    EXPECT_TRUE(store.MouseMove(1, 0));   // left it
    EXPECT_EQ(store.Cell(1, 1)->State, 0);
    EXPECT_EQ(store.HeldRow(), -1);
    // Down and up on it: the click sends, the pushed look goes.
    store.ButtonDown(1, 1);
    EXPECT_EQ(store.Click(1, 1, 5, 5, {0, 0, 20, 17}), GridAction::ButtonClicked);
    EXPECT_EQ(store.Cell(1, 1)->State, 0);
    // Down on a text cell holds nothing; leaving the rows releases a held one.
    EXPECT_EQ(store.ButtonDown(0, 0), GridAction::None);
    EXPECT_EQ(store.HeldRow(), 1);
    EXPECT_TRUE(store.MouseMove(-1, -1));
    EXPECT_FALSE(store.MouseMove(-1, -1));
    // Arrow keys stop at both ends.
    store.SetFocusColumn(0);
    EXPECT_FALSE(store.KeyLeft());
    EXPECT_TRUE(store.KeyRight());
    EXPECT_FALSE(store.KeyRight());
    EXPECT_EQ(store.FocusColumn(), 1);
}

}  // namespace
