#pragma once
// The block grid of the table editor: the typed grid with several rows
// selectable, its tool tips by cell and bit box, and Enter or Space on a
// check or bit cell telling the view as a click does, so every cell is
// edited from the keyboard too.
#include "setup/grid/NvGridCtrl.h"

#include <QPoint>

#include <vector>

class NvTableEditorGrid : public NvGridCtrl {
    Q_OBJECT
public:
    explicit NvTableEditorGrid(QWidget* parent = nullptr);

    // The selected rows, ascending; the focused row when none is selected.
    std::vector<int> SelectedRows() const;
    // The tool id and text at a point of the viewport (0 and "" for none).
    int ToolIdAt(const QPoint& point) const;
    std::string ToolTextAt(const QPoint& point) const;

protected:
    std::string ToolTipText(int row, int column) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // 1-8 from the right of the bit box under the point, 0 between boxes.
    int BitNumberAt(const QPoint& point, int row, int column) const;

    QPoint lastPoint_;
};
