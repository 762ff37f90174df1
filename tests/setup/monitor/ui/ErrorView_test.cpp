// The error view in the running program against the simulated KEL drive:
// opened by its command and by the drive-status bar's request, its slot
// rules, the active errors the drive reports, the mask page writing one
// digit of DP1; texts, screenshots and no cut text in three languages.
#include "tests/setup/monitor/ui/ErrorShellFixture.h"

#include "platform/win/qt/QtHost.h"
#include "setup/monitor/ErrorTexts.h"
#include "setup/monitor/ui/ErrorView.h"
#include "setup/ui/WindowKit.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using errorui::ErrorShell;
using testsupport::FindControl;

std::vector<std::string> ListLines(QListWidget* list)
{
    std::vector<std::string> lines;
    for (int i = 0; list && i < list->count(); ++i)
        lines.push_back(win::qt::FromQString(list->item(i)->text()));
    return lines;
}

NvErrorView* OpenByCommand(ErrorShell& shell)
{
    shell.shell.Frame().OnCommand(ID_ERROR_VIEW);
    testsupport::ProcessEvents(50);
    return shell.Find<NvErrorView>();
}

TEST(ErrorView, OpensByCommandHoldsSlot4AndListsTheDrivesErrors)
{
    ErrorShell shell;
    shell.Simulator().With([](drivesim::DriveModel& model) {
        model.RaiseError(0x0001);
        model.RaiseError(0x8003);
    });
    ASSERT_TRUE(shell.Connect());
    NvErrorView* view = OpenByCommand(shell);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(shell.Drive().GetDocWindow(kErrorDocSlot), view->Id());
    auto* list = FindControl<QListWidget>(view, kActiveErrorList);
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> lines = ListLines(list);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], ErrorText(kTextErrorKind) + " 1  :    Internal processor fault");
    EXPECT_EQ(lines[1].rfind(ErrorText(kTextWarningKind) + " 3  :    ", 0), 0u);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(0, 0, 0));
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(255, 0, 0));

    // A second command closes it (the shell's toggle), and the slot is free.
    shell.shell.Frame().OnCommand(ID_ERROR_VIEW);
    testsupport::ProcessEvents(50);
    EXPECT_FALSE(win::IsWindow(shell.Drive().GetDocWindow(kErrorDocSlot)));
    EXPECT_EQ(shell.Find<NvErrorView>(), nullptr);
}

TEST(ErrorView, ClosesOn57602AndWhenTheConnectionIsLost)
{
    ErrorShell shell;
    ASSERT_TRUE(shell.Connect());
    NvErrorView* view = OpenByCommand(shell);
    ASSERT_NE(view, nullptr);
    win::SendMessage(view->Id(), win::WM_APPNOTIFY, ID_FILE_CLOSE, 0);
    testsupport::ProcessEvents(50);
    EXPECT_FALSE(win::IsWindow(shell.Drive().GetDocWindow(kErrorDocSlot)));

    // WM_CLOSE as well.
    view = OpenByCommand(shell);
    ASSERT_NE(view, nullptr);
    win::SendMessage(view->Id(), win::WM_CLOSE, 0, 0);
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return shell.Find<NvErrorView>() == nullptr; }));
    EXPECT_FALSE(win::IsWindow(shell.Drive().GetDocWindow(kErrorDocSlot)));

    ASSERT_NE(OpenByCommand(shell), nullptr);
    NvTarvikInfo::Disconnect();
    ASSERT_TRUE(shell.shell.WaitDisconnected());
    testsupport::ProcessEvents(50);
    EXPECT_FALSE(win::IsWindow(shell.Drive().GetDocWindow(kErrorDocSlot)));
}

TEST(ErrorView, TheDriveStatusBarsRequestOpensItThenRefreshesIt)
{
    ErrorShell shell;
    ASSERT_TRUE(shell.Connect());
    ASSERT_EQ(shell.Find<NvErrorView>(), nullptr);
    shell.Simulator().With([](drivesim::DriveModel& model) { model.RaiseError(0x0002); });
    // What the bar sends when DV31 shows an error: view 4, mark 2.
    NvTarvikInfo::Notify(APPN_SHOWSTATUS, 0x20004);
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return shell.Find<NvErrorView>() != nullptr; }));
    NvErrorView* view = shell.Find<NvErrorView>();
    auto* list = FindControl<QListWidget>(view, kActiveErrorList);
    EXPECT_EQ(ListLines(list), std::vector<std::string>{ErrorText(kTextErrorKind) + " 2  :    DC bus undervoltage"});

    // Open: the request reaches the page, which reads the drive again.
    shell.Simulator().With([](drivesim::DriveModel& model) { model.RaiseError(0x0003); });
    NvTarvikInfo::Notify(APPN_SHOWSTATUS, 0x20004);
    testsupport::ProcessEvents(50);
    EXPECT_EQ(ListLines(list).size(), 2u);
    EXPECT_EQ(shell.FindAll<NvErrorView>().size(), 1u);
}

TEST(ErrorView, ARequestDuringAReadRunsAfterItNotInsideIt)
{
    ErrorShell shell;
    shell.Simulator().With([](drivesim::DriveModel& model) {
        model.RaiseError(0x0001);
        model.RaiseError(0x0002);
    });
    ASSERT_TRUE(shell.Connect());
    NvErrorView* view = OpenByCommand(shell);
    ASSERT_NE(view, nullptr);
    drivesim::DriveFaults faults;
    faults.slowAnswerMs = 300;
    shell.Simulator().SetFaults(faults);
    const win::WindowId id = view->Id();
    QTimer::singleShot(50, [id] { win::SendMessage(id, win::WM_APPNOTIFY, APPN_SHOWSTATUS, 2); });
    win::SendMessage(id, win::WM_APPNOTIFY, APPN_SHOWSTATUS, 2);
    shell.Simulator().SetFaults({});
    testsupport::ProcessEvents(100);
    auto* list = FindControl<QListWidget>(view, kActiveErrorList);
    EXPECT_EQ(ListLines(list).size(), 2u);
}

TEST(ErrorView, TheMaskPageTogglesOneErrorAndTheDrivesMaskChangesInOneDigit)
{
    ErrorShell shell;
    // A mask with error 500 ignored (digit 47).
    std::string mask(128, '0');
    mask[47] = '1';
    shell.Simulator().With([&](drivesim::DriveModel& model) { model.SetValue("DP1", mask); });
    ASSERT_TRUE(shell.Connect());
    NvTarvikInfo::SetAccessLevel(NvTarvikInfo::GetCurrentDrive(), 2);
    testsupport::ProcessEvents(50);
    const std::string before = shell.DriveValue("DP1");
    ASSERT_EQ(before, mask);
    ASSERT_EQ(before.size(), 128u);
    NvErrorView* view = OpenByCommand(shell);
    ASSERT_NE(view, nullptr);
    const int maskTab = view->Sheet().indexOf(view->MaskPage());
    ASSERT_GE(maskTab, 0);
    view->Sheet().setCurrentIndex(maskTab);
    testsupport::ProcessEvents(50);

    auto* list = FindControl<QListWidget>(view, kMaskCheckList);
    auto* combo = FindControl<QComboBox>(view, kMaskGroupCombo);
    auto* write = FindControl<QPushButton>(view, kMaskWriteButton);
    ASSERT_TRUE(list && combo && write);
    ASSERT_GT(list->count(), 0);
    EXPECT_EQ(win::qt::FromQString(combo->itemText(0)), "000");
    EXPECT_TRUE(write->isEnabled());
    // The group combo shows the first error of a group.
    const int last = combo->count() - 1;
    combo->setCurrentIndex(last);
    EXPECT_EQ(list->currentRow(), view->MaskPage()->Page().Groups()[static_cast<size_t>(last)].firstLine);

    // The drive's mask shows as marks.
    for (int i = 0; i < list->count(); ++i)
        if (win::qt::FromQString(list->item(i)->text()).starts_with("E500: ")) {
            EXPECT_EQ(list->item(i)->checkState(), Qt::Checked);
        }
    // Error 1 is the first line: bit 1 of digit 7.
    QListWidgetItem* first = list->item(0);
    ASSERT_TRUE(win::qt::FromQString(first->text()).starts_with("E1: "));
    first->setCheckState(Qt::Checked);
    write->click();
    testsupport::ProcessEvents(50);
    std::string expected = before;
    expected[7] = '2';
    EXPECT_EQ(shell.DriveValue("DP1"), expected);
    // Written: the view closes.
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return shell.Find<NvErrorView>() == nullptr; }));
}

TEST(ErrorView, MaskWritesNeedALevelAbove0)
{
    ErrorShell shell;
    shell.Simulator().With([](drivesim::DriveModel& model) { model.SetValue("DP1", std::string(128, '0')); });
    ASSERT_TRUE(shell.Connect());
    NvErrorView* view = OpenByCommand(shell);
    ASSERT_NE(view, nullptr);
    view->Sheet().setCurrentIndex(view->Sheet().indexOf(view->MaskPage()));
    testsupport::ProcessEvents(50);
    auto* write = FindControl<QPushButton>(view, kMaskWriteButton);
    ASSERT_NE(write, nullptr);
    EXPECT_EQ(NvTarvikInfo::GetAccessLevel(NvTarvikInfo::GetCurrentDrive()), 0);
    EXPECT_FALSE(write->isEnabled());
    NvTarvikInfo::SetAccessLevel(NvTarvikInfo::GetCurrentDrive(), 1);
    testsupport::ProcessEvents(50);
    EXPECT_TRUE(write->isEnabled());
}

TEST(ErrorView, TextsInEveryLanguage)
{
    using testsupport::TextList;
    TextList list;
    for (const TextRef& ref : kErrorTextRefs)
        list.texts.push_back({ref});
    for (int id : kErrorStringIds)
        list.strings.push_back({id, 0});
    list.dialogs = {{kActiveErrorDialog, {0}}, {kErrorMaskDialog, {0, kMaskWriteButton}}};
    // Menu 352 is NvEdit's (32793) with the layouts added behind it.
    list.menus = {{kMemoryAddressMenu, {std::vector<int>(std::begin(kMemoryAddressMenuCommands),
                                                        std::end(kMemoryAddressMenuCommands))}},
                  {kMemoryDataMenu,
                   {{kCommandMemoryDataFormat, kCommandMemoryBytes, kCommandMemoryWords, kCommandMemoryLongs}}}};
    testsupport::ExpectTextsInEveryLanguage(list);
}

TEST(ErrorView, ScreenshotsAndNoCutTextsInThreeLanguages)
{
    ErrorShell shell;
    shell.Simulator().With([](drivesim::DriveModel& model) {
        model.RaiseError(0x0001);
        model.RaiseError(0x01F4);
        model.RaiseError(0x8003);
        model.SetValue("DP1", std::string(128, '0'));
    });
    ASSERT_TRUE(shell.Connect());
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        testsupport::ExpectWholeTextsInEachLanguage(
            {[&]() -> QWidget* {
                 NvErrorView* view = OpenByCommand(shell);
                 return view && view->parentWidget() ? view->parentWidget() : view;
             },
             [&](QWidget*) {
                 NvErrorView* view = shell.Find<NvErrorView>();
                 view->Sheet().setCurrentIndex(tab);
                 testsupport::ProcessEvents(50);
             },
             [&](QWidget*) {
                 win::SendMessage(shell.Drive().GetDocWindow(kErrorDocSlot), win::WM_APPNOTIFY, ID_FILE_CLOSE, 0);
                 testsupport::ProcessEvents(50);
             }},
            tab == 0 ? "ErrorView" : "ErrorMask");
    }
}

}  // namespace
