// The graph page under a capture from the in-process simulated drive
// (kel-axis): the model and acquisition drive the page as the window hands
// their calls on; the page draws the capture, a drag moves S, zoom and
// scroll change the view, and the view prints to a PDF.
#include "setup/scope/Acquisition.h"
#include "setup/scope/ui/ScopeGraphWidget.h"
#include "setup/scope/ui/ScopePrint.h"

#include "platform/win/clock.h"
#include "platform/win/headless_host.h"
#include "setup/core/FamilyCapabilities.h"
#include "setup/model/DriveFamily.h"
#include "setup/scope/CoreScopeDrive.h"
#include "setup/ui/QtPrintService.h"
#include "tests/setup/core/SimulatedDrive.h"
#include "tests/setup/scope/ScopeTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using coretest::Route;

// The window's graph calls go to the page; the rest is recorded.
class PageWindow : public scopetest::RecordingWindow {
public:
    explicit PageWindow(scope::ScopeGraphWidget& page) : page_(page) {}
    void SetTimeBase(double period, double timePerDivision, int triggerSample) override
    {
        RecordingWindow::SetTimeBase(period, timePerDivision, triggerSample);
        page_.SetTimeBase(period, timePerDivision, triggerSample);
    }
    void SetCursorPosition(int cursor, int sample, bool show) override
    {
        RecordingWindow::SetCursorPosition(cursor, sample, show);
        page_.SetCursorPosition(cursor, sample, show);
    }
    int GetCursorPosition(int cursor) override { return page_.GetCursorPosition(cursor); }
    void SetTraceData(int index, bool analogue, const scope::TraceData* data) override
    {
        RecordingWindow::SetTraceData(index, analogue, data);
        page_.SetTraceData(index, analogue, data);
    }
    void ShowTrace(int index, bool show, bool analogue) override
    {
        RecordingWindow::ShowTrace(index, show, analogue);
        page_.ShowTrace(index, show, analogue);
    }
    void SetTraceOffset(int index, double level) override
    {
        RecordingWindow::SetTraceOffset(index, level);
        page_.SetTraceOffset(index, level);
    }
    void RedrawAll() override
    {
        RecordingWindow::RedrawAll();
        page_.RedrawAll();
    }
    void ClearGraph() override
    {
        RecordingWindow::ClearGraph();
        page_.ClearGraph();
    }
    void SetStatusText(const std::string& text) override
    {
        RecordingWindow::SetStatusText(text);
        page_.SetStatusText(text);
    }
    std::string GetStatusText() override { return page_.GetStatusText(); }

private:
    scope::ScopeGraphWidget& page_;
};

class GraphAgainstSimulator : public ::testing::Test {
protected:
    GraphAgainstSimulator()
    {
        testsupport::TestApplication();
        EXPECT_TRUE(sim.Attach("kel-axis", Route::InProcess));
        NvDriveInfo& record = sim.Drive();
        record.m_Family = FamilyKEL;
        record.SetVersionString("V06.02 AXIS");
        ApplyFamilyCapabilities(record, GetFamilyCapabilities(FamilyKEL, 602));
        record.m_VersionFolder = "0602";
        EXPECT_TRUE(record.LoadDescriptor("ENGLISH").Succeeded());
        EXPECT_EQ(sim.Open(), 0);
        NvTarvikInfo::SetConnectionStatus(kConnected);
        sim.Drive().m_ParamReadMode = NvDriveInfo::kReadStream;
        top = std::make_unique<QWidget>();
        page = new scope::ScopeGraphWidget(top.get());
        top->resize(900, 500);
        page->resize(900, 500);
        window = std::make_unique<PageWindow>(*page);
        model = std::make_unique<scope::ScopeModel>(drive, *window);
        acquisition = std::make_unique<scope::Acquisition>(*model);
        model->jp15Class = drive.JP15Class();
        model->SetChannelItem(0, "SV2");
        model->SetChannelItem(1, "CV3");
        model->EnableChannel(0, true);
        model->EnableChannel(1, true);
    }
    void RunToIdle()
    {
        for (int i = 0; i < 100 && acquisition->phase != -1; ++i) {
            clock.Advance(200);
            acquisition->OnTimer();
        }
    }

    win::FakeClock clock{0, 5003};
    win::ScopedClock scopedClock{clock};
    coretest::SimulatedDrive sim;
    scope::CoreScopeDrive drive{0};
    std::unique_ptr<QWidget> top;
    scope::ScopeGraphWidget* page = nullptr;
    std::unique_ptr<PageWindow> window;
    std::unique_ptr<scope::ScopeModel> model;
    std::unique_ptr<scope::Acquisition> acquisition;
};

TEST_F(GraphAgainstSimulator, ACaptureIsDrawnDraggedZoomedAndPrinted)
{
    model->timeBase.SetTimeBaseText("3,0");  // 160 x 62.5 µs
    acquisition->triggerButtons = {true, false, false};
    acquisition->OnSingleAcquisition(true);
    RunToIdle();
    ASSERT_EQ(model->channels[0].Samples(), 160);

    scope::ScopeTraceGraph& traces = page->Traces();
    const chart::DataSet* ch1 = traces.DataOf(traces.PlotId(0, true));
    ASSERT_NE(ch1, nullptr);
    EXPECT_EQ(ch1->Count(), 160);
    EXPECT_EQ(ch1->Y(), model->channels[0].plotted.data());  // read in place
    EXPECT_TRUE(traces.IsShown(traces.PlotId(0, true)));
    EXPECT_DOUBLE_EQ(traces.TotalTime(), 10.0);
    EXPECT_NEAR(traces.MarkerPosition(traces.CursorId(2)), model->triggerSample * 0.0625, 1e-12);
    // The points lie at i x period, where the cursors are drawn.
    EXPECT_DOUBLE_EQ(ch1->X()[40], 40 * 0.0625);

    // S dragged from sample 0 to the middle: the window hears of it.
    std::vector<int> notified;
    traces.onCursorDragged = [&](int cursor) { notified.push_back(cursor); };
    page->SetCursorPosition(0, 0, true);
    page->SetCursorPosition(1, 150, true);
    page->Chart().GetPage().Layout(QRect(0, 0, 900, 500));
    const QRectF plot = traces.PlotRect();
    const auto at = [&](double f) { return QPointF(plot.left() + f * plot.width(), plot.center().y()); };
    traces.SetLastMouse(at(0.0));
    traces.MousePress(at(0.0));
    traces.SetLastMouse(at(0.5));
    traces.MouseRelease(at(0.5));
    EXPECT_EQ(page->GetCursorPosition(0), 80);
    EXPECT_EQ(notified, (std::vector<int>{0}));

    // Scaled to fill the screen, as the automatic scale does.
    for (int i = 0; i < 2; ++i) {
        model->AutoScaleRecord(i, false);
        model->Rescale(i, false);
    }
    EXPECT_EQ(traces.DataOf(traces.PlotId(0, true))->Y(), model->channels[0].plotted.data());
    double highest = 0;
    for (const double value : model->channels[0].plotted)
        highest = std::max(highest, std::fabs(value));
    EXPECT_GT(highest, 2e9);  // more than a division high
    EXPECT_FALSE(testsupport::SaveScreenshot(top.get(), "scope_graph_capture").empty());

    page->SetZoom(2);
    EXPECT_NEAR(traces.ViewRight() - traces.ViewLeft(), 5.0, 1e-12);
    EXPECT_TRUE(page->Scroll(true));
    EXPECT_NEAR(page->GetViewStart(), 2.5 - 0.05, 1e-12);

    testsupport::TempDir temp;
    win::HeadlessHost host;
    win::ScopedHost scoped(host);
    QtPrintService::Options options;
    options.pdfFolder = temp / "pdf";
    options.forcePdf = true;
    QtPrintService service(options);
    const scope::ScopePrintJob job = scope::MakePrintJob(*model, *page, {"S = 5.0", "D = 9.4", "dT = 4.4"}, "65");
    EXPECT_EQ(job.window.count, 80);
    EXPECT_EQ(job.window.first, 39);
    ASSERT_TRUE(scope::PrintScope(service, job, "Oscilloscope"));
    std::ifstream pdf(service.PdfPathFor("Oscilloscope"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
}

}  // namespace
