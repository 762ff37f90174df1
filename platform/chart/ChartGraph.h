#pragma once
// A graph: a plot area inside the graph's rectangle, a world scale over it
// and a scene of objects (axes, grids, line plots, marker lines, free lines,
// bars, texts), each known by a 16-bit id. Plain code with one paint entry
// for screen, printer and PDF; a widget (ChartWidget.h) shows pages of them.
//
// Fractions: the plot area is given in fractions of the graph's rectangle,
// text positions in fractions of the graph's rectangle, y downwards. World
// coordinates: y upwards, x to the right.
//
// Colours are RGB values with red in the low byte (red + 256 green +
// 65536 blue). Line styles: 0 solid, 1 dashed, 2 dotted; width 0 is the
// thinnest line the device draws.
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QPainter;

namespace chart {

using ObjectId = uint16_t;  // 0 is no object
using Rgb = uint32_t;

constexpr Rgb MakeRgb(int red, int green, int blue)
{
    return static_cast<Rgb>(red & 0xFF) | static_cast<Rgb>(green & 0xFF) << 8 | static_cast<Rgb>(blue & 0xFF) << 16;
}

struct LineAttributes {
    int style = 0;
    int width = 0;
    Rgb color = 0;
};

// Points a plot reads in place: the arrays stay the caller's and must
// outlive every plot they are attached to; a repaint shows their contents
// of that moment.
class DataSet {
public:
    DataSet() = default;
    DataSet(const double* x, const double* y, int count) : x_(x), y_(y), count_(count > 0 ? count : 0) {}
    const double* X() const { return x_; }
    const double* Y() const { return y_; }
    int Count() const { return (x_ && y_) ? count_ : 0; }

private:
    const double* x_ = nullptr;
    const double* y_ = nullptr;
    int count_ = 0;
};

enum class ObjectKind { XAxis, YAxis, Grid, Plot, Marker, Line, Bar, Text };

// Text placement: the position is the text's top-left corner, or its
// bottom-right corner.
enum TextPlacement : int { kTextTopLeft = 0, kTextBottomRight = 10 };

struct AxisState {
    double minimum = 0;
    double maximum = 0;
    double position = 0;  // on the other axis
};

class Graph {
public:
    // rect: the graph's place on its page, in fractions of the page, y
    // downwards.
    explicit Graph(QRectF pageFraction = QRectF(0, 0, 1, 1));
    virtual ~Graph();
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // Builds the scene; called once by the page when the graph is added.
    virtual void CreateScene() {}
    // Mouse events reach the graph first; true: handled, nothing else runs.
    // Positions are in pixels of the graph's last painted rectangle.
    virtual bool MousePress(QPointF) { return false; }
    virtual bool MouseMove(QPointF) { return false; }
    virtual bool MouseRelease(QPointF) { return false; }
    virtual bool MouseDoubleClick(QPointF) { return false; }

    QRectF PageFraction() const { return pageFraction_; }

    // Scene state.
    void SetPlotArea(QRectF fraction, Rgb background, bool framed);
    void SetBackground(Rgb color) { background_ = color; }
    void SetScale(double xMin, double yMin, double xMax, double yMax);
    double XMin() const { return xMin_; }
    double XMax() const { return xMax_; }
    double YMin() const { return yMin_; }
    double YMax() const { return yMax_; }
    void SetAxesCrossing(double x, double y);
    void SetLineAttributes(int style, int width, Rgb color);
    void SetFont(const QFont& font) { font_ = font; }

    // Objects; each returns its new id (0 when the 16-bit ids ran out).
    ObjectId AddXAxis(double tickSpacing);
    ObjectId AddYAxis(double tickSpacing);
    ObjectId AddGrid(ObjectId axis);
    ObjectId AddPlot(const DataSet* data);
    // vertical: a line at an x; else a line at a y.
    ObjectId AddMarker(bool vertical);
    ObjectId AddLine(double x1, double y1, double x2, double y2);
    ObjectId AddBar(double x1, double y1, double x2, double y2, Rgb fill);
    ObjectId AddText(const QString& text, double x, double y, int placement);

    bool Exists(ObjectId id) const { return objects_.count(id) != 0; }
    std::optional<ObjectKind> KindOf(ObjectId id) const;
    // Unknown ids are ignored (and read as hidden, 0, empty).
    void Show(ObjectId id, bool show);
    bool IsShown(ObjectId id) const;
    void SetColor(ObjectId id, Rgb color);
    Rgb Color(ObjectId id) const;
    void SetStyle(ObjectId id, int style, int width);
    LineAttributes Attributes(ObjectId id) const;
    void SetAttributes(ObjectId id, const LineAttributes& attributes);
    void SetText(ObjectId id, const QString& text);
    QString Text(ObjectId id) const;
    // A marker takes x when vertical, else y.
    void MoveMarker(ObjectId id, double x, double y);
    double MarkerPosition(ObjectId id) const;
    // A line or a bar.
    void MoveLine(ObjectId id, double x1, double y1, double x2, double y2);
    QRectF LineCoordinates(ObjectId id) const;  // (x1, y1) to (x2, y2) as left/top, right/bottom
    void SetAxisRange(ObjectId axis, double minimum, double maximum);
    void SetAxisTicks(ObjectId axis, double spacing);
    void SetAxisPosition(ObjectId axis, double position);
    AxisState ReadAxis(ObjectId axis) const;
    // The plot reads data in place (null: no points).
    void AttachData(ObjectId plot, const DataSet* data);
    // The plot keeps its present points as its own copy.
    void DetachData(ObjectId plot);
    const DataSet* DataOf(ObjectId plot) const;

    // Geometry of the last layout (Layout or Paint).
    void Layout(const QRect& graphPixels);
    QRect GraphRect() const { return graphRect_; }
    QRectF PlotRect() const;
    QPointF ToPixel(double x, double y) const;
    QPointF ToWorld(QPointF pixel) const;
    // The last mouse position, kept by the widget before it calls the graph.
    void SetLastMouse(QPointF pixel) { lastMouse_ = pixel; }
    // As fractions of the plot's width and height (0 left/bottom, 1 right/top).
    QPointF LastMouseFraction() const;
    // The shown line-like object (marker, line, plot, bar) nearest to the
    // pixel within tolerance pixels; 0 when none. Axes, grids and texts are
    // not hit.
    ObjectId HitTest(QPointF pixel, double tolerance = 4.0) const;

    // Lays out into target and paints the whole graph.
    void Paint(QPainter& painter, const QRect& target);

    // Decimation: the points a plot draws inside the plot rectangle, at
    // most four per pixel column (first, minimum, maximum, last) when the
    // x values do not decrease and there are more points than columns.
    std::vector<QPointF> PlotPoints(ObjectId plot) const;

private:
    struct Object {
        explicit Object(ObjectKind k) : kind(k) {}
        ObjectKind kind;
        bool shown = true;
        LineAttributes line;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool vertical = true;
        ObjectId axis = 0;
        double tick = 0;
        AxisState axisState;
        const DataSet* data = nullptr;
        std::vector<double> ownX, ownY;  // detached points
        DataSet own;
        Rgb fill = 0;
        QString text;
        int placement = kTextTopLeft;
        QFont font;
    };

    ObjectId Add(Object object);
    Object* Find(ObjectId id);
    const Object* Find(ObjectId id) const;
    void PaintAxis(QPainter& painter, const Object& axis) const;
    void PaintGrid(QPainter& painter, const Object& grid) const;
    void PaintPlot(QPainter& painter, ObjectId id, const Object& plot) const;
    void PaintText(QPainter& painter, const Object& text) const;
    void SetPen(QPainter& painter, const LineAttributes& attributes) const;

    QRectF pageFraction_;
    QRectF plotFraction_{0, 0, 1, 1};
    Rgb plotBackground_ = MakeRgb(255, 255, 255);
    Rgb background_ = MakeRgb(255, 255, 255);
    bool framed_ = false;
    double xMin_ = 0, xMax_ = 1, yMin_ = 0, yMax_ = 1;
    double crossX_ = 0, crossY_ = 0;
    LineAttributes current_;
    QFont font_;
    std::map<ObjectId, Object> objects_;
    ObjectId nextId_ = 1;
    QRect graphRect_;
    QPointF lastMouse_;
};

}  // namespace chart
