#include "platform/chart/ChartPage.h"
#include "platform/chart/ChartWidget.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QSpinBox>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "test_chart";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Never destroyed: Qt's own statics may be gone when the process ends.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

constexpr chart::Rgb kBlack = chart::MakeRgb(0, 0, 0);
constexpr chart::Rgb kWhite = chart::MakeRgb(255, 255, 255);
constexpr chart::Rgb kRed = chart::MakeRgb(255, 0, 0);
constexpr chart::Rgb kGreen = chart::MakeRgb(0, 255, 0);

// A graph over 0-15 x -10..10 whose plot fills 10 %-90 % of a 200 x 100 rect.
struct Fixture {
    chart::Graph graph;
    Fixture()
    {
        graph.SetPlotArea(QRectF(0.1, 0.1, 0.8, 0.8), kBlack, false);
        graph.SetBackground(kBlack);
        graph.SetScale(0, -10, 15, 10);
        graph.Layout(QRect(0, 0, 200, 100));
    }
    QImage Render()
    {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        graph.Paint(painter, QRect(0, 0, 200, 100));
        return image;
    }
};

int CountColumnsWith(const QImage& image, QRgb color, int y)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += image.pixel(x, y) == color;
    return n;
}

TEST(ChartGraph, WorldToPixelAndBack)
{
    Fixture f;
    struct Case {
        double x, y;
        double px, py;
    };
    // Plot rect: left 20, top 10, width 160, height 80.
    const Case cases[] = {
        {0, -10, 20, 90}, {15, 10, 180, 10}, {7.5, 0, 100, 50}, {3.75, 5, 60, 30}, {-15, 0, -140, 50}, {30, 30, 340, -70},
    };
    for (const Case& c : cases) {
        const QPointF p = f.graph.ToPixel(c.x, c.y);
        EXPECT_NEAR(p.x(), c.px, 1e-9) << c.x;
        EXPECT_NEAR(p.y(), c.py, 1e-9) << c.y;
        const QPointF w = f.graph.ToWorld(p);
        EXPECT_NEAR(w.x(), c.x, 1e-9);
        EXPECT_NEAR(w.y(), c.y, 1e-9);
    }
    f.graph.SetLastMouse(QPointF(60, 70));
    EXPECT_NEAR(f.graph.LastMouseFraction().x(), 0.25, 1e-12);
    EXPECT_NEAR(f.graph.LastMouseFraction().y(), 0.25, 1e-12);

    // A scale of no width maps everything to the left edge, never divides by 0.
    f.graph.SetScale(5, 0, 5, 0);
    EXPECT_EQ(f.graph.ToPixel(5, 0), QPointF(20, 90));
}

TEST(ChartGraph, MarkerAtHalfScaleIsDrawnAtThePlotCentre)
{
    App();
    Fixture f;
    f.graph.SetLineAttributes(0, 0, kRed);
    const chart::ObjectId marker = f.graph.AddMarker(true);
    f.graph.MoveMarker(marker, 7.5, 0);
    const QImage image = f.Render();
    EXPECT_EQ(image.pixel(100, 50), QColor(Qt::red).rgb());
    EXPECT_EQ(CountColumnsWith(image, QColor(Qt::red).rgb(), 50), 1);
    // Only inside the plot area.
    EXPECT_NE(image.pixel(100, 5), QColor(Qt::red).rgb());

    f.graph.Show(marker, false);
    EXPECT_EQ(CountColumnsWith(f.Render(), QColor(Qt::red).rgb(), 50), 0);
}

TEST(ChartGraph, PlotsReadTheCallersArraysAtEachPaint)
{
    App();
    Fixture f;
    double x[2] = {0, 15};
    double y[2] = {5, 5};
    const chart::DataSet data(x, y, 2);
    f.graph.SetLineAttributes(0, 0, kGreen);
    const chart::ObjectId plot = f.graph.AddPlot(&data);
    const QRgb green = QColor(Qt::green).rgb();
    EXPECT_EQ(f.Render().pixel(100, 30), green);

    y[0] = y[1] = -5;  // changed in place, no call to the graph
    QImage image = f.Render();
    EXPECT_NE(image.pixel(100, 30), green);
    EXPECT_EQ(image.pixel(100, 70), green);

    // Detached: the points of that moment stay, the arrays are no longer read.
    f.graph.DetachData(plot);
    y[0] = y[1] = 5;
    image = f.Render();
    EXPECT_EQ(image.pixel(100, 70), green);
    EXPECT_NE(image.pixel(100, 30), green);
    ASSERT_NE(f.graph.DataOf(plot), nullptr);
    EXPECT_NE(f.graph.DataOf(plot), &data);
    EXPECT_EQ(f.graph.DataOf(plot)->Count(), 2);
}

TEST(ChartGraph, HitTestFindsTheNearestShownObject)
{
    Fixture f;
    const chart::ObjectId marker = f.graph.AddMarker(true);  // x 7.5 -> px 100
    f.graph.MoveMarker(marker, 7.5, 0);
    const chart::ObjectId level = f.graph.AddMarker(false);  // y 5 -> py 30
    f.graph.MoveMarker(level, 0, 5);
    const chart::ObjectId line = f.graph.AddLine(0, -5, 15, -5);  // py 70
    const chart::ObjectId bar = f.graph.AddBar(0, -9, 3, -7, kRed);  // px 20-52, py 82-86
    double x[3] = {0, 7.5, 15};
    double y[3] = {0, 10, 0};
    const chart::DataSet data(x, y, 3);
    const chart::ObjectId plot = f.graph.AddPlot(&data);  // a tent from (20,50) to (100,10) to (180,50)
    const chart::ObjectId text = f.graph.AddText(QStringLiteral("t"), 0.5, 0.5, chart::kTextTopLeft);
    const chart::ObjectId axis = f.graph.AddXAxis(1);

    struct Case {
        QPointF at;
        chart::ObjectId expected;
    };
    const Case cases[] = {
        {{102, 60}, marker},   // 2 px from the vertical marker
        {{170, 31}, level},    // 1 px from the horizontal one
        {{160, 70}, line},     // on the free line
        {{30, 84}, bar},       // inside the bar
        {{99, 13}, marker},    // marker and plot near: the marker is nearer
        {{60, 30.5}, plot},    // the tent's side 0.45 px away, the level marker 0.5 px
        {{160, 55}, 0},        // far from everything
        {{100, 2}, 0},         // above the plot, in line with the marker
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.graph.HitTest(c.at), c.expected) << c.at.x() << "," << c.at.y();
    (void)text;
    (void)axis;

    f.graph.Show(marker, false);
    EXPECT_EQ(f.graph.HitTest(QPointF(102, 60)), 0);
}

TEST(ChartGraph, ObjectsByIdAndUnknownIds)
{
    chart::Graph graph;
    graph.SetLineAttributes(1, 2, kRed);
    const chart::ObjectId text = graph.AddText(QStringLiteral("a"), 0.99, 0.99, chart::kTextBottomRight);
    const chart::ObjectId marker = graph.AddMarker(true);
    EXPECT_NE(text, 0);
    EXPECT_NE(marker, text);
    EXPECT_EQ(graph.Attributes(marker).style, 1);
    EXPECT_EQ(graph.Attributes(marker).width, 2);
    EXPECT_EQ(graph.Color(marker), kRed);
    graph.SetColor(marker, 0xFF123456);  // the high byte is no colour
    EXPECT_EQ(graph.Color(marker), 0x123456u);
    graph.SetText(text, QStringLiteral("status"));
    EXPECT_EQ(graph.Text(text), QStringLiteral("status"));
    graph.SetText(marker, QStringLiteral("x"));  // only texts have one
    EXPECT_TRUE(graph.Text(marker).isEmpty());
    graph.MoveMarker(marker, 3, 4);
    EXPECT_EQ(graph.MarkerPosition(marker), 3);

    const chart::ObjectId unknown = 999;
    graph.Show(unknown, true);
    graph.SetColor(unknown, kRed);
    graph.MoveMarker(unknown, 1, 1);
    graph.AttachData(unknown, nullptr);
    EXPECT_FALSE(graph.IsShown(unknown));
    EXPECT_EQ(graph.Color(unknown), 0u);
    EXPECT_FALSE(graph.KindOf(unknown));
    EXPECT_EQ(graph.AddGrid(marker), 0);  // a grid needs an axis

    // Axis ranges and positions read back.
    graph.SetScale(0, -1, 15, 1);
    graph.SetAxesCrossing(7.5, 0);
    const chart::ObjectId y = graph.AddYAxis(0.5);
    EXPECT_EQ(graph.ReadAxis(y).position, 7.5);
    graph.SetAxisPosition(y, 2);
    graph.SetAxisRange(y, -2, 2);
    EXPECT_EQ(graph.ReadAxis(y).position, 2);
    EXPECT_EQ(graph.ReadAxis(y).minimum, -2);
    EXPECT_EQ(graph.ReadAxis(y).maximum, 2);
}

TEST(ChartGraph, SixteenBitIdsRunOut)
{
    chart::Graph graph;
    chart::ObjectId last = 0;
    for (int i = 0; i < 65535; ++i)
        last = graph.AddMarker(true);
    EXPECT_EQ(last, 65535);
    EXPECT_EQ(graph.AddMarker(true), 0);
    EXPECT_TRUE(graph.IsShown(1));
}

TEST(ChartGraph, ManyPointsAreDecimatedToMinimumAndMaximumPerColumn)
{
    Fixture f;  // 160 plot columns
    const int n = 10000;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = 15.0 * i / (n - 1);
        y[i] = (i % 2) ? 8.0 : -8.0;
    }
    y[5000] = 10.0;  // one spike must survive
    const chart::DataSet data(x.data(), y.data(), n);
    const chart::ObjectId plot = f.graph.AddPlot(&data);
    const std::vector<QPointF> points = f.graph.PlotPoints(plot);
    EXPECT_LE(points.size(), 4u * 162);
    EXPECT_GE(points.size(), 160u);
    double top = 1e9, bottom = -1e9;
    for (const QPointF& p : points) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    EXPECT_NEAR(top, f.graph.ToPixel(0, 10).y(), 1e-9);
    EXPECT_NEAR(bottom, f.graph.ToPixel(0, -8).y(), 1e-9);
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_GE(points[i].x(), points[i - 1].x());

    // Fewer points than columns, or x going back: every point drawn.
    const chart::DataSet few(x.data(), y.data(), 100);
    f.graph.AttachData(plot, &few);
    EXPECT_EQ(f.graph.PlotPoints(plot).size(), 100u);
    std::swap(x[10], x[20]);
    f.graph.AttachData(plot, &data);
    EXPECT_EQ(f.graph.PlotPoints(plot).size(), static_cast<size_t>(n));
    // Not-a-number points are left out.
    y[3] = std::nan("");
    EXPECT_EQ(f.graph.PlotPoints(plot).size(), static_cast<size_t>(n - 1));
}

// A page counting its graphs' creation and deletion.
struct CountingGraph : chart::Graph {
    CountingGraph(QRectF rect, int& scenes, int& deleted) : Graph(rect), scenes_(scenes), deleted_(deleted) {}
    ~CountingGraph() override { ++deleted_; }
    void CreateScene() override { ++scenes_; }
    bool MousePress(QPointF at) override
    {
        presses.push_back(at);
        return true;
    }
    bool MouseDoubleClick(QPointF) override { return takeDoubleClick; }
    int& scenes_;
    int& deleted_;
    std::vector<QPointF> presses;
    bool takeDoubleClick = false;
};

struct CountingPage : chart::Page {
    int creations = 0;
    int scenes = 0;
    int& deleted;
    CountingGraph* top = nullptr;
    CountingGraph* bottom = nullptr;
    explicit CountingPage(int& d) : deleted(d) {}
    void CreateGraphs() override
    {
        ++creations;
        top = AddGraph<CountingGraph>(QRectF(0, 0, 1, 0.1), scenes, deleted);
        bottom = AddGraph<CountingGraph>(QRectF(0, 0.1, 1, 0.9), scenes, deleted);
        Create();  // a nested call adds nothing
    }
};

TEST(ChartPage, GraphsAreCreatedOnceAndDeletedOnce)
{
    int deleted = 0;
    {
        CountingPage page(deleted);
        page.Create();
        page.Create();
        EXPECT_EQ(page.creations, 1);
        EXPECT_EQ(page.scenes, 2);
        ASSERT_EQ(page.Graphs().size(), 2u);
        page.Layout(QRect(0, 0, 400, 300));
        EXPECT_EQ(page.top->GraphRect(), QRect(0, 0, 400, 30));
        EXPECT_EQ(page.bottom->GraphRect(), QRect(0, 30, 400, 270));
        page.Layout(QRect(0, 0, 800, 600));  // a resize keeps the graphs
        EXPECT_EQ(page.Graphs().size(), 2u);
        EXPECT_EQ(page.bottom->GraphRect(), QRect(0, 60, 800, 540));
        EXPECT_EQ(page.GraphAt(QPoint(10, 10)), page.top);
        EXPECT_EQ(page.GraphAt(QPoint(10, 100)), page.bottom);
        EXPECT_EQ(page.GraphAt(QPoint(900, 100)), nullptr);
    }
    EXPECT_EQ(deleted, 2);
}

TEST(ChartPage, PaintsIntoAnImageAndAPdf)
{
    App();
    int deleted = 0;
    CountingPage page(deleted);
    page.Create();
    double x[2] = {0, 1};
    double y[2] = {0, 1};
    const chart::DataSet data(x, y, 2);
    page.bottom->SetLineAttributes(0, 0, kRed);
    page.bottom->AddPlot(&data);
    page.bottom->SetLineAttributes(0, 0, kWhite);
    page.bottom->AddText(QStringLiteral("Text"), 0.5, 0.5, chart::kTextTopLeft);

    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        page.Paint(painter, image.rect());
    }
    int red = 0;
    for (int yy = 0; yy < image.height(); ++yy)
        red += CountColumnsWith(image, QColor(Qt::red).rgb(), yy);
    EXPECT_GT(red, 100);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        page.Paint(painter, QRect(0, 0, writer.width(), writer.height()));
    }
    EXPECT_TRUE(buffer.data().startsWith("%PDF"));
    EXPECT_GT(buffer.data().size(), 500);
}

TEST(ChartWidget, MouseGoesToTheGraphFirstAndDoubleClickEditsTheObjectHit)
{
    App();
    int deleted = 0;
    auto owned = std::make_unique<CountingPage>(deleted);
    CountingPage* page = owned.get();
    chart::ChartWidget widget(std::move(owned), nullptr);
    widget.resize(400, 300);
    widget.show();
    ASSERT_EQ(page->creations, 1);
    CountingGraph* graph = page->bottom;
    graph->SetScale(0, 0, 10, 10);
    const chart::ObjectId marker = graph->AddMarker(true);
    graph->MoveMarker(marker, 5, 0);  // px 200

    QTest::mousePress(&widget, Qt::LeftButton, {}, QPoint(50, 100));
    ASSERT_EQ(graph->presses.size(), 1u);
    EXPECT_EQ(graph->presses[0], QPointF(50, 100));
    EXPECT_TRUE(page->top->presses.empty());
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, QPoint(50, 100));

    std::vector<chart::ObjectId> edited;
    widget.SetEditHandler([&](chart::Graph& g, chart::ObjectId id) {
        EXPECT_EQ(&g, graph);
        edited.push_back(id);
        return true;
    });
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, QPoint(201, 150));
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, QPoint(300, 150));  // nothing there
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], marker);
    graph->takeDoubleClick = true;
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, QPoint(201, 150));
    EXPECT_EQ(edited.size(), 1u);
}

TEST(ChartEditDialog, ReturnsTheChosenAttributes)
{
    App();
    chart::ChartEditDialog dialog({2, 3, kRed}, {}, nullptr);
    EXPECT_EQ(dialog.Attributes().style, 2);
    EXPECT_EQ(dialog.Attributes().width, 3);
    EXPECT_EQ(dialog.Attributes().color, kRed);
    dialog.findChild<QSpinBox*>(QStringLiteral("width"))->setValue(1);
    dialog.findChild<QComboBox*>(QStringLiteral("style"))->setCurrentIndex(0);
    dialog.SetColor(kGreen);
    EXPECT_EQ(dialog.Attributes().style, 0);
    EXPECT_EQ(dialog.Attributes().width, 1);
    EXPECT_EQ(dialog.Attributes().color, kGreen);
}

}  // namespace
