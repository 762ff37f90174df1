#include "setup/ui/CComboInListView.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>

CComboInListView::CComboInListView(int row, int column, const QStringList& choices)
    : m_Row(row), m_Column(column), m_Choices(choices)
{
}

bool CComboInListView::Create(QWidget* list, const QRect& rect, int id)
{
    if (!list)
        return false;
    setParent(list);
    setObjectName(QString::number(id));
    setGeometry(rect);
    setFont(list->font());
    addItems(m_Choices);
    setCurrentIndex(-1);
    show();
    setFocus(Qt::OtherFocusReason);
    return true;
}

bool CComboInListView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        if (IsEndKey(static_cast<QKeyEvent*>(event)->key())) {
            event->accept();
            return true;
        }
    }
    return QComboBox::event(event);
}

void CComboInListView::keyPressEvent(QKeyEvent* event)
{
    if (!EndOnKey(event))
        QComboBox::keyPressEvent(event);
}

void CComboInListView::showPopup()
{
    if (QAbstractItemView* list = view())
        list->installEventFilter(this);
    QComboBox::showPopup();
}

bool CComboInListView::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in the open list cancels the edit as it closes the list.
    if (watched == view() && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        m_Escape = true;
    return QComboBox::eventFilter(watched, event);
}

void CComboInListView::hidePopup()
{
    QComboBox::hidePopup();
    // Closing the drop-down ends the edit, but not here: a pick by Enter or
    // by the mouse becomes the combo's choice only after the list is hidden.
    if (m_Finished || m_Ending)
        return;
    m_Ending = true;
    QMetaObject::invokeMethod(this, &CComboInListView::EndAfterPopup, Qt::QueuedConnection);
}

void CComboInListView::EndAfterPopup()
{
    if (m_Finished)
        return;
    if (QWidget* list = parentWidget())
        list->setFocus(Qt::OtherFocusReason);
    Finish();
}

void CComboInListView::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The combo's own drop-down takes the focus while it is open.
    if (event->reason() == Qt::PopupFocusReason || (view() && view()->isVisible()))
        return;
    Finish();
}

void CComboInListView::Finish()
{
    if (m_Finished)
        return;
    m_Finished = true;
    const int choice = currentIndex();
    if (choice != -1) {
        NvEndLabelEdit notice;
        notice.editorId = objectName().toInt();
        notice.row = m_Row;
        notice.column = m_Column;
        const QString chosen = currentText();
        if (!m_Escape)
            notice.text = chosen;
        notice.textLength = static_cast<int>(chosen.size());
        notice.hasChoice = true;
        notice.choice = choice;
        emit EndLabelEdit(notice);
    }
    hide();
    deleteLater();
}
