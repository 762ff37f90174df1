// The about box: its version text, and the frame it disables and gives back
// however the box is closed.
#include "setup/app/AboutDialog.h"

#include "tests/support/qt/WidgetTestSupport.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(AboutDialog, VersionTextAndBuildDate)
{
    EXPECT_EQ(AboutVersionText(6, 2, 0, 1, "2026/12/26"), " 6.2.0.1 - 2026/12/26");
    EXPECT_TRUE(std::regex_match(ProgramBuildDate(), std::regex(R"(20\d\d/(0[1-9]|1[0-2])/(0[1-9]|[12]\d|3[01]))")))
        << ProgramBuildDate();
}

QDialog* OpenBox(QMainWindow& frame)
{
    ShowAboutBox(&frame);
    testsupport::ProcessEvents(10);
    for (QDialog* box : frame.findChildren<QDialog*>(QStringLiteral("100"))) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

TEST(AboutDialog, EveryWayOutEnablesTheFrameAgain)
{
    testsupport::TestApplication();
    QMainWindow frame;
    frame.show();
    const char* ways[] = {"OK", "Escape", "close box"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        QDialog* box = OpenBox(frame);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(frame.isEnabled());
        EXPECT_TRUE(box->isEnabled());
        ASSERT_NE(box->findChild<QLabel*>(QStringLiteral("1030")), nullptr);
        if (std::string(way) == "OK") {
            box->findChild<QPushButton*>(QStringLiteral("1"))->click();
        } else if (std::string(way) == "Escape") {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &escape);
        } else {
            box->close();
        }
        testsupport::ProcessEvents(10);
        EXPECT_TRUE(frame.isEnabled());
        EXPECT_TRUE(box->isHidden());
    }
}

}  // namespace
