// The self-painted status bar: pane looks and their copies, progress
// controls that live with the progress mode, what each pane kind paints in
// which state, the scroll timer, the size grip and the mouse messages its
// owner gets.
#include "setup/ui/XStatusBar.h"

#include "platform/win/headless_host.h"
#include "platform/win/messagebox.h"
#include "platform/win/qt/QtWindow.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A main window that records the messages it is sent.
class RecordingFrame : public QMainWindow, public win::qt::QtWindow {
public:
    RecordingFrame() : QtWindow(this) {}
    struct Message {
        uint32_t msg;
        win::WPARAM wParam;
        win::LPARAM lParam;
        bool operator==(const Message&) const = default;
    };
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override
    {
        messages.push_back({msg, wParam, lParam});
        return 0;
    }
    std::vector<Message> messages;
};

constexpr uint32_t kIds[] = {100, 101, 102};

class XStatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::TestApplication();
        frame.resize(640, 200);
        ASSERT_TRUE(bar.CreateStatusBar(&frame, kIds, SBPS_STRETCH));
        frame.show();
        testsupport::ProcessEvents();
    }
    QImage Paint() { return bar.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    int Children() const { return static_cast<int>(bar.findChildren<QProgressBar*>().size()); }

    QApplication& app = testsupport::TestApplication();  // before any widget
    win::HeadlessHost host;
    win::ScopedHost scoped{host};
    RecordingFrame frame;
    XStatusBar* barPtr = new XStatusBar;  // the frame owns it once created
    XStatusBar& bar = *barPtr;
};

// Pixels of a rectangle whose colour lies within a small distance of c.
int CountNear(const QImage& image, const QRect& rect, COLORREF c, int tolerance = 40)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - RedOf(c)) + std::abs(p.green() - GreenOf(c)) + std::abs(p.blue() - BlueOf(c)) <=
                tolerance)
                ++count;
        }
    }
    return count;
}

TEST(XPaneInfo, LooksAndCopies)
{
    testsupport::TestApplication();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF menu = GetSysColor(COLOR_MENU);
    XPaneInfo pane;
    EXPECT_EQ(pane.GetBkColor(true), face);
    EXPECT_EQ(pane.GetBkColor(false), face);
    EXPECT_EQ(pane.GetFgColor(true), GetSysColor(COLOR_MENUTEXT));
    EXPECT_EQ(pane.GetFgColor(false), HalfIntensity(face));
    EXPECT_EQ(pane.GetMode(), kPaneText);

    const COLORREF red = ColorRef(200, 0, 0);
    const COLORREF blue = ColorRef(0, 0, 200);
    pane.SetFgColor(red, kColorDefault);
    pane.SetBkColor(blue, kColorDefault);
    EXPECT_EQ(pane.GetFgColor(false), HalfIntensity(menu));
    EXPECT_EQ(pane.GetBkColor(false), menu);
    pane.SetFgColor(red, blue);
    pane.SetBkColor(blue, red);
    EXPECT_EQ(pane.GetFgColor(false), blue);
    EXPECT_EQ(pane.GetBkColor(false), red);

    QWidget parent;
    pane.SetText("on", "off");
    pane.SetMode(kPaneProgress | kPaneSmoothProgress, &parent);
    pane.m_HScrollOffset = 7;
    QPointer<QProgressBar> control = pane.GetProgressCtrl();
    ASSERT_TRUE(control);
    {
        const XPaneInfo copy(pane);
        EXPECT_EQ(copy.GetProgressCtrl(), nullptr) << "a copy has no control of its own";
        EXPECT_EQ(copy.GetMode(), pane.GetMode());
        EXPECT_EQ(copy.GetText(false), "off");
        EXPECT_EQ(copy.GetBkColor(false), red);
        EXPECT_EQ(copy.m_HScrollOffset, 7);
    }
    EXPECT_TRUE(control) << "destroying the copy leaves the original's control";

    XPaneInfo target;
    target.SetMode(kPaneProgress, &parent);
    QPointer<QProgressBar> targetControl = target.GetProgressCtrl();
    target = pane;
    EXPECT_FALSE(targetControl) << "assignment destroys the target's control";
    EXPECT_EQ(target.GetProgressCtrl(), nullptr);
    EXPECT_EQ(target.GetText(true), "on");

    pane.SetMode(kPaneProgress, &parent);
    EXPECT_EQ(pane.GetProgressCtrl(), control.data()) << "progress mode again keeps the one control";
    { XPaneInfo dying(target); dying.SetMode(kPaneProgress, &parent); }
    EXPECT_EQ(parent.findChildren<QProgressBar*>().size(), 1u) << "a destroyed pane takes its control along";
}

TEST_F(XStatusBarTest, IndicatorsResetPanesAndProgressControls)
{
    EXPECT_EQ(bar.objectName(), QStringLiteral("59393"));
    EXPECT_EQ(frame.statusBar(), &bar);
    EXPECT_EQ(bar.GetCount(), 3);
    EXPECT_EQ(bar.CommandToIndex(102), 2);
    EXPECT_EQ(bar.CommandToIndex(999), -1);
    EXPECT_EQ(bar.GetPaneStyle(0), SBPS_STRETCH);
    EXPECT_EQ(bar.ReplacePaneStyle(0, SBPS_STRETCH | SBPS_NOBORDERS), SBPS_STRETCH);
    EXPECT_EQ(bar.GetPaneStyle(0), SBPS_STRETCH | SBPS_NOBORDERS);

    EXPECT_EQ(bar.SetProgressPos(1, 5), -1) << "no control yet";
    // An id outside the set gives -1; using it changes nothing.
    bar.SetPaneText(bar.CommandToIndex(999), "lost", "");
    bar.SetPaneMode(-1, kPaneProgress);
    bar.SetPaneStyle(3, SBPS_DISABLED);
    EXPECT_EQ(bar.SetProgressPos(-1, 5), -1);
    EXPECT_EQ(bar.GetPaneMode(3), 0u);
    EXPECT_EQ(bar.GetBasePaneText(-1), "");
    bar.SetPaneMode(1, kPaneProgress);
    bar.SetPaneMode(1, kPaneProgress);
    EXPECT_EQ(Children(), 1);
    bar.SetProgressRange(1, 0, 200000);  // beyond 16 bits
    EXPECT_EQ(bar.SetProgressPos(1, 150000), 0);
    EXPECT_EQ(bar.SetProgressPos(1, 150001), 150000);
    EXPECT_EQ(bar.GetXPaneInfo(1).GetProgressCtrl()->maximum(), 200000);
    testsupport::ProcessEvents();
    Paint();
    EXPECT_EQ(bar.GetXPaneInfo(1).GetProgressCtrl()->geometry(), bar.GetItemRect(1)) << "over its pane";
    bar.SetPaneMode(1, kPaneText);
    EXPECT_EQ(Children(), 0);

    bar.SetPaneMode(1, kPaneProgress);
    bar.SetPaneMode(2, kPaneProgress);
    bar.SetPaneText(0, "Connected", "");
    bar.SetFgColor(0, ColorRef(1, 2, 3));
    bar.SetBasePaneText(0, "base");
    EXPECT_EQ(Children(), 2);
    const uint32_t next[] = {100, 200};
    ASSERT_TRUE(bar.SetIndicators(next));
    EXPECT_EQ(Children(), 0);
    const XPaneInfo fresh;
    for (int i = 0; i < bar.GetCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bar.GetPaneMode(i), kPaneText);
        EXPECT_EQ(bar.GetXPaneInfo(i).GetText(true), "");
        EXPECT_EQ(bar.GetXPaneInfo(i).GetFgColor(true), fresh.GetFgColor(true));
        EXPECT_EQ(bar.GetPaneStyle(i), SBPS_NORMAL);
        EXPECT_EQ(bar.GetBasePaneText(i), "");
    }
    EXPECT_EQ(bar.GetItemID(1), 200u);
}

TEST_F(XStatusBarTest, PanesPaintTheirKindStateAndText)
{
    const COLORREF green = ColorRef(0, 160, 0);
    const COLORREF blue = ColorRef(0, 0, 220);
    const COLORREF red = ColorRef(230, 0, 0);
    const COLORREF yellow = ColorRef(250, 250, 0);
    struct Case {
        const char* name;
        uint32_t mode;
        uint32_t style;
        const char* enabledText;
        const char* disabledText;
        const char* baseText;
        bool expectRedText;
        bool expectBlueBack;  // else green
        bool expectDrawing;   // anything but the background
    };
    const Case cases[] = {
        {"enabled text", kPaneText, SBPS_NORMAL, "ON LINE", "OFF", "", true, false, true},
        {"disabled: its own text and colours", kPaneText, SBPS_DISABLED, "", "OFF LINE", "", false, true, true},
        {"number pane draws as text", kPaneNumber, SBPS_NORMAL, "12345", "", "", true, false, true},
        {"empty own text: the base text", kPaneText, SBPS_NORMAL, "", "", "Ready now", true, false, true},
        {"no text at all: background only", kPaneText, SBPS_NORMAL, "", "", "", false, false, false},
        {"unknown kind: background only", 0x00300000, SBPS_NORMAL, "ON LINE", "", "", false, false, false},
        {"bitmap by its id", kPaneBitmap | kBitmapCenterH | kBitmapCenterV, SBPS_NORMAL, "131", "", "", false,
         false, true},
        {"bitmap id without drawing", kPaneBitmap, SBPS_NORMAL, "9999", "", "", false, false, false},
        {"an icon's id names no bitmap", kPaneBitmap, SBPS_NORMAL, "128", "", "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.SetPaneMode(1, c.mode);
        bar.SetPaneStyle(1, c.style);
        bar.SetFgColor(1, red, yellow);
        bar.SetBkColor(1, green, blue);
        bar.SetPaneText(1, c.enabledText, c.disabledText);
        bar.SetBasePaneText(1, c.baseText);
        bar.SetPaneText(2, "wide enough for every case", "");
        testsupport::ProcessEvents();
        const QImage image = Paint();
        const QRect inner = bar.GetItemRect(1).adjusted(1, 1, -1, -1);
        ASSERT_GT(inner.width(), 4);
        const int area = inner.width() * inner.height();
        const int back = CountNear(image, inner, c.expectBlueBack ? blue : green, 0);
        EXPECT_GT(back, area / 4) << "background of the state";
        EXPECT_EQ(CountNear(image, inner, c.expectBlueBack ? green : blue, 0), 0) << "no background of the other state";
        EXPECT_EQ(CountNear(image, inner, red) > 0, c.expectRedText) << "text in the enabled colour";
        if (c.style & SBPS_DISABLED) {
            EXPECT_GT(CountNear(image, inner, yellow), 0) << "text in the disabled colour";
        }
        EXPECT_EQ(back < area, c.expectDrawing) << "something drawn over the background";
    }
}

TEST_F(XStatusBarTest, BordersFollowThePaneStyle)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    ASSERT_NE(shadow, highlight);
    struct Case {
        const char* name;
        uint32_t style;
        COLORREF topLeft, bottomRight;
    };
    const Case cases[] = {
        {"sunken", SBPS_NORMAL, shadow, highlight},
        {"raised", SBPS_POPOUT, highlight, shadow},
        {"no borders", SBPS_NOBORDERS, face, face},
        {"disabled keeps its border", SBPS_DISABLED, shadow, highlight},
    };
    bar.SetPaneText(1, "Pane", "Pane");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.SetPaneStyle(1, c.style);
        const QImage image = Paint();
        const QRect item = bar.GetItemRect(1);
        EXPECT_EQ(FromQColor(image.pixelColor(item.left(), item.center().y())), c.topLeft);
        EXPECT_EQ(FromQColor(image.pixelColor(item.center().x(), item.top())), c.topLeft);
        EXPECT_EQ(FromQColor(image.pixelColor(item.right(), item.center().y())), c.bottomRight);
        EXPECT_EQ(FromQColor(image.pixelColor(item.center().x(), item.bottom())), c.bottomRight);
    }
}

TEST_F(XStatusBarTest, ScrollTimerRunsWhileAPaneScrollsAndOffsetsWrap)
{
    bar.SetPaneText(1, "Scrolling text", "");
    Paint();
    EXPECT_FALSE(host.HasTimer(bar.Id(), XStatusBar::kScrollTimerId));

    struct Case {
        const char* name;
        uint32_t mode;
        bool vertical;
        int restartIsMinusWidth;  // 1: minus the text area's extent, 0: 1
    };
    const Case cases[] = {
        {"sliding horizontally", kPaneText | kPaneScrollHorz, false, 1},
        {"tiled horizontally", kPaneText | kPaneScrollHorz | kPaneRepeat, false, 0},
        {"sliding vertically", kPaneText | kPaneScrollVert, true, 1},
        {"tiled bitmap", kPaneBitmap | kPaneScrollHorz | kPaneRepeat, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.SetPaneMode(1, c.mode);
        if ((c.mode & kPaneKindMask) == kPaneBitmap)
            bar.SetPaneText(1, "131", "");
        XPaneInfo& pane = bar.GetXPaneInfo(1);
        int& offset = c.vertical ? pane.m_VScrollOffset : pane.m_HScrollOffset;
        offset = 0;
        Paint();
        EXPECT_TRUE(host.HasTimer(bar.Id(), XStatusBar::kScrollTimerId));
        EXPECT_TRUE(bar.IsScrollTimerRunning());
        EXPECT_EQ(offset, 1) << "one pixel per paint";
        Paint();
        EXPECT_EQ(offset, 2);
        int previous = offset;
        for (int i = 0; i < 1000 && offset > previous - 1; ++i) {
            previous = offset;
            Paint();
        }
        const QRect inner = bar.GetItemRect(1).adjusted(kPaneMargin, 1, -kPaneMargin, -1);
        const int area = c.vertical ? inner.height() : inner.width();
        EXPECT_EQ(offset, c.restartIsMinusWidth ? -area : 1) << "restart after passing the content";
    }
    bar.SetPaneMode(1, kPaneText);
    Paint();
    EXPECT_FALSE(host.HasTimer(bar.Id(), XStatusBar::kScrollTimerId));
    EXPECT_FALSE(bar.IsScrollTimerRunning());
}

TEST_F(XStatusBarTest, SizeGripOnlyWhenTheWindowIsNotMaximised)
{
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    ASSERT_NE(shadow, GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(bar.ShowsSizeGrip());
    QImage image = Paint();
    // Line i = 3 runs from (right - 3, bottom) to (right, bottom - 3).
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    EXPECT_EQ(FromQColor(image.pixelColor(right - 3, bottom)), shadow);
    EXPECT_EQ(FromQColor(image.pixelColor(right, bottom - 3)), shadow);
    EXPECT_LE(bar.GetItemRect(2).right(), right - kSizeGripSize) << "the panes leave the grip free";

    frame.showMaximized();
    testsupport::ProcessEvents();
    EXPECT_FALSE(bar.ShowsSizeGrip());
    image = Paint();
    EXPECT_NE(FromQColor(image.pixelColor(image.width() - 4, image.height() - 1)), shadow);
}

TEST_F(XStatusBarTest, MouseMessagesReachTheOwnerInBarCoordinates)
{
    struct Case {
        const char* name;
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        QPoint at;
        RecordingFrame::Message expected;
    };
    const Case cases[] = {
        {"left down with shift", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier,
         {12, 5}, {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 12 | (5 << 16)}},
        {"left up", QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, {12, 5},
         {WM_LBUTTONUP, 0, 12 | (5 << 16)}},
        {"right double click with control", QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton,
         Qt::ControlModifier, {300, 9}, {WM_RBUTTONDBLCLK, MK_RBUTTON | MK_CONTROL, 300 | (9 << 16)}},
        {"middle down", QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier, {40, 3},
         {WM_MBUTTONDOWN, MK_MBUTTON, 40 | (3 << 16)}},
        {"move", QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier, {41, 4},
         {WM_MOUSEMOVE, 0, 41 | (4 << 16)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.messages.clear();
        QMouseEvent event(c.type, QPointF(c.at), bar.mapToGlobal(QPointF(c.at)), c.button, c.buttons, c.modifiers);
        QApplication::sendEvent(&bar, &event);
        ASSERT_EQ(frame.messages.size(), 1u);
        EXPECT_EQ(frame.messages[0], c.expected);
    }
}

TEST(XStatusBarCreate, FailureSaysSoInABox)
{
    testsupport::TestApplication();
    win::HeadlessHost host;
    win::ScopedHost scoped(host);
    XStatusBar orphan;
    EXPECT_FALSE(orphan.CreateStatusBar(nullptr, kIds, SBPS_STRETCH));
    RecordingFrame frame;
    auto* tooMany = new XStatusBar;
    const std::vector<uint32_t> ids(XStatusBar::kMaxPanes + 1, 7);
    EXPECT_FALSE(tooMany->CreateStatusBar(&frame, ids, SBPS_STRETCH));
    const auto boxes = host.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const win::BoxRecord& box : boxes) {
        EXPECT_EQ(box.text, "Unable to create Statusbar.");
        EXPECT_EQ(box.flags & win::MB_TYPEMASK, win::MB_OK);
    }
    EXPECT_EQ(boxes[1].owner, frame.Id());
}

}  // namespace
