#include "setup/scope/ui/BlankScopeGraphPage.h"

#include <QPalette>

#include <algorithm>

namespace {

// red + 256 green + 65536 blue
constexpr uint32_t Rgb(int red, int green, int blue)
{
    return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
}

}  // namespace

BlankScopeGraphPage::BlankScopeGraphPage(QWidget* parent) : ScopeGraphPage(parent)
{
    setObjectName(QStringLiteral("OsciloPage"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    setMinimumSize(320, 220);
    analogueColours_ = {Rgb(255, 255, 0), Rgb(0, 255, 255), Rgb(255, 128, 0), Rgb(0, 128, 255)};
    digitalColours_ = {Rgb(0, 255, 0),   Rgb(255, 0, 255), Rgb(255, 255, 255), Rgb(255, 0, 0),
                       Rgb(128, 255, 0), Rgb(0, 255, 128), Rgb(255, 128, 128), Rgb(128, 128, 255)};
}

void BlankScopeGraphPage::SetTimeBase(double, double, int triggerSample)
{
    cursors_[2] = triggerSample;
}

void BlankScopeGraphPage::SetCursorPosition(int cursor, int sample, bool)
{
    if (cursor >= 0 && cursor < 3)
        cursors_[cursor] = sample;
}

int BlankScopeGraphPage::GetCursorPosition(int cursor)
{
    return cursor >= 0 && cursor < 3 ? cursors_[cursor] : 0;
}

void BlankScopeGraphPage::SetTraceData(int index, bool analogue, const scope::TraceData* data)
{
    if (!analogue || index < 0 || index >= 4)
        return;
    analogueCounts_[index] = data ? data->count : 0;
    samples_ = *std::max_element(analogueCounts_.begin(), analogueCounts_.end());
}

void BlankScopeGraphPage::ShowTrace(int, bool, bool) {}
void BlankScopeGraphPage::SetTraceOffset(int, double) {}
void BlankScopeGraphPage::RedrawAll() {}

void BlankScopeGraphPage::ClearGraph()
{
    analogueCounts_[0] = analogueCounts_[1] = 0;
    samples_ = std::max(analogueCounts_[2], analogueCounts_[3]);
}

void BlankScopeGraphPage::SetStatusText(const std::string& text)
{
    status_ = text;
}

std::string BlankScopeGraphPage::GetStatusText()
{
    return status_;
}

void BlankScopeGraphPage::LoadColors(const std::string&) {}

bool BlankScopeGraphPage::SaveColors(const std::string&)
{
    return true;
}

uint32_t BlankScopeGraphPage::GetTraceColor(int index, bool analogue)
{
    if (analogue)
        return index >= 0 && index < 4 ? analogueColours_[index] : 0;
    return index >= 0 && index < 8 ? digitalColours_[index] : 0;
}

void BlankScopeGraphPage::SetTraceColor(int index, uint32_t rgb, bool analogue)
{
    if (analogue && index >= 0 && index < 4)
        analogueColours_[index] = rgb;
    else if (!analogue && index >= 0 && index < 8)
        digitalColours_[index] = rgb;
}

int BlankScopeGraphPage::GetZoom()
{
    return zoom_;
}

void BlankScopeGraphPage::SetZoom(int factor)
{
    zoom_ = factor;
}

bool BlankScopeGraphPage::Scroll(bool)
{
    return false;
}

double BlankScopeGraphPage::GetViewStart()
{
    return 0.0;
}

void BlankScopeGraphPage::SetTriggerPosition(int sample)
{
    cursors_[2] = sample;
}

void BlankScopeGraphPage::ShowCursorMarker(int, bool) {}

int BlankScopeGraphPage::MoveCursor(int cursor, bool left, int samples)
{
    if (cursor < 0 || cursor > 1)
        return 0;
    const int last = std::max(samples_ - 1, 0);
    cursors_[cursor] = std::clamp(cursors_[cursor] + (left ? -samples : samples), 0, last);
    return cursors_[cursor];
}

int BlankScopeGraphPage::StepCursor(int cursor, bool left)
{
    return MoveCursor(cursor, left, 1);
}

int BlankScopeGraphPage::CursorToViewStart(int cursor, bool)
{
    if (cursor < 0 || cursor > 1)
        return 0;
    return cursors_[cursor] = 0;
}

int BlankScopeGraphPage::CursorToViewEnd(int cursor, bool)
{
    if (cursor < 0 || cursor > 1)
        return 0;
    return cursors_[cursor] = std::max(samples_ - 1, 0);
}

int BlankScopeGraphPage::CursorToViewCentre(int cursor, bool)
{
    if (cursor < 0 || cursor > 1)
        return 0;
    return cursors_[cursor] = samples_ / 2;
}

uint32_t BlankScopeGraphPage::GetCursorColor(int cursor)
{
    static constexpr uint32_t kColours[] = {Rgb(255, 255, 255), Rgb(255, 255, 0), Rgb(255, 0, 0)};
    return cursor >= 0 && cursor < 3 ? kColours[cursor] : 0;
}

void BlankScopeGraphPage::DetachTraceData(int, bool) {}

void BlankScopeGraphPage::EditObject(int, int, bool) {}
void BlankScopeGraphPage::ChooseObjectColor(int) {}
