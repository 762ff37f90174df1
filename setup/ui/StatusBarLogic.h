#pragma once
// The status bars' rules that need no widget: the pane mode word, scroll
// stepping, where panes, bitmaps and tips go, and the lines of the
// multi-line bar. XStatusBar, NvXStatusBar and NvStatusBar draw with them.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <string>
#include <vector>

// ---- Pane mode word ----------------------------------------------------------
// Low 20 bits: text and number panes, the DrawText format (DT_ values);
// bitmap panes, the alignment (kBitmap... below).
inline constexpr uint32_t kPaneFormatMask = 0x000FFFFF;
inline constexpr uint32_t kPaneKindMask = 0x00F00000;
inline constexpr uint32_t kPaneText = 0x00100000;
inline constexpr uint32_t kPaneNumber = 0x00200000;
inline constexpr uint32_t kPaneBitmap = 0x00400000;
inline constexpr uint32_t kPaneProgress = 0x00800000;
inline constexpr uint32_t kPaneScrollHorz = 0x01000000;
inline constexpr uint32_t kPaneScrollVert = 0x02000000;
// A pane with any of these bits keeps the scroll timer running.
inline constexpr uint32_t kPaneScrollingMask = 0x0F000000;
inline constexpr uint32_t kPaneRepeat = 0x10000000;
inline constexpr uint32_t kPaneStretchBitmap = 0x20000000;
inline constexpr uint32_t kPaneSmoothProgress = 0x40000000;

// Bitmap alignment bits (low bits of a bitmap pane's mode).
inline constexpr uint32_t kBitmapCenterH = 0x1;
inline constexpr uint32_t kBitmapRight = 0x2;
inline constexpr uint32_t kBitmapCenterV = 0x4;
inline constexpr uint32_t kBitmapBottom = 0x8;

// DrawText format flags a text pane's mode may carry.
inline constexpr uint32_t DT_LEFT = 0x0000;
inline constexpr uint32_t DT_TOP = 0x0000;
inline constexpr uint32_t DT_CENTER = 0x0001;
inline constexpr uint32_t DT_RIGHT = 0x0002;
inline constexpr uint32_t DT_VCENTER = 0x0004;
inline constexpr uint32_t DT_BOTTOM = 0x0008;
inline constexpr uint32_t DT_WORDBREAK = 0x0010;
inline constexpr uint32_t DT_SINGLELINE = 0x0020;
inline constexpr uint32_t DT_EXPANDTABS = 0x0040;
inline constexpr uint32_t DT_NOPREFIX = 0x0800;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;

// The Qt alignment and text flags of a DrawText format. As DrawText does,
// vertical centring and bottom alignment need DT_SINGLELINE, and '&' marks
// a mnemonic unless DT_NOPREFIX is given.
int QtTextFlags(uint32_t format);

// ---- Scrolling -----------------------------------------------------------------
// One step of a scroll offset: it grows by 1 and, once it exceeds the
// content's extent (text or bitmap width or height), starts again at the
// restart value (1 for tiled content, minus the pane's width or height for
// content that leaves the pane and comes back from the other side). The
// content is drawn moved left (or up) by the offset.
int StepScrollOffset(int offset, int extent, int restart);

// ---- Pane geometry ---------------------------------------------------------------
// Borders of a status bar: horizontal and vertical border, spacing between
// panes (the values a Windows status bar reports).
struct StatusBarBorders {
    int horizontal;
    int vertical;
    int spacing;
};
inline constexpr StatusBarBorders kStatusBarBorders{0, 2, 2};

// Room around a pane's content inside its item rectangle, per side: the
// one-pixel frame and a small gap to the text.
inline constexpr int kPaneMargin = 4;
// Width of the size grip drawn in the bar's bottom-right corner.
inline constexpr int kSizeGripSize = 17;

struct PaneLayoutInput {
    int width = 0;         // the pane's width setting (its content)
    bool stretch = false;  // SBPS_STRETCH
};
// The item rectangles of the panes, left to right from the horizontal
// border, spacing between them; each is its width setting plus kPaneMargin
// on both sides; the first stretching pane takes what the bar has left
// (reservedRight pixels at the right edge stay free for the size grip).
std::vector<QRect> LayoutPaneRects(const std::vector<PaneLayoutInput>& panes, QSize client,
                                   int reservedRight, StatusBarBorders borders = kStatusBarBorders);

// Top-left corner of a bitmap aligned in a rectangle by the alignment bits
// of a bitmap pane's mode (right edge, then horizontal centre; bottom, then
// vertical centre).
QPoint AlignBitmap(const QRect& rect, QSize bitmap, uint32_t mode);

// The tool rectangles over the panes: each pane's item rectangle, the first
// one reaching to x = 0. Empty when the client area has no width or height.
// (Placing them from the bar's right edge inwards would put every tip over
// the wrong pane whenever no pane stretches to fill the bar.)
std::vector<QRect> PlaceTipRects(QSize client, const std::vector<QRect>& itemRects);

// ---- Lines of the multi-line bar ----------------------------------------------
// The text a pane of a line shows: its text alone when the caption is empty,
// else "caption: text".
std::string LinePaneString(const std::string& caption, const std::string& text);

struct StatusLineInput {
    int height = 22;
    std::vector<int> textWidths;  // measured width of each pane's string
};
// Extra width of a line's pane beyond its text: the frame and a gap of
// three pixels on each side, so the text never touches the frame.
inline constexpr int kLinePanePadding = 8;
// The pane rectangles, line by line: the first line's top is the spacing S,
// each further one starts S/2 below the previous line's bottom, and a line
// other than the last reaches S/2 below its height; the first pane starts
// at half the horizontal border, each further one S after the previous one,
// each as wide as its text plus kLinePanePadding, the last one of a line up to
// the client's right edge.
std::vector<std::vector<QRect>> LayoutStatusLines(const std::vector<StatusLineInput>& lines, int clientWidth,
                                                  StatusBarBorders borders = kStatusBarBorders);
// The height the bar asks for: vertical border plus each line's height and
// the spacing.
int StatusLinesHeight(const std::vector<int>& lineHeights, StatusBarBorders borders = kStatusBarBorders);
