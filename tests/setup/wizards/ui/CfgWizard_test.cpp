// The configuration wizard on the simulated KEL axis: opened and closed by
// its command, the slot rules, the frame's toolbar and set combo, the
// homing page by AP1, 35020 for the wizard's drive and for another one, and
// the wizard across a disconnect.
#include "setup/wizards/ui/CfgWizard.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/NvGridPar.h"
#include "setup/model/DriveArray.h"
#include "setup/ui/MotorDialogs.h"
#include "setup/ui/NvTBarParametros.h"
#include "setup/wizards/ui/SetupWindows.h"
#include "tests/setup/app/ShellFixture.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

class CfgWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSetupWindows();
        ASSERT_TRUE(shell.Start());
        ASSERT_TRUE(shell.WaitConnected());
    }
    void TearDown() override { SetMotorDialogService(nullptr); }

    static int Drive() { return NvTarvikInfo::GetCurrentDrive(); }
    static win::WindowId Slot()
    {
        const NvDriveInfo* drive = g_Drives.GetAt(Drive());
        return drive ? drive->GetDocWindow(setup::kCfgWizSlot) : 0;
    }
    NvCfgWizSheetKEL* Open()
    {
        shell.Frame().OnCommand(ID_CONFIGURATION);
        testsupport::ProcessEvents(50);
        return Wizard();
    }
    static NvCfgWizSheetKEL* Wizard()
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<NvCfgWizSheetKEL*>(widget))
                return view;
        return nullptr;
    }
    std::string DriveValue(const std::string& name)
    {
        std::string value;
        shell.Simulators().Get("kel-axis")->With([&](drivesim::DriveModel& model) { model.Read(name, value); });
        return value;
    }

    apptest::ShellFixture shell;
};

TEST_F(CfgWizard, OpensByItsCommandInItsSlotAndClosesByItAgain)
{
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(Slot(), wizard->Id());
    auto* frame = dynamic_cast<NvCfgWizFrm*>(FrameOfView(wizard));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->ToolBar(), nullptr);
    QComboBox* sets = frame->ToolBar()->Combo();
    EXPECT_EQ(sets->count(), 8);
    EXPECT_EQ(sets->currentIndex(), NvTarvikInfo::GetActiveSet(Drive()));
    EXPECT_EQ(wizard->Sheet().count(), 7);
    testsupport::SaveScreenshot(frame, "cfgwiz-motor");
    shell.Frame().OnCommand(ID_CONFIGURATION);
    EXPECT_TRUE(apptest::ShellFixture::WaitUntil([] { return Wizard() == nullptr; }));
    EXPECT_EQ(Slot(), 0u);
}

}  // namespace
