#include "setup/grid/GridCells.h"

#include <algorithm>

std::vector<GridRect> BitBoxes(const GridRect& cell, int n)
{
    std::vector<GridRect> boxes;
    if (n <= 0)
        return boxes;
    const int h = cell.Height() - 1;
    GridRect strip{cell.left, cell.top, cell.left + n * h, cell.top + h};
    strip.left += 1;
    const int width = strip.Width();
    for (int j = 0; j < n; ++j)
        boxes.push_back({strip.left + width * j / n, strip.top, strip.left + width * (j + 1) / n, strip.bottom});
    return boxes;
}

GridRect CheckBoxRect(const GridRect& cell, bool hasText)
{
    const int h = cell.Height() - 1;
    const int left = hasText ? cell.left + 9 : cell.left + cell.Width() / 2 - h / 2 - 1;
    return {left, cell.top, left + h, cell.top + h};
}

// ---- Columns ------------------------------------------------------------------

int GridCellStore::InsertColumn(int column, const std::string& heading)
{
    if (column < 0)
        return -1;
    column = std::min(column, GetColumnCount());
    m_Columns.insert(m_Columns.begin() + column, Column{heading});
    for (Row& row : m_Rows)
        if (column <= static_cast<int>(row.texts.size()))
            row.texts.insert(row.texts.begin() + column, std::string());
    return column;
}

std::string GridCellStore::GetHeading(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_Columns[column].heading : std::string();
}

void GridCellStore::DeleteAllColumns()
{
    m_Columns.clear();
    for (Row& row : m_Rows)
        row.texts.clear();
    m_FocusColumn = 0;
}

int GridCellStore::GetColumnWidthSetting(int column, int* out) const
{
    if (column < 0 || column >= GetColumnCount())
        return GetColumnCount();
    *out = m_Columns[column].widthSetting;
    return 0;
}

int GridCellStore::SetColumnWidthSetting(int column, int setting)
{
    if (column < 0 || column >= GetColumnCount())
        return GetColumnCount();
    m_Columns[column].widthSetting = setting;
    return 0;
}

int GridCellStore::GetHeaderCheck(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_Columns[column].headerImage : -1;
}

int GridCellStore::SetHeaderCheck(int column, int image)
{
    if (column < 0 || column >= GetColumnCount())
        return 0;
    m_Columns[column].headerImage = std::clamp(image, 0, 2);
    return 1;
}

// ---- Rows ---------------------------------------------------------------------

int GridCellStore::InsertRow(int row, const std::string& text)
{
    if (row < 0)
        return -1;
    row = std::min(row, GetRowCount());
    Row fresh;
    fresh.texts.resize(m_Columns.size());
    fresh.cells.resize(m_Columns.size());
    if (!fresh.texts.empty())
        fresh.texts[0] = text;
    m_Rows.insert(m_Rows.begin() + row, std::move(fresh));
    if (m_HeldRow >= row)
        m_HeldRow = -1, m_HeldColumn = -1;
    return row;
}

int GridCellStore::DeleteRow(int row)
{
    if (row < 0 || row >= GetRowCount())
        return 0;
    m_Rows.erase(m_Rows.begin() + row);
    if (m_HeldRow >= row)
        m_HeldRow = -1, m_HeldColumn = -1;
    return 1;
}

void GridCellStore::DeleteAllRows()
{
    m_Rows.clear();
    m_HeldRow = m_HeldColumn = -1;
}

// ---- Cells ----------------------------------------------------------------------

GridCell_st* GridCellStore::MutableCell(int row, int column)
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
        return nullptr;
    Row& r = m_Rows[row];
    return column < static_cast<int>(r.cells.size()) ? &r.cells[column] : nullptr;
}

const GridCell_st* GridCellStore::Cell(int row, int column) const
{
    return const_cast<GridCellStore*>(this)->MutableCell(row, column);
}

std::string GridCellStore::GetCellText(int row, int column) const
{
    if (row < 0 || row >= GetRowCount() || column < 0)
        return {};
    const Row& r = m_Rows[row];
    return column < static_cast<int>(r.texts.size()) ? r.texts[column] : std::string();
}

int GridCellStore::SetCellText(int row, int column, const std::string& text)
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
        return 0;
    Row& r = m_Rows[row];
    if (column >= static_cast<int>(r.texts.size()))
        return 0;
    r.texts[column] = text;
    return 1;
}

int GridCellStore::SetCellEdit(int row, int column, const char* text)
{
    GridCell_st* cell = MutableCell(row, column);
    if (!cell)
        return 0;
    cell->Type = GCT_TEXT;
    return text ? SetCellText(row, column, text) : 0;
}

int GridCellStore::SetCellCustom(int row, int column, const char* text)
{
    GridCell_st* cell = MutableCell(row, column);
    if (!cell)
        return 0;
    cell->Type = GCT_CUSTOM;
    return text ? SetCellText(row, column, text) : 0;
}

int GridCellStore::SetCellHeader(int row, int column)
{
    return ChangeCell(row, column, [&](GridCell_st& cell) {
        cell.Type = GCT_HEADER;
    });
}

int GridCellStore::SetCellCombo(int row, int column, int /*flag*/, const std::vector<std::string>* options,
                                int /*count*/, int selection)
{
    GridCell_st* cell = MutableCell(row, column);
    if (!cell || !options)
        return 0;
    if (selection < 0 || selection >= static_cast<int>(options->size()))
        selection = 0;
    cell->Type = GCT_COMBO;
    cell->ComboList = options;
    cell->ComboSel = selection;
    if (!options->empty())
        SetCellText(row, column, (*options)[selection]);
    return 1;
}

int GridCellStore::SetCellCheck(int row, int column, int state)
{
    return ChangeCell(row, column, [&](GridCell_st& cell) {
        cell.Type = GCT_CHECK;
        cell.State = state;
        UpdateHeaderCheck(column);
    });
}

int GridCellStore::SetCellIcon(int row, int column, int iconId)
{
    return ChangeCell(row, column, [&](GridCell_st& cell) {
        cell.Type = GCT_ICONBUTTON;
        cell.IconId = iconId;
        cell.State = 0;
    });
}

int GridCellStore::SetCellBits(int row, int column, const std::vector<int>& bits)
{
    return ChangeCell(row, column, [&](GridCell_st& cell) {
        cell.Type = GCT_BITS;
        cell.Bits = bits;
    });
}

int GridCellStore::SetCellBold(int row, int column, int flag)
{
    return ChangeCell(row, column, [&](GridCell_st& cell) {
        cell.Emphasis = flag;
    });
}

int GridCellStore::EnableCell(int row, int column, int flag)
{
    return ChangeCell(row, column, [&](GridCell_st& cell) {
        cell.Enabled = flag;
    });
}

int GridCellStore::SetCellAlarm(int row, int column, int flag)
{
    return ChangeCell(row, column, [&](GridCell_st& cell) {
        cell.Alarm = flag;
    });
}

int GridCellStore::SetRowAlarm(int row, int flag)
{
    if (row < 0 || row >= GetRowCount() || m_Rows[row].cells.empty())
        return 0;
    for (int c = 0; c < GetColumnCount(); ++c)
        SetCellAlarm(row, c, flag);
    return 1;
}

int GridCellStore::SetCellColors(int row, int column, uint32_t text, uint32_t back)
{
    return ChangeCell(row, column, [&](GridCell_st& cell) {
        cell.TextColor = text;
        cell.BackColor = back;
    });
}

int GridCellStore::CountChecked(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return 0;
    int count = 0;
    for (int r = 0; r < GetRowCount(); ++r)
        if (const GridCell_st* cell = Cell(r, column); cell && cell->State == 1)
            ++count;
    return count;
}

void GridCellStore::UpdateHeaderCheck(int column)
{
    if (GetHeaderCheck(column) > CHECK_NONE)
        m_Columns[column].headerImage = CountChecked(column) == GetRowCount() ? CHECK_ALL : CHECK_SOME;
}

int GridCellStore::BitFromPoint(int x, int y, int row, int column, const GridRect& rect, int* out) const
{
    const GridCell_st* cell = Cell(row, column);
    if (!cell)
        return 0;
    const int n = static_cast<int>(cell->Bits.size());
    const std::vector<GridRect> boxes = BitBoxes(rect, n);
    for (int j = 0; j < n; ++j)
        if (cell->Bits[j] >= 0 && boxes[j].Contains(x, y)) {
            *out = n - j;
            return 1;
        }
    return 0;
}

// ---- User actions -------------------------------------------------------------------

GridAction GridCellStore::Click(int row, int column, int x, int y, const GridRect& rect)
{
    GridCell_st* cell = MutableCell(row, column);
    if (!cell)
        return GridAction::None;
    m_FocusColumn = column;
    if (!cell->Enabled)
        return GridAction::RepaintRow;
    switch (cell->Type) {
    case GCT_TEXT:
        return GridAction::OpenEditor;
    case GCT_COMBO:
        return GridAction::OpenCombo;
    case GCT_CUSTOM:
        return GridAction::Custom;
    case GCT_CHECK:
        if (cell->State < 0)
            return GridAction::None;
        cell->State = cell->State == 0 ? 1 : 0;
        return GridAction::CheckToggled;  // the header follows after the notices
    case GCT_BITS: {
        int bit = 0;
        if (!BitFromPoint(x, y, row, column, rect, &bit))
            return GridAction::None;
        int& entry = cell->Bits[cell->Bits.size() - bit];
        entry = entry == 0 ? 1 : 0;
        return GridAction::BitToggled;
    }
    case GCT_ICONBUTTON:
        cell->State = 0;
        return GridAction::ButtonClicked;
    default:
        return GridAction::None;
    }
}

GridAction GridCellStore::ButtonDown(int row, int column)
{
    GridCell_st* cell = MutableCell(row, column);
    if (!cell)
        return GridAction::None;
    m_FocusColumn = column;
    if (!cell->Enabled)
        return GridAction::RepaintRow;
    if (cell->Type == GCT_ICONBUTTON) {
        m_HeldRow = row;
        m_HeldColumn = column;
        cell->State = 1;
        return GridAction::RepaintCell;
    }
    return GridAction::None;
}

bool GridCellStore::MouseMove(int row, int column)
{
    if (m_HeldRow < 0 || (row == m_HeldRow && column == m_HeldColumn))
        return false;
    if (GridCell_st* held = MutableCell(m_HeldRow, m_HeldColumn))
        held->State = 0;
    m_HeldRow = m_HeldColumn = -1;
    return true;
}

GridAction GridCellStore::Enter(int row)
{
    GridCell_st* cell = MutableCell(row, m_FocusColumn);
    if (!cell || !cell->Enabled)
        return GridAction::None;
    switch (cell->Type) {
    case GCT_TEXT:
        return GridAction::OpenEditor;
    case GCT_COMBO:
        return GridAction::OpenCombo;
    case GCT_CUSTOM:
        return GridAction::Custom;
    case GCT_CHECK:
        if (cell->State < 0)
            return GridAction::None;
        cell->State = cell->State == 0 ? 1 : 0;
        return GridAction::RepaintCell;
    case GCT_BITS: {
        bool any = false;
        for (int& entry : cell->Bits)
            if (entry >= 0) {
                entry = entry == 0 ? 1 : 0;
                any = true;
            }
        return any ? GridAction::RepaintCell : GridAction::None;
    }
    default:
        return GridAction::None;
    }
}

bool GridCellStore::KeyLeft()
{
    if (m_FocusColumn - 1 < 0) {
        m_FocusColumn = 0;
        return false;
    }
    --m_FocusColumn;
    return true;
}

bool GridCellStore::KeyRight()
{
    const int last = std::max(0, GetColumnCount() - 1);
    if (m_FocusColumn + 1 > last) {
        m_FocusColumn = last;
        return false;
    }
    ++m_FocusColumn;
    return true;
}

bool GridCellStore::ColumnClick(int column)
{
    const int image = GetHeaderCheck(column);
    if (image <= CHECK_NONE)
        return false;
    const bool checkAll = image == CHECK_SOME;
    m_Columns[column].headerImage = checkAll ? CHECK_ALL : CHECK_SOME;
    for (int r = 0; r < GetRowCount(); ++r)
        if (GridCell_st* cell = MutableCell(r, column); cell && cell->State != -1)
            cell->State = checkAll ? 1 : 0;
    return true;
}
