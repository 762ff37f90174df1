// Wizard pages 1 and 2.0 on the simulated KEL axis, driven by control id:
// AP1 written through its mode and direction combos reaches the drive and
// swaps the homing page; PP76's entries and their enables; the gear page's
// picture, the user motor's grids, and the gear grids moved to another set
// while the motor's stay; refused writes shown at once, refreshes and set
// changes that write nothing; the texts in every language.
#include "setup/wizards/ui/CfgWizard.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/NvGridPar.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/MotorDialogs.h"
#include "setup/wizards/CfgWizPage1Rules.h"
#include "setup/wizards/ui/SetupWindows.h"
#include "tests/setup/app/ShellFixture.h"
#include "tests/support/qt/BoxAnswerer.h"
#include "tests/support/qt/LanguageTestSupport.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kDeadlineMs = 30000;

class CfgWizPage1 : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSetupWindows();
        ASSERT_TRUE(shell.Start());
        ASSERT_TRUE(shell.WaitConnected());
    }
    void TearDown() override { SetMotorDialogService(nullptr); }

    static int Drive() { return NvTarvikInfo::GetCurrentDrive(); }
    static NvCfgWizSheetKEL* Wizard()
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<NvCfgWizSheetKEL*>(widget))
                return view;
        return nullptr;
    }
    NvCfgWizSheetKEL* Open()
    {
        shell.Frame().OnCommand(ID_CONFIGURATION);
        testsupport::ProcessEventsUntil([] { return Wizard() != nullptr; }, kDeadlineMs);
        return Wizard();
    }
    static QWidget* Show(NvCfgWizSheetKEL* wizard, NvCfgWizSheetKEL::PageIndex index)
    {
        CfgWizPage* page = &wizard->Page(index);
        wizard->Sheet().setCurrentIndex(wizard->Sheet().indexOf(page));
        testsupport::ProcessEventsUntil([page] { return page->IsBound(); }, kDeadlineMs);
        return page;
    }
    template <typename T>
    static T* Control(QWidget* page, int id)
    {
        return page->findChild<T*>(QString::number(id));
    }
    static void Choose(QComboBox* combo, int index)
    {
        combo->setFocus();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        testsupport::ProcessEvents();
    }
    std::string DriveValue(const std::string& name)
    {
        std::string value;
        shell.Simulators().Get("kel-axis")->With([&](drivesim::DriveModel& model) { model.Read(name, value); });
        return value;
    }
    // A value stored by another window: the drive holds it, and the
    // wizard hears 35002 (here at once, besides the one the core posts).
    void SetElsewhere(const std::string& name, const std::string& value)
    {
        std::string text = value;
        NvTarvikInfo::SetParameter(Drive(), text, name, 0);
        ASSERT_EQ(text, value);
        ASSERT_EQ(DriveValue(name), value);
        if (NvCfgWizSheetKEL* wizard = Wizard())
            win::SendMessage(wizard->Id(), win::WM_APPNOTIFY, APPN_VALUESREAD, 0);
    }
    static std::string GridValue(QWidget* page, int id)
    {
        std::string text;
        if (auto* grid = Control<NvGridPar>(page, id))
            grid->GetValueText(&text);
        return text;
    }

    apptest::ShellFixture shell;
    testsupport::BoxAnswerer boxes;
};

TEST_F(CfgWizPage1, Ap1CombosWriteTheDriveAndSwapTheHomingPage)
{
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    QWidget* page = Show(wizard, NvCfgWizSheetKEL::kPage1);
    auto* mode = Control<QComboBox>(page, setup::kWizAp1ModeCombo);
    auto* direction = Control<QComboBox>(page, setup::kWizAp1Bit3Combo);
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(direction, nullptr);
    ASSERT_EQ(mode->count(), 4);
    ASSERT_EQ(direction->count(), 2);
    EXPECT_EQ(mode->itemText(0), StringText(50650));
    EXPECT_EQ(direction->itemText(1), StringText(50655));
    ASSERT_EQ(DriveValue("AP1"), "3");
    EXPECT_EQ(mode->currentIndex(), 1);
    EXPECT_EQ(direction->currentIndex(), 0);
    EXPECT_TRUE(direction->isEnabled());
    EXPECT_EQ(wizard->HomingPageInSheet(), setup::HomingPage::Page4);

    const auto homingTabIs = [wizard](setup::HomingPage homing) {
        return testsupport::ProcessEventsUntil([&] { return wizard->HomingPageInSheet() == homing; }, kDeadlineMs);
    };
    const int lastTab = 6;
    {
        SCOPED_TRACE("reversed direction: 3 -> 11, still page 4");
        Choose(direction, 1);
        EXPECT_EQ(DriveValue("AP1"), "11");
        EXPECT_TRUE(homingTabIs(setup::HomingPage::Page4));
    }
    {
        SCOPED_TRACE("velocity: 11 -> 2 swaps in page 4.1 and disables the direction");
        Choose(mode, 0);
        EXPECT_EQ(DriveValue("AP1"), "2");
        EXPECT_TRUE(homingTabIs(setup::HomingPage::Page4_1));
        ASSERT_EQ(wizard->Sheet().count(), 7);
        EXPECT_EQ(wizard->Sheet().tabText(lastTab), TableText(35, 0));
        EXPECT_EQ(wizard->Sheet().indexOf(&wizard->Page(NvCfgWizSheetKEL::kPage4_1)), lastTab);
        EXPECT_FALSE(direction->isEnabled());
        EXPECT_EQ(direction->currentIndex(), 0);
    }
    {
        SCOPED_TRACE("read from the drive: 10 is velocity, reversed; 1668 shows normal and stays disabled");
        SetElsewhere("AP1", "10");
        EXPECT_EQ(mode->currentIndex(), 0);
        EXPECT_EQ(direction->currentIndex(), 0);
        EXPECT_FALSE(direction->isEnabled());
        EXPECT_EQ(wizard->HomingPageInSheet(), setup::HomingPage::Page4_1);
    }
    {
        SCOPED_TRACE("external feedback from 10 keeps bit 3: 12, page 4 again");
        Choose(mode, 2);
        EXPECT_EQ(DriveValue("AP1"), "12");
        EXPECT_TRUE(homingTabIs(setup::HomingPage::Page4));
        EXPECT_EQ(wizard->Sheet().tabText(lastTab), TableText(35, 0));
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return direction->isEnabled(); }, kDeadlineMs));
        EXPECT_EQ(direction->currentIndex(), 1);
    }
    {
        SCOPED_TRACE("velocity from 13 writes 2");
        SetElsewhere("AP1", "13");
        EXPECT_EQ(mode->currentIndex(), 3);
        Choose(mode, 0);
        EXPECT_EQ(DriveValue("AP1"), "2");
        EXPECT_TRUE(homingTabIs(setup::HomingPage::Page4_1));
    }
}

TEST_F(CfgWizPage1, AModeWithoutAnEntryShowsNoneAndLeavesTheDirectionToBit3)
{
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    // Mode 7 with bit 3 set, before page 1 was ever shown.
    SetElsewhere("AP1", "15");
    QWidget* page = Show(wizard, NvCfgWizSheetKEL::kPage1);
    auto* mode = Control<QComboBox>(page, setup::kWizAp1ModeCombo);
    auto* direction = Control<QComboBox>(page, setup::kWizAp1Bit3Combo);
    EXPECT_EQ(mode->currentIndex(), -1);
    EXPECT_EQ(direction->currentIndex(), 1);
    EXPECT_TRUE(direction->isEnabled());
    // A mode of its own: the other bits stay.
    Choose(mode, 1);
    EXPECT_EQ(DriveValue("AP1"), "11");
    EXPECT_EQ(wizard->HomingPageInSheet(), setup::HomingPage::Page4);
}

TEST_F(CfgWizPage1, Pp76EntriesWriteTheirBitsAndEnableTheModuloControls)
{
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    QWidget* page = Show(wizard, NvCfgWizSheetKEL::kPage1);
    auto* pp76 = Control<QComboBox>(page, setup::kWizPp76Combo);
    auto* lp143 = Control<QComboBox>(page, setup::kWizLp143Combo);
    auto* pp103 = Control<NvGridPar>(page, setup::kWizPp103Grid);
    ASSERT_NE(pp76, nullptr);
    ASSERT_NE(lp143, nullptr);
    ASSERT_NE(pp103, nullptr);
    ASSERT_EQ(pp76->count(), 4);
    EXPECT_EQ(pp76->itemText(0), TableText(32, 11));
    EXPECT_EQ(pp76->itemText(3), TableText(32, 5));
    ASSERT_EQ(DriveValue("PP76"), "65");
    EXPECT_EQ(pp76->currentIndex(), 1);
    EXPECT_FALSE(lp143->isEnabled());
    EXPECT_FALSE(pp103->isEnabled());
    // The grids are bound to the active set.
    for (int id : {setup::kWizPp57Grid, setup::kWizPp159Grid, setup::kWizPp103Grid}) {
        EXPECT_EQ(Control<NvGridPar>(page, id)->Set(), NvTarvikInfo::GetActiveSet(Drive())) << id;
    }

    SetElsewhere("PP76", "67");
    EXPECT_EQ(pp76->currentIndex(), 2);
    Choose(pp76, 0);
    EXPECT_EQ(DriveValue("PP76"), "64");
    EXPECT_EQ(pp76->currentIndex(), 0);
    EXPECT_FALSE(lp143->isEnabled());

    Choose(pp76, 3);
    EXPECT_EQ(DriveValue("PP76"), "194");
    EXPECT_TRUE(lp143->isEnabled());
    EXPECT_TRUE(pp103->isEnabled());
    Choose(lp143, 2);
    EXPECT_EQ(DriveValue("LP143"), "2");
    // A refresh keeps what the drive holds.
    win::SendMessage(wizard->Id(), win::WM_APPNOTIFY, APPN_VALUESREAD, 0);
    testsupport::ProcessEvents(50);
    EXPECT_EQ(pp76->currentIndex(), 3);
    EXPECT_EQ(lp143->currentIndex(), 2);
    EXPECT_TRUE(lp143->isEnabled());

    Choose(pp76, 1);
    EXPECT_EQ(DriveValue("PP76"), "65");
    EXPECT_FALSE(lp143->isEnabled());
    EXPECT_FALSE(pp103->isEnabled());
}

TEST_F(CfgWizPage1, GearPageShowsTheRatioAndTheUserMotorsGridsAndMovesToAnotherSet)
{
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    const int set = NvTarvikInfo::GetActiveSet(Drive());
    ASSERT_NE(set, 3);
    // Set 3's gear ratio differs from the active set's.
    std::string seven = "7";
    NvTarvikInfo::SetParameter(Drive(), seven, "NP121", 3);
    std::string two = "2";
    NvTarvikInfo::SetParameter(Drive(), two, "NP122", 3);
    testsupport::ProcessEvents(50);

    QWidget* page = Show(wizard, NvCfgWizSheetKEL::kPage2_0);
    auto* picture = Control<QLabel>(page, setup::kGearPicture);
    auto* motor = Control<NvGridPar>(page, setup::kGearMp1Grid);
    auto* gp2 = Control<NvGridPar>(page, setup::kGearGp2Grid);
    auto* np116 = Control<NvGridPar>(page, setup::kGearNp116Grid);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(motor, nullptr);
    ASSERT_NE(gp2, nullptr);
    ASSERT_NE(np116, nullptr);
    ASSERT_NE(motor->Cell(0, 1), nullptr);
    EXPECT_EQ(motor->Cell(0, 1)->Enabled, 0);
    // A catalogue motor: GP2 and NP116 are the catalogue's.
    ASSERT_NE(GridValue(page, setup::kGearMp1Grid).substr(0, 1), "0");
    EXPECT_FALSE(gp2->isEnabled());
    EXPECT_FALSE(np116->isEnabled());

    {
        SCOPED_TRACE("the picture follows NP121 against NP122");
        const struct {
            int grid;
            const char* value;
            int bitmap;
        } edits[] = {
            {setup::kGearNp121Grid, "3", 0},
            {setup::kGearNp122Grid, "1", 169},
            {setup::kGearNp122Grid, "3", 167},
            {setup::kGearNp121Grid, "1", 168},
        };
        for (const auto& edit : edits) {
            SCOPED_TRACE(edit.value);
            Control<NvGridPar>(page, edit.grid)->SetValue(edit.value, -1);
            testsupport::ProcessEvents(50);
            if (edit.bitmap) {
                EXPECT_TRUE(testsupport::ProcessEventsUntil(
                    [&] { return picture->property("bitmap").toInt() == edit.bitmap; }, kDeadlineMs));
            }
        }
        EXPECT_EQ(DriveValue(set ? "NP121." + std::to_string(set) : "NP121"), "1");
    }
    {
        SCOPED_TRACE("a user motor: GP2 enabled, NP116 by GP2");
        std::string user = "0";
        NvTarvikInfo::SetParameter(Drive(), user, "MP1", set);
        ASSERT_EQ(GridValue(page, setup::kGearMp1Grid), "0");
        const struct {
            const char* gp2;
            bool np116;
        } feedbacks[] = {{"5", false}, {"1", true}, {"0", false}, {"3", true}};
        for (const auto& feedback : feedbacks) {
            SCOPED_TRACE(feedback.gp2);
            gp2->SetValue(feedback.gp2, -1);
            EXPECT_TRUE(testsupport::ProcessEventsUntil(
                [&] { return gp2->isEnabled() && np116->isEnabled() == feedback.np116; }, kDeadlineMs));
        }
        // The motor's value cell stays closed to edits, also after the
        // window was disabled and enabled again.
        EXPECT_EQ(motor->Cell(0, 1)->Enabled, 0);
        wizard->window()->setEnabled(false);
        testsupport::ProcessEvents();
        wizard->window()->setEnabled(true);
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return motor->Cell(0, 1)->Enabled == 0; }, kDeadlineMs));
        EXPECT_TRUE(gp2->isEnabled());
    }
    {
        SCOPED_TRACE("set 3: the gear grids move, the motor's stay");
        NvTarvikInfo::SetActiveSet(Drive(), 3);
        auto* np121 = Control<NvGridPar>(page, setup::kGearNp121Grid);
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return np121->Set() == 3; }, kDeadlineMs));
        for (int id : setup::kGearSetGrids) {
            EXPECT_EQ(Control<NvGridPar>(page, id)->Set(), 3) << id;
        }
        for (int id : {setup::kGearMp1Grid, setup::kGearGp2Grid, setup::kGearNp116Grid}) {
            EXPECT_EQ(Control<NvGridPar>(page, id)->Set(), set) << id;
        }
        EXPECT_EQ(GridValue(page, setup::kGearNp121Grid), "7");
        EXPECT_EQ(np121->GetCellText(0, np121->ValueColumn()), "7");
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return picture->property("bitmap").toInt() == 169; },
                                                    kDeadlineMs));
        // Set 3's gear ratio is edited there.
        Control<NvGridPar>(page, setup::kGearNp122Grid)->SetValue("9", -1);
        EXPECT_EQ(DriveValue("NP122.3"), "9");
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return picture->property("bitmap").toInt() == 168; },
                                                    kDeadlineMs));
    }
}

TEST_F(CfgWizPage1, RefusedWritesPutTheCombosBackAtOnce)
{
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    QWidget* page = Show(wizard, NvCfgWizSheetKEL::kPage1);
    auto* mode = Control<QComboBox>(page, setup::kWizAp1ModeCombo);
    auto* direction = Control<QComboBox>(page, setup::kWizAp1Bit3Combo);
    auto* pp76 = Control<QComboBox>(page, setup::kWizPp76Combo);
    auto* lp143 = Control<QComboBox>(page, setup::kWizLp143Combo);
    ASSERT_EQ(mode->currentIndex(), 1);
    ASSERT_EQ(pp76->currentIndex(), 1);
    drivesim::DriveFaults faults;
    faults.refusedNames = {"AP1", "PP76"};
    shell.Simulators().Get("kel-axis")->SetFaults(faults);

    // Each write is refused: the combo shows what stayed, its enables with it.
    Choose(mode, 0);
    EXPECT_EQ(mode->currentIndex(), 1);
    EXPECT_TRUE(direction->isEnabled());
    Choose(direction, 1);
    EXPECT_EQ(direction->currentIndex(), 0);
    Choose(pp76, 3);
    EXPECT_EQ(pp76->currentIndex(), 1);
    EXPECT_FALSE(lp143->isEnabled());
    shell.Simulators().Get("kel-axis")->SetFaults({});
    EXPECT_EQ(DriveValue("AP1"), "3");
    EXPECT_EQ(DriveValue("PP76"), "65");
    EXPECT_EQ(wizard->HomingPageInSheet(), setup::HomingPage::Page4);
}

TEST_F(CfgWizPage1, RefreshesAndSetChangesWriteNothing)
{
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    Show(wizard, NvCfgWizSheetKEL::kPage1);
    Show(wizard, NvCfgWizSheetKEL::kPage2_0);
    std::mutex lock;
    std::vector<std::string> writes;
    shell.Simulators().Get("kel-axis")->SetLog([&](const std::string& line) {
        const std::lock_guard<std::mutex> hold(lock);
        if (line.find(" write ") != std::string::npos)
            writes.push_back(line);
    });
    win::SendMessage(wizard->Id(), win::WM_APPNOTIFY, APPN_VALUESREAD, 0);
    NvTarvikInfo::SetActiveSet(Drive(), 2);
    auto* np121 = Control<NvGridPar>(&wizard->Page(NvCfgWizSheetKEL::kPage2_0), setup::kGearNp121Grid);
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return np121->Set() == 2; }, kDeadlineMs));
    Show(wizard, NvCfgWizSheetKEL::kPage1);
    win::SendMessage(wizard->Id(), win::WM_APPNOTIFY, APPN_VALUESREAD, 0);
    testsupport::ProcessEvents(50);
    {
        const std::lock_guard<std::mutex> hold(lock);
        EXPECT_TRUE(writes.empty()) << writes.front();
    }
    // The log hears a choice's write.
    Choose(Control<QComboBox>(&wizard->Page(NvCfgWizSheetKEL::kPage1), setup::kWizLp143Combo), 1);
    shell.Simulators().Get("kel-axis")->SetLog({});
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_NE(writes[0].find("LP143"), std::string::npos) << writes[0];
}

TEST_F(CfgWizPage1, EveryTextIsInEveryLanguageAndWhole)
{
    testsupport::TextList list;
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11})
        list.texts.push_back({{32, index}, 0});
    list.texts.push_back({{35, 0}, 0});
    list.texts.push_back({{40, 0}, 0});
    for (int id : setup::kAp1ModeStrings)
        list.strings.push_back({id, 0});
    for (int id : setup::kAp1Bit3Strings)
        list.strings.push_back({id, 0});
    list.dialogs = {{164, {0, setup::kAp1Bit3Label, 1293, 1296, 1102}}, {166, {0, 1302, 1127, 1303, 1108, 1667, 1670}}};
    testsupport::ExpectTextsInEveryLanguage(list);

    const struct {
        NvCfgWizSheetKEL::PageIndex page;
        const char* name;
    } looks[] = {{NvCfgWizSheetKEL::kPage1, "cfgwiz-page1"}, {NvCfgWizSheetKEL::kPage2_0, "cfgwiz-page2-0"}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        testsupport::WindowInLanguage window;
        window.open = [&]() -> QWidget* {
            NvCfgWizSheetKEL* wizard = Open();
            return wizard ? wizard->window() : nullptr;
        };
        window.prepare = [&](QWidget*) {
            if (NvCfgWizSheetKEL* wizard = Wizard())
                Show(wizard, look.page);
        };
        window.close = [&](QWidget*) {
            shell.Frame().OnCommand(ID_CONFIGURATION);
            testsupport::ProcessEventsUntil([] { return Wizard() == nullptr; }, kDeadlineMs);
        };
        testsupport::ExpectWholeTextsInEachLanguage(window, look.name);
    }
}

}  // namespace
