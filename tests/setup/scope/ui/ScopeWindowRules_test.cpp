// The oscilloscope window's rules as a document window of slot 2: opened by
// its command, closed by 57602 and by a drive that lost the oscilloscope,
// kept offline when the connection goes; its texts in the three languages,
// with screenshots of the window and of the digital channel set-up, and no
// cut text.
#include "tests/setup/scope/ui/ScopeUiFixture.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include "setup/scope/ScopeTexts.h"
#include "setup/scope/ui/CDigitalChannelSetupDlg.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using scopeuitest::ScopeShell;
using testsupport::FindControl;
using testsupport::ProcessEventsUntil;

TEST(ScopeWindowRules, SlotTwoIsHeldWhileTheWindowLives)
{
    ScopeShell shell;
    ASSERT_TRUE(shell.Connect());
    COsciloWnd* window = shell.Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(shell.Drive().GetDocWindow(2), window->Id());
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(window->parentWidget()), nullptr);
    // 57602 closes the frame and clears the slot.
    shell.Close();
    EXPECT_FALSE(win::IsWindow(shell.Drive().GetDocWindow(2)));
    EXPECT_TRUE(ProcessEventsUntil([] {
        for (QWidget* widget : QApplication::allWidgets())
            if (dynamic_cast<COsciloWnd*>(widget))
                return false;
        return true;
    }));
    // The command opens it again, and again closes it.
    ASSERT_NE(shell.Open(), nullptr);
    shell.shell.Frame().OnCommand(ID_OSCILLOSCOPE);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !win::IsWindow(shell.Drive().GetDocWindow(2)); }));
}

TEST(ScopeWindowRules, ALostConnectionLeavesItOfflineAndALostRecorderClosesIt)
{
    ScopeShell shell;
    ASSERT_TRUE(shell.Connect());
    COsciloWnd* window = shell.Open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return window->Acq().phase == -1; }));
    NvTarvikInfo::Disconnect();
    ASSERT_TRUE(shell.shell.WaitDisconnected());
    testsupport::ProcessEvents(50);
    ASSERT_TRUE(win::IsWindow(shell.Drive().GetDocWindow(2)));
    EXPECT_FALSE(FindControl<QPushButton>(window, 1256)->isEnabled());
    EXPECT_FALSE(FindControl<QPushButton>(window, 1253)->isEnabled());
    EXPECT_FALSE(FindControl(window, 1021)->isEnabled());
    // A channel label takes no click offline.
    QTest::mouseClick(FindControl(window, 1347), Qt::LeftButton);
    EXPECT_TRUE(shell.shell.dialogs.RequestsOf("SelectItem").empty());
    // A drive without the recorder closes the window on the next change.
    shell.Drive().m_HasScope = false;
    NvTarvikInfo::Notify(APPN_CONNECTION, 0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !win::IsWindow(shell.Drive().GetDocWindow(2)); }));
}

TEST(ScopeWindowRules, TextsOfTheWindowInEveryLanguage)
{
    testsupport::TextList list;
    for (int index : {0, 1, 2, 3, 4, 19, 20, 21, 22, 23, 24, 38, 39, 40})
        list.texts.push_back({{scope::kScopeTable, index}});
    for (int index : scope::kDigitalSetupTexts)
        list.texts.push_back({{scope::kDigitalSetupTable, index}});
    list.texts.push_back({{4, 2}});
    list.strings = {{scope::kStringCaptureNotLoaded, 0}, {scope::kStringAliasesNotWritten, 1}};
    list.dialogs = {{scope::kScopeForm, {1253, 1256, 1360, 1361, 1362, 1378, 1379, 1380, 1381, 1382, 1383, 1406, 1407,
                                         1408, 1409}},
                    {scope::kDigitalSetupDialog, {1, 2}}};
    testsupport::ExpectTextsInEveryLanguage(list);
}

TEST(ScopeWindowRules, ScreenshotsAndNoCutTextsInThreeLanguages)
{
    ScopeShell shell;
    ASSERT_TRUE(shell.Connect());
    testsupport::ExpectWholeTextsInEachLanguage(
        {[&]() -> QWidget* {
             COsciloWnd* window = shell.Open();
             if (!window)
                 return nullptr;
             ProcessEventsUntil([&] { return window->Acq().phase == -1; });
             return window->parentWidget() ? window->parentWidget() : window;
         },
         {},
         [&](QWidget*) { shell.Close(); }},
        "ScopeWindow");
    testsupport::ExpectWholeTexts(
        [] {
            auto dialog = std::make_unique<CDigitalChannelSetupDlg>(nullptr);
            dialog->Setup().SetAnalogNames({"SV2", "CV3"});
            std::vector<scope::DigitalEntry> entries(8);
            entries[0] = {0, 3, "SV2", true, "Brake", 0x00FF00, 0};
            dialog->Setup().SetEntries(0, entries);
            dialog->Open();
            return std::unique_ptr<QWidget>(std::move(dialog));
        },
        "ScopeDigitalSetup");
}

}  // namespace
