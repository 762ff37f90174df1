#include "platform/chart/ChartGraph.h"

#include <QColor>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace chart {

namespace {

// Ticks and grid lines drawn at most per axis, whatever the spacing.
constexpr int kMaxTicks = 2000;
constexpr double kTickPixels = 4.0;

QColor ToQColor(Rgb rgb)
{
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb >> 16 & 0xFF));
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    double t = 0;
    if (length2 > 0)
        t = std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length2, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

bool Finite(double value)
{
    return std::isfinite(value);
}

}  // namespace

Graph::Graph(QRectF pageFraction) : pageFraction_(pageFraction)
{
    font_.setPointSize(8);
}

Graph::~Graph() = default;

void Graph::SetPlotArea(QRectF fraction, Rgb background, bool framed)
{
    plotFraction_ = fraction.normalized();
    plotBackground_ = background;
    framed_ = framed;
}

void Graph::SetScale(double xMin, double yMin, double xMax, double yMax)
{
    xMin_ = xMin;
    yMin_ = yMin;
    xMax_ = xMax;
    yMax_ = yMax;
}

void Graph::SetAxesCrossing(double x, double y)
{
    crossX_ = x;
    crossY_ = y;
}

void Graph::SetLineAttributes(int style, int width, Rgb color)
{
    current_ = {style, width, color};
}

ObjectId Graph::Add(Object object)
{
    if (nextId_ == 0)
        return 0;  // every id is taken
    object.line = current_;
    object.font = font_;
    const ObjectId id = nextId_;
    nextId_ = static_cast<ObjectId>(nextId_ + 1);
    objects_.emplace(id, std::move(object));
    return id;
}

ObjectId Graph::AddXAxis(double tickSpacing)
{
    Object axis(ObjectKind::XAxis);
    axis.tick = tickSpacing;
    axis.axisState = {xMin_, xMax_, crossY_};
    return Add(std::move(axis));
}

ObjectId Graph::AddYAxis(double tickSpacing)
{
    Object axis(ObjectKind::YAxis);
    axis.tick = tickSpacing;
    axis.axisState = {yMin_, yMax_, crossX_};
    return Add(std::move(axis));
}

ObjectId Graph::AddGrid(ObjectId axis)
{
    const Object* target = Find(axis);
    if (!target || (target->kind != ObjectKind::XAxis && target->kind != ObjectKind::YAxis))
        return 0;
    Object grid(ObjectKind::Grid);
    grid.axis = axis;
    return Add(std::move(grid));
}

ObjectId Graph::AddPlot(const DataSet* data)
{
    Object plot(ObjectKind::Plot);
    plot.data = data;
    return Add(std::move(plot));
}

ObjectId Graph::AddMarker(bool vertical)
{
    Object marker(ObjectKind::Marker);
    marker.vertical = vertical;
    return Add(std::move(marker));
}

ObjectId Graph::AddLine(double x1, double y1, double x2, double y2)
{
    Object line(ObjectKind::Line);
    line.x1 = x1;
    line.y1 = y1;
    line.x2 = x2;
    line.y2 = y2;
    return Add(std::move(line));
}

ObjectId Graph::AddBar(double x1, double y1, double x2, double y2, Rgb fill)
{
    Object bar(ObjectKind::Bar);
    bar.x1 = x1;
    bar.y1 = y1;
    bar.x2 = x2;
    bar.y2 = y2;
    bar.fill = fill;
    return Add(std::move(bar));
}

ObjectId Graph::AddText(const QString& text, double x, double y, int placement)
{
    Object object(ObjectKind::Text);
    object.text = text;
    object.x1 = x;
    object.y1 = y;
    object.placement = placement;
    return Add(std::move(object));
}

Graph::Object* Graph::Find(ObjectId id)
{
    const auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
}

const Graph::Object* Graph::Find(ObjectId id) const
{
    const auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
}

std::optional<ObjectKind> Graph::KindOf(ObjectId id) const
{
    const Object* object = Find(id);
    return object ? std::optional<ObjectKind>(object->kind) : std::nullopt;
}

void Graph::Show(ObjectId id, bool show)
{
    if (Object* object = Find(id))
        object->shown = show;
}

bool Graph::IsShown(ObjectId id) const
{
    const Object* object = Find(id);
    return object && object->shown;
}

void Graph::SetColor(ObjectId id, Rgb color)
{
    if (Object* object = Find(id))
        object->line.color = color & 0xFFFFFF;
}

Rgb Graph::Color(ObjectId id) const
{
    const Object* object = Find(id);
    return object ? object->line.color : 0;
}

void Graph::SetStyle(ObjectId id, int style, int width)
{
    if (Object* object = Find(id)) {
        object->line.style = std::clamp(style, 0, 2);
        object->line.width = std::clamp(width, 0, 20);
    }
}

LineAttributes Graph::Attributes(ObjectId id) const
{
    const Object* object = Find(id);
    return object ? object->line : LineAttributes{};
}

void Graph::SetAttributes(ObjectId id, const LineAttributes& attributes)
{
    SetStyle(id, attributes.style, attributes.width);
    SetColor(id, attributes.color);
}

void Graph::SetText(ObjectId id, const QString& text)
{
    Object* object = Find(id);
    if (object && object->kind == ObjectKind::Text)
        object->text = text;
}

QString Graph::Text(ObjectId id) const
{
    const Object* object = Find(id);
    return object ? object->text : QString();
}

void Graph::MoveMarker(ObjectId id, double x, double y)
{
    Object* object = Find(id);
    if (object && object->kind == ObjectKind::Marker)
        object->x1 = object->vertical ? x : y;
}

double Graph::MarkerPosition(ObjectId id) const
{
    const Object* object = Find(id);
    return object && object->kind == ObjectKind::Marker ? object->x1 : 0.0;
}

void Graph::MoveLine(ObjectId id, double x1, double y1, double x2, double y2)
{
    Object* object = Find(id);
    if (object && (object->kind == ObjectKind::Line || object->kind == ObjectKind::Bar)) {
        object->x1 = x1;
        object->y1 = y1;
        object->x2 = x2;
        object->y2 = y2;
    }
}

QRectF Graph::LineCoordinates(ObjectId id) const
{
    const Object* object = Find(id);
    if (!object)
        return {};
    return QRectF(QPointF(object->x1, object->y1), QPointF(object->x2, object->y2));
}

void Graph::SetAxisRange(ObjectId axis, double minimum, double maximum)
{
    Object* object = Find(axis);
    if (object && (object->kind == ObjectKind::XAxis || object->kind == ObjectKind::YAxis)) {
        object->axisState.minimum = minimum;
        object->axisState.maximum = maximum;
    }
}

void Graph::SetAxisTicks(ObjectId axis, double spacing)
{
    Object* object = Find(axis);
    if (object && (object->kind == ObjectKind::XAxis || object->kind == ObjectKind::YAxis))
        object->tick = spacing;
}

void Graph::SetAxisPosition(ObjectId axis, double position)
{
    Object* object = Find(axis);
    if (object && (object->kind == ObjectKind::XAxis || object->kind == ObjectKind::YAxis))
        object->axisState.position = position;
}

AxisState Graph::ReadAxis(ObjectId axis) const
{
    const Object* object = Find(axis);
    return object ? object->axisState : AxisState{};
}

void Graph::AttachData(ObjectId plot, const DataSet* data)
{
    Object* object = Find(plot);
    if (!object || object->kind != ObjectKind::Plot)
        return;
    object->data = data;
    object->ownX.clear();
    object->ownY.clear();
}

void Graph::DetachData(ObjectId plot)
{
    Object* object = Find(plot);
    if (!object || object->kind != ObjectKind::Plot || !object->data || object->data == &object->own)
        return;
    const int count = object->data->Count();
    object->ownX.assign(object->data->X(), object->data->X() + count);
    object->ownY.assign(object->data->Y(), object->data->Y() + count);
    object->own = DataSet(object->ownX.data(), object->ownY.data(), count);
    object->data = &object->own;
}

const DataSet* Graph::DataOf(ObjectId plot) const
{
    const Object* object = Find(plot);
    return object && object->kind == ObjectKind::Plot ? object->data : nullptr;
}

void Graph::Layout(const QRect& graphPixels)
{
    graphRect_ = graphPixels;
}

QRectF Graph::PlotRect() const
{
    const QRectF g(graphRect_);
    return QRectF(g.left() + plotFraction_.left() * g.width(), g.top() + plotFraction_.top() * g.height(),
                  plotFraction_.width() * g.width(), plotFraction_.height() * g.height());
}

QPointF Graph::ToPixel(double x, double y) const
{
    const QRectF plot = PlotRect();
    const double xSpan = xMax_ - xMin_;
    const double ySpan = yMax_ - yMin_;
    const double fx = xSpan != 0 ? (x - xMin_) / xSpan : 0.0;
    const double fy = ySpan != 0 ? (y - yMin_) / ySpan : 0.0;
    return QPointF(plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height());
}

QPointF Graph::ToWorld(QPointF pixel) const
{
    const QRectF plot = PlotRect();
    const double fx = plot.width() > 0 ? (pixel.x() - plot.left()) / plot.width() : 0.0;
    const double fy = plot.height() > 0 ? (plot.bottom() - pixel.y()) / plot.height() : 0.0;
    return QPointF(xMin_ + fx * (xMax_ - xMin_), yMin_ + fy * (yMax_ - yMin_));
}

QPointF Graph::LastMouseFraction() const
{
    const QRectF plot = PlotRect();
    const double fx = plot.width() > 0 ? (lastMouse_.x() - plot.left()) / plot.width() : 0.0;
    const double fy = plot.height() > 0 ? (plot.bottom() - lastMouse_.y()) / plot.height() : 0.0;
    return QPointF(fx, fy);
}

std::vector<QPointF> Graph::PlotPoints(ObjectId plotId) const
{
    std::vector<QPointF> points;
    const Object* plot = Find(plotId);
    if (!plot || plot->kind != ObjectKind::Plot || !plot->data)
        return points;
    const DataSet& data = *plot->data;
    const int count = data.Count();
    const double* xs = data.X();
    const double* ys = data.Y();
    const QRectF area = PlotRect();
    const int columns = std::max(1, static_cast<int>(std::ceil(area.width())));

    bool ordered = true;
    for (int i = 1; i < count && ordered; ++i)
        ordered = !(xs[i] < xs[i - 1]);
    if (!ordered || count <= columns) {
        points.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            if (Finite(xs[i]) && Finite(ys[i]))
                points.push_back(ToPixel(xs[i], ys[i]));
        }
        return points;
    }

    // x does not decrease: one column's points become its first, lowest,
    // highest and last pixel, so the trace looks the same at a fraction of
    // the lines.
    points.reserve(static_cast<size_t>(columns) * 4 + 4);
    bool open = false;
    long column = 0;
    QPointF first, low, high, last;
    int lowAt = 0, highAt = 0;
    const auto push = [&points](QPointF p) {
        if (points.empty() || points.back() != p)
            points.push_back(p);
    };
    const auto flush = [&] {
        push(first);
        push(lowAt < highAt ? low : high);
        push(lowAt < highAt ? high : low);
        push(last);
    };
    for (int i = 0; i < count; ++i) {
        if (!Finite(xs[i]) || !Finite(ys[i]))
            continue;
        const QPointF p = ToPixel(xs[i], ys[i]);
        const long c = static_cast<long>(std::floor(p.x()));
        if (!open || c != column) {
            if (open)
                flush();
            open = true;
            column = c;
            first = low = high = last = p;
            lowAt = highAt = i;
            continue;
        }
        if (p.y() > low.y()) {  // pixels grow downwards
            low = p;
            lowAt = i;
        }
        if (p.y() < high.y()) {
            high = p;
            highAt = i;
        }
        last = p;
    }
    if (open)
        flush();
    return points;
}

ObjectId Graph::HitTest(QPointF pixel, double tolerance) const
{
    const QRectF plot = PlotRect();
    ObjectId best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& [id, object] : objects_) {
        if (!object.shown)
            continue;
        double distance = std::numeric_limits<double>::infinity();
        switch (object.kind) {
        case ObjectKind::Marker: {
            if (object.vertical) {
                if (pixel.y() >= plot.top() - tolerance && pixel.y() <= plot.bottom() + tolerance)
                    distance = std::abs(pixel.x() - ToPixel(object.x1, 0).x());
            } else if (pixel.x() >= plot.left() - tolerance && pixel.x() <= plot.right() + tolerance) {
                distance = std::abs(pixel.y() - ToPixel(0, object.x1).y());
            }
            break;
        }
        case ObjectKind::Line:
            distance = DistanceToSegment(pixel, ToPixel(object.x1, object.y1), ToPixel(object.x2, object.y2));
            break;
        case ObjectKind::Bar:
            if (QRectF(ToPixel(object.x1, object.y1), ToPixel(object.x2, object.y2))
                    .normalized()
                    .adjusted(-tolerance, -tolerance, tolerance, tolerance)
                    .contains(pixel))
                distance = tolerance;
            break;
        case ObjectKind::Plot: {
            const std::vector<QPointF> points = PlotPoints(id);
            if (points.size() == 1)
                distance = std::hypot(pixel.x() - points[0].x(), pixel.y() - points[0].y());
            for (size_t i = 1; i < points.size(); ++i)
                distance = std::min(distance, DistanceToSegment(pixel, points[i - 1], points[i]));
            break;
        }
        default:
            break;
        }
        // The later object is drawn over the earlier one and wins a tie.
        if (distance <= tolerance && distance <= bestDistance) {
            best = id;
            bestDistance = distance;
        }
    }
    return best;
}

void Graph::SetPen(QPainter& painter, const LineAttributes& attributes) const
{
    QPen pen(ToQColor(attributes.color));
    pen.setWidth(attributes.width);
    pen.setCosmetic(attributes.width == 0);
    pen.setStyle(attributes.style == 1 ? Qt::DashLine : attributes.style == 2 ? Qt::DotLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
}

void Graph::PaintAxis(QPainter& painter, const Object& axis) const
{
    SetPen(painter, axis.line);
    const AxisState& s = axis.axisState;
    const bool horizontal = axis.kind == ObjectKind::XAxis;
    const QPointF from = horizontal ? ToPixel(s.minimum, s.position) : ToPixel(s.position, s.minimum);
    const QPointF to = horizontal ? ToPixel(s.maximum, s.position) : ToPixel(s.position, s.maximum);
    painter.drawLine(from, to);
    if (!(axis.tick > 0) || !Finite(s.minimum) || !Finite(s.maximum))
        return;
    for (int i = 0; i < kMaxTicks; ++i) {
        const double value = s.minimum + i * axis.tick;
        if (value > s.maximum + axis.tick * 1e-9)
            break;
        const QPointF at = horizontal ? ToPixel(value, s.position) : ToPixel(s.position, value);
        if (horizontal)
            painter.drawLine(QPointF(at.x(), at.y() - kTickPixels), QPointF(at.x(), at.y() + kTickPixels));
        else
            painter.drawLine(QPointF(at.x() - kTickPixels, at.y()), QPointF(at.x() + kTickPixels, at.y()));
    }
}

void Graph::PaintGrid(QPainter& painter, const Object& grid) const
{
    const Object* axis = Find(grid.axis);
    if (!axis || !(axis->tick > 0))
        return;
    SetPen(painter, grid.line);
    const QRectF plot = PlotRect();
    const AxisState& s = axis->axisState;
    const bool horizontal = axis->kind == ObjectKind::XAxis;
    for (int i = 0; i < kMaxTicks; ++i) {
        const double value = s.minimum + i * axis->tick;
        if (!Finite(value) || value > s.maximum + axis->tick * 1e-9)
            break;
        if (horizontal) {
            const double x = ToPixel(value, 0).x();
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        } else {
            const double y = ToPixel(0, value).y();
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
    }
}

void Graph::PaintPlot(QPainter& painter, ObjectId id, const Object& plot) const
{
    SetPen(painter, plot.line);
    const std::vector<QPointF> points = PlotPoints(id);
    if (points.size() == 1)
        painter.drawPoint(points[0]);
    else if (!points.empty())
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

void Graph::PaintText(QPainter& painter, const Object& text) const
{
    painter.setFont(text.font);
    painter.setPen(ToQColor(text.line.color));
    const QRectF g(graphRect_);
    const QPointF at(g.left() + text.x1 * g.width(), g.top() + text.y1 * g.height());
    const QFontMetricsF metrics(text.font, painter.device());
    const double width = metrics.horizontalAdvance(text.text);
    if (text.placement == kTextBottomRight)
        painter.drawText(QPointF(at.x() - width, at.y() - metrics.descent()), text.text);
    else
        painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), text.text);
}

void Graph::Paint(QPainter& painter, const QRect& target)
{
    Layout(target);
    painter.save();
    painter.setClipRect(target);
    painter.fillRect(target, ToQColor(background_));
    const QRectF plot = PlotRect();
    painter.fillRect(plot, ToQColor(plotBackground_));

    painter.save();
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    for (const auto& [id, object] : objects_) {
        if (!object.shown)
            continue;
        if (object.kind == ObjectKind::Grid)
            PaintGrid(painter, object);
        else if (object.kind == ObjectKind::Bar) {
            SetPen(painter, object.line);
            painter.setBrush(ToQColor(object.fill));
            painter.drawRect(QRectF(ToPixel(object.x1, object.y1), ToPixel(object.x2, object.y2)).normalized());
        }
    }
    for (const auto& [id, object] : objects_) {
        if (!object.shown)
            continue;
        switch (object.kind) {
        case ObjectKind::XAxis:
        case ObjectKind::YAxis:
            PaintAxis(painter, object);
            break;
        case ObjectKind::Plot:
            PaintPlot(painter, id, object);
            break;
        case ObjectKind::Line:
            SetPen(painter, object.line);
            painter.drawLine(ToPixel(object.x1, object.y1), ToPixel(object.x2, object.y2));
            break;
        case ObjectKind::Marker: {
            SetPen(painter, object.line);
            if (object.vertical) {
                const double x = ToPixel(object.x1, 0).x();
                painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            } else {
                const double y = ToPixel(0, object.x1).y();
                painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            }
            break;
        }
        default:
            break;
        }
    }
    painter.restore();

    if (framed_) {
        painter.setPen(QPen(ToQColor(MakeRgb(128, 128, 128)), 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(plot);
    }
    for (const auto& [id, object] : objects_) {
        if (object.shown && object.kind == ObjectKind::Text)
            PaintText(painter, object);
    }
    painter.restore();
}

}  // namespace chart
