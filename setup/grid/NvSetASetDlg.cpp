#include "setup/grid/NvSetASetDlg.h"

#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"

#include <QVBoxLayout>

NvSetASetDlg::NvSetASetDlg(QWidget* parent) : QDialog(parent), QtWindow(this)
{
    setObjectName(QString::number(kDialogId));
    m_Grid = new NvGridParSetASet(this);
    m_Grid->setObjectName(QString::number(kGridId));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Grid);
    QMargins margins = layout->contentsMargins();
    margins.setBottom(kBottomMargin);
    layout->setContentsMargins(margins);
}

NvSetASetDlg::~NvSetASetDlg()
{
    Unregister();
}

bool NvSetASetDlg::InitDialog()
{
    if (m_Drive < 0) {
        m_Grid->hide();
        return false;
    }
    setWindowTitle(win::qt::ToQString(m_Mnemonic));
    m_Grid->setShowGrid(true);
    m_Grid->Bind(m_Drive, m_Mnemonic);
    m_Grid->Refresh(-1);
    adjustSize();
    return true;
}

int NvSetASetDlg::exec()
{
    InitDialog();
    return QDialog::exec();
}

win::LRESULT NvSetASetDlg::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_APPNOTIFY) {
        if (wParam == APPN_VALUESREAD && m_Drive >= 0)
            m_Grid->Refresh(-1);
        return 0;
    }
    if (msg == VN_GRIDPARSETASET_CHANGED && (wParam & 0xFFFF) == 1 && m_Drive >= 0 &&
        lParam == static_cast<win::LPARAM>(m_Grid->Id())) {
        // A typed value the grid accepted: write it to its set. A row that
        // still shows the stored value has nothing to write.
        const int set = static_cast<int>(wParam >> 16);
        std::string stored;
        std::string shown = m_Grid->GetCellText(set, 1);
        if (set >= 0 && set < NvGridParSetASet::kSets &&
            NvTarvikInfo::GetParameterText(m_Drive, stored, m_Mnemonic, set) && shown != stored) {
            NvTarvikInfo::SetParameter(m_Drive, shown, m_Mnemonic, set);
            m_Grid->Refresh(-1);
        }
        return 0;
    }
    return QtWindow::OnMessage(msg, wParam, lParam);
}

void RunSetASetDialog(int drive, const std::string& mnemonic)
{
    NvSetASetDlg dialog(nullptr);
    dialog.m_Drive = drive;
    dialog.m_Mnemonic = mnemonic;
    dialog.exec();
}
