// The oscilloscope window with its drawn graph page, in the running program
// against the simulated kel-axis drive: a capture drawn on the page, S
// dragged with the mouse and its read-out following, zoom and scroll, the
// context menus as a right click opens them, the graph's commands by id (a
// sample option chosen during a capture restarts it) and a print to PDF.
#include "tests/setup/scope/ui/ScopeUiFixture.h"

#include "setup/model/Helpers.h"
#include "setup/scope/ScopeReadouts.h"
#include "setup/scope/ScopeTexts.h"
#include "setup/scope/ui/ScopeGraphWidget.h"
#include "setup/scope/ui/ScopeMenus.h"
#include "setup/ui/DocumentFrames.h"
#include "setup/ui/QtPrintService.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <optional>

namespace {

using scopeuitest::ScopeShell;
using testsupport::FindControl;
using testsupport::ProcessEventsUntil;

std::string TextOf(QWidget* window, int id)
{
    auto* label = FindControl<QLabel>(window, id);
    return label ? win::qt::FromQString(label->text()) : std::string("(no control)");
}

void SendMouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// What a right click showed: the menu's id and its entries by command.
struct ShownMenu {
    int id = -1;
    std::map<int, bool> enabled;
};

class ScopeWindowGraphTest : public ::testing::Test {
protected:
    ScopeWindowGraphTest() { InstallScopeGraphPage(); }

    void OpenReady()
    {
        ASSERT_TRUE(shell.Connect());
        window = shell.Open();
        ASSERT_NE(window, nullptr);
        graph = dynamic_cast<scope::ScopeGraphWidget*>(&window->Graph());
        ASSERT_NE(graph, nullptr) << "the window does not host the drawn page";
        ASSERT_TRUE(ProcessEventsUntil([&] { return window->Acq().phase == -1; }));
        testsupport::ProcessEvents(400);
        if (QWidget* frame = FrameOfView(window))
            frame->resize(1100, 720);
        testsupport::ProcessEvents();
    }
    void Pick(int channel, const std::string& mnemonic)
    {
        shell.shell.dialogs.Answer("SelectItem", {mnemonic, "1"});
        QTest::mouseClick(FindControl(window, 1347 + channel), Qt::LeftButton, {}, QPoint(4, 4));
        testsupport::ProcessEvents();
    }
    // SV2 and CV3 on the channels, some hundred samples, triggered on channel 1.
    void Prepare()
    {
        Pick(0, "SV2");
        Pick(1, "CV3");
        for (int i = 0; i < 6; ++i)
            FindControl<QSpinBox>(window, 1368)->stepUp();
        testsupport::ProcessEvents();
        auto* source = FindControl<QComboBox>(window, 1386);
        source->setCurrentIndex(source->findText(QStringLiteral("ACH1")));
    }
    void CaptureOnce()
    {
        auto* single = FindControl<QPushButton>(window, 1256);
        ASSERT_TRUE(ProcessEventsUntil([&] { return single->isEnabled(); }));
        single->click();
        ASSERT_TRUE(ProcessEventsUntil([&] { return window->Model().channels[0].trace && window->Acq().phase == -1; }))
            << "no capture arrived: phase " << window->Acq().phase;
    }
    // Right click in an area; the entry of command is chosen
    // with the keyboard (0: the menu is closed with Escape).
    ShownMenu RightClick(QWidget* area, int command)
    {
        ShownMenu shown;
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || seen)
                return;
            seen = true;
            shown.id = menu->objectName().toInt();
            QAction* pick = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator() || action->menu())
                    continue;
                shown.enabled[action->objectName().toInt()] = action->isEnabled();
                if (action->objectName().toInt() == command)
                    pick = action;
            }
            if (pick && pick->isEnabled()) {
                menu->setActiveAction(pick);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        poll.start(20);
        // To the innermost widget at the point, as a click sends it: the
        // page's centre, a frame's own margin (its edits have menus of their own).
        const QPoint local = area == graph ? area->rect().center() : QPoint(5, area->height() - 5);
        const QPoint global = area->mapToGlobal(local);
        QWidget* target = area->childAt(local);
        if (!target)
            target = area;
        QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFromGlobal(global), global);
        QApplication::sendEvent(target, &event);
        testsupport::ProcessEvents();
        return shown;
    }

    ScopeShell shell;
    COsciloWnd* window = nullptr;
    scope::ScopeGraphWidget* graph = nullptr;
};

TEST_F(ScopeWindowGraphTest, ACaptureIsDrawnAndTheDraggedCursorMovesItsReadout)
{
    OpenReady();
    Prepare();
    CaptureOnce();
    const scope::ChannelRecord& record = window->Model().channels[0];
    const int samples = record.Samples();
    ASSERT_GT(samples, 10);
    scope::ScopeTraceGraph& traces = graph->Traces();
    const chart::DataSet* ch1 = traces.DataOf(traces.PlotId(0, true));
    ASSERT_NE(ch1, nullptr);
    EXPECT_EQ(ch1->Count(), samples);
    EXPECT_EQ(ch1->Y(), record.plotted.data());
    EXPECT_TRUE(traces.IsShown(traces.PlotId(0, true)));

    // The cursors on, S at the start; dragged to the middle of the plot.
    QTest::mouseClick(FindControl(window, 1378), Qt::LeftButton, {}, QPoint(4, 4));
    graph->SetCursorPosition(0, 0, true);
    graph->SetCursorPosition(1, samples - 1, true);
    testsupport::ProcessEvents();
    chart::ChartWidget& chart = graph->Chart();
    ASSERT_GT(chart.width(), 100);
    const QRectF plot = traces.PlotRect();
    const auto at = [&](double f) { return QPointF(plot.left() + f * plot.width(), plot.center().y()); };
    SendMouse(&chart, QEvent::MouseButtonPress, at(0.0), Qt::LeftButton);
    SendMouse(&chart, QEvent::MouseMove, at(0.25), Qt::LeftButton);
    SendMouse(&chart, QEvent::MouseMove, at(0.5), Qt::LeftButton);
    SendMouse(&chart, QEvent::MouseButtonRelease, at(0.5), Qt::NoButton);
    testsupport::ProcessEvents();
    const int dragged = graph->GetCursorPosition(0);
    EXPECT_NEAR(dragged, (samples - 1) / 2.0, samples * 0.02);
    EXPECT_GT(dragged, 0);
    EXPECT_EQ(TextOf(window, 1370), scope::ChannelReadout(record, 0, dragged, false));
    EXPECT_EQ(TextOf(window, 1375), scope::TimeReadout(scope::CursorTime(window->Model().timeAxis, dragged,
                                                                             window->Model().triggerSample)));
    // Scaled to fill the plot for the picture.
    ASSERT_TRUE(window->OnCommand(32939));
    testsupport::ProcessEvents();
    EXPECT_FALSE(testsupport::SaveScreenshot(FrameOfView(window), "scope_window_graph").empty());

    // The zoom buttons and the scroll spin change the drawn view.
    const double whole = traces.ViewRight() - traces.ViewLeft();
    FindControl<QRadioButton>(window, 1407)->click();
    testsupport::ProcessEvents();
    EXPECT_EQ(graph->GetZoom(), 2);
    EXPECT_NEAR(traces.ViewRight() - traces.ViewLeft(), whole / 2, whole * 1e-9);
    const double start = graph->GetViewStart();
    FindControl<QSpinBox>(window, 1366)->stepUp();
    testsupport::ProcessEvents();
    EXPECT_NE(graph->GetViewStart(), start);
    EXPECT_EQ(FindControl<QSpinBox>(window, 1366)->value(), 0);
    // The zoom by command sets the button too.
    ASSERT_TRUE(window->OnCommand(1409));
    EXPECT_EQ(graph->GetZoom(), 10);
    EXPECT_TRUE(FindControl<QRadioButton>(window, 1409)->isChecked());
    ASSERT_TRUE(window->OnCommand(1406));
    EXPECT_NEAR(traces.ViewRight() - traces.ViewLeft(), whole, whole * 1e-9);
}

TEST_F(ScopeWindowGraphTest, RightClicksOpenTheMenuOfTheirAreaAndRunItsCommand)
{
    OpenReady();
    Prepare();
    // Before a capture: the graph menu greys printing; a channel's copy
    // entries are greyed while its buffer is empty.
    ShownMenu menu = RightClick(graph, 0);
    EXPECT_EQ(menu.id, scope::kMenuGraph);
    EXPECT_FALSE(menu.enabled[32817]);
    EXPECT_TRUE(menu.enabled[32818]);
    menu = RightClick(FindControl(window, 1345), 0);
    const int version = VersionToNumber(window->Model().Drive().SoftwareVersion());
    EXPECT_EQ(menu.id, scope::HasSampleModeMenus(version) ? scope::kMenuChannel1Modes : scope::kMenuChannel1);
    EXPECT_FALSE(menu.enabled[32941]);
    // The group area: the sample options of the current row, the current one checked.
    scope::TimeBase& timeBase = window->Model().timeBase;
    const int row = timeBase.timeDivIndex;
    ASSERT_TRUE(window->Model().Drive().ParameterText("GP1").has_value());
    timeBase.SetOption(row, 0);
    menu = RightClick(FindControl(window, 1355), 32846);
    EXPECT_EQ(menu.id, scope::kMenuSampleOptions);
    EXPECT_TRUE(menu.enabled.count(32846));
    EXPECT_EQ(timeBase.OptionOf(row), 1);
    EXPECT_EQ(window->Acq().phase, -1);

    CaptureOnce();
    // Channel 1 copied to reference 1 from its menu.
    menu = RightClick(FindControl(window, 1345), 32941);
    EXPECT_TRUE(menu.enabled[32941]);
    const auto& reference = window->Model().references[0];
    EXPECT_EQ(reference.buffer, window->Model().channels[0].buffer);
    EXPECT_TRUE(reference.enabled);
    EXPECT_TRUE(graph->Traces().IsShown(graph->Traces().PlotId(2, true)));
    // With a reference shown the group area has no menu.
    EXPECT_EQ(RightClick(FindControl(window, 1355), 0).id, -1);
    // Frame 1346 on the reference page: reference 2's menu, its hide greyed.
    window->SelectTab(1);
    menu = RightClick(FindControl(window, 1346), 0);
    EXPECT_EQ(menu.id, scope::kMenuReference2);
    EXPECT_FALSE(menu.enabled[32948]);
    // Reference 1 hidden from its own menu.
    menu = RightClick(FindControl(window, 1345), 32947);
    EXPECT_EQ(menu.id, scope::kMenuReference1);
    EXPECT_TRUE(window->Model().references[0].buffer.empty());
    EXPECT_FALSE(window->Model().references[0].enabled);
    // On the parameter page a frame opens no channel menu.
    window->SelectTab(2);
    EXPECT_EQ(window->MenuAt(FindControl(window, 1345)->mapToGlobal(QPoint(2, 2))).menu, scope::kMenuNone);
    window->SelectTab(0);

    // The automatic scale from the graph menu: the scale fits the peak, the shift goes.
    window->Model().channels[0].shift = 7;
    menu = RightClick(graph, 32939);
    EXPECT_TRUE(menu.enabled[32817]);
    EXPECT_EQ(window->Model().channels[0].shift, 0);
    double highest = 0;
    for (const double value : window->Model().channels[0].plotted)
        highest = std::max(highest, std::fabs(value));
    EXPECT_GT(highest, 2e9);
    EXPECT_LE(highest, 1e10);
}

TEST_F(ScopeWindowGraphTest, MenuCommandsByIdChangeTheModel)
{
    OpenReady();
    Prepare();
    CaptureOnce();
    scope::ScopeModel& model = window->Model();
    struct Case {
        int command;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {32943, [&] { return model.references[0].buffer == model.channels[1].buffer && model.references[0].enabled; }},
        {32944, [&] { return model.references[1].buffer == model.channels[1].buffer && model.references[1].enabled; }},
        {32948, [&] { return model.references[1].buffer.empty() && !model.references[1].enabled; }},
        {32949, [&] { return model.channels[0].offsetFlag == 1; }},
        {32949, [&] { return model.channels[0].offsetFlag == 0; }},
        {32954, [&] { return model.references[0].offsetFlag == 1; }},
        {32895, [&] { return model.channelWords[0] == 4; }},
        {32926, [&] { return model.channelWords[1] == 16; }},
        {32989, [&] { return model.sampleModes[0] == 3; }},
        {32991, [&] { return model.sampleModes[1] == 2; }},
        {32845, [&] { return model.timeBase.OptionOf(model.timeBase.timeDivIndex) == 0; }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(window->OnCommand(c.command)) << c.command;
        EXPECT_TRUE(c.holds()) << c.command;
    }
    // Idle: a sample option starts nothing.
    EXPECT_EQ(window->Acq().phase, -1);
    // A cursor's colour from the graph's colour dialog, shown on its read-out.
    graph->SetColorChooser([](uint32_t) { return std::optional<uint32_t>(0x00FF00u); });
    ASSERT_TRUE(window->OnCommand(32832));
    EXPECT_EQ(graph->GetCursorColor(0), 0x00FF00u);
    EXPECT_EQ(FindControl<QLabel>(window, 1375)->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_FALSE(window->OnCommand(12345));
}

TEST_F(ScopeWindowGraphTest, ASampleOptionChosenDuringACaptureRestartsIt)
{
    OpenReady();
    Prepare();
    scope::ScopeModel& model = window->Model();
    const int row = model.timeBase.timeDivIndex;
    ASSERT_GT(model.timeBase.OptionText(row, 1).size(), 1u) << "the row has no second option";
    ASSERT_TRUE(window->OnCommand(32845));
    model.timeBase.ApplyTimeBase();
    const int firstSamples = model.timeBase.GetOptionSamples();
    model.timeBase.SetOption(row, 1);
    const int secondSamples = model.timeBase.GetOptionSamples();
    model.timeBase.SetOption(row, 0);
    ASSERT_NE(firstSamples, secondSamples);

    auto* continuous = FindControl<QPushButton>(window, 1253);
    ASSERT_TRUE(ProcessEventsUntil([&] { return continuous->isEnabled(); }));
    continuous->click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return window->Acq().phase == 2; })) << "phase " << window->Acq().phase;
    ASSERT_TRUE(window->OnCommand(32846));
    EXPECT_EQ(model.timeBase.OptionOf(row), 1);
    EXPECT_EQ(window->Acq().phase, 1);
    EXPECT_EQ(window->Acq().step, 0);
    // The capture of the restart has the new option's samples.
    EXPECT_TRUE(ProcessEventsUntil([&] { return model.channels[0].trace && model.channels[0].Samples() == secondSamples; }))
        << "samples " << model.channels[0].Samples() << ", wanted " << secondSamples;
    continuous->click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return window->Acq().phase == -1; }));
}

TEST_F(ScopeWindowGraphTest, PrintingWritesTheViewAsPdf)
{
    OpenReady();
    Prepare();
    // Nothing to print before a capture.
    const auto folder = shell.shell.Folder() / "PRINTED";
    QtPrintService::Options options;
    options.pdfFolder = folder;
    options.forcePdf = true;
    QtPrintService service(options);
    PrintService* before = NvTarvikInfo::GetPrintService();
    NvTarvikInfo::SetPrintService(&service);
    const std::string pdf = service.PdfPathFor(NvTarvikInfo::GetText(scope::kTextScopeTitle));
    EXPECT_TRUE(window->OnCommand(32817));
    EXPECT_FALSE(std::filesystem::exists(pdf));

    CaptureOnce();
    // A digital channel shown without data prints nothing for it.
    window->Model().EnableDigitalChannel(0, true);
    window->OnCommand(1407);
    EXPECT_TRUE(window->OnCommand(32817));
    NvTarvikInfo::SetPrintService(before);
    std::ifstream file(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u) << pdf;
    EXPECT_GT(bytes.size(), 2000u);
}

}  // namespace
