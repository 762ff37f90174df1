#include "setup/ui/CViewPropertySheet.h"

#include "setup/ui/CPropPgFormView.h"
#include "setup/ui/CViewPropertyPage.h"

#include <QLayout>
#include <QTabBar>

CViewPropertySheet::CViewPropertySheet()
{
    // Every tab shows whole: the sheet's natural width takes the tab row in.
    setUsesScrollButtons(false);
    connect(this, &QTabWidget::currentChanged, this, &CViewPropertySheet::OnCurrentChanged);
}

void CViewPropertySheet::AddPage(CViewPropertyPage* page)
{
    if (!page)
        return;
    addTab(page, page->windowTitle());
    if (count() == 1)
        m_PreviousPage = 0;
}

void CViewPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= count())
        return;
    QWidget* page = widget(index);
    const bool shown = index == currentIndex();
    m_Removing = true;
    removeTab(index);
    m_Removing = false;
    // The stack keeps the widget as its child: give it back to no one, so the
    // sheet never deletes a page its owner holds.
    page->hide();
    page->setParent(nullptr);
    if (index < m_PreviousPage)
        --m_PreviousPage;
    if (count() == 0) {
        m_PreviousPage = 0;
        return;
    }
    if (shown || m_PreviousPage >= count()) {
        m_PreviousPage = currentIndex() < 0 ? 0 : currentIndex();
        emit PageChanged(m_PreviousPage);
    }
}

void CViewPropertySheet::RemovePage(CViewPropertyPage* page)
{
    RemovePage(page ? indexOf(page) : -1);
}

CViewPropertyPage* CViewPropertySheet::GetPage(int index) const
{
    return qobject_cast<CViewPropertyPage*>(widget(index));
}

bool CViewPropertySheet::Create(QWidget* parent, uint32_t style, uint32_t)
{
    if (!parent)
        return false;
    // In a view the sheet sits in the view's scrolled content, beside the
    // form.
    if (auto* view = qobject_cast<CPropPgFormView*>(parent))
        parent = view->widget();
    setParent(parent);
    const QSize natural = sizeHint();
    const int tabRow = count() > 0 ? tabBar()->tabRect(0).height() : tabBar()->sizeHint().height();
    m_CreationSize = QSize(natural.width(), natural.height() + tabRow);
    m_PreviousPage = currentIndex() < 0 ? 0 : currentIndex();
    m_Created = true;
    setVisible((style & kVisibleStyle) != 0);
    return true;
}

int CViewPropertySheet::GetSecondTabHeight() const
{
    return count() > 1 ? tabBar()->tabRect(1).height() : 0;
}

void CViewPropertySheet::RecalcLayout()
{
    if (QLayout* own = layout())
        own->activate();
    updateGeometry();
    update();
}

void CViewPropertySheet::SetLayoutFlag(int flag)
{
    m_LayoutFlag = flag;
    QMetaObject::invokeMethod(this, &CViewPropertySheet::RecalcLayout, Qt::QueuedConnection);
}

void CViewPropertySheet::EnableTabChange(bool allowed)
{
    m_TabChangeAllowed = allowed;
}

void CViewPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= count())
        return;
    const bool allowed = m_TabChangeAllowed;
    m_TabChangeAllowed = true;
    setCurrentIndex(index);
    m_TabChangeAllowed = allowed;
}

void CViewPropertySheet::OnCurrentChanged(int index)
{
    // A removal settles the page shown itself.
    if (m_Removing || index < 0 || index == m_PreviousPage)
        return;
    if (m_TabChangeAllowed) {
        m_PreviousPage = index;
        emit PageChanged(index);
        return;
    }
    // Refused: back to the page that was showing, once this change is done.
    QMetaObject::invokeMethod(
        this, [this] { setCurrentIndex(m_PreviousPage); }, Qt::QueuedConnection);
}
