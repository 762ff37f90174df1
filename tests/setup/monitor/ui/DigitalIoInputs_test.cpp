// The digital I/O window against the simulated KEL whose inputs are wired to
// switches: its input LEDs follow the drive's input word as it changes by
// itself, with nothing set by the test.
#include "platform/win/qt/QtHost.h"
#include "platform/win/window.h"
#include "setup/app/MainFrameCommands.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/monitor/ui/MonitorWindows.h"
#include "setup/ui/CLEDCtrl.h"
#include "sim/drive/DriveInputs.h"
#include "tests/setup/app/ShellFixture.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using apptest::ShellFixture;
using testsupport::FindControl;

// The LEDs of inputs 1-4, bit 0 first.
constexpr int kInputLeds[] = {1325, 1326, 1327, 1328};

TEST(DigitalIoInputs, TheInputLedsFollowSwitchesOnTheDrive)
{
    ShellFixture shell;
    RegisterMonitorWindows();
    ASSERT_TRUE(shell.Start() && shell.WaitConnected());
    NvTarvikInfo::SetAccessLevel(NvTarvikInfo::GetCurrentDrive(), 2);
    NvDriveInfo& drive = *g_Drives.GetAt(NvTarvikInfo::GetCurrentDrive());

    drivesim::InputWiring wiring;
    shell.Simulators().Get("kel-axis")->With([&](drivesim::DriveModel& model) { wiring = model.Profile().inputs; });
    ASSERT_TRUE(wiring.Wired()) << "the demo axis has switches on its inputs";
    std::set<uint32_t> patterns;
    for (uint32_t pattern : wiring.patterns)
        patterns.insert(pattern & 0x0F);
    ASSERT_GE(patterns.size(), 3u);

    shell.Frame().OnCommand(ID_DIGITAL_IO);
    ASSERT_TRUE(ShellFixture::WaitUntil([&] { return win::IsWindow(drive.GetToolWindow(7)); }));
    QWidget* window = win::qt::QtHost::WidgetOf(drive.GetToolWindow(7));
    ASSERT_NE(window, nullptr);
    std::vector<CLEDCtrl*> leds;
    for (int id : kInputLeds) {
        leds.push_back(FindControl<CLEDCtrl>(window, id));
        ASSERT_NE(leds.back(), nullptr) << id;
    }

    // Every word the LEDs show is one of the switches' patterns, and they
    // move on through several of them.
    std::set<uint32_t> shown;
    std::set<uint32_t> strangers;
    const bool moved = ShellFixture::WaitUntil(
        [&] {
            uint32_t word = 0;
            for (size_t bit = 0; bit < leds.size(); ++bit)
                if (leds[bit]->GetState() == 1)
                    word |= 1u << bit;
            (patterns.count(word) ? shown : strangers).insert(word);
            return shown.size() >= 3;
        },
        120000);
    EXPECT_TRUE(moved) << "patterns shown: " << shown.size();
    EXPECT_TRUE(strangers.empty()) << "a word no switch makes: " << (strangers.empty() ? 0 : *strangers.begin());

    // The command again closes the window.
    shell.Frame().OnCommand(ID_DIGITAL_IO);
    EXPECT_TRUE(ShellFixture::WaitUntil([&] { return drive.GetToolWindow(7) == 0; }));
}

}  // namespace
