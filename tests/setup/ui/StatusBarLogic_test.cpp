// The status bars' arithmetic without widgets: scroll stepping, pane and
// tip rectangles, bitmap alignment, text formats, the multi-line layout and
// the colour words.
#include "setup/ui/StatusBarLogic.h"
#include "setup/ui/SystemColors.h"

#include <gtest/gtest.h>

#include <Qt>

#include <vector>

namespace {

TEST(StatusBarLogic, ScrollOffsetStepsAndRestarts)
{
    struct Case {
        const char* name;
        int offset, extent, restart, expected;
    };
    const Case cases[] = {
        {"grows by one", 0, 40, 1, 1},
        {"reaches the extent and stays", 39, 40, 1, 40},
        {"tiled: past the extent starts at 1", 40, 40, 1, 1},
        {"sliding: past the extent comes back from the right", 40, 40, -30, -30},
        {"sliding: negative offsets grow towards 0", -30, 40, -30, -29},
        {"empty content restarts at once", 0, 0, -30, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StepScrollOffset(c.offset, c.extent, c.restart), c.expected);
    }
}

TEST(StatusBarLogic, SlidingTextLeavesLeftAndReentersFromTheRight)
{
    // A text 5 pixels wide in a pane 3 pixels wide: the left edge where the
    // text is drawn after each paint.
    const int left = 10;
    int offset = 0;
    std::vector<int> drawnAt;
    for (int paint = 0; paint < 9; ++paint) {
        offset = StepScrollOffset(offset, 5, -3);
        drawnAt.push_back(left - offset);
    }
    EXPECT_EQ(drawnAt, (std::vector<int>{9, 8, 7, 6, 5, 13, 12, 11, 10}));
}

TEST(StatusBarLogic, PanesLineUpAndTheStretchingOneTakesTheRest)
{
    constexpr int m = 2 * kPaneMargin;
    constexpr int s = kStatusBarBorders.spacing;
    const QSize client(300, 24);
    const int top = kStatusBarBorders.vertical;
    const int height = 24 - kStatusBarBorders.vertical - 1;
    struct Case {
        const char* name;
        std::vector<PaneLayoutInput> panes;
        int reserved;
        std::vector<int> lefts, widths;
    };
    const Case cases[] = {
        {"no stretch", {{40, false}, {20, false}}, 0, {0, 40 + m + s}, {40 + m, 20 + m}},
        {"first pane stretches", {{40, true}, {20, false}}, 0, {0, 300 - 20 - m}, {300 - 20 - m - s, 20 + m}},
        {"grip room stays free", {{40, true}, {20, false}}, 17, {0, 283 - 20 - m}, {283 - 20 - m - s, 20 + m}},
        {"only the first stretching pane grows", {{10, true}, {10, true}}, 0, {0, 300 - 10 - m}, {300 - 10 - m - s, 10 + m}},
        {"too narrow: panes keep their widths", {{200, true}, {200, false}}, 0, {0, 200 + m + s}, {200 + m, 200 + m}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rects = LayoutPaneRects(c.panes, client, c.reserved);
        ASSERT_EQ(rects.size(), c.panes.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i].left(), c.lefts[i]) << i;
            EXPECT_EQ(rects[i].width(), c.widths[i]) << i;
            EXPECT_EQ(rects[i].top(), top);
            EXPECT_EQ(rects[i].height(), height);
        }
    }
    EXPECT_TRUE(LayoutPaneRects({}, client, 0).empty());
}

TEST(StatusBarLogic, BitmapsAlignByTheModeBits)
{
    const QRect pane(10, 20, 100, 30);
    const QSize bitmap(16, 10);
    struct Case {
        const char* name;
        uint32_t mode;
        QPoint expected;
    };
    const Case cases[] = {
        {"top left", 0, {10, 20}},
        {"right", kBitmapRight, {94, 20}},
        {"centre wins over right", kBitmapRight | kBitmapCenterH, {52, 20}},
        {"bottom", kBitmapBottom, {10, 40}},
        {"centred both ways", kBitmapCenterH | kBitmapCenterV, {52, 30}},
        {"kind bits do not count", kPaneBitmap | kBitmapBottom, {10, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AlignBitmap(pane, bitmap, c.mode), c.expected);
    }
}

TEST(StatusBarLogic, TipRectanglesCoverTheirPanes)
{
    // Panes that do not fill the bar (nothing stretches): each tip stays over
    // its own pane.
    const std::vector<QRect> items = {QRect(3, 2, 150, 20), QRect(155, 2, 40, 20), QRect(197, 2, 30, 20)};
    const auto tips = PlaceTipRects(QSize(400, 24), items);
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_EQ(tips[0], QRect(0, 2, 153, 20)) << "pane 0 reaches x = 0";
    EXPECT_EQ(tips[1], items[1]);
    EXPECT_EQ(tips[2], items[2]);
    EXPECT_TRUE(PlaceTipRects(QSize(0, 24), items).empty());
    EXPECT_TRUE(PlaceTipRects(QSize(400, 0), items).empty());
}

TEST(StatusBarLogic, DrawTextFormatsMapToQtFlags)
{
    struct Case {
        const char* name;
        uint32_t format;
        int expected;
    };
    const Case cases[] = {
        {"default: top left, mnemonics", 0, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic},
        {"vertical centre needs a single line", DT_VCENTER, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic},
        {"single line centred", DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX,
         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine},
        {"right, bottom", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT | DT_NOPREFIX,
         Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine},
        {"word break, tabs", DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX,
         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QtTextFlags(c.format), c.expected);
    }
}

TEST(StatusBarLogic, LinesStackWithHalfSpacingAndLastPanesStretch)
{
    const StatusBarBorders b{4, 2, 6};
    const auto rects = LayoutStatusLines({{22, {30, 40}}, {14, {50}}}, 200, b);
    ASSERT_EQ(rects.size(), 2u);
    ASSERT_EQ(rects[0].size(), 2u);
    // First line: top S, bottom top + height + S/2; panes from B/2, text +
    // padding, S between them, the last to the right edge.
    constexpr int first = 30 + kLinePanePadding;
    EXPECT_EQ(rects[0][0], QRect(QPoint(2, 6), QPoint(2 + first - 1, 6 + 22 + 3 - 1)));
    EXPECT_EQ(rects[0][1], QRect(QPoint(2 + first + 6, 6), QPoint(199, 30)));
    // Second (last) line: S/2 below the first line's bottom, no extra below.
    ASSERT_EQ(rects[1].size(), 1u);
    EXPECT_EQ(rects[1][0], QRect(QPoint(2, 34), QPoint(199, 34 + 14 - 1)));

    EXPECT_EQ(StatusLinesHeight({14}, b), 2 + 14 + 6);
    EXPECT_EQ(StatusLinesHeight({22, 14}, b), 2 + 22 + 6 + 14 + 6);
    EXPECT_EQ(StatusLinesHeight({}, b), 2);
    EXPECT_TRUE(LayoutStatusLines({}, 200, b).empty());
}

TEST(StatusBarLogic, PaneStringsAndColourWords)
{
    EXPECT_EQ(LinePaneString("", "Ready"), "Ready");
    EXPECT_EQ(LinePaneString("Cam", "Ready"), "Cam: Ready");
    EXPECT_EQ(LinePaneString("Cam", ""), "Cam: ");

    EXPECT_EQ(ColorRef(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(HalfIntensity(ColorRef(255, 128, 7)), ColorRef(127, 64, 3));
    EXPECT_EQ(HalfIntensity(ColorRef(1, 1, 1)), ColorRef(0, 0, 0));
}

}  // namespace
