#pragma once
// The cells of the typed grid without any widget: the rows and their cell
// records, the column settings, the header check images and what a click,
// Enter, a button-down or a column click does to them. NvGridCtrl shows a
// store and carries out the actions it answers.
#include <cstdint>
#include <string>
#include <vector>

enum GridCellType {
    GCT_TEXT = 1,        // text, edited in place
    GCT_COMBO = 2,       // text, chosen from a drop-down list
    GCT_CHECK = 3,       // check box with its text to the right
    GCT_HEADER = 4,      // label on a button face, not editable
    GCT_BITS = 5,        // row of boxes, one per entry of Bits
    GCT_CUSTOM = 6,      // text; a click asks the grid's OnCustomCell
    GCT_ICONBUTTON = 7,  // push button with an icon
};

// A colour that stands for the grid's own default.
inline constexpr uint32_t kGridDefaultColor = 0xFF000000;

struct GridCell_st {
    int Type = GCT_TEXT;
    int Enabled = 1;
    int Emphasis = 0;  // drawn in a bold font
    int Alarm = 0;
    uint32_t TextColor = kGridDefaultColor;  // 0x00RRGGBB
    uint32_t BackColor = kGridDefaultColor;
    int ComboSel = 0;
    const std::vector<std::string>* ComboList = nullptr;  // the caller's, kept alive by it
    int State = 0;           // check: 1 on, 0 off, negative fixed; icon button: 1 pushed
    std::vector<int> Bits;   // bit boxes left to right: 1 on, 0 off, negative fixed
    int IconId = 0;
};

// Header check images of a column (image index of its heading).
enum { CHECK_NONE = 0, CHECK_SOME = 1, CHECK_ALL = 2 };

// Column width settings.
inline constexpr int kWidthFitContents = -1;           // LVSCW_AUTOSIZE
inline constexpr int kWidthFitContentsAndHeading = -2;  // LVSCW_AUTOSIZE_USEHEADER

struct GridRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const GridRect&) const = default;
};

// The boxes of a bit-array cell of n entries drawn in cell: a strip n x h
// wide from the cell's left edge (h = cell height - 1), box j from
// strip left + width * j / n to strip left + width * (j + 1) / n.
std::vector<GridRect> BitBoxes(const GridRect& cell, int n);
// The check box of a check cell: a square of the cell height - 1, 9 pixels
// from the left, centred when the cell has no text.
GridRect CheckBoxRect(const GridRect& cell, bool hasText);

// What the widget has to do after a user action.
enum class GridAction {
    None,
    RepaintRow,     // a disabled cell was clicked
    RepaintCell,
    OpenEditor,     // text cell: the in-place edit
    OpenCombo,      // combo cell: the in-place drop-down
    Custom,         // OnCustomCell
    CheckToggled,   // mouse toggle: OnCheckChanged, WM_NVGRIDCTRL_CHECKBOX_CLICKED
    BitToggled,     // WM_NVGRIDCTRL_CHECKARRAYBOX_CLICKED
    ButtonClicked,  // WM_NVGRIDCTRL_BUTTON_CLICKED
};

class GridCellStore {
public:
    // ---- Columns -----------------------------------------------------------
    // Inserts a column (an index past the end appends) with width setting -2.
    int InsertColumn(int column, const std::string& heading);
    int GetColumnCount() const { return static_cast<int>(m_Columns.size()); }
    std::string GetHeading(int column) const;
    void DeleteAllColumns();
    // 0 and the setting; a column at or past the count: that count.
    int GetColumnWidthSetting(int column, int* out) const;
    int SetColumnWidthSetting(int column, int setting);
    // Image index 0-2; -1 for a column out of range.
    int GetHeaderCheck(int column) const;
    int SetHeaderCheck(int column, int image);

    // ---- Rows ----------------------------------------------------------------
    // -1 for a negative row; an index past the end appends. The row gets one
    // fresh cell per column present now; the text goes into column 0.
    int InsertRow(int row, const std::string& text);
    int DeleteRow(int row);
    void DeleteAllRows();
    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }

    // ---- Cells: every operation checks the row, the column and that the row
    // has a cell there; failing, it changes nothing and returns 0. -------------
    const GridCell_st* Cell(int row, int column) const;
    std::string GetCellText(int row, int column) const;
    int SetCellText(int row, int column, const std::string& text);
    // Null text: the type is set and the result is 0.
    int SetCellEdit(int row, int column, const char* text);
    int SetCellCustom(int row, int column, const char* text);
    int SetCellHeader(int row, int column);
    // flag and count have no effect; a selection outside the list is 0; the
    // text becomes the selected option (an empty list keeps the text). 0 for a
    // null list.
    int SetCellCombo(int row, int column, int flag, const std::vector<std::string>* options, int count, int selection);
    int SetCellCheck(int row, int column, int state);
    int SetCellIcon(int row, int column, int iconId);
    int SetCellBits(int row, int column, const std::vector<int>& bits);
    int SetCellBold(int row, int column, int flag);
    int EnableCell(int row, int column, int flag);
    int SetCellAlarm(int row, int column, int flag);
    int SetRowAlarm(int row, int flag);
    int SetCellColors(int row, int column, uint32_t text, uint32_t back);
    int CountChecked(int column) const;

    // 1 and out := n - index of the non-fixed box under the point (boxes
    // numbered n .. 1 from the left), else 0.
    int BitFromPoint(int x, int y, int row, int column, const GridRect& cell, int* out) const;

    // ---- User actions ---------------------------------------------------------
    int FocusColumn() const { return m_FocusColumn; }
    void SetFocusColumn(int column) { m_FocusColumn = column; }
    int HeldRow() const { return m_HeldRow; }
    int HeldColumn() const { return m_HeldColumn; }

    // A click (button released) at (x, y) in the cell's rectangle.
    GridAction Click(int row, int column, int x, int y, const GridRect& cell);
    // Left button down on a cell: the focus column follows; an enabled icon
    // button is held and drawn pushed.
    GridAction ButtonDown(int row, int column);
    // The mouse over (row, column), -1 for none: a held button that it left
    // is released (true: repaint it).
    bool MouseMove(int row, int column);
    // Enter on the focused row: the focus column's cell. Check and bit cells
    // toggle here without any notice.
    GridAction Enter(int row);
    // Arrow keys: true when the focus column moved (the row is repainted).
    bool KeyLeft();
    bool KeyRight();
    // A click on the heading: a participating column flips between all and
    // none; cells whose State is -1 stay. True when anything changed.
    bool ColumnClick(int column);
    // A participating column's image follows its check cells: all checked
    // or some (after SetCellCheck and after a mouse toggle).
    void UpdateHeaderCheck(int column);

private:
    struct Row {
        std::vector<std::string> texts;
        std::vector<GridCell_st> cells;
    };
    struct Column {
        std::string heading;
        int widthSetting = kWidthFitContentsAndHeading;
        int headerImage = CHECK_NONE;
    };
    GridCell_st* MutableCell(int row, int column);
    // Applies change to the cell: 0 when the cell does not exist, else 1.
    template <class Change>
    int ChangeCell(int row, int column, Change change)
    {
        GridCell_st* cell = MutableCell(row, column);
        if (!cell)
            return 0;
        change(*cell);
        return 1;
    }

    std::vector<Column> m_Columns;
    std::vector<Row> m_Rows;
    int m_FocusColumn = 0;
    int m_HeldRow = -1;
    int m_HeldColumn = -1;
};
