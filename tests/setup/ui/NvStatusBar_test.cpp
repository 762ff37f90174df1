// The multi-line status bar: panes and lines as its setters leave them, the
// height it asks for, what it paints, the progress control that shows only
// once a range is set, and a look at it.
#include "setup/ui/NvStatusBar.h"

#include "tests/support/qt/WidgetTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QProgressBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class NvStatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(500, 120);
        auto* layout = new QVBoxLayout(&host);
        layout->addStretch();
        ASSERT_TRUE(bar.CreateBar(&host));
        layout->addWidget(&bar);
    }
    QApplication& app = testsupport::TestApplication();  // before any widget
    QWidget host;
    NvStatusBar* barPtr = new NvStatusBar;  // the host owns it once created
    NvStatusBar& bar = *barPtr;
};

TEST_F(NvStatusBarTest, SettersShapeLinesAndPanes)
{
    EXPECT_FALSE(bar.isVisibleTo(&host)) << "hidden until its owner shows it";
    EXPECT_EQ(bar.objectName(), QStringLiteral("59393"));
    EXPECT_EQ(bar.AddPane(0, "Cam", "Ready"), 1);
    EXPECT_EQ(bar.AddPane(0, "", "Second"), 1);
    EXPECT_EQ(bar.AddPane(5, "Far", "New line"), 1) << "a line past the end appends one";
    const auto& lines = bar.GetLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].m_Panes.size(), 2u);
    EXPECT_EQ(lines[1].m_Height, 22);
    ASSERT_EQ(lines[1].m_Panes.size(), 1u);
    EXPECT_EQ(lines[1].m_Panes[0].m_Caption, "Far");
    EXPECT_EQ(lines[0].m_Panes[0].m_TextColor, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(lines[0].m_Panes[0].m_BkColor, GetSysColor(COLOR_BTNFACE));

    struct Case {
        const char* name;
        int line, pane;
        const char* text;
        const char* caption;
        int result;
        const char* shownCaption;
        const char* shownText;
    };
    const Case cases[] = {
        {"empty caption keeps the old one", 0, 0, "Moving", "", 0, "Cam", "Moving"},
        {"a caption replaces it", 0, 0, "Stopped", "Axis", 0, "Axis", "Stopped"},
        {"no such pane", 0, 7, "x", "y", -1, "Axis", "Stopped"},
        {"no such line", 9, 0, "x", "y", -1, "Axis", "Stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bar.SetPaneText(c.line, c.pane, c.text, c.caption), c.result);
        EXPECT_EQ(lines[0].m_Panes[0].m_Caption, c.shownCaption);
        EXPECT_EQ(lines[0].m_Panes[0].m_Text, c.shownText);
    }
    EXPECT_EQ(bar.SetPaneColors(1, 0, ColorRef(255, 255, 255), ColorRef(0, 0, 128)), 0);
    EXPECT_EQ(lines[1].m_Panes[0].m_BkColor, ColorRef(0, 0, 128));
    EXPECT_EQ(bar.SetPaneColors(1, 1, 0, 0), -1);
    EXPECT_EQ(bar.SetLineHeight(1, 14), 0);
    EXPECT_EQ(bar.SetLineHeight(2, 14), -1);
    EXPECT_EQ(lines[1].m_Height, 14);
    EXPECT_EQ(bar.CalcFixedLayout().height(), StatusLinesHeight({22, 14}));
}

TEST_F(NvStatusBarTest, OneLineOf14AsksForBorderLineAndSpacing)
{
    bar.AddPane(0, "", "Ready");
    bar.SetLineHeight(0, 14);
    EXPECT_EQ(bar.CalcFixedLayout().height(), kStatusBarBorders.vertical + 14 + kStatusBarBorders.spacing);
    EXPECT_EQ(bar.CalcFixedLayout().width(), host.width());
}

TEST_F(NvStatusBarTest, PaintsPanesInTheirColoursAndNothingWithoutLines)
{
    host.show();
    bar.show();
    testsupport::ProcessEvents();
    QImage empty(bar.size(), QImage::Format_RGB32);
    empty.fill(Qt::magenta);
    bar.render(&empty, QPoint(), QRegion(), QWidget::DrawChildren);  // no window background
    EXPECT_EQ(empty.pixelColor(bar.width() / 2, bar.height() / 2), QColor(Qt::magenta)) << "nothing painted";

    bar.AddPane(0, "Cam", "Ready");
    bar.AddPane(0, "", "Running");
    bar.SetPaneColors(0, 1, ColorRef(255, 255, 255), ColorRef(0, 0, 160));
    testsupport::ProcessEvents();
    const QImage image = bar.grab().toImage();
    const auto rects = bar.PaneRects();
    ASSERT_EQ(rects.size(), 1u);
    ASSERT_EQ(rects[0].size(), 2u);
    EXPECT_EQ(rects[0][1].right(), bar.width() - 1) << "the last pane reaches the right edge";
    const QPoint inside(rects[0][1].right() - 3, rects[0][1].center().y());
    EXPECT_EQ(FromQColor(image.pixelColor(inside)), ColorRef(0, 0, 160));
    EXPECT_EQ(FromQColor(image.pixelColor(rects[0][1].topLeft())), GetSysColor(COLOR_BTNSHADOW)) << "sunken frame";
    EXPECT_EQ(FromQColor(image.pixelColor(rects[0][1].bottomRight())), GetSysColor(COLOR_BTNHIGHLIGHT));
    // "Cam: Ready" is wider than "Ready" alone.
    EXPECT_GT(rects[0][0].width(), QFontMetrics(bar.font()).horizontalAdvance(QStringLiteral("Cam: Ready")));
}

TEST_F(NvStatusBarTest, ProgressShowsOnlyOnceARangeIsSet)
{
    bar.AddPane(0, "Cam", "Ready");
    host.show();
    bar.show();
    testsupport::ProcessEvents();
    bar.grab();
    QProgressBar* progress = bar.GetProgressCtrl();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(progress->value(), 50);
    EXPECT_EQ(progress->maximum(), 100);

    bar.SetProgressRange(0, 400);
    bar.SetProgressPos(100);
    testsupport::ProcessEvents();
    EXPECT_TRUE(progress->isVisible());
    const QRect pane = bar.PaneRects()[0][0];
    EXPECT_TRUE(pane.contains(progress->geometry())) << "inside the pane";
    EXPECT_GT(progress->geometry().left(),
              pane.left() + QFontMetrics(bar.font()).horizontalAdvance(QStringLiteral("Cam: Ready")))
        << "right of the text";

    bar.SetPaneText(0, 0, std::string(200, 'x'), "");
    bar.update();
    bar.grab();
    EXPECT_FALSE(progress->isVisible()) << "no room: the text stays readable";
}

TEST_F(NvStatusBarTest, MultiLineStatusBar)
{
    bar.AddPane(0, "Cam", "Profile 3 loaded");
    bar.AddPane(0, "Master", "120.50 deg");
    bar.AddPane(0, "", "Ready");
    bar.AddPane(1, "", "Editing point 12 of 40");
    bar.SetLineHeight(1, 14);
    bar.SetPaneColors(1, 0, ColorRef(255, 255, 255), ColorRef(0, 64, 160));
    bar.SetProgressRange(0, 40);
    bar.SetProgressPos(12);
    host.resize(600, 80);
    bar.show();
    EXPECT_FALSE(testsupport::SaveScreenshot(&host, "MultiLineStatusBar").empty());
    EXPECT_TRUE(testsupport::FindCutTexts(&host).empty());
    for (const auto& line : bar.PaneRects()) {
        for (const QRect& r : line)
            EXPECT_GE(r.height(), 14);
    }
}

}  // namespace
