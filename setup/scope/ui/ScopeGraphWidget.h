#pragma once
// The graph page on screen: a chart page with the offset strip over the
// trace graph, filling the widget. A drag that moves S or D onto a sample
// sends WM_APPNOTIFY 35016 (lParam the cursor) to the nearest window above
// the page, at once.
#include "platform/chart/ChartWidget.h"
#include "setup/scope/ui/ScopeGraphPage.h"
#include "setup/scope/ui/ScopeOffsetGraph.h"
#include "setup/scope/ui/ScopeTraceGraph.h"

#include <functional>
#include <optional>

namespace scope {

inline constexpr int kNotifyScopeGraph = 35016;

class ScopeChartPage : public QCPage {
public:
    ScopeOffsetGraph* Strip() const { return strip_; }
    ScopeTraceGraph* Traces() const { return traces_; }

    // The strip's and the trace graph's places on the page.
    static constexpr double kStripBottom = 0.09;
    static constexpr double kTracesTop = 0.1;
    static constexpr double kTracesBottom = 0.99;

protected:
    void CreateGraphs() override;

private:
    ScopeOffsetGraph* strip_ = nullptr;
    ScopeTraceGraph* traces_ = nullptr;
};
using COsciloPage = ScopeChartPage;

class ScopeGraphWidget : public ScopeGraphPage {
public:
    explicit ScopeGraphWidget(QWidget* parent);

    ScopeTraceGraph& Traces() const { return *page_->Traces(); }
    ScopeOffsetGraph& Strip() const { return *page_->Strip(); }
    chart::ChartWidget& Chart() const { return *chart_; }

    // The colour dialog; tests answer it. nullopt: cancelled.
    using ColorChooser = std::function<std::optional<uint32_t>(uint32_t current)>;
    void SetColorChooser(ColorChooser chooser) { chooser_ = std::move(chooser); }

    // ScopeGraph
    void SetTimeBase(double period, double timePerDivision, int triggerSample) override;
    void SetCursorPosition(int cursor, int sample, bool show) override;
    int GetCursorPosition(int cursor) override;
    void SetTraceData(int index, bool analogue, const TraceData* data) override;
    void ShowTrace(int index, bool show, bool analogue) override;
    void SetTraceOffset(int index, double level) override;
    void RedrawAll() override;
    void ClearGraph() override;
    void SetStatusText(const std::string& text) override;
    std::string GetStatusText() override;
    void LoadColors(const std::string& path) override;
    bool SaveColors(const std::string& path) override;
    uint32_t GetTraceColor(int index, bool analogue) override;
    void SetTraceColor(int index, uint32_t rgb, bool analogue) override;
    // ScopeGraphControls
    int GetZoom() override;
    void SetZoom(int factor) override;
    bool Scroll(bool left) override;
    double GetViewStart() override;
    void SetTriggerPosition(int sample) override;
    void ShowCursorMarker(int cursor, bool show) override;
    int MoveCursor(int cursor, bool left, int samples) override;
    int StepCursor(int cursor, bool left) override;
    int CursorToViewStart(int cursor, bool show) override;
    int CursorToViewEnd(int cursor, bool show) override;
    int CursorToViewCentre(int cursor, bool show) override;
    uint32_t GetCursorColor(int cursor) override;
    void DetachTraceData(int index, bool analogue) override;
    // kind 1 a trace, 10 an axis (0 x, 1 y), 27 a cursor's colour.
    void EditObject(int index, int kind, bool analogue) override;
    void ChooseObjectColor(int objectId) override;

    static constexpr int kEditTrace = 1;
    static constexpr int kEditAxis = 10;
    static constexpr int kEditCursorColor = 27;

private:
    void Notify(int cursor);

    chart::ChartWidget* chart_;
    ScopeChartPage* page_;
    ColorChooser chooser_;
};

// The edit dialog's texts in the language in use.
chart::EditTexts ScopeEditTexts();

}  // namespace scope

// Makes the program's oscilloscope windows use this page.
void InstallScopeGraphPage();
