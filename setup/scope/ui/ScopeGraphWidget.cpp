#include "setup/scope/ui/ScopeGraphWidget.h"

#include "platform/win/qt/QtWindow.h"
#include "platform/win/text.h"
#include "platform/win/window.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/scope/ui/ScopeGraphTexts.h"

#include <QColor>
#include <QColorDialog>
#include <QVBoxLayout>

namespace scope {

void ScopeChartPage::CreateGraphs()
{
    SetBackground(chart::MakeRgb(192, 192, 192));
    strip_ = AddGraph<ScopeOffsetGraph>(QRectF(0, 0, 1, kStripBottom));
    traces_ = AddGraph<ScopeTraceGraph>(QRectF(0, kTracesTop, 1, kTracesBottom - kTracesTop), strip_);
}

namespace {

QString Resource(int id)
{
    return QString::fromStdString(win::Cp1252ToUtf8(LoadResourceString(id)));
}

}  // namespace

chart::EditTexts ScopeEditTexts()
{
    chart::EditTexts texts;
    texts.caption = Resource(kStringEditCaption);
    texts.color = Resource(kStringEditColor);
    texts.width = Resource(kStringEditWidth);
    texts.style = Resource(kStringEditStyle);
    texts.styles = {Resource(kStringEditSolid), Resource(kStringEditDashed), Resource(kStringEditDotted)};
    texts.ok = Resource(kStringEditOk);
    texts.cancel = Resource(kStringEditCancel);
    return texts;
}

ScopeGraphWidget::ScopeGraphWidget(QWidget* parent) : ScopeGraphPage(parent)
{
    setObjectName(QStringLiteral("OsciloPage"));
    auto page = std::make_unique<ScopeChartPage>();
    page_ = page.get();
    chart_ = new chart::ChartWidget(std::move(page), this);
    chart_->setObjectName(QStringLiteral("OsciloGraph"));
    chart_->SetEditTexts(ScopeEditTexts());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chart_);
    page_->Traces()->onCursorDragged = [this](int cursor) { Notify(cursor); };
}

void ScopeGraphWidget::Notify(int cursor)
{
    chart_->update();
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* window = dynamic_cast<win::qt::QtWindow*>(up)) {
            win::SendMessage(window->Id(), win::WM_APPNOTIFY, kNotifyScopeGraph, cursor);
            return;
        }
    }
}

void ScopeGraphWidget::SetTimeBase(double period, double timePerDivision, int triggerSample)
{
    Traces().SetTimeBase(period, timePerDivision, triggerSample);
    chart_->update();
}
void ScopeGraphWidget::SetCursorPosition(int cursor, int sample, bool show)
{
    Traces().SetCursorPosition(cursor, sample, show);
    chart_->update();
}
int ScopeGraphWidget::GetCursorPosition(int cursor)
{
    return Traces().GetCursorPosition(cursor);
}
void ScopeGraphWidget::SetTraceData(int index, bool analogue, const TraceData* data)
{
    Traces().SetTraceData(index, analogue, data);
    chart_->update();
}
void ScopeGraphWidget::ShowTrace(int index, bool show, bool analogue)
{
    Traces().ShowTrace(index, show, analogue);
    chart_->update();
}
void ScopeGraphWidget::SetTraceOffset(int index, double level)
{
    Traces().SetTraceOffset(index, level);
    chart_->update();
}
void ScopeGraphWidget::RedrawAll()
{
    chart_->update();
}
void ScopeGraphWidget::ClearGraph()
{
    Traces().Clear();
    chart_->update();
}
void ScopeGraphWidget::SetStatusText(const std::string& text)
{
    Traces().SetStatusText(text);
    chart_->update();
}
std::string ScopeGraphWidget::GetStatusText()
{
    return Traces().GetStatusText();
}
void ScopeGraphWidget::LoadColors(const std::string& path)
{
    Traces().LoadColors(path);
    chart_->update();
}
bool ScopeGraphWidget::SaveColors(const std::string& path)
{
    return Traces().SaveColors(path);
}
uint32_t ScopeGraphWidget::GetTraceColor(int index, bool analogue)
{
    return Traces().GetTraceColor(index, analogue);
}
void ScopeGraphWidget::SetTraceColor(int index, uint32_t rgb, bool analogue)
{
    Traces().SetTraceColor(index, rgb, analogue);
    chart_->update();
}
int ScopeGraphWidget::GetZoom()
{
    return Traces().GetZoom();
}
void ScopeGraphWidget::SetZoom(int factor)
{
    Traces().SetZoom(factor);
    chart_->update();
}
bool ScopeGraphWidget::Scroll(bool left)
{
    const bool done = Traces().Scroll(left);
    chart_->update();
    return done;
}
double ScopeGraphWidget::GetViewStart()
{
    return Traces().GetViewStart();
}
void ScopeGraphWidget::SetTriggerPosition(int sample)
{
    Traces().SetTriggerPosition(sample);
    chart_->update();
}
void ScopeGraphWidget::ShowCursorMarker(int cursor, bool show)
{
    Traces().ShowCursorMarker(cursor, show);
    chart_->update();
}
int ScopeGraphWidget::MoveCursor(int cursor, bool left, int samples)
{
    const int position = Traces().MoveCursor(cursor, left, samples);
    chart_->update();
    return position;
}
int ScopeGraphWidget::StepCursor(int cursor, bool left)
{
    return MoveCursor(cursor, left, 1);
}
int ScopeGraphWidget::CursorToViewStart(int cursor, bool show)
{
    const int position = Traces().CursorToViewStart(cursor, show);
    chart_->update();
    return position;
}
int ScopeGraphWidget::CursorToViewEnd(int cursor, bool show)
{
    const int position = Traces().CursorToViewEnd(cursor, show);
    chart_->update();
    return position;
}
int ScopeGraphWidget::CursorToViewCentre(int cursor, bool show)
{
    const int position = Traces().CursorToViewCentre(cursor, show);
    chart_->update();
    return position;
}
uint32_t ScopeGraphWidget::GetCursorColor(int cursor)
{
    return Traces().GetCursorColor(cursor);
}
void ScopeGraphWidget::DetachTraceData(int index, bool analogue)
{
    Traces().DetachTraceData(index, analogue);
}

void ScopeGraphWidget::EditObject(int index, int kind, bool analogue)
{
    if (kind == kEditCursorColor) {
        ChooseObjectColor(Traces().CursorId(index));
        return;
    }
    const chart::ObjectId id = kind == kEditTrace ? Traces().PlotId(index, analogue)
                               : kind == kEditAxis ? Traces().AxisId(index)
                                                   : 0;
    if (id != 0)
        chart_->EditObject(Traces(), id);
}

void ScopeGraphWidget::ChooseObjectColor(int objectId)
{
    const auto id = static_cast<chart::ObjectId>(objectId);
    if (objectId <= 0 || objectId > 0xFFFF || !Traces().Exists(id))
        return;
    const uint32_t current = Traces().Color(id);
    std::optional<uint32_t> chosen;
    if (chooser_) {
        chosen = chooser_(current);
    } else {
        const QColor picked = QColorDialog::getColor(
            QColor(static_cast<int>(current & 0xFF), static_cast<int>(current >> 8 & 0xFF),
                   static_cast<int>(current >> 16 & 0xFF)),
            this);
        if (picked.isValid())
            chosen = chart::MakeRgb(picked.red(), picked.green(), picked.blue());
    }
    if (chosen) {
        Traces().SetColor(id, *chosen);
        chart_->update();
    }
}

}  // namespace scope

void InstallScopeGraphPage()
{
    SetScopeGraphPageFactory([](QWidget* parent) -> ScopeGraphPage* { return new scope::ScopeGraphWidget(parent); });
}
