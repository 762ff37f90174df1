// The about box: its version text, and the frame it disables and gives back
// however the box is closed.
#include "setup/app/AboutDialog.h"

#include "tests/setup/app/ShellDialogTestSupport.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(AboutDialog, VersionTextAndBuildDate)
{
    EXPECT_EQ(AboutVersionText(6, 2, 0, 1, "2026/12/26"), " 6.2.0.1 - 2026/12/26");
    const std::string date = ProgramBuildDate();
    ASSERT_EQ(date.size(), 10u) << date;
    int year = 0;
    int month = 0;
    int day = 0;
    ASSERT_EQ(std::sscanf(date.c_str(), "%4d/%2d/%2d", &year, &month, &day), 3) << date;
    EXPECT_GE(year, 2020);
    EXPECT_TRUE(month >= 1 && month <= 12) << date;
    EXPECT_TRUE(day >= 1 && day <= 31) << date;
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

TEST(AboutDialog, ShowsItsWholeTextAndTitleInEveryLanguage)
{
    testsupport::TestApplication();
    coretest::SimulatedDrive sim;  // the shipped program folder
    QMainWindow frame;
    frame.show();
    for (const char* language : {"ENGLISH", "CASTELLANO", "EUSKERA"}) {
        SCOPED_TRACE(language);
        dialogtest::UseLanguage(language);
        QPointer<QDialog> box = OpenBox(frame);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->windowTitle().isEmpty());
        const std::vector<std::string> cut = testsupport::FindCutTexts(box);
        EXPECT_TRUE(cut.empty()) << cut.front();
        if (std::string(language) == "ENGLISH") {
            EXPECT_FALSE(testsupport::SaveScreenshot(box, "AboutDialog").empty());
        }
        box->close();
        testsupport::ProcessEvents(10);
    }
    dialogtest::UseLanguage("ENGLISH");
}

TEST(AboutDialog, EveryWayOutEnablesTheFrameAgain)
{
    testsupport::TestApplication();
    QMainWindow frame;
    frame.show();
    const char* ways[] = {"OK", "Escape", "close box"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        // The box frees itself once closed.
        QPointer<QDialog> box = OpenBox(frame);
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
        EXPECT_TRUE(!box || box->isHidden());
    }
}

}  // namespace
