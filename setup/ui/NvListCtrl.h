#pragma once
// A report list in which one cell of the selected row is always open for
// typing: an in-place editor (control 124) sits on the current cell. The
// arrow keys and the mouse move that cell, Enter writes the editor's text
// into it and tells the owner (ValueCommitted). A right click asks the owner
// for its menu (ContextMenuRequested); the list shows none itself.
#include <QColor>
#include <QTableWidget>

#include <vector>

class QLineEdit;

// The optional colours of one row (SetRowColors); rows without them use the
// list's own colours.
struct NvListCtrlItemData {
    int reserved = 0;
    QColor background{255, 255, 255};
    QColor text{0, 0, 0};
};

// Where a click lands: row spans run [top, bottom), column spans [left,
// right] (both edges in), in the same coordinates as the point. The row is
// found on column 1, as the cells of the first column may be drawn wider;
// with a single column on column 0. Left of column 1 is column 0; right of
// every column nothing is hit (-1, -1).
struct ListCellSpan {
    int first = 0;
    int last = 0;
};
struct ListCell {
    int row = -1;
    int column = -1;
};
ListCell HitTestListCell(const std::vector<ListCellSpan>& rows, const std::vector<ListCellSpan>& columns, int x,
                         int y);

// What an arrow key does to the current cell. Left and Right move only when
// the editor has the focus and its selection ends at the start (Left) or at
// the end of its text (Right); every key is ignored at the table's edges.
enum class ListMove { None, Left, Right, Up, Down };
struct ListKeyState {
    int row = 0;
    int column = 0;
    int rowCount = 0;
    int columnCount = 0;
    bool editorHasFocus = false;
    int selectionEnd = 0;  // the editor's selection end (or caret)
    int textLength = 0;
};
ListMove ArrowKeyMove(int qtKey, const ListKeyState& state);

class NvListCtrl : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kEditorId = 124;
    // The drawing colours.
    static inline const QColor kCurrentCellFrameColor{0, 0, 255};
    static inline const QColor kEditorBackgroundColor{255, 255, 255};
    static inline const QColor kSelectedRowTextColor{255, 255, 255};
    static inline const QColor kEditorTextColor{0, 0, 255};
    static inline const QColor kCellFrameColor{100, 100, 100};

    explicit NvListCtrl(QWidget* parent = nullptr);

    // Characters the editor takes (0: no limit). An editor already open is
    // placed again on the current cell with its text, all selected, and gets
    // the focus.
    void SetEditLimit(int limit);
    int GetEditLimit() const { return m_EditLimit; }

    int GetCurrentRow() const { return m_CurrentRow; }
    int GetCurrentColumn() const { return m_CurrentColumn; }
    // Null until the first selection or click.
    QLineEdit* Editor() const { return m_Editor; }

    void SetRowColors(int row, const NvListCtrlItemData& colors);
    void ClearRowColors(int row);

signals:
    // A value was committed with Enter: the text is already in the cell.
    void ValueCommitted(int row, int column);
    // A right click, at this screen position.
    void ContextMenuRequested(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    friend class NvListCtrlDelegate;

    bool HandleKeyPress(QKeyEvent* event);
    bool HandleKeyRelease(QKeyEvent* event);
    void OnSelectionChanged();
    void MoveToColumn(int column);
    void SelectOnlyRow(int row);
    // The editor on the current cell (created on first need), refilled,
    // all selected, with the focus.
    void OpenEditor();
    void PlaceEditor();
    QRect CellRect(int row, int column) const;
    bool EditorHasFocus() const;
    ListKeyState KeyState() const;

    int m_EditLimit = 0;
    int m_CurrentColumn = 0;
    int m_CurrentRow = 0;
    QLineEdit* m_Editor = nullptr;
};
