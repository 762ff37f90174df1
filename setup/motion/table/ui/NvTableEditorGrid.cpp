#include "setup/motion/table/ui/NvTableEditorGrid.h"

#include "setup/motion/table/TableCellEdit.h"
#include "setup/motion/table/TableRows.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

NvTableEditorGrid::NvTableEditorGrid(QWidget* parent) : NvGridCtrl(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

std::vector<int> NvTableEditorGrid::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty() && GetFocusedRow() >= 0)
        rows.push_back(GetFocusedRow());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int NvTableEditorGrid::BitNumberAt(const QPoint& point, int row, int column) const
{
    GridRect cell;
    if (!GetCellRect(row, column, &cell))
        return 0;
    int bit = 0;
    return BitFromPoint(point.x(), point.y(), row, column, cell, &bit) ? bit : 0;
}

int NvTableEditorGrid::ToolIdAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return 0;
    const int bit = index.column() == kColumnOutputs ? BitNumberAt(point, index.row(), index.column()) : 0;
    return BlockToolId(index.row(), index.column(), bit);
}

std::string NvTableEditorGrid::ToolTextAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return {};
    const int bit = index.column() == kColumnOutputs ? BitNumberAt(point, index.row(), index.column()) : 0;
    std::string text = BlockToolTipText(index.column(), bit);
    if (text.empty())
        text = BlockViewToolTipText(index.column());
    if (text.size() > kToolTipMaxChars)
        text.resize(kToolTipMaxChars);
    return text;
}

std::string NvTableEditorGrid::ToolTipText(int row, int column)
{
    const QModelIndex index = indexAt(lastPoint_);
    if (!index.isValid() || index.row() != row || index.column() != column)
        return {};
    return ToolTextAt(lastPoint_);
}

void NvTableEditorGrid::mouseMoveEvent(QMouseEvent* event)
{
    lastPoint_ = event->position().toPoint();
    NvGridCtrl::mouseMoveEvent(event);
}

void NvTableEditorGrid::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool space = event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier;
    const int row = GetFocusedRow();
    const GridCell_st* cell = row >= 0 ? Cell(row, FocusColumn()) : nullptr;
    if ((enter || space) && cell && cell->Enabled && (cell->Type == GCT_CHECK || cell->Type == GCT_BITS)) {
        const int column = FocusColumn();
        if (cell->Type == GCT_CHECK) {
            if (cell->State < 0) {
                event->accept();
                return;
            }
            SetCellCheck(row, column, cell->State == 0 ? 1 : 0);
            SendToParent(WM_NVGRIDCTRL_CHECKBOX_CLICKED, static_cast<win::WPARAM>(row), column);
        } else {
            // The keys toggle every box; the mouse one at a time.
            std::vector<int> bits = cell->Bits;
            for (int& bit : bits)
                if (bit >= 0)
                    bit = bit == 0 ? 1 : 0;
            SetCellBits(row, column, bits);
            SendToParent(WM_NVGRIDCTRL_CHECKARRAYBOX_CLICKED, static_cast<win::WPARAM>(row), column);
        }
        InvalidateCell(row, column);
        event->accept();
        return;
    }
    NvGridCtrl::keyPressEvent(event);
}
