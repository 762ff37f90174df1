#pragma once
// The typed-cell grid of the program: a table whose cells are drawn by type
// (text, combo, check, header, bit boxes, custom, icon button) from the cell
// store, with the shell's in-place editors, the arrow and Enter keys, the
// header check images (icon 131) and the width settings. It knows nothing of
// drives: it tells its parent window of clicks and finished edits by the
// registered messages of GridMessages.h, sent through the platform host, and
// its subclasses by the virtual hooks.
#include "platform/win/qt/QtWindow.h"
#include "setup/ui/CListEditCtrl.h"
#include "setup/grid/GridCells.h"
#include "setup/grid/GridMessages.h"

#include <QColor>
#include <QTableView>

#include <string>
#include <vector>

class CXHeaderCtrl;

// A row's or a cell's text as the list-view item record gives it: the row,
// the column (its sub-item) and the text.
struct NvGridItem {
    int row = 0;
    int column = 0;
    std::string text;
};
class GridModel;

// The grid's colour set, read from the palette when the grid is made;
// subclasses may change it in their constructors.
struct GridColors {
    QColor disabledText;
    QColor alarmBack{255, 0, 0};
    QColor alarmText{255, 255, 255};
    QColor defaultBack;
    QColor defaultText;
    QColor selectedBack;
    QColor selectedText;
};

class NvGridCtrl : public QTableView, public win::qt::QtWindow {
    Q_OBJECT
public:
    explicit NvGridCtrl(QWidget* parent = nullptr);
    ~NvGridCtrl() override;

    // Control ids of the in-place editors.
    static constexpr int kTextEditorId = 128;
    static constexpr int kComboEditorId = 4661;
    // Header check images: bitmap 131, images CHECK_NONE, CHECK_SOME, CHECK_ALL.
    static constexpr int kHeaderImagesBitmap = 131;
    // A drop-down opens over this many cell heights below its cell.
    static constexpr int kComboDropRows = 10;

    // ---- Columns and rows (see GridCellStore for the results) ---------------
    // format, width and subItem are taken for the callers' sake; the width
    // setting of a new column is -2.
    int InsertColumn(int column, const std::string& heading, int format = 0, int width = -1, int subItem = -1);
    int GetColumnCount() const;
    int GetRowCount() const;
    int InsertRow(int row, const std::string& text);
    // A row from an item record: its text in the record's column. -1 for a
    // negative row, else the row.
    int InsertItem(const NvGridItem& item);
    // The record's text into its cell; the row repainted. -1 for a negative
    // row, 0 for a cell that does not exist, else 1.
    int SetItem(const NvGridItem& item);
    int DeleteRow(int row);
    void DeleteAllRows();
    void DeleteAllColumns();
    // The current row, -1 for none.
    int GetFocusedRow() const;
    void SetFocusedRow(int row);

    // ---- Cells ------------------------------------------------------------------
    std::string GetCellText(int row, int column) const;
    int SetCellText(int row, int column, const std::string& text);
    int SetCellEdit(int row, int column, const char* text);
    int SetCellCustom(int row, int column, const char* text);
    int SetCellHeader(int row, int column);
    int SetCellCombo(int row, int column, int flag, const std::vector<std::string>* options, int count, int selection);
    int SetCellCheck(int row, int column, int state);
    int SetCellIcon(int row, int column, int iconId);
    int SetCellBits(int row, int column, const std::vector<int>& bits);
    int SetCellBold(int row, int column, int flag);
    int EnableCell(int row, int column, int flag);
    int SetCellAlarm(int row, int column, int flag);
    int SetRowAlarm(int row, int flag);
    int CountChecked(int column) const;
    const GridCell_st* Cell(int row, int column) const { return m_Store.Cell(row, column); }
    // Repaints a cell, or the whole row for column -1.
    void InvalidateCell(int row, int column);
    // The cell's rectangle in viewport coordinates; 0 out of range.
    int GetCellRect(int row, int column, GridRect* out) const;
    // The same for an area code of the list (every area is the whole cell).
    int GetCellRect(int row, int column, int /*area*/, GridRect* out) const { return GetCellRect(row, column, out); }
    int BitFromPoint(int x, int y, int row, int column, const GridRect& cell, int* bit) const;

    // ---- Columns: widths and header check images -----------------------------
    int GetColumnWidthSetting(int column, int* out) const;
    int SetColumnWidthSetting(int column, int setting);
    // Applies every column's setting; 1 when each was applied.
    int AutoSizeColumns();
    // The columns fitted, the height made that of all rows and the heading.
    void FitHeightToRows();
    // The same once, before the grid is next painted or measured: for
    // operations that run row by row (a fit per row costs the whole grid).
    void ScheduleAutoSize(bool fitHeight = false);
    int GetHeaderCheck(int column) const;
    int SetHeaderCheck(int column, int image);

    int FocusColumn() const { return m_Store.FocusColumn(); }
    void SetFocusColumn(int column);
    const GridColors& Colors() const { return m_Colors; }

    // The window the grid tells: its notice window when set, else the
    // nearest enclosing widget that is a window of the program (its parent),
    // else its owner. 0 for none.
    void SetNotifyWindow(win::WindowId window) { m_NotifyWindow = window; }
    win::WindowId NotifyWindow() const;

    // Hooks: after the mouse toggled a check cell; a custom cell clicked or
    // Enter on it.
    virtual void OnCheckChanged(int row, int column);
    virtual void OnCustomCell(int row, int column);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Geometry the delegate and the tests share.
    const GridCellStore& Store() const { return m_Store; }
    bool IsRowFocused(int row) const;

protected:
    // An in-place editor ended (text none after Escape). The base grid sets
    // the cell's text and sends WM_NVGRIDCTRL_EDIT_CHANGED.
    virtual void OnEndLabelEdit(const NvEndLabelEdit& notice);
    // The tool tip of a cell; empty: none.
    virtual std::string ToolTipText(int row, int column);

    // Sent to NotifyWindow(), only when it is a window.
    win::LRESULT SendToParent(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) const;
    void PostToParent(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) const;
    win::LPARAM Handle() const { return static_cast<win::LPARAM>(Id()); }

    void OpenTextEditor(int row, int column);
    void OpenComboEditor(int row, int column);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

    GridColors m_Colors;

private:
    void Carry(GridAction action, int row, int column);
    // result, after repainting the cell when it is not 0.
    int Repainted(int result, int row, int column);
    void OnColumnClicked(int column);
    void RepaintHeader();
    int HeadingWidth(int column) const;
    void RunScheduledAutoSize();

    GridCellStore m_Store;
    GridModel* m_Model;
    CXHeaderCtrl* m_Header;
    win::WindowId m_NotifyWindow = 0;
    int m_PressRow = -1;
    bool m_AutoSizePending = false;
    bool m_FitHeightPending = false;
};
