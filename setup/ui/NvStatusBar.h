#pragma once
// A status bar of one or more lines, each a row of panes. A pane shows its
// caption and text ("caption: text", or the text alone) in its own colours;
// the last pane of a line reaches the bar's right edge. The bar owns a
// progress control that stays hidden until a caller sets a range; it then
// stands at the right end of the first line's last pane, where it leaves the
// pane's text readable, and is hidden while the pane has no room for it.
//
// Line and pane indexes are zero-based; a setter given one that does not
// exist changes nothing and returns -1. No setter repaints: the owner calls
// update() after its changes.
#include "setup/ui/StatusBarLogic.h"
#include "setup/ui/SystemColors.h"

#include <QWidget>

#include <string>
#include <vector>

class QProgressBar;

class NvSBPaneInfo {
public:
    // Window text on button face.
    NvSBPaneInfo();
    virtual ~NvSBPaneInfo() = default;
    NvSBPaneInfo(const NvSBPaneInfo&) = default;
    NvSBPaneInfo& operator=(const NvSBPaneInfo&) = default;

    std::string m_Caption;  // Windows-1252
    std::string m_Text;
    COLORREF m_TextColor;
    COLORREF m_BkColor;
};

class NvSBLineInfo {
public:
    static constexpr int kDefaultHeight = 22;
    NvSBLineInfo() = default;
    virtual ~NvSBLineInfo() = default;
    NvSBLineInfo(const NvSBLineInfo&) = default;
    NvSBLineInfo& operator=(const NvSBLineInfo&) = default;

    int m_Height = kDefaultHeight;  // pixels
    std::vector<NvSBPaneInfo> m_Panes;
};

class NvStatusBar : public QWidget {
public:
    // Width of the progress control when it shows.
    static constexpr int kProgressWidth = 100;

    NvStatusBar();
    ~NvStatusBar() override;

    // Makes the bar a hidden child of the parent (the owner shows it) with
    // its progress control: range 0-100, position 50, hidden.
    bool CreateBar(QWidget* parent);
    // Appends a pane; a line index at or past the end appends a new line
    // (height 22) and uses it. Returns 1.
    int AddPane(int line, const std::string& caption, const std::string& text);
    int SetLineHeight(int line, int height);
    int SetPaneColors(int line, int pane, COLORREF text, COLORREF background);
    // The caption changes only when the one given is not empty.
    int SetPaneText(int line, int pane, const std::string& text, const std::string& caption);

    // Sets the range and shows the control from the next layout on.
    void SetProgressRange(int lower, int upper);
    // The previous position.
    int SetProgressPos(int pos);
    QProgressBar* GetProgressCtrl() const { return m_Progress; }

    const std::vector<NvSBLineInfo>& GetLines() const { return m_Lines; }
    // The width of the parent's window and the height of the lines.
    QSize CalcFixedLayout() const;
    // The pane rectangles as they are drawn now, line by line.
    std::vector<std::vector<QRect>> PaneRects() const;

    QSize sizeHint() const override { return CalcFixedLayout(); }
    QSize minimumSizeHint() const override { return {0, CalcFixedLayout().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    NvSBPaneInfo* Pane(int line, int pane);
    void PlaceProgress();

    QProgressBar* m_Progress;  // child of the bar
    bool m_ProgressWanted = false;
    std::vector<NvSBLineInfo> m_Lines;
};
