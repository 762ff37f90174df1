#pragma once
// The watch page without its widgets: up to ten rows of a label and a value,
// refreshed from the drive one access a tick (timer 113, every 200 ms), in
// turn: a drive item by name on its axis, or one block read of motion
// controller or PLC memory that refreshes every entry of the block. Rows
// already refreshed in a cycle are passed over until the cycle wraps; a tick
// that comes while one runs (a read's error box pumps messages) returns at
// once; any failed read stops the watch. A row in edit mode is skipped, and
// block reads leave its value alone; Enter writes what was typed.
#include "setup/model/CMonitorItem.h"
#include "setup/monitor/MonitorResources.h"
#include "setup/monitor/WatchDrive.h"
#include "setup/monitor/WatchEffects.h"
#include "setup/monitor/WatchList.h"

#include <array>
#include <set>
#include <string>

class WatchSheetModel;

struct WatchRow {
    std::string label;
    std::string value;
    bool shown = false;     // rows below the entry count
    bool editing = false;   // edit mode: the value field takes typing
    bool readable = false;  // the entry can be read (an unavailable one never is)
    bool operator==(const WatchRow&) const = default;
};

class WatchPresenter {
public:
    WatchPresenter(WatchSheetModel& sheet, WatchDriveAccess& drive, WatchEffects& effects);

    // The page became active: rows, labels, row records and resources are
    // built again from the sheet's list; the links of other axes are opened
    // (each once).
    void OnSetActive();
    // The page was left: the watch stops, the other axes' links close.
    void OnKillActive();

    // The start box (check box 1210).
    void OnStartStop(bool checked);
    void StartWatch() { OnStartStop(true); }
    // On 35013 and before a file operation.
    void StopWatch() { OnStartStop(false); }
    // Timer 113.
    void OnTimer();

    bool Running() const { return m_Running; }
    bool TimerActive() const { return m_TimerActive; }
    bool StartVisible() const;
    int ShownRows() const;
    const std::array<WatchRow, kMaxWatchEntries>& Rows() const { return m_View; }

    // Edit mode of row r (value field 1491 + r).
    void BeginEdit(int row);
    void EndEdit(int row);
    bool IsEditing(int row) const;
    // Enter in row r: a row not in edit mode enters it; otherwise the text
    // (decimal) is written by the entry's kind, and edit mode ends.
    void WriteEntry(int row, const std::string& text);

    // Menu 353.
    bool LineCheck() const { return m_LineCheck; }
    void OnLineCheck() { m_LineCheck = !m_LineCheck; }
    std::string LineCheckText() const;
    // Around the sheet's file operations: a running watch stops first and
    // starts again after.
    void OnSaveWatchList();
    void OnLoadWatchList();

    // The items were loaded again (35007): the row records find their items
    // by mnemonic again.
    void RebindRows();

    const CMonitorResMc& McTable() const { return m_McTable; }
    const CMonitorResPlc& PlcTable() const { return m_PlcTable; }
    const CMonitorItem& RowRecord(int position) const;
    const std::set<int>& OpenAxes() const { return m_OpenAxes; }

private:
    void FillRows();
    void FillResources();
    void RefreshEntry(int row);
    void Fail();
    bool CanRead(int row) const;
    void ShowUnavailable(int row);
    void Refused(int row);

    WatchSheetModel& m_Sheet;
    WatchDriveAccess& m_Drive;
    WatchEffects& m_Effects;
    std::array<CMonitorItem, kMaxWatchEntries> m_Rows;
    CMonitorResMc m_McTable;
    CMonitorResPlc m_PlcTable;
    std::array<bool, kMaxWatchEntries> m_Marks{};
    std::array<WatchRow, kMaxWatchEntries> m_View;
    std::set<int> m_OpenAxes;
    std::set<int> m_FailedAxes;
    bool m_LineCheck = false;
    bool m_InTimer = false;
    bool m_Running = false;
    bool m_TimerActive = false;
    int m_Cursor = -1;
};
