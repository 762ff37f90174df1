#include "setup/ui/NvStatusBar.h"

#include "platform/win/qt/QtHost.h"
#include "setup/ui/XStatusBar.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>

#include <algorithm>

namespace {

constexpr int kTextFlags = Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignLeft;

}  // namespace

NvSBPaneInfo::NvSBPaneInfo() : m_TextColor(GetSysColor(COLOR_WINDOWTEXT)), m_BkColor(GetSysColor(COLOR_BTNFACE)) {}

NvStatusBar::NvStatusBar() : m_Progress(new QProgressBar(this))
{
    m_Progress->setObjectName(QStringLiteral("-1"));
    m_Progress->setRange(0, 100);
    m_Progress->setValue(50);
    m_Progress->setTextVisible(false);
    m_Progress->hide();
}

NvStatusBar::~NvStatusBar() = default;

bool NvStatusBar::CreateBar(QWidget* parent)
{
    if (!parent)
        return false;
    setParent(parent);
    setObjectName(QString::number(AFX_IDW_STATUS_BAR));
    hide();
    return true;
}

NvSBPaneInfo* NvStatusBar::Pane(int line, int pane)
{
    if (line < 0 || static_cast<size_t>(line) >= m_Lines.size())
        return nullptr;
    auto& panes = m_Lines[static_cast<size_t>(line)].m_Panes;
    if (pane < 0 || static_cast<size_t>(pane) >= panes.size())
        return nullptr;
    return &panes[static_cast<size_t>(pane)];
}

int NvStatusBar::AddPane(int line, const std::string& caption, const std::string& text)
{
    NvSBPaneInfo pane;
    pane.m_Caption = caption;
    pane.m_Text = text;
    if (line < 0 || static_cast<size_t>(line) >= m_Lines.size()) {
        m_Lines.emplace_back();
        line = static_cast<int>(m_Lines.size() - 1);
    }
    m_Lines[static_cast<size_t>(line)].m_Panes.push_back(pane);
    updateGeometry();
    return 1;
}

int NvStatusBar::SetLineHeight(int line, int height)
{
    if (line < 0 || static_cast<size_t>(line) >= m_Lines.size())
        return -1;
    m_Lines[static_cast<size_t>(line)].m_Height = std::max(0, height);
    updateGeometry();
    return 0;
}

int NvStatusBar::SetPaneColors(int line, int pane, COLORREF text, COLORREF background)
{
    NvSBPaneInfo* info = Pane(line, pane);
    if (!info)
        return -1;
    info->m_TextColor = text;
    info->m_BkColor = background;
    return 0;
}

int NvStatusBar::SetPaneText(int line, int pane, const std::string& text, const std::string& caption)
{
    NvSBPaneInfo* info = Pane(line, pane);
    if (!info)
        return -1;
    info->m_Text = text;
    if (!caption.empty())
        info->m_Caption = caption;
    return 0;
}

void NvStatusBar::SetProgressRange(int lower, int upper)
{
    m_Progress->setRange(lower, std::max(lower, upper));
    m_ProgressWanted = true;
    PlaceProgress();
}

int NvStatusBar::SetProgressPos(int pos)
{
    const int previous = m_Progress->value() < m_Progress->minimum() ? m_Progress->minimum() : m_Progress->value();
    m_Progress->setValue(std::clamp(pos, m_Progress->minimum(), m_Progress->maximum()));
    return previous;
}

QSize NvStatusBar::CalcFixedLayout() const
{
    std::vector<int> heights;
    for (const NvSBLineInfo& line : m_Lines)
        heights.push_back(line.m_Height);
    const QWidget* parent = parentWidget();
    return {parent ? parent->window()->width() : width(), StatusLinesHeight(heights)};
}

std::vector<std::vector<QRect>> NvStatusBar::PaneRects() const
{
    const QFontMetrics metrics(font());
    std::vector<StatusLineInput> inputs;
    for (const NvSBLineInfo& line : m_Lines) {
        StatusLineInput input;
        input.height = line.m_Height;
        for (const NvSBPaneInfo& pane : line.m_Panes)
            input.textWidths.push_back(
                metrics.size(kTextFlags, win::qt::ToQString(LinePaneString(pane.m_Caption, pane.m_Text))).width());
        inputs.push_back(std::move(input));
    }
    return LayoutStatusLines(inputs, width());
}

void NvStatusBar::PlaceProgress()
{
    const auto rects = PaneRects();
    if (!m_ProgressWanted || rects.empty() || rects.front().empty()) {
        m_Progress->hide();
        return;
    }
    const NvSBPaneInfo& pane = m_Lines.front().m_Panes.back();
    const QRect box = rects.front().back().adjusted(1, 1, -1, -1);
    const int textWidth =
        QFontMetrics(font()).size(kTextFlags, win::qt::ToQString(LinePaneString(pane.m_Caption, pane.m_Text))).width();
    const int room = box.width() - textWidth - kLinePanePadding;
    if (room < kProgressWidth) {
        m_Progress->hide();
        return;
    }
    const QRect place(box.right() + 1 - kProgressWidth, box.top(), kProgressWidth, box.height());
    if (m_Progress->geometry() != place)
        m_Progress->setGeometry(place);
    m_Progress->show();
}

void NvStatusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceProgress();
}

void NvStatusBar::paintEvent(QPaintEvent*)
{
    if (m_Lines.empty())
        return;
    const qreal ratio = devicePixelRatioF();
    QPixmap buffer(size() * ratio);
    buffer.setDevicePixelRatio(ratio);
    buffer.fill(ToQColor(GetSysColor(COLOR_BTNFACE)));
    {
        QPainter painter(&buffer);
        painter.setFont(font());
        const auto rects = PaneRects();
        for (size_t l = 0; l < rects.size(); ++l) {
            for (size_t p = 0; p < rects[l].size(); ++p) {
                const NvSBPaneInfo& pane = m_Lines[l].m_Panes[p];
                const QRect& r = rects[l][p];
                painter.fillRect(r, ToQColor(pane.m_BkColor));
                Draw3dRect(painter, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
                painter.setPen(ToQColor(pane.m_TextColor));
                painter.drawText(r.adjusted(kLinePanePadding / 2, 0, -kLinePanePadding / 2, 0), kTextFlags,
                                 win::qt::ToQString(LinePaneString(pane.m_Caption, pane.m_Text)));
            }
        }
    }
    QPainter(this).drawPixmap(0, 0, buffer);
    PlaceProgress();
}
