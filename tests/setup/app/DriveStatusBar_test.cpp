// The drive-status bar: the evaluation of the status word as a table, then
// the widget against the simulated KEL drive, in process, with the headless
// host's timer on a fake clock: the requests each DV31 word raises tick by
// tick, stopping, hiding, a failed read, and the widget by control id in the
// three languages.
#include "setup/ui/AppStrings.h"
#include "setup/app/CDriveStatusDialogBar.h"
#include "setup/app/DriveStatusLogic.h"
#include "tests/setup/app/BarTestSupport.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include "platform/win/clock.h"
#include "platform/win/qt/QtHost.h"
#include "platform/win/wait.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using bartest::Notice;

TEST(DriveStatusEvaluation, StatusWordsRaiseTheirRequests)
{
    struct Case {
        uint16_t word;
        bool rearm;
        bool opStatus;
        uint32_t argument;  // of the error-view request, 0 none
        bool rearmAfter;
        int stateText;      // index in table 19
    };
    const Case cases[] = {
        {0x0000, true, false, 0, true, 3},
        {0x4000, false, false, 0, false, 4},
        {0x8000, false, false, 0, false, 5},
        {0xC000, false, false, 0, false, 6},
        // The first report of bit 0x2000 carries mark 2 and uses the flag up.
        {0x3000, true, false, 0x20004, false, 3},
        {0x3000, false, false, 0x10004, false, 3},
        {0x2000, true, false, 0x20004, false, 3},
        {0x2000, false, false, 0, false, 3},
        {0x1000, true, false, 0x10004, true, 3},
        {0x0800, true, true, 0, true, 3},
        {0x0800, false, true, 0, false, 3},
        {0x4C00, false, true, 0, false, 4},
        {0xF800, true, true, 0x20004, false, 6},
        {0x07FF, true, false, 0, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "0x" << c.word << " rearm " << c.rearm);
        const DriveStatusEvaluation e = EvaluateDriveStatus(c.word, c.rearm);
        EXPECT_EQ(e.opStatusEvent, c.opStatus);
        EXPECT_EQ(e.showStatusArgument, c.argument);
        EXPECT_EQ(e.rearm, c.rearmAfter);
        EXPECT_EQ(DriveStateTextIndex(e.state), c.stateText);
    }
    EXPECT_EQ(DriveStateTextIndex(-1), 2) << "not read yet";
}

class DriveStatusBar : public ::testing::Test {
public:
    void SetUp() override
    {
        testsupport::TestApplication();
        ASSERT_TRUE(sim.Attach("kel-axis", coretest::Route::InProcess));
        bartest::ConnectKelDrive(sim);
        if (HasFatalFailure())
            return;
        clock.Advance(drivesim::kDefaultStartTimeMs);  // the drive has started
        bar = std::make_unique<CDriveStatusDialogBar>();
        bar->show();
    }

    // As the main frame shows the bar.
    void Show()
    {
        win::SendMessage(bar->Id(), win::WM_APPNOTIFY, APPN_SHOWSTATUS, 0);
        bar->show();
    }

    void SetWord(uint16_t word)
    {
        sim.Simulator().With([&](drivesim::DriveModel& model) { model.SetValue("DV31", std::to_string(word)); });
    }

    std::string Text(int control)
    {
        return win::qt::FromQString(testsupport::FindControl<QLabel>(bar.get(), control)->text());
    }

    win::FakeClock clock{0, 100000};
    win::ScopedClock useClock{clock};
    coretest::SimulatedDrive sim;
    std::unique_ptr<CDriveStatusDialogBar> bar;
};

TEST_F(DriveStatusBar, EachTickReadsTheDriveAndRaisesTheWordsRequests)
{
    Show();
    EXPECT_EQ(Text(CDriveStatusDialogBar::kLabel), "Drive state");
    EXPECT_EQ(Text(CDriveStatusDialogBar::kStateText), "Not read yet");
    EXPECT_TRUE(sim.host.HasTimer(bar->Id(), kDriveStatusTimer));

    const uint16_t kError = 0x0021;
    const uint16_t kWarning = 0x8003;
    const Notice errorFirst{APPN_SHOWSTATUS, 0x20004};
    const Notice errorAgain{APPN_SHOWSTATUS, 0x10004};
    const Notice opStatus{APPN_SHOWSTATUS, 8};
    struct Tick {
        const char* name;
        std::function<void(drivesim::DriveModel&)> drive;
        bool dc1Done;  // the main frame forwards APPN_DC1DONE before the tick
        std::vector<Notice> notices;
        const char* state;
    };
    const Tick ticks[] = {
        {"ready", [](drivesim::DriveModel& m) { m.SetValue("DV31", "16384"); }, false, {}, "Ready"},
        {"an error: reported once with mark 2", [&](drivesim::DriveModel& m) { m.RaiseError(kError); }, false,
         {errorFirst}, "Ready"},
        {"the error stays: not again", nullptr, false, {}, "Ready"},
        {"a warning: mark 1 on every tick", [&](drivesim::DriveModel& m) { m.RaiseError(kWarning); }, false,
         {errorAgain}, "Ready"},
        {"and again", nullptr, false, {errorAgain}, "Ready"},
        {"operation-status event while running",
         [](drivesim::DriveModel& m) {
             m.ClearErrors();
             m.SetValue("DV31", std::to_string(0xC800));
         },
         false, {opStatus}, "Running"},
        {"on every tick", nullptr, false, {opStatus}, "Running"},
        {"power on, an error before DC1 ended: mark 1 only through bit 0x1000",
         [&](drivesim::DriveModel& m) {
             m.SetValue("DV31", std::to_string(0x8000));
             m.RaiseError(kError);
         },
         false, {}, "Power on"},
        {"after DC1 the error is reported with mark 2 again", nullptr, true, {errorFirst}, "Power on"},
    };
    for (const Tick& tick : ticks) {
        SCOPED_TRACE(tick.name);
        if (tick.drive)
            sim.Simulator().With(tick.drive);
        if (tick.dc1Done)
            win::SendMessage(bar->Id(), win::WM_APPNOTIFY, APPN_DC1DONE, 0);
        bartest::ClearRecords(sim);
        win::WaitPumping(kDriveStatusPollMs);
        sim.Pump();
        EXPECT_EQ(bartest::Notices(sim.MainWindow()), tick.notices);
        EXPECT_EQ(Text(CDriveStatusDialogBar::kStateText), tick.state);
        EXPECT_TRUE(sim.host.Boxes().empty());
    }
}

// Stopping, hiding and a failed read each end the reads of DV31; the first
// two close the operation-status window, the read leaves the texts.
TEST_F(DriveStatusBar, StopsOnStopHideAndAFailedRead)
{
    struct Case {
        const char* name;
        std::function<void(DriveStatusBar&)> stop;
        std::vector<Notice> notices;
        size_t boxes;
        bool polling;
    };
    const Notice close{APPN_CLOSEOPSTATUS, 8};
    const Case cases[] = {
        {"APPN_STOPSTATUS",
         [](DriveStatusBar& t) {
             win::SendMessage(t.bar->Id(), win::WM_APPNOTIFY, APPN_STOPSTATUS, 0);
             t.bar->hide();
         },
         {close}, 0, false},
        {"hidden without being told: the next tick stops", [](DriveStatusBar& t) { t.bar->hide(); }, {close}, 0,
         true},
        {"a failed read",
         [](DriveStatusBar& t) {
             drivesim::DriveFaults faults;
             faults.refusedNames = {"DV31"};
             t.sim.Simulator().SetFaults(faults);
         },
         {}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show();
        SetWord(0x4000);
        win::WaitPumping(kDriveStatusPollMs);
        ASSERT_EQ(Text(CDriveStatusDialogBar::kStateText), "Ready");
        bartest::ClearRecords(sim);

        c.stop(*this);
        win::WaitPumping(kDriveStatusPollMs);
        sim.Pump();
        EXPECT_EQ(bartest::Notices(sim.MainWindow()), c.notices);
        EXPECT_EQ(sim.host.Boxes().size(), c.boxes);
        EXPECT_FALSE(sim.host.HasTimer(bar->Id(), kDriveStatusTimer));
        EXPECT_EQ(bar->IsPolling(), c.polling);
        EXPECT_EQ(Text(CDriveStatusDialogBar::kStateText), "Ready");
        const uint64_t requests = sim.Simulator().Counters().requests;
        win::WaitPumping(3 * kDriveStatusPollMs);
        EXPECT_EQ(sim.Simulator().Counters().requests, requests) << "no more reads";
        sim.Simulator().SetFaults({});
    }
    // Showing the bar again starts over.
    Show();
    EXPECT_EQ(Text(CDriveStatusDialogBar::kStateText), "Not read yet");
    win::WaitPumping(kDriveStatusPollMs);
    EXPECT_EQ(Text(CDriveStatusDialogBar::kStateText), "Ready");
}

TEST_F(DriveStatusBar, ReadsTheCurrentDriveFromWhenItIsShown)
{
    g_Drives.SetSize(2);
    g_Drives.SetCurrentIndex(1);
    bar->hide();
    Show();
    EXPECT_EQ(bar->Logic().GetDrive(), 1);
    g_Drives.SetCurrentIndex(0);
    bar->hide();
    Show();
    EXPECT_EQ(bar->Logic().GetDrive(), 0);
    SetWord(0x8000);
    win::WaitPumping(kDriveStatusPollMs);
    EXPECT_EQ(Text(CDriveStatusDialogBar::kStateText), "Power on");
}

TEST_F(DriveStatusBar, ShowsItsControlsByIdInEveryLanguage)
{
    Show();
    SetWord(0x4000);
    win::WaitPumping(kDriveStatusPollMs);
    bar->adjustSize();
    testsupport::ProcessEvents();
    auto* state = testsupport::FindControl<QLabel>(bar.get(), CDriveStatusDialogBar::kStateText);
    const QImage image = state->grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::black));
    EXPECT_FALSE(testsupport::SaveScreenshot(bar.get(), "DriveStatusBar").empty());

    for (const char* language : testsupport::kLanguages) {
        SCOPED_TRACE(language);
        testsupport::UseLanguage(language);
        ASSERT_FALSE(HasFatalFailure());
        CDriveStatusDialogBar fresh;
        fresh.show();
        win::SendMessage(fresh.Id(), win::WM_APPNOTIFY, APPN_SHOWSTATUS, 0);
        fresh.adjustSize();
        // Every state's text fits the field the bar opened with.
        for (uint16_t word : {0x0000, 0x4000, 0x8000, 0xC000}) {
            SetWord(word);
            win::WaitPumping(kDriveStatusPollMs);
            testsupport::ProcessEvents();
            EXPECT_FALSE(win::qt::FromQString(
                             testsupport::FindControl<QLabel>(&fresh, CDriveStatusDialogBar::kStateText)->text())
                             .empty());
            EXPECT_EQ(testsupport::FindCutTexts(&fresh), std::vector<std::string>{}) << word;
        }
        win::SendMessage(fresh.Id(), win::WM_APPNOTIFY, APPN_STOPSTATUS, 0);
    }
}

}  // namespace
