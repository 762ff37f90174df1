#include "setup/ui/XStatusBar.h"

#include "platform/win/messagebox.h"
#include "platform/win/qt/QtHost.h"
#include "setup/ui/AppIcons.h"
#include "setup/core/LanguageLibrary.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QWindow>

#include <algorithm>

namespace {

// Gap between a pane's frame and its text, per side (inside kPaneMargin).
constexpr int kTextInset = kPaneMargin - 1;

// The size a text takes in a font with the text flags of a format.
QSize TextExtent(const QFont& font, int flags, const QString& text)
{
    const int measureFlags = flags & (Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextShowMnemonic);
    return QFontMetrics(font).size(measureFlags, text);
}

}  // namespace

void Draw3dRect(QPainter& painter, const QRect& r, COLORREF topLeft, COLORREF bottomRight)
{
    const QColor tl = ToQColor(topLeft);
    const QColor br = ToQColor(bottomRight);
    painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), tl);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), tl);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
}

// ---- XPaneInfo ------------------------------------------------------------------

XPaneInfo::XPaneInfo() : m_Font(QApplication::font())
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    m_BkColor[0] = m_BkColor[1] = face;
    m_FgColor[1] = GetSysColor(COLOR_MENUTEXT);
    m_FgColor[0] = HalfIntensity(face);
}

XPaneInfo::XPaneInfo(const XPaneInfo& other)
    : m_HScrollOffset(other.m_HScrollOffset),
      m_VScrollOffset(other.m_VScrollOffset),
      m_FgColor{other.m_FgColor[0], other.m_FgColor[1]},
      m_BkColor{other.m_BkColor[0], other.m_BkColor[1]},
      m_Text{other.m_Text[0], other.m_Text[1]},
      m_Font(other.m_Font),
      m_Mode(other.m_Mode)
{
}

XPaneInfo& XPaneInfo::operator=(const XPaneInfo& other)
{
    if (this == &other)
        return *this;
    DestroyProgress();
    m_HScrollOffset = other.m_HScrollOffset;
    m_VScrollOffset = other.m_VScrollOffset;
    for (int i = 0; i < 2; ++i) {
        m_FgColor[i] = other.m_FgColor[i];
        m_BkColor[i] = other.m_BkColor[i];
        m_Text[i] = other.m_Text[i];
    }
    m_Font = other.m_Font;
    m_Mode = other.m_Mode;
    return *this;
}

XPaneInfo::~XPaneInfo()
{
    DestroyProgress();
}

void XPaneInfo::DestroyProgress()
{
    delete m_Progress.data();
    m_Progress = nullptr;
}

void XPaneInfo::SetMode(uint32_t mode, QWidget* parent)
{
    m_Mode = mode;
    if (!(mode & kPaneProgress)) {
        DestroyProgress();
        return;
    }
    if (m_Progress || !parent)
        return;
    auto* progress = new QProgressBar(parent);
    progress->setObjectName(QStringLiteral("1"));
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);
    progress->setGeometry(QRect());
    progress->show();
    m_Progress = progress;
}

void XPaneInfo::SetFgColor(COLORREF enabled, COLORREF disabled)
{
    m_FgColor[1] = enabled;
    m_FgColor[0] = disabled == kColorDefault ? HalfIntensity(GetSysColor(COLOR_MENU)) : disabled;
}

void XPaneInfo::SetBkColor(COLORREF enabled, COLORREF disabled)
{
    m_BkColor[1] = enabled;
    m_BkColor[0] = disabled == kColorDefault ? GetSysColor(COLOR_MENU) : disabled;
}

void XPaneInfo::SetText(const std::string& enabled, const std::string& disabled)
{
    m_Text[1] = enabled;
    m_Text[0] = disabled;
}

// ---- XStatusBar -----------------------------------------------------------------

XStatusBar::XStatusBar() : QtWindow(this), m_ControlParent(this)
{
    setSizeGripEnabled(false);  // the bar draws its own grip
    setMouseTracking(true);     // every move reaches the owner, as on Windows
    // Not the minimum of QStatusBar's own (unused) layout: a bar not yet laid
    // out may have no width at all.
    setMinimumSize(0, 0);
}

XStatusBar::~XStatusBar()
{
    StopScrollTimer();
    Unregister();
}

bool XStatusBar::CreateStatusBar(QWidget* owner, std::span<const uint32_t> ids, uint32_t pane0Style)
{
    m_Owner = owner;
    setObjectName(QString::number(AFX_IDW_STATUS_BAR));
    bool created = owner != nullptr;
    if (created) {
        if (auto* frame = qobject_cast<QMainWindow*>(owner))
            frame->setStatusBar(this);
        else
            setParent(owner);
        created = SetIndicators(ids);
    }
    if (!created) {
        const auto* window = dynamic_cast<win::qt::QtWindow*>(owner);
        win::MessageBox(window ? window->Id() : 0, "Unable to create Statusbar.", "", win::MB_OK);
        return false;
    }
    if (!m_Frames.empty())
        SetPaneStyle(0, pane0Style);
    show();
    return true;
}

bool XStatusBar::SetIndicators(std::span<const uint32_t> ids)
{
    if (ids.size() > kMaxPanes)
        return false;
    m_Panes.clear();  // destroys every progress control
    m_Panes.resize(ids.size());
    m_Frames.assign(ids.size(), PaneFrame{});
    // Each pane starts with the string of its id (empty when the language
    // library has none), as a status bar's indicators do.
    for (size_t i = 0; i < ids.size(); ++i) {
        m_Frames[i].id = ids[i];
        m_Frames[i].text = LoadResourceString(static_cast<int>(ids[i]));
    }
    PanesChanged();
    return true;
}

int XStatusBar::CommandToIndex(uint32_t id) const
{
    for (size_t i = 0; i < m_Frames.size(); ++i) {
        if (m_Frames[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

bool XStatusBar::IsPane(int pane) const
{
    return pane >= 0 && static_cast<size_t>(pane) < m_Frames.size();
}

uint32_t XStatusBar::GetItemID(int pane) const
{
    if (!IsPane(pane))
        return 0;
    return m_Frames[static_cast<size_t>(pane)].id;
}

QRect XStatusBar::GetItemRect(int pane) const
{
    const auto index = static_cast<size_t>(pane);
    return index < m_ItemRects.size() ? m_ItemRects[index] : QRect();
}

void XStatusBar::SetPaneMode(int pane, uint32_t mode)
{
    if (!IsPane(pane))
        return;
    GetXPaneInfo(pane).SetMode(mode, m_ControlParent);
    PanesChanged();
}

uint32_t XStatusBar::GetPaneMode(int pane) const
{
    if (!IsPane(pane))
        return 0;
    return GetXPaneInfo(pane).GetMode();
}

void XStatusBar::SetPaneText(int pane, const std::string& enabled, const std::string& disabled)
{
    if (!IsPane(pane))
        return;
    GetXPaneInfo(pane).SetText(enabled, disabled);
    PanesChanged();
}

void XStatusBar::SetFgColor(int pane, COLORREF enabled, COLORREF disabled)
{
    if (!IsPane(pane))
        return;
    GetXPaneInfo(pane).SetFgColor(enabled, disabled);
    update();
}

void XStatusBar::SetBkColor(int pane, COLORREF enabled, COLORREF disabled)
{
    if (!IsPane(pane))
        return;
    GetXPaneInfo(pane).SetBkColor(enabled, disabled);
    update();
}

void XStatusBar::SetProgressRange(int pane, int lower, int upper)
{
    // Qt's progress bar takes the whole int range, so large task ranges are
    // not cut to 16 bits.
    if (!IsPane(pane))
        return;
    if (QProgressBar* progress = GetXPaneInfo(pane).GetProgressCtrl())
        progress->setRange(lower, std::max(lower, upper));
    update();
}

int XStatusBar::SetProgressPos(int pane, int pos)
{
    if (!IsPane(pane))
        return -1;
    QProgressBar* progress = GetXPaneInfo(pane).GetProgressCtrl();
    if (!progress)
        return -1;
    const int previous = progress->value() < progress->minimum() ? progress->minimum() : progress->value();
    progress->setValue(std::clamp(pos, progress->minimum(), progress->maximum()));
    return previous;
}

void XStatusBar::SetBasePaneText(int pane, const std::string& text)
{
    if (!IsPane(pane))
        return;
    m_Frames[static_cast<size_t>(pane)].text = text;
    PanesChanged();
}

const std::string& XStatusBar::GetBasePaneText(int pane) const
{
    static const std::string none;
    if (!IsPane(pane))
        return none;
    return m_Frames[static_cast<size_t>(pane)].text;
}

uint32_t XStatusBar::GetPaneStyle(int pane) const
{
    if (!IsPane(pane))
        return 0;
    return m_Frames[static_cast<size_t>(pane)].style;
}

void XStatusBar::SetPaneStyle(int pane, uint32_t style)
{
    if (!IsPane(pane))
        return;
    m_Frames[static_cast<size_t>(pane)].style = style;
    PanesChanged();
}

uint32_t XStatusBar::ReplacePaneStyle(int pane, uint32_t style)
{
    const uint32_t old = GetPaneStyle(pane);
    SetPaneStyle(pane, style);
    return old;
}

int XStatusBar::GetPaneWidth(int pane) const
{
    if (!IsPane(pane))
        return 0;
    const XPaneInfo& info = GetXPaneInfo(pane);
    switch (info.GetMode() & kPaneKindMask) {
    case kPaneProgress:
        return kProgressPaneWidth;
    case kPaneBitmap:
        // A square as high as the pane's inner rectangle.
        return std::max(0, std::max(height(), BarHeight()) - kStatusBarBorders.vertical - 3);
    default:
        break;
    }
    const int flags = QtTextFlags(info.GetMode() & kPaneFormatMask);
    int width = 0;
    for (const std::string* text : {&info.GetText(true), &info.GetText(false), &GetBasePaneText(pane)}) {
        if (!text->empty())
            width = std::max(width, TextExtent(info.GetFont(), flags, win::qt::ToQString(*text)).width());
    }
    return width;
}

bool XStatusBar::ShowsSizeGrip() const
{
    const QWidget* top = window();
    return top && top != this && !(top->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

bool XStatusBar::OnSizeGrip(QPoint at) const
{
    return ShowsSizeGrip() && at.x() >= width() - kSizeGripSize && at.y() >= height() - kSizeGripSize;
}

int XStatusBar::BarHeight() const
{
    // Room for a line of text in the inner rectangle, with two pixels above
    // and below it.
    return fontMetrics().height() + 4 + kStatusBarBorders.vertical + 3;
}

QSize XStatusBar::sizeHint() const
{
    const int height = BarHeight();
    int width = kStatusBarBorders.horizontal + kSizeGripSize;
    for (int i = 0; i < GetCount(); ++i)
        width += GetPaneWidth(i) + 2 * kPaneMargin + kStatusBarBorders.spacing;
    return {width, height};
}

QSize XStatusBar::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void XStatusBar::PanesChanged()
{
    Relayout();
    update();
}

void XStatusBar::Relayout()
{
    std::vector<PaneLayoutInput> inputs;
    inputs.reserve(m_Frames.size());
    for (size_t i = 0; i < m_Frames.size(); ++i)
        inputs.push_back({GetPaneWidth(static_cast<int>(i)), (m_Frames[i].style & SBPS_STRETCH) != 0});
    std::vector<QRect> rects = LayoutPaneRects(inputs, size(), ShowsSizeGrip() ? kSizeGripSize : 0);
    for (size_t i = 0; i < m_Panes.size(); ++i) {
        if (QProgressBar* progress = m_Panes[i].GetProgressCtrl(); progress && progress->geometry() != rects[i])
            progress->setGeometry(rects[i]);
    }
    if (rects != m_ItemRects) {
        m_ItemRects = std::move(rects);
        updateGeometry();
        PanesLaidOut();
    }
}

void XStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    Relayout();
}

void XStatusBar::changeEvent(QEvent* event)
{
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        PanesChanged();
}

void XStatusBar::paintEvent(QPaintEvent*)
{
    Relayout();  // the grip's room follows the window's state
    const qreal ratio = devicePixelRatioF();
    QPixmap buffer(size() * ratio);
    buffer.setDevicePixelRatio(ratio);
    buffer.fill(ToQColor(GetSysColor(COLOR_BTNFACE)));
    {
        QPainter painter(&buffer);
        bool scrolling = false;
        for (size_t i = 0; i < m_Panes.size() && i < m_ItemRects.size(); ++i)
            DrawPane(painter, i, scrolling);
        UpdateScrollTimer(scrolling);
        if (ShowsSizeGrip())
            DrawSizeGrip(painter);
    }
    QPainter(this).drawPixmap(0, 0, buffer);
}

void XStatusBar::DrawPane(QPainter& painter, size_t index, bool& scrolling)
{
    XPaneInfo& pane = m_Panes[index];
    const QRect item = m_ItemRects[index];
    const uint32_t style = m_Frames[index].style;
    if (style & SBPS_POPOUT)
        Draw3dRect(painter, item, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    else if (!(style & SBPS_NOBORDERS))
        Draw3dRect(painter, item, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    const bool enabled = !(style & SBPS_DISABLED);
    const QRect inner = item.adjusted(1, 1, -1, -1);
    painter.fillRect(inner, ToQColor(pane.GetBkColor(enabled)));
    painter.setClipRect(inner);
    switch (pane.GetMode() & kPaneKindMask) {
    case kPaneText:
    case kPaneNumber: {
        const std::string& own = pane.GetText(enabled);
        painter.setPen(ToQColor(pane.GetFgColor(enabled)));
        DrawTextPane(painter, pane, inner, own.empty() ? m_Frames[index].text : own);
        break;
    }
    case kPaneBitmap:
        DrawBitmapPane(painter, pane, inner, pane.GetText(enabled));
        break;
    case kPaneProgress:
        // The control paints itself; Relayout has put it on the item rectangle.
        break;
    default:
        break;
    }
    if (pane.GetMode() & kPaneScrollingMask)
        scrolling = true;
    painter.setClipping(false);
}

void XStatusBar::DrawTextPane(QPainter& painter, XPaneInfo& pane, const QRect& inner, const std::string& text)
{
    if (text.empty())
        return;
    const uint32_t mode = pane.GetMode();
    uint32_t format = mode & kPaneFormatMask;
    if (mode & kPaneScrollHorz)
        format &= ~(DT_CENTER | DT_RIGHT);
    const int flags = QtTextFlags(format);
    painter.setFont(pane.GetFont());
    QString shown = win::qt::ToQString(text);
    QRect r = inner.adjusted(kTextInset, 0, -kTextInset, 0);
    const bool horz = (mode & kPaneScrollHorz) != 0;
    const bool vert = (mode & kPaneScrollVert) != 0;
    if (mode & kPaneRepeat) {
        shown += QStringLiteral("  ");
        const QSize extent = TextExtent(pane.GetFont(), flags, shown);
        if (extent.width() <= 0 || extent.height() <= 0)
            return;
        if (horz) {
            pane.m_HScrollOffset = StepScrollOffset(pane.m_HScrollOffset, extent.width(), 1);
            r.setLeft(r.left() - pane.m_HScrollOffset);
        }
        if (vert) {
            pane.m_VScrollOffset = StepScrollOffset(pane.m_VScrollOffset, extent.height(), 1);
            r.setTop(r.top() - pane.m_VScrollOffset);
        }
        if (horz && vert) {
            for (int x = r.left(); x <= r.right(); x += extent.width()) {
                for (int y = r.top(); y <= r.bottom(); y += extent.height())
                    painter.drawText(QRect(QPoint(x, y), extent), flags, shown);
            }
        } else if (horz) {
            for (int x = r.left(); x <= r.right(); x += extent.width())
                painter.drawText(QRect(x, r.top(), extent.width(), r.height()), flags, shown);
        } else if (vert) {
            for (int y = r.top(); y <= r.bottom(); y += extent.height())
                painter.drawText(QRect(r.left(), y, r.width(), extent.height()), flags, shown);
        } else {
            painter.drawText(r, flags, shown);
        }
        return;
    }
    const QSize extent = TextExtent(pane.GetFont(), flags, shown);
    if (horz) {
        pane.m_HScrollOffset = StepScrollOffset(pane.m_HScrollOffset, extent.width(), -r.width());
        r.setLeft(r.left() - pane.m_HScrollOffset);
    }
    if (vert) {
        pane.m_VScrollOffset = StepScrollOffset(pane.m_VScrollOffset, extent.height(), -r.height());
        r.setTop(r.top() - pane.m_VScrollOffset);
    }
    painter.drawText(r, flags, shown);
}

void XStatusBar::DrawBitmapPane(QPainter& painter, XPaneInfo& pane, const QRect& inner, const std::string& text)
{
    bool isNumber = false;
    const int id = QString::fromStdString(text).toInt(&isNumber);
    if (!isNumber || !HasAppBitmap(id))
        return;
    const QPixmap bitmap = AppBitmap(id, inner.height());
    if (bitmap.isNull())
        return;
    const QSize size = bitmap.size() / bitmap.devicePixelRatio();
    const uint32_t mode = pane.GetMode();
    const bool horz = (mode & kPaneScrollHorz) != 0;
    const bool vert = (mode & kPaneScrollVert) != 0;
    if (mode & kPaneRepeat) {
        QPoint origin = inner.topLeft();
        if (horz) {
            pane.m_HScrollOffset = StepScrollOffset(pane.m_HScrollOffset, size.width(), 1);
            origin.rx() -= pane.m_HScrollOffset;
        }
        if (vert) {
            pane.m_VScrollOffset = StepScrollOffset(pane.m_VScrollOffset, size.height(), 1);
            origin.ry() -= pane.m_VScrollOffset;
        }
        const int lastX = horz || !vert ? inner.right() : origin.x();
        const int lastY = vert || !horz ? inner.bottom() : origin.y();
        for (int y = origin.y(); y <= lastY; y += size.height()) {
            for (int x = origin.x(); x <= lastX; x += size.width())
                painter.drawPixmap(x, y, bitmap);
        }
        return;
    }
    if (horz || vert) {
        QPoint at = inner.topLeft();
        if (horz) {
            pane.m_HScrollOffset = StepScrollOffset(pane.m_HScrollOffset, size.width(), -inner.width());
            at.rx() -= pane.m_HScrollOffset;
        }
        if (vert) {
            pane.m_VScrollOffset = StepScrollOffset(pane.m_VScrollOffset, size.height(), -inner.height());
            at.ry() -= pane.m_VScrollOffset;
        }
        painter.drawPixmap(at, bitmap);
    } else if (mode & kPaneStretchBitmap) {
        painter.drawPixmap(inner, bitmap);
    } else {
        painter.drawPixmap(AlignBitmap(inner, size, mode), bitmap);
    }
}

void XStatusBar::DrawSizeGrip(QPainter& painter) const
{
    const int right = width() - 1;
    const int bottom = height() - 1;
    const QColor highlight = ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    const QColor shadow = ToQColor(GetSysColor(COLOR_BTNSHADOW));
    for (int i = 1; i <= kSizeGripSize; ++i) {
        const int phase = i % 4;
        if (phase == 2)
            continue;
        painter.setPen(QPen(phase == 1 ? highlight : shadow, 1));
        painter.drawLine(QPoint(right - i, bottom), QPoint(right, bottom - i));
    }
}

void XStatusBar::UpdateScrollTimer(bool scrolling)
{
    if (scrolling && m_ScrollTimer == 0) {
        if (win::SetTimer(Id(), kScrollTimerId, kScrollPeriodMs))
            m_ScrollTimer = kScrollTimerId;
    } else if (!scrolling && m_ScrollTimer != 0) {
        StopScrollTimer();
    }
}

void XStatusBar::StopScrollTimer()
{
    if (m_ScrollTimer != 0)
        win::KillTimer(Id(), m_ScrollTimer);
    m_ScrollTimer = 0;
}

win::LRESULT XStatusBar::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_TIMER) {
        if (m_ScrollTimer != 0 && wParam == m_ScrollTimer)
            update();
        return 0;
    }
    return QtWindow::OnMessage(msg, wParam, lParam);
}

void XStatusBar::ForwardMouse(uint32_t msg, QMouseEvent* event)
{
    const auto* owner = dynamic_cast<win::qt::QtWindow*>(m_Owner.data());
    if (!owner)
        return;
    win::WPARAM keys = 0;
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        keys |= MK_CONTROL;
    const QPoint at = event->position().toPoint();
    const uint32_t packed = (static_cast<uint32_t>(at.x()) & 0xFFFF) | ((static_cast<uint32_t>(at.y()) & 0xFFFF) << 16);
    win::SendMessage(owner->Id(), msg, keys, static_cast<win::LPARAM>(packed));
}

namespace {

// The message of a button press, release or double click (index 0, 1, 2).
uint32_t ButtonMessage(Qt::MouseButton button, int which)
{
    switch (button) {
    case Qt::LeftButton: return WM_LBUTTONDOWN + static_cast<uint32_t>(which);
    case Qt::RightButton: return WM_RBUTTONDOWN + static_cast<uint32_t>(which);
    case Qt::MiddleButton: return WM_MBUTTONDOWN + static_cast<uint32_t>(which);
    default: return 0;
    }
}

}  // namespace

void XStatusBar::mouseMoveEvent(QMouseEvent* event)
{
    ForwardMouse(WM_MOUSEMOVE, event);
    if (OnSizeGrip(event->position().toPoint()))
        setCursor(Qt::SizeFDiagCursor);
    else
        unsetCursor();
    QStatusBar::mouseMoveEvent(event);
}

void XStatusBar::mousePressEvent(QMouseEvent* event)
{
    if (uint32_t msg = ButtonMessage(event->button(), 0))
        ForwardMouse(msg, event);
    if (OnSizeGrip(event->position().toPoint()) && event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
    QStatusBar::mousePressEvent(event);
}

void XStatusBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (uint32_t msg = ButtonMessage(event->button(), 1))
        ForwardMouse(msg, event);
    QStatusBar::mouseReleaseEvent(event);
}

void XStatusBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Not passed to the base class: Qt's default turns a double click into a
    // second press, which the owner would then get as well.
    if (uint32_t msg = ButtonMessage(event->button(), 2))
        ForwardMouse(msg, event);
    event->accept();
}
