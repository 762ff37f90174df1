#pragma once
// The positioning-table editor (form 145, document slot 6): the block grid
// of the drive's table, the execution monitor's grid below it and the
// control panel at the right. A thin widget: the rules are TableEditor's
// and TableMonitor's, reached through the core's services; the view lays
// out, forwards the user's actions and shows rows, cells and the panel as
// they come back. The commands of toolbar 150 and the edit commands reach
// it through the kit's command routing.
#include "platform/win/qt/QtWindow.h"
#include "setup/motion/table/TableEditor.h"
#include "setup/motion/table/TableMonitor.h"
#include "setup/ui/CommandRouting.h"
#include "setup/ui/WindowSlots.h"

#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class NvGridCtrl;
class NvTableEditorGrid;
class QAbstractButton;
class QLineEdit;

class NvTableEditorView : public QWidget, public win::qt::QtWindow, public CommandTarget {
    Q_OBJECT
public:
    static constexpr int kSlot = 6;

    explicit NvTableEditorView(int drive, QWidget* parent = nullptr);
    ~NvTableEditorView() override;

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;
    bool OnCommand(int id) override;
    std::optional<CommandUpdate> OnUpdateCommand(int id) override;

    // The first update: reads the table when connected (also run by the
    // first show when nobody called it before).
    void OnInitialUpdate();

    int Drive() const { return drive_; }
    NvTableEditorGrid* BlockGrid() const { return blockGrid_; }
    NvGridCtrl* MonitorGrid() const { return monitorGrid_; }
    const TableEditor& Editor() const { return *editor_; }
    const TableMonitor& Monitor() const { return *monitor_; }

signals:
    // A command's state may have changed (the toolbar follows).
    void CommandStatesChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildPanel();
    void SetupBlockColumns();
    void SetupMonitorGrid();
    void RefreshBlockRow(int row);
    void RefreshAllBlocks();
    void ApplyPanel();
    void OnGridEdit(int row, int column, win::LPARAM grid);
    void OnCheckCell(int row, int column);
    void OnBitsCell(int row, int column);
    void RunCommand(int id);
    void LoadFile();
    void SaveFile();
    bool IsActiveView() const;
    bool GridHasFocus() const;
    void CommandsChanged();
    std::map<int, std::string> EditTexts() const;
    // Runs an action of the user or the timer. A close asked for meanwhile
    // (a box or a transfer pumps messages) waits until the action ended, so
    // the view never goes while its own code is still on the stack.
    template <class Action>
    void Guarded(Action action);
    void RequestClose();

    const int drive_;
    DocumentSlotGuard slot_;
    std::unique_ptr<TableEditor> editor_;
    std::unique_ptr<TableMonitor> monitor_;
    NvTableEditorGrid* blockGrid_ = nullptr;
    NvGridCtrl* monitorGrid_ = nullptr;
    QWidget* panel_ = nullptr;
    std::map<int, QWidget*> controls_;
    std::map<int, QLineEdit*> edits_;
    bool opened_ = false;
    int busy_ = 0;
    bool closePending_ = false;
    int columns_ = 0;
};
