#include "setup/params/CParameterListCtrl.h"

#include "setup/params/ItemRowsModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

RowColors RowDrawColors(bool connected, bool selected)
{
    const QColor blue(0, 0, 255);
    const QColor white(255, 255, 255);
    if (connected == selected)
        return {blue, white};
    return {white, blue};
}

namespace {

class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(CParameterListCtrl* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const RowColors colors = list_->ColorsOfRow(index.row());
        painter->save();
        painter->fillRect(option.rect, colors.back);
        QRect area = option.rect.adjusted(2, 0, -2, 0);
        if (index.column() == 0) {
            const QPixmap pixmap = index.data(Qt::DecorationRole).value<QPixmap>();
            painter->drawPixmap(area.left(), area.top() + (area.height() - 16) / 2, pixmap);
            area.setLeft(area.left() + 18);
        }
        QColor text = colors.text;
        if (index.column() >= 3 && list_->IsRowHighlighted(index.row()))
            text = kHighlightColor;
        painter->setPen(text);
        const auto alignment = index.column() >= 3 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        const QString shown = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, area.width());
        painter->drawText(area, static_cast<int>(alignment), shown);
        painter->restore();
    }

private:
    CParameterListCtrl* list_;
};

}  // namespace

CParameterListCtrl::CParameterListCtrl(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new RowDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
}

void CParameterListCtrl::SetConnected(bool connected)
{
    connected_ = connected;
    const RowColors colors = RowDrawColors(connected, false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, colors.back);
    palette.setColor(QPalette::Text, colors.text);
    setPalette(palette);
    viewport()->update();
}

RowColors CParameterListCtrl::ColorsOfRow(int row) const
{
    const bool selected = selectionModel() && selectionModel()->isRowSelected(row, QModelIndex());
    return RowDrawColors(connected_, selected);
}

void CParameterListCtrl::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid() || !model())
        return;
    const int last = model()->columnCount() - 1;
    const QRect row =
        visualRect(model()->index(current.row(), 0)).united(visualRect(model()->index(current.row(), last)));
    QPainter painter(viewport());
    QPen pen(ColorsOfRow(current.row()).text, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(row.adjusted(0, 0, -1, -1));
}

bool CParameterListCtrl::IsRowHighlighted(int row) const
{
    const auto* rows = dynamic_cast<const ItemRowsModel*>(model());
    if (!connected_ || !rows || row < 0 || row >= rows->rowCount())
        return false;
    const QStringList& texts = rows->Row(row).texts;
    return texts.size() > 4 && texts[3] != texts[4];
}
