#include "setup/scope/ui/ScopeTraceGraph.h"

#include "platform/win/profile.h"
#include "platform/win/text.h"
#include "setup/scope/ui/ScopeGraphColors.h"

#include <QFont>

#include <cmath>
#include <vector>

namespace scope {

namespace {

// Sums of tenths of a division are not exact in binary: an end of the
// capture counts as reached within this fraction of a division.
constexpr double kEdgeTolerance = 1e-9;

struct ColorKey {
    std::string key;
    const char* fallback;
};

const std::vector<ColorKey>& ColorKeys()
{
    static const std::vector<ColorKey> keys = [] {
        std::vector<ColorKey> list;
        for (int i = 1; i <= 2; ++i)
            list.push_back({"Analog" + std::to_string(i) + "Color", "0 0 255"});
        for (int i = 1; i <= 8; ++i)
            list.push_back({"Digital" + std::to_string(i) + "Color", "0 0 255"});
        list.push_back({"XAxisColor", "255 255 255"});
        list.push_back({"YAxisColor", "255 255 255"});
        list.push_back({"SCursorColor", "255 255 0"});
        list.push_back({"DCursorColor", "255 255 0"});
        list.push_back({"TriggerColor", "255 251 240"});
        return list;
    }();
    return keys;
}

}  // namespace

ScopeTraceGraph::ScopeTraceGraph(QRectF pageFraction, ScopeOffsetGraph* strip)
    : QCRTGraphWnd(pageFraction), strip_(strip), empty_(&emptyPoint_, &emptyPoint_, 1)
{
}

void ScopeTraceGraph::CreateScene()
{
    SetBackground(PaletteColor(8));
    SetPlotArea(QRectF(0.01, 0.01, 0.98, 0.98), PaletteColor(0), true);
    SetScale(0, -kValueRange, 15, kValueRange);
    SetLineAttributes(0, 1, PaletteColor(15));
    SetAxesCrossing(7.5, 0);
    SetLineAttributes(0, 2, PaletteColor(15));
    xAxis_ = AddXAxis(1.5);
    yAxis_ = AddYAxis(kValueDivision);
    SetLineAttributes(2, 0, PaletteColor(7));
    AddGrid(xAxis_);
    AddGrid(yAxis_);

    const auto marker = [this](bool vertical, int style, int width, int color) {
        SetLineAttributes(style, width, PaletteColor(color));
        const chart::ObjectId id = AddMarker(vertical);
        MoveMarker(id, 0, 0);
        return id;
    };
    cursorIds_[0] = marker(true, 1, 0, 14);
    cursorIds_[1] = marker(true, 1, 1, 2);
    cursorIds_[2] = marker(true, 2, 0, 19);
    for (chart::ObjectId& zero : zeroIds_)
        zero = marker(false, 0, 0, 15);

    const int analogColors[kAnalog] = {11, 14, 10, 9};
    for (int i = 0; i < kAnalog; ++i) {
        SetLineAttributes(0, 0, PaletteColor(analogColors[i]));
        analog_[static_cast<size_t>(i)].plot = AddPlot(&empty_);
        Show(analog_[static_cast<size_t>(i)].plot, false);
    }
    SetLineAttributes(0, 0, PaletteColor(5));
    for (Trace& trace : digital_) {
        trace.plot = AddPlot(&empty_);
        Show(trace.plot, false);
    }
    for (int i = 0; i < kAnalog; ++i)
        Show(zeroIds_[static_cast<size_t>(i)], analog_[static_cast<size_t>(i)].shown);

    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    font.setBold(true);
    SetFont(font);
    SetLineAttributes(0, 0, PaletteColor(15));
    status_ = AddText(QString(), 0.99, 0.99, chart::kTextBottomRight);

    if (strip_) {
        strip_->SetMarker(0, false);
        strip_->SetVisibleRange(0, 100);
    }
}

chart::ObjectId ScopeTraceGraph::PlotId(int index, bool analogue) const
{
    const Trace* trace = TraceAt(index, analogue);
    return trace ? trace->plot : 0;
}

chart::ObjectId ScopeTraceGraph::CursorId(int cursor) const
{
    return ValidCursor(cursor) ? cursorIds_[static_cast<size_t>(cursor)] : 0;
}

chart::ObjectId ScopeTraceGraph::ZeroMarkerId(int index) const
{
    return index >= 0 && index < kAnalog ? zeroIds_[static_cast<size_t>(index)] : 0;
}

chart::ObjectId ScopeTraceGraph::AxisId(int index) const
{
    return index == 0 ? xAxis_ : index == 1 ? yAxis_ : 0;
}

ScopeTraceGraph::Trace* ScopeTraceGraph::TraceAt(int index, bool analogue)
{
    if (analogue)
        return index >= 0 && index < kAnalog ? &analog_[static_cast<size_t>(index)] : nullptr;
    return index >= 0 && index < kDigital ? &digital_[static_cast<size_t>(index)] : nullptr;
}

const ScopeTraceGraph::Trace* ScopeTraceGraph::TraceAt(int index, bool analogue) const
{
    return const_cast<ScopeTraceGraph*>(this)->TraceAt(index, analogue);
}

// --- time base and view

void ScopeTraceGraph::SetTimeBase(double period, double timePerDivision, int triggerSample)
{
    period_ = period;
    timeDiv_ = timePerDivision;
    total_ = kDivisions * timePerDivision;
    divWidth_ = timePerDivision / zoom_;
    const double centre = zoom_ == 1 ? total_ / 2 : triggerSample * period;
    const double left = centre - 5 * divWidth_;
    const double right = centre + 5 * divWidth_;
    scroll_ = divWidth_ > 0 ? static_cast<int>(std::trunc(left / (divWidth_ / 10))) : 0;
    SetScale(left, -kValueRange, right, kValueRange);
    SetAxisRange(xAxis_, left, right);
    SetAxisTicks(xAxis_, divWidth_);
    SetAxisPosition(xAxis_, 0);
    SetAxisPosition(yAxis_, centre);
    SetTriggerPosition(triggerSample);
    UpdateStrip(left, right);
}

void ScopeTraceGraph::ShowSpan(double left, double right, double centre)
{
    SetScale(left, -kValueRange, right, kValueRange);
    SetAxisRange(xAxis_, left, right);
    SetAxisTicks(xAxis_, divWidth_);
    SetAxisPosition(xAxis_, 0);
    SetAxisPosition(yAxis_, centre);
    for (int i = 0; i < 2; ++i)
        SetCursorPosition(i, cursorPos_[static_cast<size_t>(i)], cursorShown_[static_cast<size_t>(i)]);
    SetCursorPosition(2, cursorPos_[2], true);
    for (int i = 0; i < kAnalog; ++i)
        Show(zeroIds_[static_cast<size_t>(i)], analog_[static_cast<size_t>(i)].shown);
}

void ScopeTraceGraph::UpdateStrip(double left, double right)
{
    if (strip_ && total_ > 0)
        strip_->SetVisibleRange(left * 100 / total_, right * 100 / total_);
}

bool ScopeTraceGraph::Scroll(bool left)
{
    if (timeDiv_ == 0 || divWidth_ <= 0)
        return false;
    const int position = scroll_ + (left ? -1 : 1);
    const double newLeft = divWidth_ / 10 * position;
    const double centre = newLeft + 5 * divWidth_;
    const double newRight = newLeft + 10 * divWidth_;
    const double slack = divWidth_ * kEdgeTolerance;
    if (centre < -slack || centre > total_ + slack)
        return false;
    scroll_ = position;
    ShowSpan(newLeft, newRight, centre);
    UpdateStrip(newLeft, newRight);
    return true;
}

void ScopeTraceGraph::SetZoom(int factor)
{
    if (factor == zoom_ || factor < 1)
        return;
    zoom_ = factor;
    if (timeDiv_ == 0)
        return;
    const double centre = ReadAxis(yAxis_).position;
    divWidth_ = timeDiv_ / factor;
    const double left = centre - 5 * divWidth_;
    const double right = left + 10 * divWidth_;
    scroll_ = static_cast<int>(std::trunc(left / (divWidth_ / 10)));
    ShowSpan(left, right, centre);
    UpdateStrip(left, right);
}

double ScopeTraceGraph::GetViewStart() const
{
    return scroll_ * divWidth_ / 10;
}

double ScopeTraceGraph::ViewLeft() const
{
    return ReadAxis(xAxis_).minimum;
}

double ScopeTraceGraph::ViewRight() const
{
    return ReadAxis(xAxis_).maximum;
}

double ScopeTraceGraph::ViewCentre() const
{
    return ReadAxis(yAxis_).position;
}

// --- cursors

void ScopeTraceGraph::MoveCursorMarker(int cursor)
{
    MoveMarker(cursorIds_[static_cast<size_t>(cursor)], cursorPos_[static_cast<size_t>(cursor)] * period_, 0);
}

void ScopeTraceGraph::SetTriggerPosition(int sample)
{
    cursorPos_[2] = sample;
    MoveCursorMarker(2);
    if (strip_ && total_ > 0)
        strip_->SetMarker(sample * period_ * 100 / total_, true);
}

void ScopeTraceGraph::ShowCursorMarker(int cursor, bool show)
{
    if (!ValidCursor(cursor))
        return;
    cursorShown_[static_cast<size_t>(cursor)] = show;
    if (show)
        MoveCursorMarker(cursor);
    Show(cursorIds_[static_cast<size_t>(cursor)], show);
}

void ScopeTraceGraph::SetCursorPosition(int cursor, int sample, bool show)
{
    if (!ValidCursor(cursor))
        return;
    cursorPos_[static_cast<size_t>(cursor)] = sample;
    ShowCursorMarker(cursor, show);
}

int ScopeTraceGraph::GetCursorPosition(int cursor) const
{
    return ValidCursor(cursor) ? cursorPos_[static_cast<size_t>(cursor)] : 0;
}

int ScopeTraceGraph::MoveCursor(int cursor, bool left, int samples)
{
    if (!ValidCursor(cursor))
        return 0;
    int& position = cursorPos_[static_cast<size_t>(cursor)];
    // Without a time axis every sample lies at 0: nothing to move along.
    if (period_ > 0) {
        const long long candidate = static_cast<long long>(position) + (left ? -1LL : 1LL) * samples;
        const double at = static_cast<double>(candidate) * period_;
        if (candidate >= INT32_MIN && candidate <= INT32_MAX && at >= 0 && at <= total_ + period_ * kEdgeTolerance)
            position = static_cast<int>(candidate);
    }
    MoveCursorMarker(cursor);
    return position;
}

int ScopeTraceGraph::CursorToViewStart(int cursor, bool show)
{
    if (!ValidCursor(cursor))
        return 0;
    const double minimum = ReadAxis(xAxis_).minimum;
    int position = 0;
    if (minimum > 0 && period_ > 0) {
        position = static_cast<int>(std::trunc(minimum / period_));
        if (position * period_ < minimum)
            ++position;
    }
    cursorPos_[static_cast<size_t>(cursor)] = position;
    ShowCursorMarker(cursor, show);
    return position;
}

int ScopeTraceGraph::CursorToViewEnd(int cursor, bool show)
{
    if (!ValidCursor(cursor))
        return 0;
    const double maximum = std::min(ReadAxis(xAxis_).maximum, total_);
    const int position = period_ > 0 && maximum > 0 ? static_cast<int>(std::trunc(maximum / period_)) : 0;
    cursorPos_[static_cast<size_t>(cursor)] = position;
    ShowCursorMarker(cursor, show);
    return position;
}

int ScopeTraceGraph::CursorToViewCentre(int cursor, bool show)
{
    if (!ValidCursor(cursor))
        return 0;
    const double centre = ReadAxis(yAxis_).position;
    const int position = period_ > 0 && centre > 0 ? static_cast<int>(std::trunc(centre / period_)) : 0;
    cursorPos_[static_cast<size_t>(cursor)] = position;
    ShowCursorMarker(cursor, show);
    return position;
}

uint32_t ScopeTraceGraph::GetCursorColor(int cursor) const
{
    return Color(CursorId(cursor));
}

// --- traces

void ScopeTraceGraph::SetTraceData(int index, bool analogue, const TraceData* data)
{
    Trace* trace = TraceAt(index, analogue);
    if (!trace || trace->plot == 0)
        return;
    if (!data) {
        AttachData(trace->plot, &empty_);
        Show(trace->plot, false);
        trace->shown = false;
        if (analogue)
            Show(zeroIds_[static_cast<size_t>(index)], false);
        return;
    }
    trace->data = chart::DataSet(data->x, data->y, data->count);
    AttachData(trace->plot, &trace->data);
    if (trace->shown && analogue)
        Show(zeroIds_[static_cast<size_t>(index)], true);
}

void ScopeTraceGraph::ShowTrace(int index, bool show, bool analogue)
{
    Trace* trace = TraceAt(index, analogue);
    if (!trace)
        return;
    trace->shown = show;
    if (analogue)
        Show(zeroIds_[static_cast<size_t>(index)], show);
    Show(trace->plot, show);
}

bool ScopeTraceGraph::TraceShown(int index, bool analogue) const
{
    const Trace* trace = TraceAt(index, analogue);
    return trace && trace->shown;
}

void ScopeTraceGraph::DetachTraceData(int index, bool analogue)
{
    if (const Trace* trace = TraceAt(index, analogue))
        DetachData(trace->plot);
}

void ScopeTraceGraph::SetTraceOffset(int index, double level)
{
    const Trace* trace = TraceAt(index, true);
    if (!trace)
        return;
    MoveMarker(zeroIds_[static_cast<size_t>(index)], 0, level);
    if (trace->shown) {
        Show(zeroIds_[static_cast<size_t>(index)], true);
        Show(trace->plot, true);
    }
}

void ScopeTraceGraph::Clear()
{
    for (int i = 0; i < 2; ++i)
        SetTraceData(i, true, nullptr);
    for (int i = 0; i < kDigital; ++i)
        SetTraceData(i, false, nullptr);
    for (int i = 0; i < kCursors; ++i)
        ShowCursorMarker(i, false);
    if (strip_)
        strip_->Reset();
}

void ScopeTraceGraph::SetStatusText(const std::string& text)
{
    SetText(status_, QString::fromStdString(win::Cp1252ToUtf8(text)));
}

std::string ScopeTraceGraph::GetStatusText() const
{
    return win::Utf8ToCp1252(Text(status_).toStdString());
}

uint32_t ScopeTraceGraph::GetTraceColor(int index, bool analogue) const
{
    return Color(PlotId(index, analogue));
}

void ScopeTraceGraph::SetTraceColor(int index, uint32_t rgb, bool analogue)
{
    SetColor(PlotId(index, analogue), rgb);
}

// --- colours

void ScopeTraceGraph::LoadColors(const std::string& path)
{
    const win::ProfileSnapshot file(path);
    const chart::ObjectId objects[] = {analog_[0].plot,   analog_[1].plot,   digital_[0].plot, digital_[1].plot,
                                       digital_[2].plot,  digital_[3].plot,  digital_[4].plot, digital_[5].plot,
                                       digital_[6].plot,  digital_[7].plot,  xAxis_,           yAxis_,
                                       cursorIds_[0],     cursorIds_[1],     cursorIds_[2]};
    const std::vector<ColorKey>& keys = ColorKeys();
    for (size_t i = 0; i < keys.size(); ++i)
        SetColor(objects[i], ParseColorText(file.GetString(kColorSection, keys[i].key.c_str(), keys[i].fallback)));
}

bool ScopeTraceGraph::SaveColors(const std::string& path) const
{
    const chart::ObjectId objects[] = {analog_[0].plot,   analog_[1].plot,   digital_[0].plot, digital_[1].plot,
                                       digital_[2].plot,  digital_[3].plot,  digital_[4].plot, digital_[5].plot,
                                       digital_[6].plot,  digital_[7].plot,  xAxis_,           yAxis_,
                                       cursorIds_[0],     cursorIds_[1],     cursorIds_[2]};
    std::vector<win::ProfileChange> changes;
    const std::vector<ColorKey>& keys = ColorKeys();
    for (size_t i = 0; i < keys.size(); ++i)
        changes.push_back({kColorSection, keys[i].key, ColorText(Color(objects[i]))});
    return win::WritePrivateProfileStrings(changes, path);
}

// --- dragging S and D

double ScopeTraceGraph::MouseSample() const
{
    return (total_ / period_) * LastMouseFraction().x() / zoom_;
}

double ScopeTraceGraph::RelativeSample(int cursor) const
{
    return cursorPos_[static_cast<size_t>(cursor)] - scroll_ * total_ / (period_ * 100 * zoom_);
}

bool ScopeTraceGraph::MousePress(QPointF)
{
    dragged_ = -1;
    // With either cursor hidden a click does nothing at all.
    if (!cursorShown_[0] || !cursorShown_[1])
        return true;
    if (!(period_ > 0) || !(total_ > 0))
        return false;
    const double m = MouseSample();
    const double tolerance = total_ / (period_ * 100);
    for (int i = 0; i < 2; ++i) {
        const double r = RelativeSample(i);
        if (r - tolerance <= m && m <= r + tolerance)
            dragged_ = i;  // D wins when both are near
    }
    return false;
}

void ScopeTraceGraph::DragTo()
{
    const double m = MouseSample();
    const double r = RelativeSample(dragged_);
    const double tolerance = total_ / (period_ * 100);
    if (m >= r - tolerance && m <= r + tolerance)
        return;
    const double distance = std::trunc(std::abs(m - r));
    const int samples = distance > INT32_MAX ? INT32_MAX : static_cast<int>(distance);
    const int position = MoveCursor(dragged_, m < r, samples);
    if (position >= 0 && position < total_ / period_ && onCursorDragged)
        onCursorDragged(dragged_);
}

bool ScopeTraceGraph::MouseMove(QPointF)
{
    if (dragged_ < 0)
        return false;
    DragTo();
    return true;
}

bool ScopeTraceGraph::MouseRelease(QPointF)
{
    if (dragged_ < 0)
        return false;
    DragTo();
    dragged_ = -1;
    return true;
}

}  // namespace scope
