#include "platform/chart/ChartPage.h"

#include <QColor>
#include <QPainter>

#include <cmath>

namespace chart {

Page::~Page() = default;

void Page::Create()
{
    if (created_)
        return;
    created_ = true;  // before the graphs, so a re-entering call adds none
    CreateGraphs();
}

QRect Page::PlaceOf(const Graph& graph, const QRect& target)
{
    const QRectF f = graph.PageFraction();
    const auto at = [](double origin, double span, double fraction) {
        return static_cast<int>(std::lround(origin + span * fraction));
    };
    const int left = at(target.left(), target.width(), f.left());
    const int top = at(target.top(), target.height(), f.top());
    const int right = at(target.left(), target.width(), f.right());
    const int bottom = at(target.top(), target.height(), f.bottom());
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void Page::Layout(const QRect& target)
{
    for (const auto& graph : graphs_)
        graph->Layout(PlaceOf(*graph, target));
}

void Page::Paint(QPainter& painter, const QRect& target)
{
    painter.fillRect(target, QColor(static_cast<int>(background_ & 0xFF), static_cast<int>(background_ >> 8 & 0xFF),
                                    static_cast<int>(background_ >> 16 & 0xFF)));
    for (const auto& graph : graphs_)
        graph->Paint(painter, PlaceOf(*graph, target));
}

Graph* Page::GraphAt(QPoint pixel) const
{
    for (auto it = graphs_.rbegin(); it != graphs_.rend(); ++it) {
        if ((*it)->GraphRect().contains(pixel))
            return it->get();
    }
    return nullptr;
}

}  // namespace chart
