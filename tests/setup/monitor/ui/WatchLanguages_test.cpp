// The watch sheet's texts in the three shipped languages: every id it shows
// held by each language's files, and each page of the sheet, with entries
// chosen, showing its whole texts (the English screenshots for review).
#include "tests/setup/monitor/ui/WatchShell.h"

#include "setup/monitor/MonitorTexts.h"
#include "setup/ui/CViewPropertySheet.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Page = WatchSheetModel::Page;
using testsupport::FindControl;

TEST(WatchLanguages, EveryLanguageHoldsEveryTextOfTheSheet)
{
    testsupport::TextList list;
    for (const TextRef& ref : kMonitorTextRefs)
        list.texts.push_back({ref, ref.index == kTextLinesLeftOut.index ? 1 : testsupport::kAnyFields});
    list.strings.push_back({kStringWatchValueRefused, 0});
    std::map<int, std::vector<int>> controls;
    for (const MonitorDialogText& ref : kMonitorDialogTexts)
        controls[ref.dialog].push_back(ref.control);
    for (const auto& [dialog, ids] : controls)
        list.dialogs.push_back({dialog, ids});
    list.menus.push_back(
        {kWatchMenu, {std::vector<int>(std::begin(kMonitorMenuCommands), std::end(kMonitorMenuCommands))}});
    testsupport::ExpectTextsInEveryLanguage(list);
}

// The sheet with an entry of each kind, opened anew in each language.
TEST(WatchLanguages, EveryPageShowsItsWholeTextsInEachLanguage)
{
    watchtest::WatchShell shell;
    ASSERT_TRUE(shell.Connect());
    struct Shown {
        Page page;
        const char* screenshot;
    };
    for (const Shown& shown : {Shown{Page::Drive, "WatchSheetDrive"}, Shown{Page::Plc, "WatchSheetPlc"},
                               Shown{Page::Mc, "WatchSheetMc"}, Shown{Page::Watch, "WatchSheetWatch"}}) {
        SCOPED_TRACE(shown.screenshot);
        testsupport::ExpectWholeTextsInEachLanguage(
            {[&]() -> QWidget* { return shell.Open(); },
             [&](QWidget* window) {
                 auto* sheet = static_cast<WatchSheet*>(window);
                 const struct {
                     Page page;
                     int dialog, available, move;
                 } picks[] = {{Page::Drive, 316, 1461, 1465}, {Page::Plc, 318, 1473, 1474}, {Page::Mc, 319, 1521, 1514}};
                 for (const auto& pick : picks) {
                     ASSERT_TRUE(sheet->ShowPage(pick.page));
                     QWidget* page = FindControl(sheet, pick.dialog);
                     FindControl<QListWidget>(page, pick.available)->setCurrentRow(0);
                     FindControl<QPushButton>(page, pick.move)->click();
                 }
                 ASSERT_TRUE(sheet->ShowPage(shown.page));
                 testsupport::ProcessEvents(20);
             },
             [&](QWidget*) {
                 win::SendMessage(shell.SlotWindow(), win::WM_CLOSE, 0, 0);
                 EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return shell.SlotWindow() == 0; }));
             }},
            shown.screenshot);
    }
}

}  // namespace
