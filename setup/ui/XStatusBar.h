#pragma once
// A status bar that paints every pane itself: text or number, bitmap or
// progress bar, each pane with its own texts and colours for the enabled and
// the disabled state, its own font, and optional scrolling or tiling of its
// content (a 100 ms timer runs while any pane scrolls). Mouse messages that
// reach the bar are sent on to the window that created it.
//
// Panes are addressed by index; look the index up from the pane's id with
// CommandToIndex first. Every setter that changes a pane repaints the bar;
// given an index that names no pane (CommandToIndex's -1 for an id outside
// the set) the setters do nothing and the getters answer 0 or empty.
// GetXPaneInfo alone needs a valid index.
#include "platform/win/qt/QtWindow.h"
#include "platform/win/window.h"
#include "setup/ui/StatusBarLogic.h"
#include "setup/ui/SystemColors.h"

#include <QFont>
#include <QProgressBar>
#include <QPointer>
#include <QStatusBar>

#include <cstdint>
#include <span>
#include <string>
#include <vector>


// Pane styles.
inline constexpr uint32_t SBPS_NORMAL = 0x0000;
inline constexpr uint32_t SBPS_NOBORDERS = 0x0100;
inline constexpr uint32_t SBPS_POPOUT = 0x0200;
inline constexpr uint32_t SBPS_STRETCH = 0x0800;
inline constexpr uint32_t SBPS_DISABLED = 0x04000000;

// The id of a frame's status bar (its objectName).
inline constexpr int AFX_IDW_STATUS_BAR = 59393;

// Mouse messages the bar sends on to its owner: wParam the MK_ flags,
// lParam the bar's client x in the low and y in the high 16 bits.
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
inline constexpr win::WPARAM MK_LBUTTON = 0x0001;
inline constexpr win::WPARAM MK_RBUTTON = 0x0002;
inline constexpr win::WPARAM MK_SHIFT = 0x0004;
inline constexpr win::WPARAM MK_CONTROL = 0x0008;
inline constexpr win::WPARAM MK_MBUTTON = 0x0010;

class QPainter;

// A one-pixel 3-D frame: top and left edges in one colour, right and bottom
// in the other (raised: highlight first; sunken: shadow first).
void Draw3dRect(QPainter& painter, const QRect& rect, COLORREF topLeft, COLORREF bottomRight);

// The look of one pane. A copy has no progress control of its own.
class XPaneInfo {
public:
    // Both backgrounds button face, enabled text menu text, disabled text
    // button face at half intensity, texts empty, the application's font,
    // text kind with format 0, offsets 0.
    XPaneInfo();
    XPaneInfo(const XPaneInfo& other);
    // Copies everything but the progress control; the target's own control
    // is destroyed.
    XPaneInfo& operator=(const XPaneInfo& other);
    virtual ~XPaneInfo();

    // Stores the mode. With the progress bit, creates the progress control
    // (a child of parent; smooth with kPaneSmoothProgress) unless the pane
    // has one; without it, destroys the control.
    void SetMode(uint32_t mode, QWidget* parent);
    // A disabled colour of kColorDefault: menu colour at half intensity.
    void SetFgColor(COLORREF enabled, COLORREF disabled = kColorDefault);
    // A disabled colour of kColorDefault: the menu colour.
    void SetBkColor(COLORREF enabled, COLORREF disabled = kColorDefault);
    void SetText(const std::string& enabled, const std::string& disabled = {});
    void SetFont(const QFont& font) { m_Font = font; }

    COLORREF GetFgColor(bool enabled) const { return m_FgColor[enabled ? 1 : 0]; }
    COLORREF GetBkColor(bool enabled) const { return m_BkColor[enabled ? 1 : 0]; }
    const std::string& GetText(bool enabled) const { return m_Text[enabled ? 1 : 0]; }
    const QFont& GetFont() const { return m_Font; }
    uint32_t GetMode() const { return m_Mode; }
    QProgressBar* GetProgressCtrl() const { return m_Progress.data(); }

    // Offsets of scrolling content, advanced by each paint.
    int m_HScrollOffset = 0;
    int m_VScrollOffset = 0;

private:
    void DestroyProgress();

    COLORREF m_FgColor[2];  // [0] disabled, [1] enabled
    COLORREF m_BkColor[2];
    std::string m_Text[2];  // Windows-1252; a bitmap pane's text is its icon id
    QPointer<QProgressBar> m_Progress;
    QFont m_Font;
    uint32_t m_Mode = kPaneText;
};

class XStatusBar : public QStatusBar, public win::qt::QtWindow {
public:
    static constexpr uintptr_t kScrollTimerId = 20000;
    static constexpr uint32_t kScrollPeriodMs = 100;
    // At most this many panes, as a Windows status bar holds.
    static constexpr size_t kMaxPanes = 255;

    XStatusBar();
    ~XStatusBar() override;

    // Creates the bar in the owner (a QMainWindow takes it as its status
    // bar; another widget becomes its parent and lays it out), sets the
    // indicators and gives pane 0 the style. On failure shows "Unable to
    // create Statusbar." and returns false.
    bool CreateStatusBar(QWidget* owner, std::span<const uint32_t> ids, uint32_t pane0Style);

    // Sets the panes, one per id, each with the look of a new XPaneInfo (any
    // progress control goes) and the string of its id as the bar's own text
    // of the pane (SetBasePaneText). False for more than kMaxPanes ids.
    virtual bool SetIndicators(std::span<const uint32_t> ids);

    int GetCount() const { return static_cast<int>(m_Panes.size()); }
    // -1 when the id is not in the indicator set.
    int CommandToIndex(uint32_t id) const;
    uint32_t GetItemID(int pane) const;
    // The pane's item rectangle in bar coordinates (as laid out now).
    QRect GetItemRect(int pane) const;

    XPaneInfo& GetXPaneInfo(int pane) { return m_Panes[static_cast<size_t>(pane)]; }
    const XPaneInfo& GetXPaneInfo(int pane) const { return m_Panes[static_cast<size_t>(pane)]; }
    void SetPaneMode(int pane, uint32_t mode);
    uint32_t GetPaneMode(int pane) const;
    void SetPaneText(int pane, const std::string& enabled, const std::string& disabled = {});
    void SetFgColor(int pane, COLORREF enabled, COLORREF disabled = kColorDefault);
    void SetBkColor(int pane, COLORREF enabled, COLORREF disabled = kColorDefault);
    // Nothing without a progress control.
    void SetProgressRange(int pane, int lower, int upper);
    // The previous position; -1 without a progress control.
    int SetProgressPos(int pane, int pos);

    // The bar's own text of a pane, shown by a text pane whose own text for
    // its state is empty.
    void SetBasePaneText(int pane, const std::string& text);
    const std::string& GetBasePaneText(int pane) const;
    uint32_t GetPaneStyle(int pane) const;
    void SetPaneStyle(int pane, uint32_t style);
    // Sets the style and returns the old one.
    uint32_t ReplacePaneStyle(int pane, uint32_t style);
    // The width setting: the pane fitted to its content (widest of its texts
    // in its font; an icon square for bitmap panes; kProgressPaneWidth for
    // progress panes).
    int GetPaneWidth(int pane) const;
    static constexpr int kProgressPaneWidth = 120;

    bool IsScrollTimerRunning() const { return m_ScrollTimer != 0; }
    // The size grip shows while the bar's window is not maximised.
    bool ShowsSizeGrip() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Called after the pane rectangles change (new set, new widths, resize).
    virtual void PanesLaidOut() {}

private:
    struct PaneFrame {
        uint32_t id = 0;
        uint32_t style = SBPS_NORMAL;
        std::string text;
    };

    void Relayout();
    void PanesChanged();
    void DrawPane(QPainter& painter, size_t index, bool& scrolling);
    void DrawTextPane(QPainter& painter, XPaneInfo& pane, const QRect& rect, const std::string& text);
    void DrawBitmapPane(QPainter& painter, XPaneInfo& pane, const QRect& rect, const std::string& text);
    void DrawSizeGrip(QPainter& painter) const;
    void UpdateScrollTimer(bool scrolling);
    void StopScrollTimer();
    bool OnSizeGrip(QPoint at) const;
    bool IsPane(int pane) const;
    int BarHeight() const;
    void ForwardMouse(uint32_t msg, QMouseEvent* event);

    QWidget* m_ControlParent;  // parent of the progress controls: the bar
    std::vector<XPaneInfo> m_Panes;
    std::vector<PaneFrame> m_Frames;
    std::vector<QRect> m_ItemRects;
    uintptr_t m_ScrollTimer = 0;
    QPointer<QWidget> m_Owner;
};
