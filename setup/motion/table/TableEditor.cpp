#include "setup/motion/table/TableEditor.h"

#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/motion/table/TableFile.h"
#include "setup/motion/table/TableLinks.h"
#include "setup/motion/table/TableTexts.h"

#include <algorithm>

namespace {

bool IsModbus(int protocol)
{
    return protocol == 2 || protocol == 3;
}

// Block numbers (from indexes) as "17-20, 33".
std::string BlockList(const std::vector<int>& indexes)
{
    std::string text;
    for (size_t n = 0; n < indexes.size();) {
        size_t last = n;
        while (last + 1 < indexes.size() && indexes[last + 1] == indexes[last] + 1)
            ++last;
        if (!text.empty())
            text += ", ";
        text += win::FormatInt(indexes[n] + 1);
        if (last > n)
            text += "-" + win::FormatInt(indexes[last] + 1);
        n = last + 1;
    }
    return text;
}

}  // namespace

std::vector<int> SortedRows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

TableEditor::TableEditor(TableEditorServices services) : services_(std::move(services)) {}

TableDriveFacts TableEditor::Facts() const
{
    return services_.facts ? services_.facts() : TableDriveFacts{};
}

NvTableInfo* TableEditor::Table() const
{
    return services_.table ? services_.table() : nullptr;
}

TableEditContext TableEditor::EditContext() const
{
    const TableDriveFacts facts = Facts();
    TableEditContext context;
    context.connected = facts.connectionStatus == 1;
    context.pp76Level2 = facts.pp76Level2;
    context.parameterText = services_.parameterText;
    return context;
}

std::string TableEditor::String(int id) const
{
    return services_.string ? services_.string(id) : std::string();
}

void TableEditor::Box(const std::string& text, const std::string& caption, uint32_t flags) const
{
    if (services_.messageBox)
        services_.messageBox(text, caption, flags);
}

void TableEditor::RowsChanged(const std::vector<int>& rows) const
{
    if (services_.rowChanged)
        for (int row : rows)
            services_.rowChanged(row);
}

void TableEditor::AllRowsChanged() const
{
    if (services_.allRowsChanged)
        services_.allRowsChanged();
}

bool TableEditor::HasConditionalJumpColumn() const
{
    const TableDriveFacts facts = Facts();
    return ::HasConditionalJumpColumn(facts.family, facts.versionNumber);
}

int TableEditor::ColumnCount() const
{
    return BlockColumnCount(HasConditionalJumpColumn());
}

BlockRowView TableEditor::Row(int row)
{
    NvTableInfo* table = Table();
    NvTableBlockInfo* block = table ? table->GetBlock(row) : nullptr;
    if (!block)
        return {};
    const bool jump = HasConditionalJumpColumn();
    PrepareBlockForRow(*block, jump);
    return BuildBlockRow(*block, row, Facts().pp76Level2, jump);
}

void TableEditor::Open()
{
    if (Facts().connectionStatus == 1)
        ReadTable();
}

CellEditResult TableEditor::EditCell(int row, int column, const CellEntry& entry)
{
    NvTableInfo* table = Table();
    if (!table || !table->GetBlock(row))
        return {};
    const CellEditResult result = ApplyCellEdit(*table, row, column, entry, EditContext());
    if (result.message != 0)
        Box(String(result.message), kTableDefaultCaption, win::MB_OK);
    RowsChanged({row});
    return result;
}

void TableEditor::ReadTable()
{
    NvTableInfo* table = Table();
    if (!table || !services_.readTable)
        return;
    if (services_.enableMainWindow)
        services_.enableMainWindow(false);
    const int done = services_.readTable(*table);
    if (done)
        AllRowsChanged();
    if (services_.enableMainWindow)
        services_.enableMainWindow(true);
}

void TableEditor::WriteTable()
{
    NvTableInfo* table = Table();
    if (!table || !services_.writeTable)
        return;
    int bad = 0;
    int block = 0;
    CheckTableLinks(*table, &bad, &block);
    if (bad) {
        Box(String(kStringBadSuccessor) + " " + win::FormatInt(block + 1), "Error", win::MB_OK | win::MB_ICONERROR);
        return;
    }
    std::vector<int> unsent;
    if (!services_.writeTable(*table, &unsent))
        return;
    AllRowsChanged();
    if (!unsent.empty())
        Box(FillTextFields(String(kStringBlocksNotSent), {BlockList(unsent)}), kTableDefaultCaption,
            win::MB_OK | win::MB_ICONWARNING);
}

void TableEditor::WriteSelected(const std::vector<int>& rows)
{
    NvTableInfo* table = Table();
    if (!table || !services_.writeRows || !IsModbus(Facts().protocol))
        return;
    std::vector<int> blocks;
    for (int row : SortedRows(rows))
        if (table->GetBlock(row))
            blocks.push_back(row);
    if (!blocks.empty())
        services_.writeRows(blocks, *table);
}

void TableEditor::ResetTable()
{
    NvTableInfo* table = Table();
    if (!table)
        return;
    for (int n = 0; n < table->GetCount(); ++n) {
        NvTableBlockInfo& block = *table->GetBlock(n);
        block = NvTableBlockInfo{};
        block.m_NextBlock = n + 2;
    }
    AllRowsChanged();
}

int TableEditor::LoadFile(const std::string& path)
{
    NvTableInfo* table = Table();
    if (!table)
        return kTableFileBad;
    const TableDriveFacts facts = Facts();
    const int result = LoadTableFile(path, *table, facts.family, facts.versionNumber);
    if (result == kTableFileBad)
        Box("Error", kTableDefaultCaption, win::MB_OK | win::MB_ICONERROR);
    else if (result == kTableFileTooNew)
        Box(String(kStringTableVersionTooNew), kTableDefaultCaption, win::MB_OK | win::MB_ICONERROR);
    AllRowsChanged();
    return result;
}

bool TableEditor::SaveFile(const std::string& path)
{
    NvTableInfo* table = Table();
    if (!table)
        return false;
    const TableDriveFacts facts = Facts();
    std::string error;
    if (SaveTableFile(path, *table, facts.family, facts.versionNumber, &error))
        return true;
    Box(FillTextFields(String(kStringTableFileNotSaved), {path, error}), kTableDefaultCaption, win::MB_OK | win::MB_ICONERROR);
    return false;
}

void TableEditor::Copy(const std::vector<int>& rows, bool gridHasFocus)
{
    NvTableInfo* table = Table();
    if (table && gridHasFocus)
        clipboard_.Copy(*table, SortedRows(rows));
}

void TableEditor::Cut(const std::vector<int>& rows, bool gridHasFocus)
{
    NvTableInfo* table = Table();
    if (table && gridHasFocus)
        RowsChanged(clipboard_.Cut(*table, SortedRows(rows)));
}

void TableEditor::Paste(const std::vector<int>& rows, bool gridHasFocus)
{
    NvTableInfo* table = Table();
    if (table && gridHasFocus)
        RowsChanged(clipboard_.Paste(*table, SortedRows(rows)));
}

void TableEditor::Clear(const std::vector<int>& rows, bool gridHasFocus)
{
    NvTableInfo* table = Table();
    if (table && gridHasFocus)
        RowsChanged(clipboard_.Clear(*table, SortedRows(rows)));
}

void TableEditor::Undo()
{
    if (NvTableInfo* table = Table())
        RowsChanged(clipboard_.Undo(*table));
}

TableCommandState TableEditor::CommandState(int command, bool monitorRunning, bool viewActive) const
{
    const TableDriveFacts facts = Facts();
    const bool connected = facts.connectionStatus == 1;
    switch (command) {
    case kCommandWriteTable:
    case kCommandReadTable:
        return {connected, false};
    case kCommandMonitor:
        return {connected, monitorRunning};
    case kCommandWriteSelected:
        return {connected && IsModbus(facts.protocol), false};
    case kCommandLoadTable:
    case kCommandSaveTable:
    case kCommandResetTable:
        return {true, false};
    case kCommandEditClear:
    case kCommandEditCopy:
    case kCommandEditCut:
    case kCommandEditPaste:
    case kCommandEditUndo:
        return {viewActive, false};
    default:
        return {};
    }
}
