#include "setup/scope/ui/ScopeOffsetGraph.h"

#include "setup/scope/ui/ScopeGraphColors.h"

#include <algorithm>

namespace scope {

void ScopeOffsetGraph::CreateScene()
{
    SetBackground(PaletteColor(8));
    SetPlotArea(QRectF(0.01, 0.01, 0.98, 0.98), PaletteColor(0), true);
    SetScale(0, -10, kWidth, 10);
    SetLineAttributes(0, 0, PaletteColor(15));
    SetAxesCrossing(0, 0);
    xAxis_ = AddXAxis(10);
    yAxis_ = AddYAxis(1);
    Show(xAxis_, false);
    Show(yAxis_, false);
    SetLineAttributes(0, 0, PaletteColor(10));
    marker_ = AddMarker(true);
    Show(marker_, false);
    SetLineAttributes(0, 0, PaletteColor(9));
    bar_ = AddBar(0, kBarHalfHeight, kWidth, -kBarHalfHeight, PaletteColor(9));
    SetLineAttributes(0, 0, PaletteColor(15));
    leftEnd_ = AddLine(0, 2, 0, -2);
    base_ = AddLine(0, 0, kWidth, 0);
    rightEnd_ = AddLine(kWidth, 2, kWidth, -2);
}

void ScopeOffsetGraph::SetMarker(double percent, bool show)
{
    MoveMarker(marker_, percent * 10, 0);
    Show(marker_, show);
}

void ScopeOffsetGraph::SetVisibleRange(double fromPercent, double toPercent)
{
    fromPercent = std::max(fromPercent, 0.0);
    toPercent = std::min(toPercent, 100.0);
    MoveLine(bar_, fromPercent * 10, kBarHalfHeight, toPercent * 10, -kBarHalfHeight);
}

void ScopeOffsetGraph::Reset()
{
    Show(marker_, false);
    MoveLine(bar_, 0, kBarHalfHeight, kWidth, -kBarHalfHeight);
}

}  // namespace scope
