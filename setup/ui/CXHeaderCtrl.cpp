#include "setup/ui/CXHeaderCtrl.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

HeaderItemLayout LayoutHeaderItem(const QRect& rect, int spacing, const QSize& imageSize, int imageIndex,
                                  const QSize& bitmapSize, bool hasText)
{
    HeaderItemLayout layout;
    // The vertical centre as the item's height halves it.
    const int middle = rect.top() + rect.height() / 2;
    QRect rest = rect;
    if (imageIndex != 0 && !imageSize.isEmpty() && rect.width() > 0) {
        const int width = std::min(imageSize.width(), rect.width());
        layout.image = QRect(rect.left(), middle - imageSize.height() / 2, width, imageSize.height());
        rest.setLeft(rect.left() + width + spacing);
    }
    int textRight = rest.right();
    if (!bitmapSize.isEmpty() && rest.width() > 0 && bitmapSize.width() <= rest.width()) {
        layout.bitmap = QRect(rest.right() - bitmapSize.width() + 1, middle - bitmapSize.height() / 2,
                              bitmapSize.width(), bitmapSize.height());
        textRight = layout.bitmap.left() - spacing - 1;
    }
    if (hasText && textRight >= rest.left())
        layout.text = QRect(QPoint(rest.left(), rect.top()), QPoint(textRight, rect.bottom()));
    return layout;
}

CXHeaderCtrl::CXHeaderCtrl(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {}

void CXHeaderCtrl::SetImageList(const QList<QPixmap>& images)
{
    m_Images = images;
    m_ImageSize = images.isEmpty() ? QSize(0, 0) : images.front().size();
    viewport()->update();
}

int CXHeaderCtrl::DrawItem(QPainter& painter, const QRect& rect, int logicalIndex) const
{
    QAbstractItemModel* data = model();
    const int imageIndex = data->headerData(logicalIndex, orientation(), kHeaderImageRole).toInt();
    const QPixmap bitmap = data->headerData(logicalIndex, orientation(), kHeaderBitmapRole).value<QPixmap>();
    const QString text = data->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const bool hasImage = imageIndex >= 0 && imageIndex < m_Images.size();
    const HeaderItemLayout layout = LayoutHeaderItem(rect, kSpacing, hasImage ? m_ImageSize : QSize(),
                                                     imageIndex, bitmap.size(), !text.isEmpty());
    if (!layout.image.isEmpty())
        painter.drawPixmap(layout.image.topLeft(), m_Images[imageIndex], QRect(QPoint(0, 0), layout.image.size()));
    if (!layout.bitmap.isEmpty())
        painter.drawPixmap(layout.bitmap.topLeft(), bitmap);
    if (layout.text.isEmpty())
        return 0;
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, layout.text.width());
    painter.drawText(layout.text, Qt::AlignCenter | Qt::TextSingleLine, shown);
    return std::min(painter.fontMetrics().horizontalAdvance(shown), layout.text.width());
}

void CXHeaderCtrl::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPalette& colors = palette();
    const QColor face = colors.color(QPalette::Button);
    const QColor highlight = colors.color(QPalette::Light);
    const QColor shadow = colors.color(QPalette::Dark);
    painter.fillRect(event->rect(), face);
    if (!model())
        return;
    painter.setFont(font());
    int total = 0;
    const int items = count();
    int lastShown = -1;
    for (int visual = 0; visual < items; ++visual) {
        if (!isSectionHidden(logicalIndex(visual)))
            lastShown = visual;
    }
    for (int visual = 0; visual < items; ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical))
            continue;
        const int size = sectionSize(logical);
        total += size;
        const int position = sectionViewportPosition(logical);
        const QRect item = orientation() == Qt::Horizontal ? QRect(position, 0, size, viewport()->height())
                                                           : QRect(0, position, viewport()->width(), size);
        painter.setPen(colors.color(QPalette::ButtonText));
        DrawItem(painter, item.adjusted(kSpacing, 0, -kSpacing, 0), logical);
        if (visual != lastShown && orientation() == Qt::Horizontal) {
            const int right = item.left() + item.width();
            painter.setPen(shadow);
            painter.drawLine(right - 2, item.top() + 2, right - 2, item.bottom() - 2);
            painter.setPen(highlight);
            painter.drawLine(right - 1, item.top() + 2, right - 1, item.bottom() - 2);
        }
    }
    if (total <= 0)
        return;
    QRect frame = viewport()->rect();
    if (orientation() == Qt::Horizontal)
        frame.setWidth(std::min(frame.width(), total - offset()));
    else
        frame.setHeight(std::min(frame.height(), total - offset()));
    painter.setPen(highlight);
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    painter.setPen(shadow);
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomRight());
}
