#include "setup/scope/ui/ScopeGraphColors.h"
#include "setup/scope/ui/ScopeGraphWidget.h"
#include "setup/scope/ui/ScopeOffsetGraph.h"
#include "setup/scope/ui/ScopeTraceGraph.h"

#include "platform/win/profile.h"
#include "platform/win/qt/QtHost.h"
#include "platform/win/qt/QtWindow.h"
#include "platform/win/host.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using scope::ScopeTraceGraph;

// The strip and the trace graph as the page makes them, laid out at 1000 x
// 500 pixels so the mouse maths has a plot to work in.
struct Graphs {
    scope::ScopeChartPage page;
    ScopeTraceGraph& traces;
    scope::ScopeOffsetGraph& strip;
    std::vector<int> notified;
    Graphs() : traces(Make(page)), strip(*page.Strip())
    {
        page.Layout(QRect(0, 0, 1000, 500));
        traces.onCursorDragged = [this](int cursor) { notified.push_back(cursor); };
    }
    static ScopeTraceGraph& Make(scope::ScopeChartPage& page)
    {
        page.Create();
        return *page.Traces();
    }
    // A mouse x in pixels of the fraction of the plot width.
    QPointF AtFraction(double fraction) const
    {
        const QRectF plot = traces.PlotRect();
        return QPointF(plot.left() + fraction * plot.width(), plot.center().y());
    }
    void Press(double fraction)
    {
        traces.SetLastMouse(AtFraction(fraction));
        traces.MousePress(AtFraction(fraction));
    }
    void Move(double fraction)
    {
        traces.SetLastMouse(AtFraction(fraction));
        traces.MouseMove(AtFraction(fraction));
    }
    void Release(double fraction)
    {
        traces.SetLastMouse(AtFraction(fraction));
        traces.MouseRelease(AtFraction(fraction));
    }
};

TEST(ScopeTraceGraph, BeforeDataEveryTraceIsHiddenOnTheOnePointSet)
{
    Graphs g;
    for (int i = 0; i < ScopeTraceGraph::kAnalog; ++i) {
        EXPECT_FALSE(g.traces.IsShown(g.traces.PlotId(i, true))) << i;
        ASSERT_NE(g.traces.DataOf(g.traces.PlotId(i, true)), nullptr);
        EXPECT_EQ(g.traces.DataOf(g.traces.PlotId(i, true))->Count(), 1);
        EXPECT_EQ(g.traces.DataOf(g.traces.PlotId(i, true))->Y()[0], 0.0);
    }
    for (int i = 0; i < ScopeTraceGraph::kDigital; ++i) {
        EXPECT_FALSE(g.traces.IsShown(g.traces.PlotId(i, false))) << i;
        EXPECT_EQ(g.traces.DataOf(g.traces.PlotId(i, false))->Count(), 1);
    }
    EXPECT_EQ(g.traces.PlotId(4, true), 0);
    EXPECT_EQ(g.traces.PlotId(8, false), 0);
    EXPECT_EQ(g.traces.PlotId(-1, false), 0);
}

TEST(ScopeTraceGraph, TimeBaseCentresOnTheCaptureAtZoomOneElseOnTheTrigger)
{
    struct Case {
        int zoom;
        double period, timeDiv;
        int trigger;
        double left, right;
    };
    const Case cases[] = {
        {1, 0.1, 10, 0, 0, 100},    {1, 0.1, 10, 900, 0, 100},   {2, 0.1, 10, 200, -5, 45},
        {5, 0.1, 10, 500, 40, 60},  {10, 0.5, 50, 700, 325, 375},
    };
    for (const Case& c : cases) {
        Graphs g;
        g.traces.SetZoom(c.zoom);
        g.traces.SetTimeBase(c.period, c.timeDiv, c.trigger);
        EXPECT_NEAR(g.traces.ViewLeft(), c.left, 1e-9) << c.zoom << " " << c.trigger;
        EXPECT_NEAR(g.traces.ViewRight(), c.right, 1e-9);
        EXPECT_NEAR(g.traces.XMin(), c.left, 1e-9);
        EXPECT_NEAR(g.traces.GetViewStart(), c.left, 1e-9);
        // The trigger marker sits at trigger x period, the strip's marker at its percentage.
        EXPECT_NEAR(g.traces.MarkerPosition(g.traces.CursorId(2)), c.trigger * c.period, 1e-9);
        EXPECT_NEAR(g.strip.MarkerPosition(g.strip.PositionMarker()), c.trigger * c.period * 1000 / (10 * c.timeDiv),
                    1e-9);
        const QRectF bar = g.strip.LineCoordinates(g.strip.ViewBar());
        EXPECT_NEAR(bar.left(), std::max(0.0, c.left * 1000 / (10 * c.timeDiv)), 1e-9);
        EXPECT_NEAR(bar.right(), std::min(1000.0, c.right * 1000 / (10 * c.timeDiv)), 1e-9);
    }
}

TEST(ScopeTraceGraph, AtZoomOneTheViewScrollsFiftyStepsEachWay)
{
    for (const double timeDiv : {10.0, 0.3, 0.05, 7.0, 0.0625}) {
        for (const bool left : {true, false}) {
            Graphs g;
            g.traces.SetTimeBase(timeDiv / 100, timeDiv, 0);
            for (int step = 1; step <= 50; ++step)
                ASSERT_TRUE(g.traces.Scroll(left)) << timeDiv << " step " << step;
            EXPECT_NEAR(g.traces.ViewCentre(), left ? 0.0 : 10 * timeDiv, 1e-9 * timeDiv);
            EXPECT_EQ(g.traces.ScrollPosition(), left ? -50 : 50);
            EXPECT_FALSE(g.traces.Scroll(left)) << timeDiv;
            EXPECT_EQ(g.traces.ScrollPosition(), left ? -50 : 50);  // nothing changed
            EXPECT_NEAR(g.traces.GetViewStart(), left ? -5 * timeDiv : 5 * timeDiv, 1e-9 * timeDiv);
            EXPECT_TRUE(g.traces.Scroll(!left));
        }
    }
}

TEST(ScopeTraceGraph, WithoutATimeBaseScrollIsRefusedAndZoomOnlyStored)
{
    Graphs g;
    EXPECT_FALSE(g.traces.Scroll(true));
    EXPECT_FALSE(g.traces.Scroll(false));
    g.traces.SetZoom(5);
    EXPECT_EQ(g.traces.GetZoom(), 5);
    EXPECT_EQ(g.traces.XMin(), 0.0);
    EXPECT_EQ(g.traces.XMax(), 15.0);
    g.traces.SetZoom(0);  // no factor below 1
    EXPECT_EQ(g.traces.GetZoom(), 5);
    // The stored zoom counts at the first time base: centred on the trigger.
    g.traces.SetTimeBase(0.1, 10, 300);
    EXPECT_NEAR(g.traces.ViewCentre(), 30, 1e-9);
    EXPECT_NEAR(g.traces.ViewRight() - g.traces.ViewLeft(), 20, 1e-9);
}

TEST(ScopeTraceGraph, ZoomKeepsTheCentreAndScrollsInTenthsOfTheNewDivision)
{
    Graphs g;
    g.traces.SetTimeBase(0.1, 10, 0);  // 0-100 ms, 1000 samples
    ASSERT_TRUE(g.traces.Scroll(false));
    ASSERT_TRUE(g.traces.Scroll(false));  // centre 52
    g.traces.SetZoom(2);
    EXPECT_NEAR(g.traces.ViewCentre(), 52, 1e-9);
    EXPECT_NEAR(g.traces.ViewLeft(), 27, 1e-9);
    EXPECT_NEAR(g.traces.ViewRight(), 77, 1e-9);
    EXPECT_EQ(g.traces.ScrollPosition(), 54);  // 27 / 0.5
    ASSERT_TRUE(g.traces.Scroll(true));
    EXPECT_NEAR(g.traces.GetViewStart(), 26.5, 1e-9);
    g.traces.SetZoom(10);
    // The centre stays though the view is only a tenth of the capture.
    EXPECT_NEAR(g.traces.ViewCentre(), 51.5, 1e-9);
    EXPECT_NEAR(g.traces.ViewRight() - g.traces.ViewLeft(), 10, 1e-9);
}

TEST(ScopeTraceGraph, CursorMovesStayInsideTheCapture)
{
    Graphs g;
    g.traces.SetTimeBase(0.1, 10, 500);  // samples 0-1000 on 0-100 ms
    g.traces.SetCursorPosition(0, 10, true);
    struct Case {
        bool left;
        int samples;
        int expected;
    };
    const Case steps[] = {{true, 5, 5}, {true, 5, 0}, {true, 1, 0}, {false, 1000, 1000}, {false, 1, 1000}, {true, 2000, 1000}};
    for (const Case& c : steps) {
        EXPECT_EQ(g.traces.MoveCursor(0, c.left, c.samples), c.expected);
        EXPECT_NEAR(g.traces.MarkerPosition(g.traces.CursorId(0)), c.expected * 0.1, 1e-9);
    }
    EXPECT_EQ(g.traces.StepCursor(0, true), 999);
    EXPECT_EQ(g.traces.GetCursorPosition(0), 999);
    // The trigger marker too sits at its sample x period.
    g.traces.SetTriggerPosition(250);
    EXPECT_NEAR(g.traces.MarkerPosition(g.traces.CursorId(2)), 25, 1e-9);
    EXPECT_EQ(g.traces.GetCursorPosition(2), 250);
    // Unknown cursors are ignored.
    EXPECT_EQ(g.traces.MoveCursor(3, true, 1), 0);
    EXPECT_EQ(g.traces.GetCursorPosition(-1), 0);
}

TEST(ScopeTraceGraph, WithoutATimeBaseCursorsDoNotMove)
{
    Graphs g;
    g.traces.SetCursorPosition(1, 4, true);
    EXPECT_EQ(g.traces.MoveCursor(1, true, 10), 4);
    EXPECT_EQ(g.traces.MoveCursor(1, false, 10), 4);
}

TEST(ScopeTraceGraph, CursorToTheViewsEdgesAndCentre)
{
    const double period = 0.2;
    struct Case {
        double viewStartPeriods;  // where the view begins, in sample periods
        int start;
    };
    const Case cases[] = {{2.5, 3}, {3.0, 3}, {0.0, 0}, {-40.0, 0}};
    for (const Case& c : cases) {
        Graphs g;
        g.traces.SetZoom(2);
        // A view of 0.5 x total (200 samples) starting at viewStartPeriods.
        g.traces.SetTimeBase(period, 4.0, static_cast<int>(std::lround(c.viewStartPeriods * 10)) + 100);
        // Put the view's left edge exactly where the case wants it.
        g.traces.SetScale(c.viewStartPeriods * period, -1, c.viewStartPeriods * period + 20, 1);
        g.traces.SetAxisRange(g.traces.AxisId(0), c.viewStartPeriods * period, c.viewStartPeriods * period + 20);
        EXPECT_EQ(g.traces.CursorToViewStart(0, true), c.start) << c.viewStartPeriods;
        EXPECT_TRUE(g.traces.IsShown(g.traces.CursorId(0)));
        EXPECT_NEAR(g.traces.MarkerPosition(g.traces.CursorId(0)), c.start * period, 1e-9);
    }

    Graphs g;
    g.traces.SetZoom(2);
    g.traces.SetTimeBase(0.1, 10, 900);  // view 65-115 ms of a 100 ms capture
    EXPECT_EQ(g.traces.CursorToViewEnd(1, false), 1000);  // not past the end
    EXPECT_FALSE(g.traces.IsShown(g.traces.CursorId(1)));
    EXPECT_EQ(g.traces.CursorToViewCentre(1, true), 900);
    EXPECT_TRUE(g.traces.IsShown(g.traces.CursorId(1)));
}

TEST(ScopeTraceGraph, DraggingSAndDNotifiesOnlyForSamplesOfTheCapture)
{
    Graphs g;
    g.traces.SetTimeBase(0.1, 10, 0);  // 1000 samples, 1 % = 10 samples
    g.traces.SetCursorPosition(0, 100, true);
    g.traces.SetCursorPosition(1, 600, true);

    g.Press(0.105);  // 5 samples from S: S is taken
    EXPECT_EQ(g.traces.DraggedCursor(), 0);
    g.Move(0.108);  // still within 1 %: nothing moves
    EXPECT_EQ(g.traces.GetCursorPosition(0), 100);
    EXPECT_TRUE(g.notified.empty());
    g.Move(0.300);
    EXPECT_EQ(g.traces.GetCursorPosition(0), 300);
    g.Release(0.5);
    EXPECT_EQ(g.traces.GetCursorPosition(0), 500);
    EXPECT_EQ(g.notified, (std::vector<int>{0, 0}));
    EXPECT_EQ(g.traces.DraggedCursor(), -1);

    // D to exactly the end (position = number of samples): moved, no notice;
    // beyond the end: kept, and noticed again only when on a sample.
    g.notified.clear();
    g.Press(0.6);
    EXPECT_EQ(g.traces.DraggedCursor(), 1);
    g.Move(1.0);
    EXPECT_EQ(g.traces.GetCursorPosition(1), 1000);
    EXPECT_TRUE(g.notified.empty());
    g.Move(0.9);
    EXPECT_EQ(g.traces.GetCursorPosition(1), 900);
    g.Move(1.2);  // 1200 is outside: D stays at 900 and the window hears of 900 again
    EXPECT_EQ(g.traces.GetCursorPosition(1), 900);
    EXPECT_EQ(g.notified, (std::vector<int>{1, 1}));
    g.Release(1.2);

    // Far from both: no drag.
    g.Press(0.75);
    EXPECT_EQ(g.traces.DraggedCursor(), -1);
    g.Move(0.2);
    EXPECT_EQ(g.traces.GetCursorPosition(0), 500);
    g.Release(0.2);

    // With D hidden a click starts nothing, even on S.
    g.traces.ShowCursorMarker(1, false);
    g.Press(0.5);
    EXPECT_EQ(g.traces.DraggedCursor(), -1);
}

TEST(ScopeTraceGraph, DragMathsFollowZoomAndScroll)
{
    Graphs g;
    g.traces.SetZoom(2);
    g.traces.SetTimeBase(0.1, 10, 500);  // view 25-75 ms: samples 250-750
    g.traces.SetCursorPosition(0, 400, true);
    g.traces.SetCursorPosition(1, 700, true);
    // Sample 400 is at (400 - 250) / 500 of the plot.
    g.Press(0.3);
    EXPECT_EQ(g.traces.DraggedCursor(), 0);
    g.Move(0.5);  // sample 500
    EXPECT_EQ(g.traces.GetCursorPosition(0), 500);
    g.Release(0.5);
    EXPECT_EQ(g.notified, (std::vector<int>{0}));
}

TEST(ScopeTraceGraph, TraceDataIsReadInPlaceAndClearKeepsTheReferences)
{
    Graphs g;
    g.traces.SetTimeBase(0.1, 10, 0);
    double x[3] = {0, 0.1, 0.2};
    double y[3] = {1, 2, 3};
    const scope::TraceData data{"CH1", x, y, 3};
    for (int i = 0; i < 4; ++i) {
        g.traces.ShowTrace(i, true, true);
        g.traces.SetTraceData(i, true, &data);
    }
    g.traces.ShowTrace(2, true, false);
    g.traces.SetTraceData(2, false, &data);
    EXPECT_EQ(g.traces.DataOf(g.traces.PlotId(0, true))->Y(), y);
    EXPECT_TRUE(g.traces.IsShown(g.traces.ZeroMarkerId(0)));
    g.traces.SetTraceOffset(1, 4e9);
    EXPECT_EQ(g.traces.MarkerPosition(g.traces.ZeroMarkerId(1)), 4e9);

    g.traces.Clear();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(g.traces.IsShown(g.traces.PlotId(i, true)));
        EXPECT_FALSE(g.traces.IsShown(g.traces.ZeroMarkerId(i)));
        EXPECT_FALSE(g.traces.TraceShown(i, true));
        EXPECT_EQ(g.traces.DataOf(g.traces.PlotId(i, true))->Count(), 1);
    }
    for (int i = 2; i < 4; ++i) {
        EXPECT_TRUE(g.traces.IsShown(g.traces.PlotId(i, true)));
        EXPECT_TRUE(g.traces.IsShown(g.traces.ZeroMarkerId(i)));
        EXPECT_EQ(g.traces.DataOf(g.traces.PlotId(i, true))->Y(), y);
    }
    EXPECT_FALSE(g.traces.IsShown(g.traces.PlotId(2, false)));
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(g.traces.IsShown(g.traces.CursorId(c)));
    EXPECT_FALSE(g.strip.IsShown(g.strip.PositionMarker()));

    // Detached, a reference shows its points of that moment.
    g.traces.DetachTraceData(2, true);
    y[0] = 99;
    EXPECT_EQ(g.traces.DataOf(g.traces.PlotId(2, true))->Y()[0], 1);
}

TEST(ScopeTraceGraph, ACursorSitsOnThePointOfItsSample)
{
    // The points come at i x period (the model's time axis); a cursor at
    // sample k is drawn at k x period, so it crosses point k.
    Graphs g;
    const double period = 0.0625;
    g.traces.SetTimeBase(period, 10 * period, 0);
    std::vector<double> x(100), y(100, 0.0);
    for (int i = 0; i < 100; ++i)
        x[static_cast<size_t>(i)] = i * period;
    const scope::TraceData data{"CH1", x.data(), y.data(), 100};
    g.traces.ShowTrace(0, true, true);
    g.traces.SetTraceData(0, true, &data);
    for (const int k : {0, 37, 99, 100}) {
        g.traces.SetCursorPosition(0, k, true);
        const double at = g.traces.MarkerPosition(g.traces.CursorId(0));
        EXPECT_DOUBLE_EQ(at, k * period);
        if (k < 100) {
            EXPECT_DOUBLE_EQ(at, x[static_cast<size_t>(k)]);
        }
    }
    g.traces.SetTriggerPosition(37);
    EXPECT_DOUBLE_EQ(g.traces.MarkerPosition(g.traces.CursorId(2)), x[37]);
}

TEST(ScopeGraphColors, TextsReadAndWritten)
{
    struct Case {
        const char* text;
        chart::Rgb expected;
    };
    const Case cases[] = {
        {"0 0 255", chart::MakeRgb(0, 0, 255)},  {"255", chart::MakeRgb(255, 0, 0)},
        {"1 2", chart::MakeRgb(1, 2, 0)},         {"", 0},
        {"red green blue", 0},                    {"12x 7 300", chart::MakeRgb(12, 7, 44)},
        {"  10   20 30", chart::MakeRgb(10, 20, 30)}, {"-1 0 0", chart::MakeRgb(255, 0, 0)},
        {"99999999999999 1 1", chart::MakeRgb(static_cast<int>(99999999999999ULL & 0xFF), 1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scope::ParseColorText(c.text), c.expected) << c.text;
    EXPECT_EQ(scope::ColorText(chart::MakeRgb(255, 251, 240)), "255 251 240");
    EXPECT_EQ(scope::ParseColorText(scope::ColorText(0x123456)), 0x123456u);
}

TEST(ScopeTraceGraph, ColoursFileDefaultsValuesAndRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("oscilo.ocg")).toStdString();
    {
        Graphs g;
        g.traces.LoadColors(path);  // no file: every default
        EXPECT_EQ(g.traces.GetTraceColor(0, true), chart::MakeRgb(0, 0, 255));
        EXPECT_EQ(g.traces.GetTraceColor(7, false), chart::MakeRgb(0, 0, 255));
        EXPECT_EQ(g.traces.Color(g.traces.AxisId(0)), chart::MakeRgb(255, 255, 255));
        EXPECT_EQ(g.traces.GetCursorColor(0), chart::MakeRgb(255, 255, 0));
        EXPECT_EQ(g.traces.GetCursorColor(2), chart::MakeRgb(255, 251, 240));
    }
    ASSERT_TRUE(win::WritePrivateProfileString("COLORS", "Analog2Color", "255", path));
    ASSERT_TRUE(win::WritePrivateProfileString("COLORS", "DCursorColor", "x y", path));
    ASSERT_TRUE(win::WritePrivateProfileString("COLORS", "Digital3Color", "1 2 3", path));
    Graphs g;
    const chart::Rgb ref1 = g.traces.GetTraceColor(2, true);
    g.traces.LoadColors(path);
    EXPECT_EQ(g.traces.GetTraceColor(1, true), chart::MakeRgb(255, 0, 0));
    EXPECT_EQ(g.traces.GetCursorColor(1), 0u);
    EXPECT_EQ(g.traces.GetTraceColor(2, false), chart::MakeRgb(1, 2, 3));
    EXPECT_EQ(g.traces.GetTraceColor(2, true), ref1);  // no key for the references

    g.traces.SetTraceColor(0, chart::MakeRgb(10, 20, 30), true);
    g.traces.SetColor(g.traces.CursorId(2), chart::MakeRgb(7, 8, 9));
    ASSERT_TRUE(g.traces.SaveColors(path));
    EXPECT_EQ(win::GetPrivateProfileString("COLORS", "Analog1Color", "", path), "10 20 30");
    EXPECT_EQ(win::GetPrivateProfileString("COLORS", "DCursorColor", "", path), "0 0 0");
    Graphs again;
    again.traces.LoadColors(path);
    EXPECT_EQ(again.traces.GetTraceColor(0, true), chart::MakeRgb(10, 20, 30));
    EXPECT_EQ(again.traces.GetCursorColor(2), chart::MakeRgb(7, 8, 9));
    EXPECT_EQ(again.traces.GetTraceColor(2, false), chart::MakeRgb(1, 2, 3));

    EXPECT_FALSE(g.traces.SaveColors(dir.filePath(QStringLiteral("missing/folder/x.ocg")).toStdString()));
}

// A window above the page that records its notifications.
class RecordingWindow : public QWidget, public win::qt::QtWindow {
public:
    RecordingWindow() : QtWindow(this) {}
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM w, win::LPARAM l) override
    {
        if (msg == win::WM_APPNOTIFY)
            notes.push_back({static_cast<int>(w), static_cast<int>(l), page ? page->GetCursorPosition(static_cast<int>(l)) : -1});
        return QtWindow::OnMessage(msg, w, l);
    }
    struct Note {
        int code, cursor, positionThen;
    };
    std::vector<Note> notes;
    scope::ScopeGraphWidget* page = nullptr;
};

TEST(ScopeGraphWidget, ADragSendsTheNotificationToTheWindowAtOnce)
{
    testsupport::TestApplication();
    win::qt::QtHost host;
    win::ScopedHost scoped(host);
    RecordingWindow window;
    auto* inner = new QWidget(&window);  // the page sits below an inner panel
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(inner);
    auto* page = new scope::ScopeGraphWidget(inner);
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->addWidget(page);
    window.page = page;
    window.resize(900, 500);
    window.show();
    testsupport::ProcessEvents();

    std::vector<double> x(1000), y(1000);
    for (int i = 0; i < 1000; ++i) {
        x[static_cast<size_t>(i)] = i * 0.1;
        y[static_cast<size_t>(i)] = 4e9 * std::sin(i / 50.0);
    }
    const scope::TraceData data{"CH1", x.data(), y.data(), 1000};
    page->SetTimeBase(0.1, 10, 500);
    page->ShowTrace(0, true, true);
    page->SetTraceData(0, true, &data);
    page->SetCursorPosition(0, 200, true);
    page->SetCursorPosition(1, 800, true);
    page->SetStatusText("Stop");
    testsupport::ProcessEvents();

    chart::ChartWidget& chart = page->Chart();
    const QRectF plot = page->Traces().PlotRect();
    const auto at = [&](double fraction) {
        return QPoint(static_cast<int>(std::lround(plot.left() + fraction * plot.width())),
                      static_cast<int>(plot.center().y()));
    };
    QTest::mousePress(&chart, Qt::LeftButton, {}, at(0.2));
    QTest::mouseMove(&chart, at(0.4));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, at(0.4));
    ASSERT_FALSE(window.notes.empty());
    EXPECT_EQ(window.notes.back().code, scope::kNotifyScopeGraph);
    EXPECT_EQ(window.notes.back().cursor, 0);
    // Sent, not posted: the window read the new position while the drag ran.
    EXPECT_NEAR(window.notes.back().positionThen, 400, 2);
    EXPECT_NEAR(page->GetCursorPosition(0), 400, 2);

    // Cursor colours through the colour chooser, trace colours through the edit dialog.
    page->SetColorChooser([](uint32_t) { return std::optional<uint32_t>(chart::MakeRgb(1, 2, 3)); });
    page->EditObject(1, scope::ScopeGraphWidget::kEditCursorColor, false);
    EXPECT_EQ(page->GetCursorColor(1), chart::MakeRgb(1, 2, 3));
    std::vector<chart::ObjectId> edited;
    chart.SetEditHandler([&](chart::Graph&, chart::ObjectId id) {
        edited.push_back(id);
        return true;
    });
    page->EditObject(0, scope::ScopeGraphWidget::kEditTrace, true);
    page->EditObject(1, scope::ScopeGraphWidget::kEditAxis, false);
    page->EditObject(9, scope::ScopeGraphWidget::kEditTrace, false);  // no such trace
    EXPECT_EQ(edited, (std::vector<chart::ObjectId>{page->Traces().PlotId(0, true), page->Traces().AxisId(1)}));

    EXPECT_FALSE(testsupport::SaveScreenshot(&window, "scope_graph_page").empty());
}

TEST(ScopeGraphWidget, InstalledAsTheWindowsPage)
{
    testsupport::TestApplication();
    InstallScopeGraphPage();
    QWidget parent;
    ScopeGraphPage* page = MakeScopeGraphPage(&parent);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(dynamic_cast<scope::ScopeGraphWidget*>(page), nullptr);
    EXPECT_EQ(page->parentWidget(), &parent);
    SetScopeGraphPageFactory({});
}

}  // namespace
