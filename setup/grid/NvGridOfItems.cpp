#include "setup/grid/NvGridOfItems.h"

#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CParametro.h"
#include "setup/grid/NvGridPar.h"

#include <QEvent>
#include <QHeaderView>

NvGridOfItems::NvGridOfItems(QWidget* parent) : NvGridCtrl(parent)
{
    // The value column takes the rest of the width.
    horizontalHeader()->setStretchLastSection(true);
    setProperty("lastEnteredText", QString());
}

void NvGridOfItems::MakeColumns()
{
    if (GetColumnCount() > 0)
        return;
    InsertColumn(0, "A");
    InsertColumn(1, "B");
    horizontalHeader()->hide();
}

int NvGridOfItems::SetRowCount(int count)
{
    MakeColumns();
    while (GetRowCount() < count) {
        const int row = InsertRow(GetRowCount(), "");
        if (!(m_Style & kGridOfItemsEditableNames))
            SetCellHeader(row, 0);
    }
    if (m_AutoHeight)
        FitHeightToRows();
    AutoSizeColumns();
    m_Built = true;
    return 0;
}

int NvGridOfItems::SetItem(int row, int drive, const std::string& mnemonic, int set, int extra)
{
    MakeColumns();
    if (row < 0 || row > GetRowCount())
        return -1;
    auto found = m_Bindings.find(row);
    if (found != m_Bindings.end()) {
        found->second = {drive, mnemonic, set, extra};
    } else {
        m_Bindings[row] = {drive, mnemonic, set, extra};
        if (row >= GetRowCount())
            InsertRow(row, "A");
        if (!(m_Style & kGridOfItemsEditableNames))
            SetCellHeader(row, 0);
    }
    SetCellText(row, 0, set == 0 ? mnemonic : mnemonic + "." + std::to_string(set));
    ScheduleAutoSize(m_AutoHeight != 0);
    m_Built = true;
    return 0;
}

int NvGridOfItems::AddItem(int drive, const std::string& mnemonic, int set, int extra)
{
    return SetItem(GetRowCount(), drive, mnemonic, set, extra);
}

int NvGridOfItems::RemoveItem(int row)
{
    return m_Bindings.erase(row) ? 0 : -1;
}

const ItemConnection_st* NvGridOfItems::Binding(int row) const
{
    auto found = m_Bindings.find(row);
    return found == m_Bindings.end() ? nullptr : &found->second;
}

int NvGridOfItems::RefreshRow(int row)
{
    const ItemConnection_st* binding = Binding(row);
    if (!binding) {
        SetCellText(row, 0, "");
        SetCellText(row, 1, "");
        return 1;
    }
    if (!dynamic_cast<CParametro*>(NvTarvikInfo::FindItem(binding->drive, binding->name))) {
        SetCellText(row, 1, "");
        return 0;
    }
    std::string value;
    NvTarvikInfo::GetParameterText(binding->drive, value, binding->name, binding->set);
    SetCellText(row, 1, value);
    PostToParent(VN_GRIDOFITEMS_CHANGED, GridCellParam(row, 1), Handle());
    return 1;
}

int NvGridOfItems::Refresh(int row)
{
    if (row >= 0)
        return row < GetRowCount() ? RefreshRow(row) : 0;
    int result = 1;
    for (int r = 0; r < GetRowCount(); ++r)
        if (RefreshRow(r) == 0)
            result = 0;
    ScheduleAutoSize();
    return result;
}

void NvGridOfItems::OnEndLabelEdit(const NvEndLabelEdit& notice)
{
    if (!notice.text || notice.row < 0)
        return;
    const std::string text = win::qt::FromQString(*notice.text);
    if (notice.column != 0) {
        const ItemConnection_st* binding = Binding(notice.row);
        if (!binding)
            return;
        std::string value = text;
        NvTarvikInfo::SetParameter(binding->drive, value, binding->name, binding->set);
        m_WindowText = text;
        setProperty("lastEnteredText", win::qt::ToQString(text));
        SendToParent(VN_GRIDOFITEMS_CHANGED, GridCellParam(notice.row, notice.column), Handle());
        return;
    }
    std::string name;
    int set = 0;
    NvTarvikInfo::SplitSetSuffix(text, name, set);
    SetItem(notice.row, NvTarvikInfo::GetCurrentDrive(), name, set, 0);
    if (RefreshRow(notice.row) == 0) {
        RemoveItem(notice.row);
        RefreshRow(notice.row);
    }
}

std::string NvGridOfItems::ToolTipText(int row, int)
{
    const ItemConnection_st* binding = Binding(row);
    return binding ? ItemToolTipText(binding->drive, binding->name, true) : std::string();
}

void NvGridOfItems::changeEvent(QEvent* event)
{
    NvGridCtrl::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    for (int r = 0; r < GetRowCount(); ++r) {
        EnableCell(r, 0, isEnabled());
        EnableCell(r, 1, isEnabled());
    }
}
