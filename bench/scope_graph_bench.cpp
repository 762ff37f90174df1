// One redraw of the oscilloscope's graph page into a 1600 x 900 image: four
// analogue traces of 1000 points and eight digital ones, the grid, axes and
// markers. Bound 4 ms a redraw (a live scope redraws many times a second).
#include "setup/scope/ui/ScopeGraphWidget.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kPoints = 1000;

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_scope_graph";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);  // lives until the process ends
    return *app;
}

void BM_ScopeGraphRedraw(benchmark::State& state)
{
    App();
    scope::ScopeChartPage page;
    page.Create();
    scope::ScopeTraceGraph& traces = *page.Traces();
    std::vector<double> x(kPoints);
    std::vector<std::vector<double>> y(12, std::vector<double>(kPoints));
    for (int i = 0; i < kPoints; ++i) {
        x[static_cast<size_t>(i)] = i * 0.1;
        for (size_t t = 0; t < 4; ++t)
            y[t][static_cast<size_t>(i)] = 8e9 * std::sin(i / (20.0 + 10.0 * static_cast<double>(t)));
        for (size_t t = 4; t < 12; ++t)
            y[t][static_cast<size_t>(i)] = -9e9 + 2e9 * static_cast<double>(t - 4) + ((i / 37 + t) % 2) * 1.8e9;
    }
    std::vector<scope::TraceData> data;
    for (size_t t = 0; t < 12; ++t)
        data.push_back({"T", x.data(), y[t].data(), kPoints});
    traces.SetTimeBase(0.1, 10, 500);
    for (int t = 0; t < 12; ++t) {
        const bool analogue = t < 4;
        const int index = analogue ? t : t - 4;
        traces.ShowTrace(index, true, analogue);
        traces.SetTraceData(index, analogue, &data[static_cast<size_t>(t)]);
    }
    traces.SetCursorPosition(0, 200, true);
    traces.SetCursorPosition(1, 700, true);
    traces.SetStatusText("Stop");

    QImage image(1600, 900, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        page.Paint(painter, image.rect());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["bound_ms"] = 4.0;
}
BENCHMARK(BM_ScopeGraphRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
