#pragma once
// The memory view (template 5, no document slot: each command opens one
// more): a block of the controller's memory in a table of bytes, 16-bit or
// 32-bit words, read again every second, cells written back when edited.
// A thin widget over MemoryViewPresenter.
#include "platform/win/qt/QtWindow.h"
#include "setup/monitor/MemoryViewRules.h"

#include <QWidget>

#include <memory>

class NvListCtrl;
class QMenu;

// The core's accesses run through the kit's drive-I/O helper, so the
// program keeps repainting while the line is slow.
class WindowMemoryAccess : public MemoryDriveAccess {
public:
    explicit WindowMemoryAccess(win::WindowId owner) : m_Owner(owner) {}
    int ReadVar(int drive, const std::string& name, std::string& value) override;
    int WriteVar(int drive, const std::string& name, const std::string& value) override;

private:
    win::WindowId m_Owner;
    CoreMemoryAccess m_Core;
};

class NvMemView : public QWidget, public win::qt::QtWindow {
public:
    explicit NvMemView(int drive);
    ~NvMemView() override;

    void OnInitialUpdate();
    // The context menus' commands (32786-32793).
    void OnCommand(int id);
    // The menu of a point in the view's coordinates: 356 left of the
    // address column's right edge, else 352; its entries' texts and checks.
    std::unique_ptr<QMenu> MakeContextMenu(const QPoint& point);
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;

    MemoryViewPresenter& Presenter() { return *m_Presenter; }
    NvListCtrl* Table() const { return m_Table; }
    int Drive() const { return m_Drive; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillTable();
    void BuildColumns();
    void OnCellCommitted(int row, int column);
    void GoToSymbol(bool firstList);

    const int m_Drive;
    WindowMemoryAccess m_Access;
    std::unique_ptr<MemoryViewPresenter> m_Presenter;
    NvListCtrl* m_Table;
    int m_Columns = 0;
    bool m_Initialised = false;
};
