#pragma once
// What the grid widget tests share: a page that records the messages its
// grids send or post, the simulated KEL drive, and mouse and key helpers
// that act on a cell.
#include "platform/win/host.h"
#include "platform/win/qt/QtHost.h"
#include "platform/win/qt/QtWindow.h"
#include "setup/grid/NvGridCtrl.h"
#include "setup/model/DescriptorLoader.h"
#include "tests/setup/core/SimulatedDrive.h"
#include "tests/support/qt/LanguageTestSupport.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

namespace gridtest {

struct Message {
    uint32_t msg;
    win::WPARAM wParam;
    win::LPARAM lParam;
    bool operator==(const Message&) const = default;
};

// A page of the program: a window that records what reaches it, with the
// grids laid out in a column.
class TestPage : public QWidget, public win::qt::QtWindow {
public:
    TestPage() : QtWindow(this) { new QVBoxLayout(this); }
    ~TestPage() override { Unregister(); }
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override
    {
        if (msg >= 0xC000)
            messages.push_back({msg, wParam, lParam});
        return 0;
    }
    template <class Grid>
    Grid* Add(int id)
    {
        auto* grid = new Grid(this);
        grid->setObjectName(QString::number(id));
        layout()->addWidget(grid);
        return grid;
    }
    // The messages of one kind, in arrival order.
    std::vector<Message> Of(uint32_t msg) const
    {
        std::vector<Message> out;
        for (const Message& m : messages)
            if (m.msg == msg)
                out.push_back(m);
        return out;
    }
    std::vector<Message> messages;
};

inline QPoint CellCentre(NvGridCtrl* grid, int row, int column)
{
    GridRect r;
    grid->GetCellRect(row, column, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline void ClickCell(NvGridCtrl* grid, int row, int column)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, row, column));
    testsupport::ProcessEvents();
}

// The open in-place editor of a grid (id 128 or 4661), or null.
template <class Editor>
Editor* OpenEditor(NvGridCtrl* grid, int id)
{
    for (Editor* e : grid->findChildren<Editor*>(QString::number(id)))
        if (e->isVisible())
            return e;
    return nullptr;
}

// The grid's window active and the grid focused, as after a click into it.
inline void Focus(QWidget* grid)
{
    grid->window()->activateWindow();
    QApplication::setActiveWindow(grid->window());
    grid->setFocus(Qt::OtherFocusReason);
    testsupport::ProcessEvents();
}

inline void Key(QWidget* widget, Qt::Key key)
{
    QTest::keyClick(widget, key);
    testsupport::ProcessEvents();
}

// Cell texts wider than their cells, in every grid under top.
inline std::vector<std::string> CutCellTexts(QWidget* top)
{
    std::vector<std::string> cut;
    for (NvGridCtrl* grid : top->findChildren<NvGridCtrl*>()) {
        const QFontMetrics metrics(grid->font());
        for (int r = 0; r < grid->GetRowCount(); ++r)
            for (int c = 0; c < grid->GetColumnCount(); ++c) {
                const GridCell_st* cell = grid->Cell(r, c);
                if (!cell || cell->Type == GCT_BITS || cell->Type == GCT_ICONBUTTON)
                    continue;
                const QString text = win::qt::ToQString(grid->GetCellText(r, c));
                GridRect rect;
                grid->GetCellRect(r, c, &rect);
                int room = rect.Width();
                if (cell->Type == GCT_CHECK)
                    room -= 9 + rect.Height() + 4;
                if (cell->Type == GCT_COMBO)
                    room -= grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
                if (!text.isEmpty() && metrics.horizontalAdvance(text) > room)
                    cut.push_back(grid->objectName().toStdString() + ": " + text.toStdString());
            }
    }
    return cut;
}

}  // namespace gridtest
