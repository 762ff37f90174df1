#include "setup/scope/ui/ScopePrint.h"

#include "platform/chart/QCClasses.h"
#include "platform/win/text.h"
#include "setup/model/CData.h"
#include "setup/scope/ScopeModel.h"
#include "setup/scope/ScopeTables.h"
#include "setup/scope/ui/ScopeGraphColors.h"
#include "setup/ui/QtPrintService.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace scope {

namespace {

std::string Format(const char* pattern, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string From(const std::string& text, size_t start)
{
    return text.size() > start ? text.substr(start) : std::string();
}

const char* const kEdges[] = {"Up", "Down", "Auto", "Roll"};

// The page: the print graph over the whole page, its plot in the upper part
// and the table below.
class ScopePrintGraph : public QCRTGraphWnd {
public:
    explicit ScopePrintGraph(const ScopePrintJob& job) : QCRTGraphWnd(QRectF(0, 0, 1, 1)), job_(job) {}
    void CreateScene() override;

private:
    const ScopePrintJob& job_;
    std::array<chart::DataSet, 12> sets_;
};

using COsciloPrintGraph = ScopePrintGraph;

// The printed page: the print graph over all of it.
class ScopePrintPage : public QCPage {
public:
    explicit ScopePrintPage(const ScopePrintJob& job) : job_(job) {}

protected:
    void CreateGraphs() override
    {
        SetBackground(PaletteColor(15));
        AddGraph<COsciloPrintGraph>(job_);
    }

private:
    const ScopePrintJob& job_;
};
using COsciloPrintPage = ScopePrintPage;

void ScopePrintGraph::CreateScene()
{
    const double t = job_.timePerDivision;
    const chart::Rgb black = PaletteColor(0);
    SetBackground(PaletteColor(15));
    SetPlotArea(QRectF(0.01, 0.01, 0.98, 0.68), PaletteColor(15), false);
    SetScale(0, -1e10, 10 * t, 1e10);
    SetLineAttributes(0, 1, black);
    SetAxesCrossing(5 * t, 0);
    const chart::ObjectId x = AddXAxis(t);
    const chart::ObjectId y = AddYAxis(2e9);
    SetLineAttributes(2, 0, black);
    AddGrid(x);
    AddGrid(y);
    const int styles[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        SetLineAttributes(styles[i], 0, black);
        const chart::ObjectId marker = AddMarker(true);
        MoveMarker(marker, job_.cursors[static_cast<size_t>(i)] * job_.period, 0);
        if (i == 2)
            Show(marker, job_.triggerShown);
    }
    const int colors[12] = {9, 5, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < job_.series.size(); ++i) {
        if (!job_.series[i].present)
            continue;
        sets_[i] = chart::DataSet(job_.time.data(), job_.series[i].y, job_.window.count);
        SetLineAttributes(0, 0, PaletteColor(colors[i]));
        AddPlot(&sets_[i]);
    }
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    SetFont(font);
    SetLineAttributes(0, 0, black);
    const auto text = [this](const std::string& cp1252, double tx, double ty, int placement) {
        AddText(QString::fromStdString(win::Cp1252ToUtf8(cp1252)), tx, ty, placement);
    };
    for (int i = 0; i < 21; ++i)
        text(job_.texts[static_cast<size_t>(i)], kPrintTextPlaces[static_cast<size_t>(i)].x,
             kPrintTextPlaces[static_cast<size_t>(i)].y, chart::kTextTopLeft);
    const char* headings[4] = {"CH1", "CH2", "REFCH1", "REFCH2"};
    for (int i = 0; i < 4; ++i)
        text(headings[i], 0.55 + 0.1 * i, 0.80, chart::kTextTopLeft);
    for (int i = 21; i < 29; ++i)
        text(job_.texts[static_cast<size_t>(i)], kPrintTextPlaces[static_cast<size_t>(i)].x,
             kPrintTextPlaces[static_cast<size_t>(i)].y, chart::kTextTopLeft);
    font.setBold(true);
    SetFont(font);
    text(job_.texts[29], kPrintTextPlaces[29].x, kPrintTextPlaces[29].y, chart::kTextBottomRight);
}

}  // namespace

const std::array<PrintTextPlace, kPrintTexts> kPrintTextPlaces = {{
    {0.01, 0.71}, {0.01, 0.75}, {0.20, 0.71}, {0.35, 0.71}, {0.20, 0.75}, {0.35, 0.75}, {0.51, 0.71},
    {0.51, 0.75}, {0.70, 0.71}, {0.85, 0.71}, {0.70, 0.75}, {0.85, 0.75}, {0.01, 0.85}, {0.01, 0.90},
    {0.01, 0.95}, {0.15, 0.85}, {0.15, 0.90}, {0.15, 0.95}, {0.35, 0.85}, {0.35, 0.90}, {0.35, 0.95},
    {0.55, 0.85}, {0.65, 0.85}, {0.75, 0.85}, {0.85, 0.85}, {0.55, 0.90}, {0.65, 0.90}, {0.75, 0.90},
    {0.85, 0.90}, {0.99, 0.68},
}};

PrintedWindow PrintedWindowOf(double viewStart, double period, int sampleCount, int zoom)
{
    PrintedWindow window;
    if (!(period > 0) || zoom < 1)
        return window;
    const double first = std::trunc(viewStart / period);
    window.first = static_cast<int>(std::clamp(first, -1e9, 1e9));
    window.count = std::max(sampleCount, 0) / zoom;
    return window;
}

PrintedSeries SeriesFor(const std::vector<double>& samples, PrintedWindow window)
{
    PrintedSeries series;
    if (samples.empty() || window.count <= 0)
        return series;
    series.present = true;
    const long long first = window.first;
    const long long count = window.count;
    const long long size = static_cast<long long>(samples.size());
    if (first >= 0 && first + count <= size) {
        series.y = samples.data() + first;
        return series;
    }
    series.copy.assign(static_cast<size_t>(count), 0.0);
    for (long long i = 0; i < count; ++i) {
        const long long from = first + i;
        if (from >= 0 && from < size)
            series.copy[static_cast<size_t>(i)] = samples[static_cast<size_t>(from)];
    }
    series.y = series.copy.data();
    return series;
}

std::array<std::string, kPrintTexts> PrintTableTexts(const std::array<std::string, kPrintInputs>& in,
                                                     double sampleCount, double period, double timePerDivision)
{
    const auto input = [&in](int n) -> const std::string& { return in[static_cast<size_t>(n - 1)]; };
    std::array<std::string, kPrintTexts> t;
    t[0] = "CH1= " + input(1);
    t[1] = "CH2= " + input(2);
    t[2] = "Gain : " + input(3);
    t[3] = "Offset : " + input(4);
    t[4] = "Gain : " + input(5);
    t[5] = "Offset : " + input(6);
    t[6] = "REFCH1= " + input(7);
    t[7] = "REFCH2= " + input(8);
    t[8] = "Gain : " + input(9);
    t[9] = "Offset : " + input(10);
    t[10] = "Gain : " + input(11);
    t[11] = "Offset : " + input(12);
    t[12] = "Sample N\xBA: " + Format("%.10g", sampleCount);
    t[13] = "Period: " + Format("%.10g", period) + kPrintTimeSuffix;
    t[14] = "T/Div: " + Format("%.10g", timePerDivision) + kPrintTimeSuffix;
    t[15] = "T. Position : " + input(13);
    t[16] = "T. Level :  " + input(14);
    t[17] = "T. Edge : " + input(15);
    t[18] = "T1 : " + input(16) + input(27);
    t[19] = "T2 : " + input(17) + input(27);
    t[20] = "rT : " + input(18) + input(27);
    for (int i = 0; i < 4; ++i) {
        t[static_cast<size_t>(21 + i)] = input(19 + i);
        t[static_cast<size_t>(25 + i)] = input(23 + i);
    }
    t[29] = input(28);
    return t;
}

std::array<std::string, kPrintInputs> PrintInputs(const ScopeModel& model, ScopeGraphControls& graph,
                                                  const PrintReadouts& readouts, const std::string& axisKind)
{
    (void)axisKind;  // the units come with the model's texts
    std::array<std::string, kPrintInputs> in;
    const auto set = [&in](int n, std::string text) { in[static_cast<size_t>(n - 1)] = std::move(text); };
    const auto record = [&model](int trace) -> const ChannelRecord& {
        return trace < 2 ? model.channels[static_cast<size_t>(trace)] : model.references[static_cast<size_t>(trace - 2)];
    };
    set(1, model.channels[0].mnemonic);
    set(2, model.channels[1].mnemonic);
    set(7, model.references[0].mnemonic);
    set(8, model.references[1].mnemonic);
    const int gainInput[4] = {3, 5, 9, 11};
    for (int trace = 0; trace < 4; ++trace) {
        const ChannelRecord& r = record(trace);
        const bool reference = trace >= 2;
        const int index = reference ? trace - 2 : trace;
        set(gainInput[trace], model.ScaleText(index, reference) + " " + model.UnitsPerDivisionText(index, reference));
        // Both terms in display units: the shift in tenths of a division of
        // the record's scale, less the offset shown.
        const double offset = r.item ? r.shift * (r.scale / 10) - r.item->ApplyScale(r.offset, true) : 0.0;
        set(gainInput[trace] + 1, Format("%f", offset));
    }
    set(13, std::to_string(model.triggerSample));
    set(14, std::to_string(model.triggerLevel));
    set(15, model.triggerMode >= 0 && model.triggerMode <= 3 ? kEdges[model.triggerMode] : "");
    set(16, From(readouts.sTime, 4));
    set(17, From(readouts.dTime, 4));
    set(18, From(readouts.difference, 5));
    for (int cursor = 0; cursor < 2; ++cursor) {
        const int position = graph.GetCursorPosition(cursor);
        for (int trace = 0; trace < 4; ++trace) {
            const ChannelRecord& r = record(trace);
            std::string text;
            if (r.trace && position >= 0 && position < r.Samples()) {
                double value = r.raw[static_cast<size_t>(position)];
                if (r.item)
                    value = r.item->ApplyScale(value, true);
                text = Format("%lf", value);
            }
            set(19 + cursor * 4 + trace, text);
        }
    }
    const int row = std::clamp(model.timeBase.appliedIndex, 0, kTimeDivCount - 1);
    const int unit = FindUnitIndex(TimeDivNames[static_cast<size_t>(row)]);
    set(27, unit >= 0 ? std::string(TimeUnits[static_cast<size_t>(unit)]) : std::string());
    set(28, graph.GetStatusText());
    return in;
}

ScopePrintJob MakePrintJob(const ScopeModel& model, ScopeGraphControls& graph, const PrintReadouts& readouts,
                           const std::string& axisKind)
{
    ScopePrintJob job;
    const int zoom = std::max(graph.GetZoom(), 1);
    job.period = model.timeBase.period;
    job.window = PrintedWindowOf(graph.GetViewStart(), job.period, model.timeBase.samples, zoom);
    job.timePerDivision = model.timeBase.timePerDivision / zoom;
    job.time.resize(static_cast<size_t>(job.window.count));
    for (int i = 0; i < job.window.count; ++i)
        job.time[static_cast<size_t>(i)] = i * job.period;

    const int first = job.window.first;
    const int trigger = model.triggerSample - first;
    // S and D are always placed; the trigger only when inside the window.
    job.cursors = {static_cast<double>(graph.GetCursorPosition(0) - first),
                   static_cast<double>(graph.GetCursorPosition(1) - first), static_cast<double>(trigger)};
    job.triggerShown = trigger >= 0 && trigger <= job.window.count;

    for (int i = 0; i < 2; ++i) {
        const ChannelRecord& live = model.channels[static_cast<size_t>(i)];
        if (live.enabled)
            job.series[static_cast<size_t>(i)] = SeriesFor(live.plotted, job.window);
        const ChannelRecord& reference = model.references[static_cast<size_t>(i)];
        if (reference.enabled)
            job.series[static_cast<size_t>(2 + i)] = SeriesFor(reference.plotted, job.window);
    }
    for (size_t i = 0; i < model.digital.size(); ++i) {
        if (model.digital[i].enabled)
            job.series[4 + i] = SeriesFor(model.digital[i].plotted, job.window);
    }
    job.texts = PrintTableTexts(PrintInputs(model, graph, readouts, axisKind), job.window.count, job.period,
                                job.timePerDivision);
    return job;
}

void PaintPrintPage(QPainter& painter, const QRect& target, const ScopePrintJob& job)
{
    COsciloPrintPage page(job);
    page.Create();
    page.Paint(painter, target);
}

bool PrintScope(QtPrintService& service, const ScopePrintJob& job, const std::string& title)
{
    QtPrintService::PaintedDocument document;
    document.landscape = true;
    document.paint = [&job](QPainter& painter, const QRect& page, int) {
        PaintPrintPage(painter, page, job);
        return true;
    };
    return service.PrintPainted(document, title);
}

}  // namespace scope
