#include "setup/ui/StatusBarLogic.h"

#include <Qt>

#include <algorithm>

int QtTextFlags(uint32_t format)
{
    int flags = 0;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        flags |= Qt::AlignVCenter;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    if (format & DT_SINGLELINE)
        flags |= Qt::TextSingleLine;
    else if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    return flags;
}

int StepScrollOffset(int offset, int extent, int restart)
{
    ++offset;
    if (offset > extent)
        offset = restart;
    return offset;
}

std::vector<QRect> LayoutPaneRects(const std::vector<PaneLayoutInput>& panes, QSize client, int reservedRight,
                                   StatusBarBorders borders)
{
    std::vector<QRect> rects;
    if (panes.empty())
        return rects;
    int total = 0;
    for (const PaneLayoutInput& pane : panes)
        total += std::max(0, pane.width) + 2 * kPaneMargin;
    total += borders.spacing * static_cast<int>(panes.size() - 1);
    const int available = client.width() - borders.horizontal - reservedRight;
    int extra = std::max(0, available - total);
    const int top = borders.vertical;
    const int height = std::max(0, client.height() - borders.vertical - 1);
    int x = borders.horizontal;
    for (const PaneLayoutInput& pane : panes) {
        int width = std::max(0, pane.width) + 2 * kPaneMargin;
        if (pane.stretch && extra > 0) {
            width += extra;
            extra = 0;
        }
        rects.emplace_back(x, top, width, height);
        x += width + borders.spacing;
    }
    return rects;
}

QPoint AlignBitmap(const QRect& rect, QSize bitmap, uint32_t mode)
{
    int x = rect.left();
    int y = rect.top();
    if (mode & kBitmapRight)
        x = rect.left() + rect.width() - bitmap.width();
    if (mode & kBitmapCenterH)
        x = rect.left() + (rect.width() - bitmap.width()) / 2;
    if (mode & kBitmapBottom)
        y = rect.top() + rect.height() - bitmap.height();
    if (mode & kBitmapCenterV)
        y = rect.top() + (rect.height() - bitmap.height()) / 2;
    return {x, y};
}

std::vector<QRect> PlaceTipRects(QSize client, const std::vector<QRect>& itemRects)
{
    if (client.width() <= 0 || client.height() <= 0)
        return {};
    std::vector<QRect> tips = itemRects;
    if (!tips.empty())
        tips.front().setLeft(0);
    return tips;
}

std::string LinePaneString(const std::string& caption, const std::string& text)
{
    return caption.empty() ? text : caption + ": " + text;
}

std::vector<std::vector<QRect>> LayoutStatusLines(const std::vector<StatusLineInput>& lines, int clientWidth,
                                                  StatusBarBorders borders)
{
    std::vector<std::vector<QRect>> rects;
    const int s = borders.spacing;
    int top = s;
    for (size_t l = 0; l < lines.size(); ++l) {
        const bool last = l + 1 == lines.size();
        const int bottom = top + lines[l].height + (last ? 0 : s / 2);
        std::vector<QRect> panes;
        int left = borders.horizontal / 2;
        const auto& widths = lines[l].textWidths;
        for (size_t p = 0; p < widths.size(); ++p) {
            const int right = p + 1 == widths.size() ? clientWidth : left + widths[p] + kLinePanePadding;
            panes.push_back(QRect(left, top, std::max(0, right - left), bottom - top));
            left = right + s;
        }
        rects.push_back(std::move(panes));
        top = bottom + s / 2;
    }
    return rects;
}

int StatusLinesHeight(const std::vector<int>& lineHeights, StatusBarBorders borders)
{
    int height = borders.vertical;
    for (int h : lineHeights)
        height += h + borders.spacing;
    return height;
}
