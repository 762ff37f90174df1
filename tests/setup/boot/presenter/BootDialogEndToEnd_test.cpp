// The boot dialog's presenter with the real engine and the program's core
// against the drive that takes new firmware, over one pseudo-terminal: a
// whole programming run, a run that stalls while the user presses every
// button, and a connect after the boot window has closed.
#include "tests/setup/boot/presenter/BootDialogRig.h"

#include "setup/boot/rules/BootDialogTexts.h"
#include "sim/boot/DriveStamp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using boottest::BootDialogRig;

std::string Text(int index)
{
    return NvTarvikInfo::GetText(index, boot::kBootTextTable);
}

TEST(BootDialogEndToEnd, ProgrammingRunSavesProgramsAndWritesTheTableBack)
{
    BootDialogRig rig;
    rig.StartDrive();
    // A value of the drive's own that the firmware update forgets.
    rig.server.Drive()->With([](drivesim::DriveModel& m) { ASSERT_EQ(m.SetValue("AP1", "5"), vcom::native::DriveStatus::Done); });
    rig.MakePresenter();
    rig.presenter->Open(rig.DialogWindow());
    EXPECT_EQ(g_hBootWnd.load(), rig.DialogWindow());
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kBootInProgress);
    EXPECT_EQ(rig.presenter->View().operations, (std::vector<std::string>{"Load soft"}));

    rig.presenter->OnOK();
    EXPECT_TRUE(rig.presenter->Running());
    EXPECT_FALSE(rig.presenter->View().runEnabled);
    ASSERT_TRUE(rig.PumpUntil([&] { return !rig.presenter->Running(); }));

    const std::optional<boot::BootRunOutcome> outcome = rig.presenter->LastOutcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->end, boot::BootRunOutcome::End::Finished) << testing::PrintToString(rig.ui.BoxTexts())
                                                                 << rig.ui.enginePane;
    EXPECT_TRUE(outcome->tableSaved);
    EXPECT_TRUE(outcome->tableWriteOffered);
    EXPECT_TRUE(outcome->restarted);
    // Confirmation, write-back, motor file, the end: no report of a failure.
    std::string confirm;
    for (int line = 30; line <= 36; ++line)
        confirm += Text(line) + "\n";
    EXPECT_EQ(rig.ui.BoxTexts(), (std::vector<std::string>{confirm, Text(42), Text(67), Text(46)}));
    EXPECT_TRUE(rig.host.Boxes().empty()) << rig.host.Boxes().front().text;
    EXPECT_NE(rig.ui.devicePane.find("Version Purix\t\t2\r\n"), std::string::npos);

    // The image is in the flash with a valid stamp, and the drive runs the new firmware.
    const bootsim::BootPeerLog log = rig.BootLog();
    EXPECT_TRUE(log.violations.empty()) << log.violations.front();
    EXPECT_EQ(log.closings, 1);
    EXPECT_EQ(rig.server.Boots(), 1);
    std::vector<uint8_t> flash = rig.Flash();
    const bootsim::Stamp stamp = bootsim::StampInFlash(flash);
    EXPECT_TRUE(bootsim::IsValidStamp(stamp));
    bootsim::HexData expected = BootDialogRig::Image();
    for (uint32_t i = 0; i < bootsim::kStampBytes; ++i)
        expected[bootsim::kStampAddress + i] = stamp[i];
    EXPECT_TRUE(bootsim::FlashMismatches(flash, expected).empty());
    EXPECT_EQ(rig.DriveValue("GV2"), "V08.05 AXIS");
    // The table saved before the boot was written back and stored, the motor file sent.
    EXPECT_EQ(rig.DriveValue("AP1"), "5");
    bool motorFile = false;
    rig.server.Drive()->With([&](drivesim::DriveModel& m) {
        const std::optional<drivesim::DriveFile> file = m.FindFile("1.MOT");
        motorFile = file && file->bytes == "motor 22\r\n";
    });
    EXPECT_TRUE(motorFile);
    // GV11 restarted it, and the count-down ran.
    const std::vector<uint32_t> waits = rig.Waits();
    EXPECT_EQ(std::count(waits.begin(), waits.end(), 10000u), 1);
    EXPECT_GE(std::count(waits.begin(), waits.end(), 1000u), 7);
    // The settings were written at the end, the progress cleared.
    EXPECT_EQ(win::GetPrivateProfileString("BOOT", "VersionFolder", "", rig.home / "Config/Tarvik.ini"), rig.working);
    EXPECT_EQ(rig.presenter->View().progress.position, 0);
    EXPECT_TRUE(rig.presenter->View().runEnabled);

    rig.presenter->Close();
    EXPECT_EQ(g_hBootWnd.load(), 0u);
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
    EXPECT_EQ(rig.ConnectionNotices(), std::vector<win::LPARAM>{0});
}

TEST(BootDialogEndToEnd, AStalledRunTakesNoSecondStartAndIsStoppedByClosing)
{
    BootDialogRig rig;
    bootdrivesim::BootDriveConfig config;
    rig.StartDrive(config);
    rig.WriteBoot("SaveTab", "0");
    // The loader never ends its RAM test.
    ASSERT_TRUE(rig.server.InjectBoot({bootsim::Exchange::RamTest, bootsim::Fault::Refuse, 0, 1000000, 0}));
    rig.MakePresenter();
    rig.presenter->Open(rig.DialogWindow());
    rig.presenter->OnOK();
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.BootLog().ramTestPolls > 2; }));

    // Every button that would start, change or end something is off and does nothing.
    const boot::BootDialogView& view = rig.presenter->View();
    EXPECT_FALSE(view.runEnabled);
    EXPECT_FALSE(view.levelEnabled);
    EXPECT_FALSE(view.settingsEnabled);
    EXPECT_FALSE(view.cancelEnabled);
    rig.ui.asked.clear();
    const size_t boxes = rig.ui.boxes.size();
    rig.presenter->OnOK();
    rig.presenter->OnLevel();
    rig.presenter->OnSerialSettings();
    EXPECT_FALSE(rig.presenter->OnCancel());
    EXPECT_TRUE(rig.ui.asked.empty());
    EXPECT_EQ(rig.ui.boxes.size(), boxes);
    EXPECT_FALSE(rig.presenter->Closed());
    EXPECT_TRUE(rig.presenter->Running());
    EXPECT_EQ(g_hBootWnd.load(), rig.DialogWindow());
    EXPECT_EQ(rig.BootLog().captures, 1);

    // Closing stops the run first: when it returns the engine has let the port go.
    rig.presenter->Close();
    EXPECT_FALSE(rig.presenter->Running());
    EXPECT_TRUE(rig.presenter->Closed());
    EXPECT_EQ(PLN_IsPortOpen(BootDialogRig::kPort), 0);
    EXPECT_EQ(rig.BootLog().captures, 1);
    EXPECT_EQ(g_hBootWnd.load(), 0u);
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
    EXPECT_EQ(rig.ConnectionNotices(), std::vector<win::LPARAM>{0});
    // Nothing was shown while it stopped.
    EXPECT_EQ(rig.ui.boxes.size(), boxes);
}

TEST(BootDialogEndToEnd, AConnectAfterTheBootSeesEveryDriveAgain)
{
    BootDialogRig rig;
    rig.StartDrive();
    rig.WriteBoot("WriteMot", "0");
    CComSettings com = NvTarvikInfo::GetComSettings();
    com.Port = BootDialogRig::kPort;
    com.CommProtocol = 1;
    com.Speed = "57600";
    com.MaxAxis = 2;
    com.ActiveAxis = 1;
    NvTarvikInfo::SetComSettings(com);

    rig.MakePresenter();
    rig.presenter->Open(rig.DialogWindow());
    rig.presenter->OnOK();
    ASSERT_TRUE(rig.PumpUntil([&] { return !rig.presenter->Running(); }));
    ASSERT_TRUE(rig.presenter->LastOutcome());
    ASSERT_EQ(rig.presenter->LastOutcome()->end, boot::BootRunOutcome::End::Finished)
        << testing::PrintToString(rig.ui.BoxTexts());
    // The run had the array to itself.
    EXPECT_EQ(g_Drives.GetCount(), 1);
    rig.presenter->Close();
    ASSERT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
    // Once the drive has restarted after GV11 it is connected as configured.
    ASSERT_TRUE(rig.PumpUntil([&] {
        bool restarting = true;
        rig.server.Drive()->With([&](drivesim::DriveModel& m) { restarting = m.IsRestarting(); });
        return !restarting;
    }));
    ASSERT_EQ(NvTarvikInfo::ConnectWithSettings(), 1);
    ASSERT_TRUE(rig.PumpUntil([&] {
        if (g_ConnState.load() != CS_END || !g_ConnLock.TryAcquire(0))
            return false;
        g_ConnLock.Release();
        return true;
    }));
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kConnected);
    EXPECT_EQ(g_Drives.GetCount(), 2);
    EXPECT_EQ(g_Drives.GetCurrentIndex(), 0);
    EXPECT_EQ(NvTarvikInfo::GetSoftwareVersion(0), "V08.05");
    NvTarvikInfo::Disconnect();
}

}  // namespace
