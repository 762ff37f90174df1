#include "setup/grid/NvGridParSetASet.h"

#include "platform/win/messagebox.h"
#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/grid/GridStrings.h"

#include <QContextMenuEvent>
#include <QHeaderView>

NvGridParSetASet::NvGridParSetASet(QWidget* parent) : NvGridCtrl(parent)
{
    // The value column takes the rest of the width.
    horizontalHeader()->setStretchLastSection(true);
}

int NvGridParSetASet::Bind(int drive, const std::string& mnemonic)
{
    if (!m_Built) {
        InsertColumn(0, "A");
        InsertColumn(1, "B");
        for (int set = 0; set < kSets; ++set) {
            InsertRow(set, "A");
            SetCellHeader(set, 0);
            SetCellEdit(set, 1, "");
        }
        horizontalHeader()->hide();
        SetFocusColumn(1);
    }
    m_Drive = drive;
    m_Mnemonic = mnemonic;
    for (int set = 0; set < kSets; ++set)
        SetCellText(set, 0, set == 0 ? mnemonic : mnemonic + "." + std::to_string(set));
    Refresh(-1);
    if (kAutoHeight)
        FitHeightToRows();
    AutoSizeColumns();
    m_Built = true;
    return 0;
}

int NvGridParSetASet::Refresh(int set)
{
    if (!dynamic_cast<CParametro*>(NvTarvikInfo::FindItem(m_Drive, m_Mnemonic)))
        return 0;
    const int first = set < 0 ? 0 : set;
    const int last = set < 0 ? kSets - 1 : set;
    for (int s = first; s <= last && s < kSets; ++s) {
        std::string value;
        NvTarvikInfo::GetParameterText(m_Drive, value, m_Mnemonic, s);
        SetCellText(s, 1, value);
        PostToParent(VN_GRIDPARSETASET_CHANGED, GridCellParam(s, 1), Handle());
    }
    return 1;
}

bool NvGridParSetASet::ValidateEdit(const std::string& text, int row)
{
    CGroupList* groups = NvTarvikInfo::GetGroups(m_Drive);
    auto* parameter = groups ? dynamic_cast<CParametro*>(groups->FindItem(m_Mnemonic)) : nullptr;
    if (!parameter || text == GetCellText(row, 1))
        return false;
    if (!text.empty() && parameter->ValidateText(text)) {
        SetCellText(row, 1, text);
        return true;
    }
    win::MessageBox(NvTarvikInfo::GetMainWindow(), NvTarvikInfo::GetText(kTextSetGridInvalidValue), "Error",
                    win::MB_ICONERROR);
    return false;
}

void NvGridParSetASet::OnEndLabelEdit(const NvEndLabelEdit& notice)
{
    if (!notice.text || notice.row < 0)
        return;
    ValidateEdit(win::qt::FromQString(*notice.text), notice.row);
    SendToParent(VN_GRIDPARSETASET_CHANGED, GridCellParam(notice.row, notice.column), Handle());
}

void NvGridParSetASet::contextMenuEvent(QContextMenuEvent* event)
{
    // No menu, not even the table's own.
    event->accept();
}
