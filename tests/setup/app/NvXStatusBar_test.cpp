// The main status bar: tips from the language library and the pane texts in
// both indicator sets, tools rebuilt with the set and placed over their
// panes, the tip under the mouse, and a look at the bar in task mode.
#include "setup/app/NvXStatusBar.h"

#include "platform/win/headless_host.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/model/DriveArray.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/LanguageTestSupport.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMainWindow>
#include <QProgressBar>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class NvXStatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::TestApplication();
        testsupport::UseLanguageLibrary("ENGLISH");
        g_Drives.SetSize(1);
        ASSERT_TRUE(g_Drives.SetCurrentIndex(0));
        frame.resize(900, 200);
    }
    ~NvXStatusBarTest() override
    {
        g_Drives.SetSize(0);
        SetCurrentLanguageLibrary(nullptr);
    }
    // What the main frame does on entering task mode.
    void EnterTaskMode()
    {
        ASSERT_TRUE(bar.SetIndicators(kTaskIndicators));
        bar.ReplacePaneStyle(0, SBPS_STRETCH | SBPS_NOBORDERS);
        bar.SetPaneMode(1, kPaneProgress);
        bar.SetProgressRange(1, 0, 128);
        bar.SetProgressPos(1, 50);
    }
    void SetText(uint32_t id, const std::string& text)
    {
        const int pane = bar.CommandToIndex(id);
        ASSERT_GE(pane, 0) << id;
        bar.SetPaneText(pane, text, "");
    }
    std::string Tip(uint32_t id) const
    {
        for (const auto& tool : bar.GetTools()) {
            if (tool.id == id)
                return tool.text;
        }
        return "<no tool>";
    }
    void FillTexts()
    {
        SetText(kPaneConnection, "Reading the parameter table...");
        SetText(kPaneDeviceId, "Device ID: 1");
        SetText(kPaneAccessLevel, "Maker level");
        SetText(kPaneSoftwareVersion, "V06.02 KEL 4.5A");
        SetText(kPaneMotor, "FKM42.30A");
        SetText(kPaneHardware, "MC-20");
        SetText(kPaneLogic, "PLD version: 2.1");
    }

    QApplication& app = testsupport::TestApplication();  // before any widget
    win::HeadlessHost host;
    win::ScopedHost scoped{host};
    QMainWindow frame;
    NvXStatusBar* barPtr = new NvXStatusBar;  // the frame owns it once created
    NvXStatusBar& bar = *barPtr;
};

TEST_F(NvXStatusBarTest, TipsJoinLabelAndPaneText)
{
    ASSERT_TRUE(bar.CreateStatusBar(&frame, kNormalIndicators, SBPS_STRETCH));
    EnterTaskMode();
    FillTexts();
    SetText(kPaneTask, "Task");
    struct Case {
        const char* name;
        bool mcFamily;
        uint32_t id;
        std::string expected;
    };
    const Case cases[] = {
        {"connection: label, blank, text", false, kPaneConnection, "Connection: Reading the parameter table..."},
        {"task pane: its own text alone", false, kPaneTask, "Task"},
        {"device id: text alone", false, kPaneDeviceId, "Device ID: 1"},
        {"access level", false, kPaneAccessLevel, "Access level: Maker level"},
        {"software version", false, kPaneSoftwareVersion, "Drive software: V06.02 KEL 4.5A"},
        {"motor", false, kPaneMotor, "Motor: FKM42.30A"},
        {"hardware", false, kPaneHardware, "Hardware: MC-20"},
        {"logic pane with its label", false, kPaneLogic, "Programmable logic: PLD version: 2.1"},
        {"motion-controller drive: logic pane without label", true, kPaneLogic, "PLD version: 2.1"},
        {"motion-controller drive: other labels stay", true, kPaneMotor, "Motor: FKM42.30A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Drives.GetCurrent()->m_IsMcFamily = c.mcFamily;
        bar.UpdateTips();
        EXPECT_EQ(Tip(c.id), c.expected);
    }

    // The tips take the enabled text the bar keeps, not the base text.
    bar.SetBasePaneText(bar.CommandToIndex(kPaneHardware), "base");
    bar.SetPaneText(bar.CommandToIndex(kPaneHardware), "", "disabled");
    bar.UpdateTips();
    EXPECT_EQ(Tip(kPaneHardware), "Hardware: ");

    // No drive: labels as for any drive that is not a motion controller.
    g_Drives.SetSize(0);
    bar.UpdateTips();
    EXPECT_EQ(Tip(kPaneLogic), "Programmable logic: PLD version: 2.1");
}

TEST_F(NvXStatusBarTest, SwitchingSetsRebuildsToolsAndDropsTheProgressPane)
{
    ASSERT_TRUE(bar.CreateStatusBar(&frame, kNormalIndicators, SBPS_STRETCH));
    EXPECT_EQ(bar.GetTools().size(), std::size(kNormalIndicators));
    EXPECT_EQ(Tip(kPaneTask), "<no tool>") << "an id outside the set has no tool";
    EnterTaskMode();
    FillTexts();
    bar.UpdateTips();
    ASSERT_EQ(bar.GetTools().size(), std::size(kTaskIndicators));
    for (size_t i = 0; i < std::size(kTaskIndicators); ++i)
        EXPECT_EQ(bar.GetTools()[i].id, kTaskIndicators[i]);
    EXPECT_EQ(bar.findChildren<QProgressBar*>().size(), 1u);

    ASSERT_TRUE(bar.SetIndicators(kNormalIndicators));
    EXPECT_EQ(Tip(kPaneTask), "<no tool>");
    EXPECT_EQ(bar.findChildren<QProgressBar*>().size(), 0u);
    EXPECT_EQ(Tip(kPaneConnection), "Connection: ") << "new panes start without text";
}

TEST_F(NvXStatusBarTest, ToolsWaitWhileTheBarHasNoWidth)
{
    QWidget owner;  // never shown: the bar is not laid out
    auto* bar = new NvXStatusBar;
    ASSERT_TRUE(bar->CreateStatusBar(&owner, kNormalIndicators, SBPS_STRETCH));
    bar->resize(0, 24);
    ASSERT_EQ(bar->width(), 0);
    ASSERT_TRUE(bar->SetIndicators(kTaskIndicators));
    bar->SetPaneText(0, "Connected", "");
    bar->PlaceTips();
    ASSERT_EQ(bar->GetTools().size(), std::size(kTaskIndicators));
    for (const auto& tool : bar->GetTools())
        EXPECT_EQ(tool.rect, NvXStatusBar::kPlaceholderToolRect) << tool.id;
}

TEST_F(NvXStatusBarTest, ToolsCoverTheirPanesAfterEveryLayout)
{
    // A bar in a plain widget whose pane 0 does not stretch: the panes do not
    // reach the right edge, and each tip must still answer over its own pane.
    QWidget owner;
    owner.resize(720, 100);
    owner.show();
    auto* loose = new NvXStatusBar;
    ASSERT_TRUE(loose->CreateStatusBar(&owner, kNormalIndicators, SBPS_NORMAL));
    ASSERT_TRUE(loose->SetIndicators(kTaskIndicators));
    for (const char* step : {"after the new set", "after a resize", "after a text change"}) {
        SCOPED_TRACE(step);
        if (std::string(step) == "after a resize")
            loose->resize(700, 24);
        if (std::string(step) == "after a text change") {
            loose->SetPaneText(0, "Connected to the drive at last", "");
            loose->UpdateTips();
        }
        for (int i = 0; i < loose->GetCount(); ++i) {
            SCOPED_TRACE(i);
            const auto& tool = loose->GetTools()[static_cast<size_t>(i)];
            EXPECT_EQ(tool.id, loose->GetItemID(i));
            EXPECT_TRUE(tool.rect.contains(loose->GetItemRect(i).center()));
            EXPECT_EQ(loose->TipAt(loose->GetItemRect(i).center()), tool.text);
        }
    }
    EXPECT_EQ(loose->TipAt(loose->GetItemRect(0).center()), "Connection: Connected to the drive at last");
}

TEST_F(NvXStatusBarTest, StatusBarInTaskMode)
{
    ASSERT_TRUE(bar.CreateStatusBar(&frame, kNormalIndicators, SBPS_STRETCH));
    frame.setCentralWidget(new QWidget);
    EnterTaskMode();
    FillTexts();
    bar.UpdateTips();
    frame.show();
    testsupport::ProcessEvents(50);

    // The tip of the pane under the mouse.
    const QPoint at = bar.GetItemRect(bar.CommandToIndex(kPaneMotor)).center();
    QHelpEvent help(QEvent::ToolTip, at, bar.mapToGlobal(at));
    QApplication::sendEvent(&bar, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Motor: FKM42.30A"));
    QToolTip::hideText();

    // Every pane shows its whole text.
    for (int i = 0; i < bar.GetCount(); ++i) {
        SCOPED_TRACE(i);
        const QRect inner = bar.GetItemRect(i).adjusted(kPaneMargin, 1, -kPaneMargin, -1);
        EXPECT_GE(inner.width(), bar.GetPaneWidth(i));
        EXPECT_GE(inner.height(), QFontMetrics(bar.GetXPaneInfo(i).GetFont()).height());
    }
    EXPECT_FALSE(testsupport::SaveScreenshot(&frame, "StatusBar").empty());
    for (const char* language : testsupport::kLanguages) {
        SCOPED_TRACE(language);
        testsupport::UseLanguageLibrary(language);
        bar.UpdateTips();
        EXPECT_TRUE(testsupport::FindCutTexts(&frame).empty());
        EXPECT_GT(Tip(kPaneMotor).size(), std::string(" FKM42.30A").size()) << "a label in every language";
    }
}

// Each pane starts with the string of its id, in every language, and shows
// it while the frame's text for it is empty: no pane is an empty box.
TEST_F(NvXStatusBarTest, EachPaneStartsWithTheStringOfItsId)
{
    for (const char* language : testsupport::kLanguages) {
        SCOPED_TRACE(language);
        testsupport::UseLanguageLibrary(language);
        QMainWindow owner;
        NvXStatusBar languageBar;  // goes before its owner
        ASSERT_TRUE(languageBar.CreateStatusBar(&owner, kNormalIndicators, SBPS_STRETCH));
        for (int pane = 0; pane < languageBar.GetCount(); ++pane) {
            const uint32_t id = languageBar.GetItemID(pane);
            SCOPED_TRACE(id);
            EXPECT_EQ(languageBar.GetBasePaneText(pane), LoadResourceString(static_cast<int>(id)));
            EXPECT_NE(languageBar.GetBasePaneText(pane), "");
            EXPECT_GT(languageBar.GetPaneWidth(pane), 2 * kPaneMargin) << "the pane is as wide as its string";
        }
    }
    testsupport::UseLanguageLibrary("ENGLISH");
    ASSERT_TRUE(bar.CreateStatusBar(&frame, kNormalIndicators, SBPS_STRETCH));
    EXPECT_EQ(bar.GetBasePaneText(bar.CommandToIndex(kPaneAccessLevel)), "No drive");
    EXPECT_EQ(bar.GetBasePaneText(bar.CommandToIndex(kPaneSoftwareVersion)), "XX.XX");
}

}  // namespace
