#pragma once
// The trace graph: time and value axes, grid, 4 analogue and 8 digital
// plots, a zero marker per analogue trace, the S, D and trigger markers and
// a status text, with the view's time base, zoom and scroll. Plain code over
// the chart layer; the page (ScopeGraphWidget.h) puts it on screen.
//
// Indices: analogue 0 CH1, 1 CH2, 2 REF1, 3 REF2; digital 0-7; cursors 0 S,
// 1 D, 2 trigger. Sample i lies at i x period milliseconds.
#include "setup/scope/ScopeWindow.h"
#include "setup/scope/ui/ScopeOffsetGraph.h"

#include <array>
#include <functional>
#include <string>

namespace scope {

class ScopeTraceGraph : public QCRTGraphWnd {
public:
    ScopeTraceGraph(QRectF pageFraction, ScopeOffsetGraph* strip);
    void CreateScene() override;

    static constexpr int kAnalog = 4;
    static constexpr int kDigital = 8;
    static constexpr int kCursors = 3;
    static constexpr double kDivisions = 10.0;
    // One vertical division is 2e9 plot units, five each way.
    static constexpr double kValueRange = 1e10;
    static constexpr double kValueDivision = 2e9;

    void SetTimeBase(double period, double timePerDivision, int triggerSample);
    int GetZoom() const { return zoom_; }
    void SetZoom(int factor);
    bool Scroll(bool left);
    double GetViewStart() const;
    void SetTriggerPosition(int sample);
    void SetCursorPosition(int cursor, int sample, bool show);
    void ShowCursorMarker(int cursor, bool show);
    int GetCursorPosition(int cursor) const;
    int MoveCursor(int cursor, bool left, int samples);
    int StepCursor(int cursor, bool left) { return MoveCursor(cursor, left, 1); }
    int CursorToViewStart(int cursor, bool show);
    int CursorToViewEnd(int cursor, bool show);
    int CursorToViewCentre(int cursor, bool show);

    void SetTraceData(int index, bool analogue, const TraceData* data);
    void ShowTrace(int index, bool show, bool analogue);
    bool TraceShown(int index, bool analogue) const;
    void DetachTraceData(int index, bool analogue);
    void SetTraceOffset(int index, double level);
    void Clear();
    void SetStatusText(const std::string& text);
    std::string GetStatusText() const;
    uint32_t GetTraceColor(int index, bool analogue) const;
    void SetTraceColor(int index, uint32_t rgb, bool analogue);
    uint32_t GetCursorColor(int cursor) const;

    void LoadColors(const std::string& path);
    bool SaveColors(const std::string& path) const;

    // Object ids (0 for an index out of range).
    chart::ObjectId PlotId(int index, bool analogue) const;
    chart::ObjectId CursorId(int cursor) const;
    chart::ObjectId ZeroMarkerId(int index) const;
    chart::ObjectId AxisId(int index) const;  // 0 x, 1 y
    chart::ObjectId StatusTextId() const { return status_; }

    double Period() const { return period_; }
    double TotalTime() const { return total_; }
    int ScrollPosition() const { return scroll_; }
    int DraggedCursor() const { return dragged_; }
    // The view's span in milliseconds.
    double ViewLeft() const;
    double ViewRight() const;
    double ViewCentre() const;

    // Sent (at once) when a drag moves cursor 0 or 1 onto a sample.
    std::function<void(int cursor)> onCursorDragged;

    bool MousePress(QPointF pixel) override;
    bool MouseMove(QPointF pixel) override;
    bool MouseRelease(QPointF pixel) override;

private:
    struct Trace {
        chart::ObjectId plot = 0;
        bool shown = false;
        chart::DataSet data;
    };
    void ShowSpan(double left, double right, double centre);
    void UpdateStrip(double left, double right);
    void Regrid();
    void MoveCursorMarker(int cursor);
    bool ValidCursor(int cursor) const { return cursor >= 0 && cursor < kCursors; }
    Trace* TraceAt(int index, bool analogue);
    const Trace* TraceAt(int index, bool analogue) const;
    // The drag's mouse sample and the cursor's sample, both from the view's
    // left edge.
    double MouseSample() const;
    double RelativeSample(int cursor) const;
    void DragTo();

    ScopeOffsetGraph* strip_;
    chart::DataSet empty_;
    double emptyPoint_ = 0.0;
    chart::ObjectId status_ = 0, xAxis_ = 0, yAxis_ = 0;
    std::array<chart::ObjectId, kCursors> cursorIds_{};
    std::array<chart::ObjectId, kAnalog> zeroIds_{};
    std::array<Trace, kAnalog> analog_{};
    std::array<Trace, kDigital> digital_{};
    std::array<bool, kCursors> cursorShown_{true, true, true};
    std::array<int, kCursors> cursorPos_{};
    double period_ = 0, timeDiv_ = 0, divWidth_ = 0, total_ = 0;
    int scroll_ = 0;
    int zoom_ = 1;
    int dragged_ = -1;
};
using COsciloGraph = ScopeTraceGraph;

}  // namespace scope
