#include "setup/ui/CViewPropertyPage.h"

#include "platform/win/qt/QtHost.h"
#include "setup/core/LanguageLibrary.h"

CViewPropertyPage::CViewPropertyPage(int dialogId, QWidget* parent) : QWidget(parent), m_DialogId(dialogId)
{
    setObjectName(QString::number(dialogId));
    setWindowTitle(win::qt::ToQString(CurrentLanguageLibrary()->GetDialogCaption(dialogId)));
}

void CViewPropertyPage::DoDataExchange(bool) {}

void CViewPropertyPage::GetPageRect(QRect* out) const
{
    if (!out)
        return;
    *out = QRect(QPoint(0, 0), sizeHint().expandedTo(QSize(0, 0)));
}

void CViewPropertyPage::EnablePage(bool enable)
{
    m_PageEnabled = enable;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(enable);
}
