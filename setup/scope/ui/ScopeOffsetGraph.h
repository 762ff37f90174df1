#pragma once
// The strip above the traces: which part of the capture is in view (a bar
// over 0-1000 for 0-100 % of the capture) and where the trigger lies (a
// marker).
#include "platform/chart/QCClasses.h"

namespace scope {

class ScopeOffsetGraph : public QCRTGraphWnd {
public:
    explicit ScopeOffsetGraph(QRectF pageFraction) : QCRTGraphWnd(pageFraction) {}
    void CreateScene() override;

    void SetMarker(double percent, bool show);
    // from below 0 counts 0, to above 100 counts 100.
    void SetVisibleRange(double fromPercent, double toPercent);
    void Reset();

    chart::ObjectId PositionMarker() const { return marker_; }
    chart::ObjectId ViewBar() const { return bar_; }

    static constexpr double kWidth = 1000.0;
    static constexpr double kBarHalfHeight = 6.0;

private:
    chart::ObjectId xAxis_ = 0, yAxis_ = 0, marker_ = 0, bar_ = 0, leftEnd_ = 0, base_ = 0, rightEnd_ = 0;
};
using COsciloOffsetGraph = ScopeOffsetGraph;

}  // namespace scope
