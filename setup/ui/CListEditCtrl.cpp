#include "setup/ui/CListEditCtrl.h"

#include <QFocusEvent>

#include <algorithm>

CListEditCtrl::CListEditCtrl(int row, int column, const QString& initialText)
    : m_Row(row), m_Column(column), m_InitialText(initialText)
{
}

bool CListEditCtrl::Create(QWidget* list, const QRect& rect, int id)
{
    if (!list)
        return false;
    setParent(list);
    setObjectName(QString::number(id));
    setFrame(false);
    setGeometry(rect);
    setFont(list->font());
    setText(m_InitialText);
    connect(this, &QLineEdit::textEdited, this, &CListEditCtrl::Grow);
    show();
    setFocus(Qt::OtherFocusReason);
    setCursorPosition(0);
    deselect();
    return true;
}

bool CListEditCtrl::event(QEvent* event)
{
    // Enter, Delete, Escape and every Ctrl key belong to the editor: no
    // shortcut and no dialog button may take them first.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        if (IsEndKey(code) || code == Qt::Key_Delete || (key->modifiers() & Qt::ControlModifier)) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CListEditCtrl::keyPressEvent(QKeyEvent* event)
{
    if (!EndOnKey(event))
        QLineEdit::keyPressEvent(event);
}

void CListEditCtrl::Grow()
{
    QWidget* list = parentWidget();
    if (!list)
        return;
    const int needed = fontMetrics().horizontalAdvance(text()) + kGrowMargin;
    if (needed <= contentsRect().width())
        return;
    const int right = std::min(geometry().left() + needed, list->contentsRect().right() + 1);
    resize(std::max(right - geometry().left(), width()), height());
}

void CListEditCtrl::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A context menu or a popup takes the focus only for a while.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    Finish();
}

void CListEditCtrl::Finish()
{
    if (m_Finished)
        return;
    m_Finished = true;
    NvEndLabelEdit notice;
    notice.editorId = objectName().toInt();
    notice.row = m_Row;
    notice.column = m_Column;
    const QString typed = text();
    if (!m_Escape)
        notice.text = typed;
    notice.textLength = static_cast<int>(typed.size());
    emit EndLabelEdit(notice);
    hide();
    deleteLater();
}
