// The oscilloscope window in the running program against the simulated
// kel-axis drive: opened by its command, a channel picked, a capture from
// the drive, read-outs that follow the cursors and the graph's drag, a
// reference copied and scaled by a typed value, a digital channel named
// (the alias written), the free time base, the files of its commands, and
// the tests' plug-in changing live samples only.
#include "tests/setup/scope/ui/ScopeUiFixture.h"

#include "platform/win/profile.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/model/CGrupo.h"
#include "setup/scope/ScopeReadouts.h"
#include "setup/scope/ScopeSettings.h"
#include "setup/scope/ScopeTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using scopeuitest::RecordingGraphPage;
using scopeuitest::ScopeShell;
using testsupport::FindControl;
using testsupport::ProcessEventsUntil;

std::string TextOf(QWidget* window, int id)
{
    auto* label = FindControl<QLabel>(window, id);
    return label ? win::qt::FromQString(label->text()) : std::string("(no control)");
}

void Click(QWidget* window, int id)
{
    QWidget* control = FindControl(window, id);
    ASSERT_NE(control, nullptr) << id;
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(4, 4));
    testsupport::ProcessEvents();
}

// A window ready to start: connected, the drive's set-up read.
class ScopeWindowTest : public ::testing::Test {
protected:
    void OpenReady()
    {
        ASSERT_TRUE(shell.Connect());
        window = shell.Open();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(ProcessEventsUntil([&] { return window->Acq().phase == -1; }))
            << "the drive's set-up was never read";
        // The tick after the set-up puts the window to ready: the start button then takes clicks.
        ASSERT_TRUE(ProcessEventsUntil([&] {
            const QWidget* start = window->findChild<QWidget*>(QStringLiteral("1253"));
            return start && start->isEnabled();
        })) << "the window never became ready";
        page = RecordingGraphPage::last;
        ASSERT_NE(page, nullptr);
    }
    // Channel 1 becomes a variable through the channel pick.
    void PickChannel(int channel, const std::string& mnemonic)
    {
        shell.shell.dialogs.Answer("SelectItem", {mnemonic, "1"});
        Click(window, 1347 + channel);
    }
    // SV2 and CV3 on the channels, the trigger on channel 1, then one single
    // capture.
    void CaptureOnce()
    {
        PickChannel(1, "CV3");
        // A few milliseconds a division: a capture of some hundred samples.
        for (int i = 0; i < 6; ++i)
            FindControl<QSpinBox>(window, 1368)->stepUp();
        testsupport::ProcessEvents();
        ASSERT_GT(window->Model().timeBase.timeDivIndex, 0);
        auto* source = FindControl<QComboBox>(window, 1386);
        ASSERT_GE(source->findText(QStringLiteral("ACH1")), 0);
        source->setCurrentIndex(source->findText(QStringLiteral("ACH1")));
        auto* single = FindControl<QPushButton>(window, 1256);
        ASSERT_TRUE(ProcessEventsUntil([&] { return single->isEnabled(); }));
        single->click();
        ASSERT_TRUE(ProcessEventsUntil([&] { return window->Model().channels[0].trace && window->Acq().phase == -1; }))
            << "no capture arrived: phase " << window->Acq().phase << " step " << window->Acq().step << " boxes "
            << shell.boxes.texts.size() << (shell.boxes.texts.empty() ? "" : " " + shell.boxes.texts.back()) << Calls() << " samples " << window->Model().timeBase.samples << " index "
            << window->Model().timeBase.timeDivIndex << " period " << window->Model().timeBase.period;
    }

    std::string Calls() const
    {
        std::string all;
        for (const std::string& call : page->calls)
            all += "\n  " + call;
        return all;
    }

    ScopeShell shell;
    COsciloWnd* window = nullptr;
    RecordingGraphPage* page = nullptr;
};

TEST_F(ScopeWindowTest, APickedChannelCapturesAndItsReadoutsFollowTheCursors)
{
    OpenReady();
    PickChannel(0, "SV2");
    const auto picks = shell.shell.dialogs.RequestsOf("SelectItem");
    ASSERT_EQ(picks.size(), 1u);
    // Preselected: no variable yet, the channel shown.
    EXPECT_EQ(picks[0].arguments[2], "");
    EXPECT_EQ(picks[0].arguments[3], "1");
    EXPECT_EQ(TextOf(window, 1347), "SV2");
    EXPECT_EQ(window->Model().channels[0].mnemonic, "SV2");
    EXPECT_TRUE(window->Model().channels[0].enabled);
    EXPECT_EQ(TextOf(window, 1370), "CH1 : -");

    CaptureOnce();
    const scope::ChannelRecord& record = window->Model().channels[0];
    const int samples = record.Samples();
    ASSERT_GT(samples, 10);
    EXPECT_EQ(page->Samples(), samples);
    // Every cursor move shows the value under the cursor.
    Click(window, 1378);
    EXPECT_TRUE(FindControl<QPushButton>(window, 1381)->isEnabled());
    EXPECT_EQ(page->calls.back(), "ShowCursorMarker 1 1");
    Click(window, 1381);
    const int centre = page->GetCursorPosition(0);
    EXPECT_EQ(centre, samples / 2);
    EXPECT_EQ(TextOf(window, 1370), scope::ChannelReadout(record, 0, centre, false));
    EXPECT_NE(TextOf(window, 1370), "CH1 : -");
    Click(window, 1380);
    EXPECT_EQ(TextOf(window, 1370), scope::ChannelReadout(record, 0, samples - 1, false));
    FindControl<QSpinBox>(window, 1369)->stepDown();
    testsupport::ProcessEvents();
    EXPECT_EQ(page->GetCursorPosition(0), samples - 2);
    EXPECT_EQ(TextOf(window, 1370), scope::ChannelReadout(record, 0, samples - 2, false));
    EXPECT_EQ(FindControl<QSpinBox>(window, 1369)->value(), 0);
    // The D cursor, dragged on the graph, tells the window by 35016.
    page->SetCursorPosition(1, 3, true);
    win::SendMessage(window->Id(), win::WM_APPNOTIFY, APPN_SCOPEGRAPH, 1);
    EXPECT_EQ(TextOf(window, 1371), scope::ChannelReadout(record, 0, 3, false));
    EXPECT_EQ(TextOf(window, 1376), scope::TimeReadout(scope::CursorTime(window->Model().timeAxis, 3,
                                                                             window->Model().triggerSample)));
    EXPECT_EQ(TextOf(window, 1377).rfind("rT : ", 0), 0u);
    EXPECT_NE(TextOf(window, 1377), "rT : -");
    // Labels take no click while an acquisition runs.
    auto* continuous = FindControl<QPushButton>(window, 1253);
    ASSERT_TRUE(ProcessEventsUntil([&] { return continuous->isEnabled(); }));
    continuous->click();
    ASSERT_TRUE(window->Acq().continuous);
    Click(window, 1347);
    EXPECT_EQ(shell.shell.dialogs.RequestsOf("SelectItem").size(), 2u);
    FindControl<QPushButton>(window, 1253)->click();
}

TEST_F(ScopeWindowTest, ACopiedReferenceShowsOnItsPageAndTakesTheTypedScale)
{
    OpenReady();
    PickChannel(0, "SV2");
    CaptureOnce();
    const double channelScale = window->Model().channels[0].scale;
    window->Model().CopyToReference(0, 0);
    window->SelectTab(1);
    EXPECT_EQ(TextOf(window, 1347), "SV2");
    EXPECT_EQ(TextOf(window, 1370).rfind("RCH1 : ", 0), 0u);
    EXPECT_NE(TextOf(window, 1370), "RCH1 : -");
    auto* scale = FindControl<QLineEdit>(window, 1349);
    scale->setFocus();
    scale->selectAll();
    QTest::keyClicks(scale, "2.5");
    QTest::keyClick(scale, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(window->Model().references[0].scale, 2.5);
    EXPECT_DOUBLE_EQ(window->Model().channels[0].scale, channelScale);
    EXPECT_EQ(win::qt::FromQString(scale->text()), "2.5");
    // Text that is no number puts the scale back.
    scale->selectAll();
    QTest::keyClicks(scale, "abc");
    QTest::keyClick(scale, Qt::Key_Return);
    EXPECT_EQ(win::qt::FromQString(scale->text()), "2.5");
    // The parameter page hides the channel controls and shows the grid.
    window->SelectTab(2);
    EXPECT_TRUE(FindControl(window, 1021)->isVisible());
    EXPECT_FALSE(FindControl(window, 1345)->isVisible());
}

TEST_F(ScopeWindowTest, ANamedDigitalChannelWritesItsAlias)
{
    OpenReady();
    PickChannel(0, "SV2");
    CaptureOnce();
    Click(window, 1394);
    QDialog* dialog = FindControl<QDialog>(window, 278);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return dialog->isVisible(); }));
    auto* sources = FindControl<QComboBox>(dialog, 1390);
    const int source = sources->findText(QStringLiteral("SV2[3]"));
    ASSERT_GE(source, 0);
    sources->setCurrentIndex(source);
    auto* name = FindControl<QLineEdit>(dialog, 1393);
    name->setText(QStringLiteral("Brake"));
    FindControl<QCheckBox>(dialog, 1403)->setChecked(true);
    FindControl<QPushButton>(dialog, 1)->click();
    testsupport::ProcessEvents();
    const std::string aliases = shell.shell.Folder() / "DESCRIP/ALIAS.TXT";
    EXPECT_EQ(win::GetPrivateProfileString("ALIAS", "SV2[3]", "", aliases), "Brake");
    EXPECT_EQ(TextOf(window, 1394), "Brake ( SV2[3] )");
    const scope::DigitalChannelRecord& digital = window->Model().digital[0];
    EXPECT_TRUE(digital.enabled);
    EXPECT_EQ(digital.bits.size(), window->Model().channels[0].raw.size());
    EXPECT_GE(window->Model().FindTriggerEntry("DCH1"), 0);
}

TEST_F(ScopeWindowTest, TheFreeTimeBaseTakesAValidCountOnly)
{
    OpenReady();
    auto* label = FindControl<QLabel>(window, 1387);
    shell.shell.dialogs.Answer("SelectTimeBase", {"2000", "0.5"});
    QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(3, 3));
    testsupport::ProcessEvents();
    ASSERT_EQ(shell.shell.dialogs.RequestsOf("SelectTimeBase").size(), 1u);
    EXPECT_EQ(TextOf(window, 1367), "100 ms");
    EXPECT_FALSE(window->Model().timeBase.tableMode);
    shell.shell.dialogs.Answer("SelectTimeBase", {"200000", "0.5"});
    QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(3, 3));
    testsupport::ProcessEvents();
    EXPECT_EQ(window->Model().timeBase.samples, 2000);
    EXPECT_EQ(TextOf(window, 1367), "100 ms");
    // The time-division spin goes back to the tables.
    FindControl<QSpinBox>(window, 1368)->stepUp();
    testsupport::ProcessEvents();
    EXPECT_TRUE(window->Model().timeBase.tableMode);
    EXPECT_EQ(TextOf(window, 1367), window->Model().timeBase.TimeDivText());
}

TEST_F(ScopeWindowTest, CaptureFilesOfTheCommandsAndThePluginOnLiveSamplesOnly)
{
    // The tests' plug-in, in the program folder where the window looks.
    std::filesystem::copy_file(SCOPEFIX_TEST_PLUGIN, shell.shell.Folder() / "Scopefix.so");
    OpenReady();
    ASSERT_TRUE(window->PluginLoaded());
    const CData* sv2 = window->Model().FindChannelVariable("SV2");
    ASSERT_NE(sv2, nullptr);
    const double one = sv2->ApplyScale(1.0, true);
    const std::string file = shell.shell.Folder() / "TMP/capture.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << "Version=3;\r\nNBitsPorMuestra=16;\r\nNSamples=3;\r\nPeriod=1;\r\nTDiv=0.3;\r\nunits='ms';\r\n"
               "ScaleCH1=1;\r\nuSV2='rpm'\r\nSV2=[\r\n1.000000\r\n2.000000\r\n3.000000\r\n];\r\n";
    }
    shell.files.Answer({file});
    ASSERT_TRUE(window->OnCommand(kCmdLoadCapture));
    testsupport::ProcessEvents();
    const scope::ChannelRecord& live = window->Model().channels[0];
    ASSERT_EQ(live.Samples(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(live.raw[static_cast<size_t>(i)], std::round((i + 1) / one) + 1.0) << i;
    EXPECT_EQ(TextOf(window, 1347), "SV2");
    EXPECT_EQ(page->GetStatusText(), file);
    // A reference is decoded from the samples as read: the plug-in is not
    // run on it.
    window->Model().CopyToReference(0, 1);
    window->Model().DecodeReference(1);
    ASSERT_EQ(window->Model().references[1].Samples(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(window->Model().references[1].raw[static_cast<size_t>(i)], live.raw[static_cast<size_t>(i)] - 1.0);

    // Saved, the file reads back the same samples in display units.
    const std::string saved = shell.shell.Folder() / "TMP/saved.txt";
    shell.files.Answer({saved});
    ASSERT_TRUE(window->OnCommand(kCmdSaveCapture));
    ASSERT_TRUE(std::filesystem::exists(saved));
    ASSERT_EQ(shell.files.requests.size(), 2u);
    EXPECT_EQ(shell.files.requests[1].title, NvTarvikInfo::GetText(scope::kTextSaveCaptureTitle));
    // A broken file leaves the capture and shows 50602.
    const std::string broken = shell.shell.Folder() / "TMP/broken.txt";
    std::ofstream(broken, std::ios::binary) << "Version=3;\r\nNBitsPorMuestra=12;\r\n";
    shell.files.Answer({broken});
    window->OnCommand(kCmdLoadCapture);
    testsupport::ProcessEvents();
    ASSERT_FALSE(shell.boxes.texts.empty());
    EXPECT_EQ(shell.boxes.texts.back(), LoadResourceString(scope::kStringCaptureNotLoaded));
    EXPECT_EQ(window->Model().channels[0].Samples(), 3);
}

TEST_F(ScopeWindowTest, RecordingAsksTheCountAndTheCommandToggles)
{
    OpenReady();
    const std::string traces = shell.shell.Folder() / "TMP/traces.txt";
    shell.files.Answer({traces});
    shell.shell.dialogs.Answer("InputValue", {"3"});
    ASSERT_TRUE(window->OnCommand(kCmdRecordTraces));
    EXPECT_TRUE(window->Recording().IsRecording());
    EXPECT_EQ(window->Recording().TracesToRecord(), 3);
    EXPECT_EQ(window->Recording().Path(), traces);
    EXPECT_EQ(window->OnUpdateCommand(kCmdRecordTraces)->checked, std::optional<bool>(true));
    window->OnCommand(kCmdRecordTraces);
    EXPECT_FALSE(window->Recording().IsRecording());
    // A count that is no number records without one.
    shell.files.Answer({traces});
    shell.shell.dialogs.Answer("InputValue", {"many"});
    window->OnCommand(kCmdRecordTraces);
    EXPECT_EQ(window->Recording().TracesToRecord(), -1);
    // Cancelling the file changes nothing.
    window->OnCommand(kCmdRecordTraces);
    shell.files.AnswerCancel();
    window->OnCommand(kCmdRecordTraces);
    EXPECT_FALSE(window->Recording().IsRecording());
}

TEST_F(ScopeWindowTest, SettingsGoToTheChosenFileAndTheRegistryOnClose)
{
    OpenReady();
    PickChannel(0, "SV2");
    const std::string chosen = shell.shell.Folder() / "TMP/mine.ocg";
    shell.files.Answer({chosen});
    ASSERT_TRUE(window->OnCommand(kCmdSaveSettingsAs));
    EXPECT_EQ(window->SettingsPath(), chosen);
    EXPECT_EQ(win::GetPrivateProfileString("ANALOG", "Analog1Data", "", chosen).find("SV2") != std::string::npos,
              true);
    shell.Close();
    EXPECT_EQ(shell.RegistryValue(), chosen);
    // The next window loads it when asked to.
    window = shell.Open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return window->Acq().phase == -1; }));
    shell.files.Answer({chosen});
    window->OnCommand(kCmdLoadSettingsFrom);
    EXPECT_EQ(window->Model().channels[0].mnemonic, "SV2");
}

}  // namespace
