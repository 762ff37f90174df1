#include "setup/scope/ui/ScopePrint.h"

#include "platform/win/headless_host.h"
#include "setup/scope/ScopeModel.h"
#include "setup/scope/ui/ScopeGraphWidget.h"
#include "setup/ui/QtPrintService.h"
#include "tests/setup/scope/ScopeTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace scope;

TEST(ScopePrint, ThePrintedWindowFollowsTheView)
{
    struct Case {
        double viewStart, period;
        int samples, zoom;
        int first, count;
    };
    const Case cases[] = {
        {0, 0.1, 1000, 1, 0, 1000},      // at the start: the whole capture
        {-5, 0.1, 1000, 1, -50, 1000},   // scrolled before the start
        {25, 0.1, 1000, 2, 250, 500},    // zoom 2: half the samples
        {75, 0.1, 1000, 2, 750, 500},    // past the end
        {2.55, 0.1, 1000, 5, 25, 200},   // truncated toward zero
        {-2.55, 0.1, 1000, 5, -25, 200},
        {0, 0, 1000, 1, 0, 0},           // no period: nothing printed
        {0, 0.1, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const PrintedWindow w = PrintedWindowOf(c.viewStart, c.period, c.samples, c.zoom);
        EXPECT_EQ(w.first, c.first) << c.viewStart;
        EXPECT_EQ(w.count, c.count) << c.viewStart;
    }
}

TEST(ScopePrint, SeriesAreReadInPlaceOrPaddedWithZeros)
{
    const std::vector<double> samples = {1, 2, 3, 4, 5, 6};
    const PrintedSeries whole = SeriesFor(samples, {0, 6});
    ASSERT_TRUE(whole.InPlace());
    EXPECT_EQ(whole.y, samples.data());
    const PrintedSeries inside = SeriesFor(samples, {2, 3});
    ASSERT_TRUE(inside.InPlace());
    EXPECT_EQ(inside.y, samples.data() + 2);

    struct Case {
        PrintedWindow window;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {{-2, 4}, {0, 0, 1, 2}},
        {{4, 4}, {5, 6, 0, 0}},
        {{-1, 8}, {0, 1, 2, 3, 4, 5, 6, 0}},
        {{10, 2}, {0, 0}},
    };
    for (const Case& c : cases) {
        const PrintedSeries s = SeriesFor(samples, c.window);
        ASSERT_TRUE(s.present);
        EXPECT_FALSE(s.InPlace());
        EXPECT_EQ(std::vector<double>(s.y, s.y + c.window.count), c.expected) << c.window.first;
    }
    EXPECT_FALSE(SeriesFor({}, {0, 4}).present);
    EXPECT_FALSE(SeriesFor(samples, {0, 0}).present);
}

TEST(ScopePrint, TableTextsFromTheInputs)
{
    std::array<std::string, kPrintInputs> in;
    for (int i = 0; i < kPrintInputs; ++i)
        in[static_cast<size_t>(i)] = "i" + std::to_string(i + 1);
    const auto t = PrintTableTexts(in, 500, 0.0625, 2.5);
    EXPECT_EQ(t[0], "CH1= i1");
    EXPECT_EQ(t[3], "Offset : i4");
    EXPECT_EQ(t[7], "REFCH2= i8");
    EXPECT_EQ(t[12], "Sample N\xBA: 500");
    EXPECT_EQ(t[13], "Period: 0.0625 ms");
    EXPECT_EQ(t[14], "T/Div: 2.5 ms");
    EXPECT_EQ(t[16], "T. Level :  i14");
    EXPECT_EQ(t[18], "T1 : i16i27");
    EXPECT_EQ(t[20], "rT : i18i27");
    EXPECT_EQ(t[21], "i19");
    EXPECT_EQ(t[24], "i22");
    EXPECT_EQ(t[25], "i23");
    EXPECT_EQ(t[28], "i26");
    EXPECT_EQ(t[29], "i28");
    EXPECT_EQ(kPrintTextPlaces[29].x, 0.99);
    EXPECT_EQ(kPrintTextPlaces[16].y, 0.90);
}

// A capture of 1000 samples at 0.1 ms on the model, drawn on the page.
struct Capture : ::testing::Test {
    scopetest::ScriptedDrive drive;
    scopetest::RecordingWindow window;
    ScopeModel model{drive, window};
    ScopeGraphWidget* page = nullptr;
    std::unique_ptr<QWidget> parent;

    void SetUp() override
    {
        testsupport::TestApplication();
        parent = std::make_unique<QWidget>();
        page = new ScopeGraphWidget(parent.get());
        model.timeBase.samples = 1000;
        model.timeBase.period = 0.1;
        model.timeBase.timePerDivision = 10;
        model.timeBase.appliedIndex = 9;  // "100 ms"
        model.triggerSample = 100;
        model.triggerMode = 3;
        model.triggerLevel = -12;
        for (int i = 0; i < 2; ++i) {
            ChannelRecord& r = model.channels[static_cast<size_t>(i)];
            r.mnemonic = i == 0 ? "CV1" : "CV2";
            r.enabled = true;
            r.trace = true;
            r.scale = 2.5;
            r.raw.assign(1000, 0.0);
            r.plotted.assign(1000, 0.0);
            for (int s = 0; s < 1000; ++s) {
                r.raw[static_cast<size_t>(s)] = s + 1000.0 * i;
                r.plotted[static_cast<size_t>(s)] = 1e9 * (i + 1);
            }
        }
        page->SetTimeBase(0.1, 10, 100);
        page->SetCursorPosition(0, 10, true);
        page->SetCursorPosition(1, 1000, true);  // just after the last sample
        page->SetStatusText("Stop");
    }
    PrintReadouts Readouts() const { return {"S = 1.0", "D = 100.0", "dT = 99.0"}; }
};

TEST_F(Capture, InputsOfARollCaptureWithoutItems)
{
    const auto in = PrintInputs(model, *page, Readouts(), "65");
    EXPECT_EQ(in[0], "CV1");
    EXPECT_EQ(in[2], "2.5 */Div");  // no item: no units
    EXPECT_EQ(in[3], "0.000000");
    EXPECT_EQ(in[12], "100");
    EXPECT_EQ(in[13], "-12");
    EXPECT_EQ(in[14], "Roll");
    EXPECT_EQ(in[15], "1.0");
    EXPECT_EQ(in[16], "100.0");
    EXPECT_EQ(in[17], "99.0");
    EXPECT_EQ(in[18], "10.000000");    // CH1 at S
    EXPECT_EQ(in[19], "1010.000000");  // CH2 at S
    EXPECT_EQ(in[20], "");             // REF1 holds nothing
    EXPECT_EQ(in[22], "");             // D after the last sample
    EXPECT_EQ(in[23], "");
    EXPECT_EQ(in[26], " ms");
    EXPECT_EQ(in[27], "Stop");
    const auto t = PrintTableTexts(in, 1000, 0.1, 10);
    EXPECT_EQ(t[17], "T. Edge : Roll");
    EXPECT_EQ(t[18], "T1 : 1.0 ms");
}

TEST_F(Capture, JobAtTheStartUsesTheArraysAndMarksEveryCursor)
{
    const ScopePrintJob job = MakePrintJob(model, *page, Readouts(), "65");
    EXPECT_EQ(job.window.first, 0);
    EXPECT_EQ(job.window.count, 1000);
    ASSERT_EQ(job.time.size(), 1000u);
    EXPECT_DOUBLE_EQ(job.time[999], 99.9);
    EXPECT_TRUE(job.series[0].InPlace());
    EXPECT_EQ(job.series[0].y, model.channels[0].plotted.data());
    EXPECT_FALSE(job.series[2].present);
    EXPECT_EQ(job.cursors[0], 10);
    // The printed S marker lies on the printed point of its sample.
    EXPECT_DOUBLE_EQ(job.cursors[0] * job.period, job.time[10]);
    EXPECT_EQ(job.cursors[1], 1000);
    EXPECT_TRUE(job.triggerShown);

    // Zoom 2 around the trigger: half the samples and half the division,
    // the window starting before the capture.
    page->SetZoom(2);
    page->SetTimeBase(0.1, 10, 100);  // a new capture centres on its trigger
    const ScopePrintJob zoomed = MakePrintJob(model, *page, Readouts(), "65");
    EXPECT_EQ(zoomed.window.count, 500);
    EXPECT_EQ(zoomed.window.first, -150);
    EXPECT_EQ(zoomed.timePerDivision, 5);
    EXPECT_EQ(zoomed.texts[12], "Sample N\xBA: 500");
    EXPECT_EQ(zoomed.texts[14], "T/Div: 5 ms");
    EXPECT_FALSE(zoomed.series[0].InPlace());
    EXPECT_EQ(zoomed.series[0].y[149], 0.0);
    EXPECT_EQ(zoomed.series[0].y[150], 1e9);
    EXPECT_EQ(zoomed.cursors[2], 250);
    EXPECT_TRUE(zoomed.triggerShown);

    // A trigger outside the printed window is hidden; S and D keep their places.
    for (int i = 0; i < 60; ++i)  // 30 ms on: the view starts at 15 ms
        ASSERT_TRUE(page->Scroll(false));
    const ScopePrintJob later = MakePrintJob(model, *page, Readouts(), "65");
    EXPECT_EQ(later.window.first, 150);
    EXPECT_FALSE(later.triggerShown);
    EXPECT_EQ(later.cursors[0], 10 - later.window.first);
}

TEST_F(Capture, AnEnabledDigitalChannelWithoutDataPrintsToPdfAsNothing)
{
    model.digital[2].enabled = true;  // no series
    model.digital[3].enabled = true;
    model.digital[3].plotted.assign(1000, 5e8);
    const ScopePrintJob job = MakePrintJob(model, *page, Readouts(), "65");
    EXPECT_FALSE(job.series[4 + 2].present);
    EXPECT_TRUE(job.series[4 + 3].present);

    QImage image(1200, 850, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        PaintPrintPage(painter, image.rect(), job);
    }
    EXPECT_EQ(image.pixel(5, 5), QColor(Qt::white).rgb());
    image.save(QString::fromStdString(std::string(TARVIK_SOURCE_DIR) + "/build/screenshots/scope_print_page.png"));

    testsupport::TempDir temp;
    win::HeadlessHost host;
    win::ScopedHost scoped(host);
    QtPrintService::Options options;
    options.pdfFolder = temp / "pdf";
    options.forcePdf = true;
    QtPrintService service(options);
    ASSERT_TRUE(PrintScope(service, job, "Oscilloscope"));
    std::ifstream pdf(service.PdfPathFor("Oscilloscope"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_GT(bytes.size(), 1000u);
}

}  // namespace
