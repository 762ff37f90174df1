#pragma once
// The table editor's rules without widgets: the commands of the editor
// view (read, write, write selected, reset, load, save, the edit commands),
// cell entries, the rows the grid shows and which commands are enabled. The
// view lays out, forwards the user's actions here and shows what comes
// back; the drive, the boxes and the main window are reached through
// TableEditorServices, so the rules are tested without Qt or a drive.
#include "setup/model/NvTableInfo.h"
#include "setup/motion/table/TableCellEdit.h"
#include "setup/motion/table/TableClipboard.h"
#include "setup/motion/table/TableRows.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Commands of the view (toolbar 150) and the framework's edit commands.
inline constexpr int kCommandWriteTable = 32956;
inline constexpr int kCommandReadTable = 32957;
inline constexpr int kCommandMonitor = 32958;
inline constexpr int kCommandLoadTable = 32959;
inline constexpr int kCommandSaveTable = 32960;
inline constexpr int kCommandWriteSelected = 32962;
inline constexpr int kCommandResetTable = 32964;
inline constexpr int kCommandEditClear = 57632;
inline constexpr int kCommandEditCopy = 57634;
inline constexpr int kCommandEditCut = 57635;
inline constexpr int kCommandEditPaste = 57637;
inline constexpr int kCommandEditUndo = 57643;

// Messages of the commands (string ids).
inline constexpr int kStringTableVersionTooNew = 50406;
inline constexpr int kStringBadSuccessor = 50407;
inline constexpr int kStringBlocksNotSent = 50409;
inline constexpr int kStringTableFileNotSaved = 50419;

// The caption of boxes that have no caption of their own.
inline constexpr const char* kTableDefaultCaption = "TarvikSetup";

// What the editor knows of its drive at the moment it asks.
struct TableDriveFacts {
    int connectionStatus = 0;  // the drive record's copy: 1 connected
    int protocol = 0;          // 0, 1 native; 2, 3 Modbus
    int family = 0;            // DriveFamily
    int32_t versionNumber = 0; // VersionToNumber of the software version
    bool pp76Level2 = false;
};

struct TableEditorServices {
    // The table in the drive record, or null when the record is gone.
    std::function<NvTableInfo*()> table;
    std::function<TableDriveFacts()> facts;
    // A parameter's value text in the drive's descriptor copy (set 0).
    std::function<std::optional<std::string>(const std::string& mnemonic)> parameterText;
    // The core's transfers: nonzero on success (failures are reported there).
    std::function<int(NvTableInfo& table)> readTable;
    std::function<int(NvTableInfo& table, std::vector<int>* unsent)> writeTable;
    std::function<int(const std::vector<int>& rows, NvTableInfo& table)> writeRows;
    // The main window is disabled while the table is read.
    std::function<void(bool enable)> enableMainWindow;
    // A box of the view (flags as win::MessageBox).
    std::function<void(const std::string& text, const std::string& caption, uint32_t flags)> messageBox;
    // A string of the language library.
    std::function<std::string(int id)> string;
    // The grid shows a row again, or every row.
    std::function<void(int row)> rowChanged;
    std::function<void()> allRowsChanged;
};

struct TableCommandState {
    bool enabled = false;
    bool checked = false;
};

class TableEditor {
public:
    explicit TableEditor(TableEditorServices services);

    // The view's first update: reads the table when connected.
    void Open();

    // The grid's columns by the drive; the cells of a row.
    bool HasConditionalJumpColumn() const;
    int ColumnCount() const;
    // Also gives a counting block with no jump the jump 1 when the jump
    // column is shown (it then differs from the drive).
    BlockRowView Row(int row);

    // A cell of the block grid after the user changed it; the row is then
    // shown again (also after a refused entry: it shows the stored value).
    CellEditResult EditCell(int row, int column, const CellEntry& entry);

    // Commands. rows: the grid's selected rows (any order).
    void ReadTable();
    void WriteTable();
    void WriteSelected(const std::vector<int>& rows);
    void ResetTable();
    // Path chosen in the file dialogs; 0, -1 or -2 (TableFile.h), true
    // when saved. Boxes say what failed.
    int LoadFile(const std::string& path);
    bool SaveFile(const std::string& path);
    // The edit commands act only while the block grid has the focus.
    void Copy(const std::vector<int>& rows, bool gridHasFocus);
    void Cut(const std::vector<int>& rows, bool gridHasFocus);
    void Paste(const std::vector<int>& rows, bool gridHasFocus);
    void Clear(const std::vector<int>& rows, bool gridHasFocus);
    void Undo();

    // Enable and check state of a command; monitorRunning checks 32958,
    // viewActive enables the edit commands.
    TableCommandState CommandState(int command, bool monitorRunning, bool viewActive) const;

    const TableClipboard& Clipboard() const { return clipboard_; }

private:
    TableDriveFacts Facts() const;
    NvTableInfo* Table() const;
    TableEditContext EditContext() const;
    std::string String(int id) const;
    void Box(const std::string& text, const std::string& caption, uint32_t flags) const;
    void RowsChanged(const std::vector<int>& rows) const;
    void AllRowsChanged() const;

    TableEditorServices services_;
    TableClipboard clipboard_;
};

// Rows in ascending order, each once.
std::vector<int> SortedRows(std::vector<int> rows);
