#include "setup/ui/NvBitABitDlg.h"

#include "setup/ui/DialogSupport.h"
#include "setup/core/NvTarvikInfo.h"

#include <QVBoxLayout>

namespace {

// Room below the grid.
constexpr int kBottomMargin = 10;

}  // namespace

NvBitABitDlg::NvBitABitDlg(QWidget* parent) : QDialog(parent), QtWindow(this)
{
    setObjectName(QString::number(kDialogId));
    grid_ = MakeBitGrid(this, Id());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_->Widget());
    QMargins margins = layout->contentsMargins();
    margins.setBottom(kBottomMargin);
    layout->setContentsMargins(margins);
    grid_->Widget()->hide();
}

NvBitABitDlg::~NvBitABitDlg()
{
    Unregister();
}

int NvBitABitDlg::exec()
{
    Populate();
    return QDialog::exec();
}

void NvBitABitDlg::Populate()
{
    if (m_Drive >= 0) {
        setWindowTitle(Cp1252Text(m_Parameter));
        grid_->Widget()->show();
        if (grid_->Bind(m_Drive, m_Parameter, NvTarvikInfo::GetActiveSet(m_Drive), kBitMask) >= 0)
            grid_->Refresh();
        adjustSize();
    }
}

win::LRESULT NvBitABitDlg::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_APPNOTIFY && wParam == APPN_VALUESREAD) {
        if (m_Drive >= 0)
            grid_->Refresh();
        return 0;
    }
    return QtWindow::OnMessage(msg, wParam, lParam);
}
