#include "setup/ui/NvListCtrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// A row's own colours live on its first cell.
constexpr int kRowBackgroundRole = Qt::UserRole + 100;
constexpr int kRowTextRole = Qt::UserRole + 101;

int SelectionEnd(const QLineEdit& edit)
{
    return edit.hasSelectedText() ? edit.selectionEnd() : edit.cursorPosition();
}

}  // namespace

ListCell HitTestListCell(const std::vector<ListCellSpan>& rows, const std::vector<ListCellSpan>& columns, int x,
                         int y)
{
    ListCell hit;
    if (columns.empty())
        return hit;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (y >= rows[r].first && y < rows[r].last) {
            hit.row = static_cast<int>(r);
            break;
        }
    }
    if (hit.row < 0)
        return hit;
    if (columns.size() == 1 || x < columns[1].first) {
        hit.column = 0;
        return hit;
    }
    for (size_t c = 1; c < columns.size(); ++c) {
        if (x >= columns[c].first && x <= columns[c].last) {
            hit.column = static_cast<int>(c);
            return hit;
        }
    }
    return ListCell{};
}

ListMove ArrowKeyMove(int qtKey, const ListKeyState& s)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return s.column > 0 && s.editorHasFocus && s.selectionEnd == 0 ? ListMove::Left : ListMove::None;
    case Qt::Key_Right:
        return s.column < s.columnCount - 1 && s.editorHasFocus && s.selectionEnd >= s.textLength
                   ? ListMove::Right
                   : ListMove::None;
    case Qt::Key_Up:
        return s.row > 0 ? ListMove::Up : ListMove::None;
    case Qt::Key_Down:
        return s.row < s.rowCount - 1 ? ListMove::Down : ListMove::None;
    default:
        return ListMove::None;
    }
}

// Draws a row as the list shows it: its colours, a one-pixel frame per cell
// (the current cell of the selected row framed in blue), the text centred.
class NvListCtrlDelegate : public QStyledItemDelegate {
public:
    explicit NvListCtrlDelegate(NvListCtrl* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool enabled = list_->isEnabled();
        QColor background = list_->palette().color(QPalette::Base);
        QColor text = list_->palette().color(QPalette::Text);
        const QModelIndex first = index.siblingAtColumn(0);
        if (!enabled) {
            background = list_->palette().color(QPalette::Button);
            text = list_->palette().color(QPalette::Disabled, QPalette::Text);
        } else if (first.data(kRowBackgroundRole).isValid()) {
            background = first.data(kRowBackgroundRole).value<QColor>();
            text = first.data(kRowTextRole).value<QColor>();
        }
        const bool selected = enabled && (option.state & QStyle::State_Selected);
        const bool current = selected && index.column() == list_->GetCurrentColumn();
        const QRect r = option.rect;
        painter->save();
        painter->fillRect(r, background);
        if (current) {
            painter->setPen(NvListCtrl::kCurrentCellFrameColor);
            painter->drawRect(r.adjusted(0, 0, -1, -1));
            text = NvListCtrl::kSelectedRowTextColor;
        } else {
            painter->setPen(background);
            painter->drawLine(r.topLeft(), r.topRight());
            painter->drawLine(r.topLeft(), r.bottomLeft());
            painter->setPen(NvListCtrl::kCellFrameColor);
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            painter->drawLine(r.topRight(), r.bottomRight());
        }
        painter->setPen(text);
        painter->setFont(list_->font());
        const QRect textRect = r.adjusted(2, 1, -2, -1);
        const QString shown =
            painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width());
        painter->drawText(textRect, Qt::AlignCenter, shown);
        painter->restore();
    }

private:
    NvListCtrl* list_;
};

NvListCtrl::NvListCtrl(QWidget* parent) : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    verticalHeader()->hide();
    setItemDelegate(new NvListCtrlDelegate(this));
    connect(this, &QTableWidget::itemSelectionChanged, this, &NvListCtrl::OnSelectionChanged);
    // The list hands the focus it gets from its own editor straight back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (m_Editor && old == m_Editor && (now == this || now == viewport()))
            m_Editor->setFocus(Qt::OtherFocusReason);
    });
}

void NvListCtrl::SetEditLimit(int limit)
{
    m_EditLimit = limit;
    if (m_Editor)
        OpenEditor();
}

void NvListCtrl::SetRowColors(int row, const NvListCtrlItemData& colors)
{
    QTableWidgetItem* first = item(row, 0);
    if (!first) {
        if (row < 0 || row >= rowCount() || columnCount() == 0)
            return;
        first = new QTableWidgetItem;
        setItem(row, 0, first);
    }
    first->setData(kRowBackgroundRole, colors.background);
    first->setData(kRowTextRole, colors.text);
}

void NvListCtrl::ClearRowColors(int row)
{
    if (QTableWidgetItem* first = item(row, 0)) {
        first->setData(kRowBackgroundRole, QVariant());
        first->setData(kRowTextRole, QVariant());
    }
}

QRect NvListCtrl::CellRect(int row, int column) const
{
    return visualRect(model()->index(row, column)).adjusted(1, 1, -1, -1);
}

bool NvListCtrl::EditorHasFocus() const
{
    return m_Editor && m_Editor->hasFocus();
}

void NvListCtrl::PlaceEditor()
{
    if (!m_Editor)
        return;
    // Rows or columns taken away under the current cell: no cell to edit.
    if (m_CurrentRow >= rowCount() || m_CurrentColumn >= columnCount()) {
        m_Editor->hide();
        return;
    }
    m_Editor->setGeometry(CellRect(m_CurrentRow, m_CurrentColumn));
}

void NvListCtrl::OpenEditor()
{
    if (m_CurrentRow >= rowCount() || m_CurrentColumn >= columnCount())
        return;
    if (!m_Editor) {
        m_Editor = new QLineEdit(viewport());
        m_Editor->setObjectName(QString::number(kEditorId));
        m_Editor->setFrame(false);
        m_Editor->setAlignment(Qt::AlignCenter);
        QPalette colors = m_Editor->palette();
        colors.setColor(QPalette::Base, kEditorBackgroundColor);
        colors.setColor(QPalette::Text, kEditorTextColor);
        m_Editor->setPalette(colors);
        m_Editor->installEventFilter(this);
    }
    m_Editor->setMaxLength(m_EditLimit > 0 ? m_EditLimit : 32767);
    PlaceEditor();
    m_Editor->setFont(font());
    const QTableWidgetItem* cell = item(m_CurrentRow, m_CurrentColumn);
    m_Editor->setText(cell ? cell->text() : QString());
    m_Editor->selectAll();
    m_Editor->show();
    m_Editor->setFocus(Qt::OtherFocusReason);
}

void NvListCtrl::OnSelectionChanged()
{
    const QList<QTableWidgetItem*> chosen = selectedItems();
    int row = -1;
    if (!chosen.isEmpty())
        row = chosen.front()->row();
    else if (selectionModel() && !selectionModel()->selectedRows().isEmpty())
        row = selectionModel()->selectedRows().front().row();
    if (row < 0)
        return;
    m_CurrentRow = row;
    OpenEditor();
}

void NvListCtrl::SelectOnlyRow(int row)
{
    m_CurrentRow = row;
    selectRow(row);
    OpenEditor();
    viewport()->update();
}

void NvListCtrl::MoveToColumn(int column)
{
    m_CurrentColumn = column;
    OpenEditor();
    viewport()->update();
}

ListKeyState NvListCtrl::KeyState() const
{
    ListKeyState state;
    state.row = m_CurrentRow;
    state.column = m_CurrentColumn;
    state.rowCount = rowCount();
    state.columnCount = columnCount();
    state.editorHasFocus = EditorHasFocus();
    if (m_Editor) {
        state.selectionEnd = SelectionEnd(*m_Editor);
        state.textLength = static_cast<int>(m_Editor->text().size());
    }
    return state;
}

bool NvListCtrl::HandleKeyPress(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (EditorHasFocus() && m_CurrentRow < rowCount() && m_CurrentColumn < columnCount()) {
            QTableWidgetItem* cell = item(m_CurrentRow, m_CurrentColumn);
            if (!cell) {
                cell = new QTableWidgetItem;
                setItem(m_CurrentRow, m_CurrentColumn, cell);
            }
            cell->setText(m_Editor->text());
            emit ValueCommitted(m_CurrentRow, m_CurrentColumn);
            if (m_Editor)
                m_Editor->selectAll();
        }
        return true;
    }
    switch (ArrowKeyMove(key, KeyState())) {
    case ListMove::Left:
        MoveToColumn(m_CurrentColumn - 1);
        return true;
    case ListMove::Right:
        MoveToColumn(m_CurrentColumn + 1);
        return true;
    case ListMove::Up:
        SelectOnlyRow(m_CurrentRow - 1);
        return true;
    case ListMove::Down:
        SelectOnlyRow(m_CurrentRow + 1);
        return true;
    case ListMove::None:
        break;
    }
    return false;
}

bool NvListCtrl::HandleKeyRelease(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)
        return false;
    if (m_Editor)
        m_Editor->selectAll();
    return true;
}

bool NvListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Editor) {
        if (event->type() == QEvent::KeyPress && HandleKeyPress(static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat() &&
            HandleKeyRelease(static_cast<QKeyEvent*>(event)))
            return true;
        // The list's own Enter belongs to it, never to a dialog's default
        // button.
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

void NvListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (HandleKeyPress(event)) {
        event->accept();
        return;
    }
    const int key = event->key();
    // At the edges the arrows change nothing.
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void NvListCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit ContextMenuRequested(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    std::vector<ListCellSpan> rows;
    std::vector<ListCellSpan> columns;
    const int probeColumn = columnCount() > 1 ? 1 : 0;
    for (int r = 0; r < rowCount(); ++r) {
        const QRect cell = visualRect(model()->index(r, probeColumn));
        rows.push_back({cell.top(), cell.top() + cell.height()});
    }
    for (int c = 0; c < columnCount(); ++c) {
        const int left = columnViewportPosition(c);
        columns.push_back({left, left + columnWidth(c)});
    }
    const QPoint at = event->position().toPoint();
    const ListCell hit = HitTestListCell(rows, columns, at.x(), at.y());
    if (hit.row >= 0 && (hit.row != m_CurrentRow || hit.column != m_CurrentColumn || !m_Editor)) {
        m_CurrentRow = hit.row;
        m_CurrentColumn = hit.column;
        OpenEditor();
        viewport()->update();
    }
    QTableWidget::mousePressEvent(event);
}

void NvListCtrl::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    PlaceEditor();
}

void NvListCtrl::updateGeometries()
{
    QTableWidget::updateGeometries();
    PlaceEditor();
}
