// The serial boot dialog in the whole program, driven by its controls
// against the drive that takes new firmware over one pseudo-terminal: the
// boot command opens and closes it with its slot and status, a whole
// programming run, a stalled run that takes no second start and is stopped
// by the boot command, a refused image, the serial settings and the level
// change, and its look in three languages.
#include "tests/setup/boot/ui/BootShell.h"

#include "setup/boot/rules/BootDialogRules.h"
#include "setup/boot/rules/BootDialogTexts.h"
#include "setup/boot/ui/CCommSettingsDlg.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/ui/WindowSlots.h"
#include "sim/boot/DriveStamp.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using bootuitest::BootShell;
using bootuitest::Click;

std::string Text(int index)
{
    return NvTarvikInfo::GetText(index, boot::kBootTextTable);
}

QStringList Entries(QComboBox* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

bool Enabled(QWidget* window, int id)
{
    QWidget* control = testsupport::FindControl(window, id);
    return control && control->isEnabled();
}

// Runs what on the next modal dialog of the id once it is shown.
void OnModal(int id, std::function<void(QDialog*)> what)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, id, what] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog && dialog->isVisible() && dialog->objectName() == QString::number(id)) {
                timer->stop();
                timer->deleteLater();
                what(dialog);
                return;
            }
        }
    });
    timer->start(5);
}

TEST(BootDialog, TheBootCommandOpensItAndASecondCommandClosesIt)
{
    BootShell boot;
    boot.StartDrive();
    ASSERT_TRUE(boot.StartDisconnected());
    // A window of the drive that records the notifications every window gets.
    coretest::RecordingWindow listener;
    const int drive = NvTarvikInfo::GetCurrentDrive();
    NvTarvikInfo::SetToolWindow(drive, kToolSlotGenerator, listener.Id());
    const auto connectionNotices = [&] {
        testsupport::ProcessEvents(20);
        std::vector<win::LPARAM> arguments;
        for (const auto& m : listener.Messages())
            if (m.msg == win::WM_APPNOTIFY && m.wParam == APPN_CONNECTION)
                arguments.push_back(m.lParam);
        return arguments;
    };

    QPointer<CBootDlg> dialog = boot.OpenByCommand<CBootDlg>(0);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(connectionNotices(), std::vector<win::LPARAM>{kBootInProgress});
    // The list of boot types is the preferences' boot words.
    const auto lists = boot.shell.dialogs.RequestsOf("ChooseFromList");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_NE(std::find(lists[0].arguments.begin(), lists[0].arguments.end(), "BOOT_UJZAL"), lists[0].arguments.end());

    EXPECT_EQ(g_hBootWnd.load(), dialog->Id());
    EXPECT_EQ(ToolSlotWindow(NvTarvikInfo::GetCurrentDrive(), kToolSlotBoot), dialog->Id());
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kBootInProgress);
    EXPECT_EQ(dialog->windowTitle().toStdString(), LoadResourceString(boot::kStringBootTitle));
    EXPECT_EQ(Entries(testsupport::FindControl<QComboBox>(dialog, boot::kOperationList)), QStringList{"Load soft"});
    EXPECT_FALSE(testsupport::FindControl(dialog, boot::kDebugBox)->isVisible());
    EXPECT_EQ(testsupport::FindControl<QLabel>(dialog, boot::kLevelText)->text(), "BASIC");
    EXPECT_EQ(testsupport::FindControl<QLineEdit>(dialog, boot::kFolderText)->text().toStdString(), boot.working);
    for (int id : {1, 2, 4, 1000, 1604})
        EXPECT_FALSE(testsupport::FindControl<QPushButton>(dialog, id)->icon().isNull()) << id;
    // A drive command of another window is off while the boot window lives.
    EXPECT_FALSE(NvTarvikInfo::IsCommandEnabled(NvTarvikInfo::GetCurrentDrive(), CC_DISCONNECTED));

    boot.shell.Frame().OnCommand(bootuitest::kBootCommand);
    testsupport::ProcessEvents(20);
    EXPECT_TRUE(bootuitest::Freed(dialog));
    EXPECT_EQ(g_hBootWnd.load(), 0u);
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
    EXPECT_EQ(boot.ReadBoot("VersionFolder"), boot.working);
    // The last word is "disconnected" (the window and the command both say it).
    const std::vector<win::LPARAM> notices = connectionNotices();
    ASSERT_GE(notices.size(), 2u);
    EXPECT_TRUE(std::all_of(notices.begin() + 1, notices.end(), [](win::LPARAM a) { return a == kDisconnected; }));

    // The conversion dialog takes the slot the same way; its Close button
    // gives it back.
    QPointer<NvBootPUXDlg> pux = boot.OpenByCommand<NvBootPUXDlg>(5);
    ASSERT_TRUE(pux);
    EXPECT_EQ(g_hBootWnd.load(), pux->Id());
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kBootInProgress);
    EXPECT_EQ(pux->windowTitle(), "BOOT PUXi");
    ASSERT_TRUE(boot.shell.WaitUntil([&] { return !pux->Presenter().Busy(); }));
    ASSERT_TRUE(Click(pux, win::IDCANCEL));
    testsupport::ProcessEvents(20);
    EXPECT_TRUE(bootuitest::Freed(pux));
    EXPECT_EQ(g_hBootWnd.load(), 0u);
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
    NvTarvikInfo::SetToolWindow(drive, kToolSlotGenerator, 0);
}

TEST(BootDialog, AProgrammingRunGoesEndToEndFromTheLoadButton)
{
    BootShell boot;
    boot.StartDrive();
    boot.server.Drive()->With([](drivesim::DriveModel& m) { ASSERT_EQ(m.SetValue("AP1", "5"), vcom::native::DriveStatus::Done); });
    boot.WriteBoot("FlashTest", "1");
    ASSERT_TRUE(boot.StartDisconnected());
    boot.UseInstantWaits();
    QPointer<CBootDlg> dialog = boot.OpenByCommand<CBootDlg>(0);
    ASSERT_TRUE(dialog);

    ASSERT_TRUE(Click(dialog, win::IDOK));
    EXPECT_TRUE(dialog->Presenter().Running());
    for (int id : {win::IDOK, win::IDCANCEL, boot::kLevelButton, boot::kSettingsButton})
        EXPECT_FALSE(Enabled(dialog, id)) << id;
    // The window keeps working while the run goes: its progress moves.
    int highest = 0;
    ASSERT_TRUE(boot.shell.WaitUntil([&] {
        highest = std::max(highest, testsupport::FindControl<QProgressBar>(dialog, boot::kProgressBar)->value());
        return !dialog->Presenter().Running();
    }, 120000));
    EXPECT_GT(highest, 0);

    const std::optional<boot::BootRunOutcome> outcome = dialog->Presenter().LastOutcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->end, boot::BootRunOutcome::End::Finished) << testing::PrintToString(boot.boxes.texts);
    EXPECT_TRUE(outcome->tableSaved);
    EXPECT_TRUE(outcome->restarted);
    std::string confirm;
    for (int line = 30; line <= 36; ++line)
        confirm += Text(line) + "\n";
    EXPECT_EQ(boot.boxes.texts, (std::vector<std::string>{confirm, Text(42), Text(67), Text(46)}));
    // The image is in the flash with a valid stamp; the drive runs the new
    // firmware with its table written back and the motor file.
    std::vector<uint8_t> flash = boot.Flash();
    const bootsim::Stamp stamp = bootsim::StampInFlash(flash);
    EXPECT_TRUE(bootsim::IsValidStamp(stamp));
    bootsim::HexData expected = boot.Image();
    for (uint32_t i = 0; i < bootsim::kStampBytes; ++i)
        expected[bootsim::kStampAddress + i] = stamp[i];
    EXPECT_TRUE(bootsim::FlashMismatches(flash, expected).empty());
    EXPECT_EQ(boot.DriveValue("GV2"), "V08.05 AXIS");
    EXPECT_EQ(boot.DriveValue("AP1"), "5");
    const std::vector<uint32_t> waits = boot.Waits();
    EXPECT_EQ(std::count(waits.begin(), waits.end(), 10000u), 1);
    // The controls are back, the progress cleared.
    for (int id : {win::IDOK, win::IDCANCEL, boot::kLevelButton, boot::kSettingsButton})
        EXPECT_TRUE(Enabled(dialog, id)) << id;
    EXPECT_EQ(testsupport::FindControl<QProgressBar>(dialog, boot::kProgressBar)->value(), 0);
    // The device pane followed the identification: its caret at the start of its last line.
    auto* device = testsupport::FindControl<QPlainTextEdit>(dialog, boot::kDevicePane);
    ASSERT_TRUE(device->isVisible());
    const QString summary = device->toPlainText();
    EXPECT_TRUE(summary.contains("Version Purix\t\t2\n")) << summary.toStdString();
    EXPECT_EQ(device->textCursor().position(), summary.lastIndexOf('\n') + 1);

    ASSERT_TRUE(Click(dialog, win::IDCANCEL));
    testsupport::ProcessEvents(20);
    EXPECT_TRUE(bootuitest::Freed(dialog));
    EXPECT_EQ(g_hBootWnd.load(), 0u);
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
}

// How a stalled run is ended: the second boot command, or the window's own
// close button.
class StalledRun : public ::testing::TestWithParam<bool> {};

TEST_P(StalledRun, TakesNoSecondStartAndClosingStopsItBeforeItReturns)
{
    const bool byCommand = GetParam();
    BootShell boot;
    boot.StartDrive();
    boot.WriteBoot("SaveTab", "0");
    // The loader never ends its RAM test.
    ASSERT_TRUE(boot.server.InjectBoot({bootsim::Exchange::RamTest, bootsim::Fault::Refuse, 0, 1000000, 0}));
    ASSERT_TRUE(boot.StartDisconnected());
    boot.UseInstantWaits();
    QPointer<CBootDlg> dialog = boot.OpenByCommand<CBootDlg>(0);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(Click(dialog, win::IDOK));
    ASSERT_TRUE(boot.shell.WaitUntil([&] { return boot.BootLog().ramTestPolls > 2; }, 60000));

    // Nothing starts, changes or ends the run: buttons off, their keys and
    // Escape do nothing, no dialog is asked for.
    for (int id : {win::IDOK, win::IDCANCEL, boot::kLevelButton, boot::kSettingsButton, boot::kModuleTableButton})
        EXPECT_FALSE(Click(dialog, id)) << id;
    const size_t requests = boot.shell.dialogs.requests.size();
    const size_t shown = boot.boxes.texts.size();
    QTest::keyClick(dialog, Qt::Key_A, Qt::ShiftModifier);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::keyClick(dialog, Qt::Key_Return);
    testsupport::ProcessEvents(50);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->Presenter().Running());
    EXPECT_EQ(boot.shell.dialogs.requests.size(), requests);
    EXPECT_EQ(boot.boxes.texts.size(), shown);
    EXPECT_EQ(boot.BootLog().captures, 1);

    // When the close returns the run has ended and the port is free.
    if (byCommand)
        boot.shell.Frame().OnCommand(bootuitest::kBootCommand);
    else
        EXPECT_TRUE(dialog->close());
    EXPECT_EQ(PLN_IsPortOpen(BootShell::kPort), 0);
    EXPECT_EQ(g_hBootWnd.load(), 0u);
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
    testsupport::ProcessEvents(20);
    EXPECT_TRUE(bootuitest::Freed(dialog));
    EXPECT_EQ(boot.BootLog().captures, 1);
    EXPECT_EQ(boot.boxes.texts.size(), shown);
}

INSTANTIATE_TEST_SUITE_P(BootDialog, StalledRun, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ByTheBootCommand" : "ByTheCloseButton";
                         });

TEST(BootDialog, ARefusedImageEndsTheRunWithItsReportAndProgramsNothing)
{
    BootShell boot;
    // An image older than any this drive takes.
    std::vector<uint8_t> bytes = boottest::VersionAndTable();
    const std::string old = "V03.03";
    std::copy(old.begin(), old.end(), bytes.begin());
    boot.StartDrive(bytes);
    boot.WriteBoot("SaveTab", "0");
    boot.WriteBoot("WriteMot", "0");
    ASSERT_TRUE(boot.StartDisconnected());
    boot.UseInstantWaits();
    QPointer<CBootDlg> dialog = boot.OpenByCommand<CBootDlg>(0);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(Click(dialog, win::IDOK));
    ASSERT_TRUE(boot.shell.WaitUntil([&] { return !dialog->Presenter().Running(); }, 120000));

    ASSERT_TRUE(dialog->Presenter().LastOutcome());
    EXPECT_NE(dialog->Presenter().LastOutcome()->end, boot::BootRunOutcome::End::Finished);
    ASSERT_EQ(boot.boxes.texts.size(), 2u) << testing::PrintToString(boot.boxes.texts);
    EXPECT_EQ(boot.boxes.texts[1].rfind(Text(boot::kTextImageTooOld), 0), 0u) << boot.boxes.texts[1];
    EXPECT_FALSE(bootsim::IsValidStamp(bootsim::StampInFlash(boot.Flash())));
    EXPECT_EQ(PLN_IsPortOpen(BootShell::kPort), 0);
    EXPECT_TRUE(Enabled(dialog, win::IDOK));
    EXPECT_EQ(g_hBootWnd.load(), dialog->Id());
}

TEST(BootDialog, SerialSettingsAreChosenInTheirDialogAndKept)
{
    BootShell boot;
    boot.StartDrive();
    ASSERT_TRUE(boot.StartDisconnected());
    QPointer<CBootDlg> dialog = boot.OpenByCommand<CBootDlg>(0);
    ASSERT_TRUE(dialog);

    bool checked = false;
    OnModal(CCommSettingsDlg::kDialogId, [&](QDialog* settings) {
        auto* bauds = testsupport::FindControl<QComboBox>(settings, boot::kBaudListControl);
        EXPECT_EQ(bauds->currentText(), "115200");
        for (int id : {boot::kDataBitsControl, boot::kStopBitsControl, boot::kParityControl})
            EXPECT_FALSE(Enabled(settings, id)) << id;
        EXPECT_EQ(testsupport::FindControl<QComboBox>(settings, boot::kDataBitsControl)->currentText(), "8");
        // Clearing 1005 clears and disables 1006 outside the service mode.
        auto* save = testsupport::FindControl<QCheckBox>(settings, boot::kSaveTableBox);
        auto* write = testsupport::FindControl<QCheckBox>(settings, boot::kWriteTableBox);
        EXPECT_TRUE(write->isChecked());
        save->click();
        EXPECT_FALSE(write->isChecked());
        EXPECT_FALSE(write->isEnabled());
        bauds->setCurrentIndex(bauds->findText("256000"));
        emit bauds->activated(bauds->currentIndex());
        checked = true;
        Click(settings, win::IDOK);
    });
    ASSERT_TRUE(Click(dialog, boot::kSettingsButton));
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialog->Presenter().SerialRecord().baudRate, 256000);
    EXPECT_EQ(dialog->Presenter().Settings().saveTab, 0);
    EXPECT_EQ(dialog->Presenter().Settings().writeTab, 0);

    // Cancel in the settings changes nothing.
    OnModal(CCommSettingsDlg::kDialogId, [](QDialog* settings) {
        testsupport::FindControl<QCheckBox>(settings, boot::kSaveTableBox)->click();
        Click(settings, win::IDCANCEL);
    });
    ASSERT_TRUE(Click(dialog, boot::kSettingsButton));
    EXPECT_EQ(dialog->Presenter().Settings().saveTab, 0);

    ASSERT_TRUE(Click(dialog, win::IDCANCEL));
    testsupport::ProcessEvents(20);
    EXPECT_EQ(boot.ReadBoot("BaudRate"), "256000");
    EXPECT_EQ(boot.ReadBoot("SaveTab"), "0");
    EXPECT_EQ(boot.ReadBoot("WriteTab"), "0");
}

TEST(BootDialog, TheLevelKeyAsksTheServiceWordThenTheLevel)
{
    BootShell boot;
    boot.StartDrive();
    ASSERT_TRUE(boot.StartDisconnected());
    QPointer<CBootDlg> dialog = boot.OpenByCommand<CBootDlg>(0);
    ASSERT_TRUE(dialog);
    auto* operations = testsupport::FindControl<QComboBox>(dialog, boot::kOperationList);

    // A wrong word: the box, the level stays.
    boot.shell.dialogs.Answer("AskServiceCode", {"wrong"});
    QTest::keyClick(dialog, Qt::Key_A, Qt::ShiftModifier);
    testsupport::ProcessEvents(20);
    ASSERT_EQ(boot.shell.dialogs.RequestsOf("AskServiceCode").size(), 1u);
    EXPECT_EQ(boot.boxes.texts, std::vector<std::string>{LoadResourceString(boot::kStringWrongCode)});
    EXPECT_TRUE(boot.shell.dialogs.RequestsOf("AskBootLevel").empty());
    EXPECT_EQ(operations->count(), 1);

    // The right word, then KORED: nine operations and the Debug box, which
    // shows the engine pane.
    boot.shell.dialogs.Answer("AskServiceCode", {NvTarvikInfo::GetAccessWords().ServiceModeWord});
    boot.shell.dialogs.Answer("AskBootLevel", {"KORED"});
    ASSERT_TRUE(Click(dialog, boot::kLevelButton));
    EXPECT_EQ(testsupport::FindControl<QLabel>(dialog, boot::kLevelText)->text(), "KORED");
    EXPECT_EQ(operations->count(), 9);
    EXPECT_EQ(operations->itemText(4).toStdString(), Text(10));
    auto* debug = testsupport::FindControl<QCheckBox>(dialog, boot::kDebugBox);
    EXPECT_TRUE(debug->isVisible());
    EXPECT_FALSE(testsupport::FindControl(dialog, boot::kEnginePane)->isVisible());
    debug->click();
    EXPECT_TRUE(testsupport::FindControl(dialog, boot::kEnginePane)->isVisible());

    // KORED index 7 to VELTO gives 0; the service mode now skips the word.
    operations->setCurrentIndex(7);
    emit operations->activated(7);
    boot.shell.dialogs.Answer("AskBootLevel", {"VELTO"});
    ASSERT_TRUE(Click(dialog, boot::kLevelButton));
    EXPECT_EQ(boot.shell.dialogs.RequestsOf("AskServiceCode").size(), 2u);
    EXPECT_EQ(operations->count(), 5);
    EXPECT_EQ(operations->currentIndex(), 0);
    EXPECT_FALSE(debug->isVisible());
    EXPECT_FALSE(testsupport::FindControl(dialog, boot::kEnginePane)->isVisible());
}

TEST(BootDialog, TheModuleTableChoiceSetsTheWorkingFolder)
{
    BootShell boot;
    boot.StartDrive();
    ASSERT_TRUE(boot.StartDisconnected());
    QPointer<CBootDlg> dialog = boot.OpenByCommand<CBootDlg>(7);
    ASSERT_TRUE(dialog);
    const std::string other = boot.shell.Folder().MakeFolder("other dir") + "/";
    boot.files.Answer({other + "hlox2.cfg"});
    ASSERT_TRUE(Click(dialog, boot::kModuleTableButton));
    ASSERT_EQ(boot.files.requests.size(), 1u);
    EXPECT_EQ(boot.files.requests[0].initialFolder, boot.working);
    EXPECT_EQ(ParseFileFilter(boot.files.requests[0].filter).at(0).pattern, "hlox2.cfg");
    EXPECT_EQ(testsupport::FindControl<QLineEdit>(dialog, boot::kFolderText)->text().toStdString(), other);
    boot.files.AnswerCancel();
    ASSERT_TRUE(Click(dialog, boot::kModuleTableButton));
    EXPECT_EQ(testsupport::FindControl<QLineEdit>(dialog, boot::kFolderText)->text().toStdString(), other);
}

TEST(BootDialog, KeysReachTheControlsInReadingOrderEnterLoadsAndEscapeCloses)
{
    BootShell boot;
    boot.StartDrive();
    boot.WriteBoot("SaveTab", "0");
    boot.WriteBoot("WriteMot", "0");
    ASSERT_TRUE(boot.StartDisconnected());
    boot.UseInstantWaits();
    QPointer<CBootDlg> dialog = boot.OpenByCommand<CBootDlg>(0);
    ASSERT_TRUE(dialog);
    dialog->activateWindow();
    ASSERT_TRUE(boot.shell.WaitUntil([&] { return QApplication::focusWidget() != nullptr; }));

    // Tab goes along the buttons, then the form (the hidden Debug box is passed over).
    QStringList order;
    for (int i = 0; i < 7; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QStringList{"1", "4", "1000", "2", "1575", "1604", "1595"}));

    // Enter is Load wherever the focus is in the form.
    testsupport::FindControl(dialog, boot::kOperationList)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(dialog->Presenter().Running());
    ASSERT_TRUE(boot.shell.WaitUntil([&] { return !dialog->Presenter().Running(); }, 120000));
    ASSERT_TRUE(dialog->Presenter().LastOutcome());
    EXPECT_EQ(dialog->Presenter().LastOutcome()->end, boot::BootRunOutcome::End::Finished)
        << testing::PrintToString(boot.boxes.texts);

    // Escape closes it once the run has ended.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(bootuitest::Freed(dialog));
    EXPECT_EQ(g_hBootWnd.load(), 0u);
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
}

TEST(BootDialog, ShowsItsWholeTextInEachLanguage)
{
    BootShell boot;
    boot.StartDrive();
    // The device pane too.
    boot.WriteBoot("FlashTest", "1");
    ASSERT_TRUE(boot.StartDisconnected());
    testsupport::ExpectWholeTexts(
        [] {
            auto dialog = std::make_unique<CBootDlg>(nullptr, 1, 57600, 0);
            dialog->setAttribute(Qt::WA_DeleteOnClose, false);
            return dialog;
        },
        "CBootDlg");
    testsupport::ExpectWholeTexts(
        [] {
            return std::make_unique<CCommSettingsDlg>(boot::CommSettingsRecord{}, win::EnumeratePorts(win::PortMap::Load()),
                                                      false);
        },
        "CCommSettingsDlg");
}

}  // namespace
