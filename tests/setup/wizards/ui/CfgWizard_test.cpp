// The configuration wizard on the simulated KEL axis: opened and closed by
// its command, the slot rules, the frame's toolbar and set combo, the
// homing page by AP1, 35020 for the wizard's drive and for another one, and
// the wizard across a disconnect.
#include "setup/wizards/ui/CfgWizard.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/NvGridMotor.h"
#include "setup/grid/NvGridOfItems.h"
#include "setup/grid/NvGridPar.h"
#include "setup/grid/GridCells.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/NvButton.h"
#include "setup/model/DriveArray.h"
#include "setup/ui/MotorDialogs.h"
#include "setup/ui/NvTBarParametros.h"
#include "setup/wizards/ui/SetupWindows.h"
#include "tests/setup/app/ShellFixture.h"
#include "tests/support/qt/BoxAnswerer.h"
#include "tests/support/qt/LanguageTestSupport.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QComboBox>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

class CfgWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSetupWindows();
        ASSERT_TRUE(shell.Start());
        ASSERT_TRUE(shell.WaitConnected());
    }
    void TearDown() override
    {
        shell.Simulators().Get("kel-axis")->SetLog({});
        SetMotorDialogService(nullptr);
    }
    void Listen()
    {
        shell.Simulators().Get("kel-axis")->SetLog([this](const std::string& line) {
            const std::lock_guard<std::mutex> hold(lock);
            heard.push_back(line);
        });
    }
    bool Heard(const std::string& part)
    {
        const std::lock_guard<std::mutex> hold(lock);
        return std::any_of(heard.begin(), heard.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    // Stores a value as a page would; the core posts 35002.
    static void Store(const std::string& name, std::string value)
    {
        NvTarvikInfo::SetParameter(Drive(), value, name, 0);
        testsupport::ProcessEvents(50);
    }
    static void Trigger(QWidget* toolbar, int id)
    {
        for (QAction* action : toolbar->actions())
            if (action->objectName() == QString::number(id)) {
                ASSERT_TRUE(action->isEnabled()) << id;
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no button " << id;
    }
    template <typename T>
    static T* Control(QWidget* page, int id)
    {
        return page->findChild<T*>(QString::number(id));
    }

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
    std::mutex lock;
    std::vector<std::string> heard;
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
    // WM_CLOSE closes the frame too, and frees the slot.
    wizard = Open();
    ASSERT_NE(wizard, nullptr);
    win::SendMessage(wizard->Id(), win::WM_CLOSE, 0, 0);
    EXPECT_TRUE(apptest::ShellFixture::WaitUntil([] { return Wizard() == nullptr; }));
    EXPECT_EQ(Slot(), 0u);
}

TEST_F(CfgWizard, FrameCommandsRunThroughTheCommandBarOnTheCurrentDrive)
{
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    auto* frame = dynamic_cast<NvCfgWizFrm*>(FrameOfView(wizard));
    ASSERT_NE(frame, nullptr);
    Listen();
    // GC10's question whether to store the motor parameters: No.
    testsupport::BoxAnswerer boxes;
    boxes.Queue(QMessageBox::No);
    // GC1 and GC4 by their buttons; 32983 runs GC10, which this drive has.
    const struct {
        int command;
        const char* heard;
    } commands[] = {{setup::kCmdSaveParameters, "GC1"}, {setup::kCmdRunGC4, "GC4"}, {setup::kCmdInitParameters, "GC10"}};
    for (const auto& c : commands) {
        Trigger(frame->ToolBar(), c.command);
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return Heard(c.heard); }, 20000)) << c.heard;
        EXPECT_TRUE(testsupport::ProcessEventsUntil([] { return NvTarvikInfo::GetTaskCount() == 0; }, 20000));
    }
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return !boxes.texts.empty(); }, 20000));
}

// The set of each grid of a page, by control id.
std::map<int, int> GridSets(QWidget* page)
{
    std::map<int, int> sets;
    for (NvGridPar* grid : page->findChildren<NvGridPar*>())
        sets[grid->objectName().toInt()] = grid->Set();
    return sets;
}

TEST_F(CfgWizard, SetComboChoosesTheActiveSetAndFollowsAChoiceMadeElsewhere)
{
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    auto* frame = dynamic_cast<NvCfgWizFrm*>(FrameOfView(wizard));
    QComboBox* sets = frame->ToolBar()->Combo();
    ASSERT_TRUE(sets->isEnabled());
    for (NvCfgWizSheetKEL::PageIndex index :
         {NvCfgWizSheetKEL::kPage2_0, NvCfgWizSheetKEL::kPage2_1, NvCfgWizSheetKEL::kPage3}) {
        wizard->Sheet().setCurrentIndex(wizard->Sheet().indexOf(&wizard->Page(index)));
        testsupport::ProcessEvents(20);
    }
    EXPECT_EQ(win::qt::FromQString(sets->itemText(3)), Cp1252Bytes(TableText(9, 3)) + " 3");
    sets->setCurrentIndex(3);
    emit sets->activated(3);
    testsupport::ProcessEvents(50);
    EXPECT_EQ(NvTarvikInfo::GetActiveSet(Drive()), 3);
    // The set-bound grids of the three pages follow it; the motor page's stay.
    const std::map<int, int> gear = GridSets(&wizard->Page(NvCfgWizSheetKEL::kPage2_0));
    for (int id : {1304, 1307, 1310})
        EXPECT_EQ(gear.at(id), 3) << id;
    for (const auto& [id, set] : GridSets(&wizard->Page(NvCfgWizSheetKEL::kPage2_1)))
        EXPECT_EQ(set, 3) << id;
    const std::map<int, int> limits = GridSets(&wizard->Page(NvCfgWizSheetKEL::kPage3));
    for (int id : {1670, 1105, 1102, 1100})
        EXPECT_EQ(limits.at(id), 3) << id;
    EXPECT_EQ(GridSets(&wizard->Page(NvCfgWizSheetKEL::kMotor)).at(setup::kMp1Grid), 0);
    NvTarvikInfo::SetActiveSet(Drive(), 5);
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return sets->currentIndex() == 5; }, 20000));
}

TEST_F(CfgWizard, ActiveSetMovesTheSetBoundGridsOfThePagesShownSoFar)
{
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    const int own = Drive();
    // Pages 2.0 and 3 shown (bound on set 0); page 2.1 not yet.
    for (NvCfgWizSheetKEL::PageIndex index : {NvCfgWizSheetKEL::kPage2_0, NvCfgWizSheetKEL::kPage3}) {
        wizard->Sheet().setCurrentIndex(wizard->Sheet().indexOf(&wizard->Page(index)));
        testsupport::ProcessEvents(20);
    }
    QWidget* gear = &wizard->Page(NvCfgWizSheetKEL::kPage2_0);
    QWidget* limits = &wizard->Page(NvCfgWizSheetKEL::kPage3);
    QWidget* feedback = &wizard->Page(NvCfgWizSheetKEL::kPage2_1);
    ASSERT_EQ(GridSets(gear).count(1304), 1u);
    const std::map<int, int> feedbackBefore = GridSets(feedback);

    // Another drive's set changes nothing.
    win::SendMessage(wizard->Id(), win::WM_APPNOTIFY, APPN_ACTIVESET, ((own + 1) << 16) | 4);
    for (const auto& [id, set] : GridSets(gear))
        EXPECT_EQ(set, 0) << id;

    // The wizard's own drive: gear ratio and limits move, the rest stays.
    win::SendMessage(wizard->Id(), win::WM_APPNOTIFY, APPN_ACTIVESET, (own << 16) | 3);
    const std::map<int, int> moved = GridSets(gear);
    for (int id : {1304, 1307, 1310})
        EXPECT_EQ(moved.at(id), 3) << id;
    for (int id : {1107, 1665, 1666})
        EXPECT_EQ(moved.at(id), 0) << id;
    const std::map<int, int> limitSets = GridSets(limits);
    for (int id : {1670, 1105, 1102, 1100})
        EXPECT_EQ(limitSets.at(id), 3) << id;
    // A page never shown was not bound by it.
    EXPECT_EQ(GridSets(feedback), feedbackBefore);
    EXPECT_EQ(GridSets(&wizard->Page(NvCfgWizSheetKEL::kMotor)).at(setup::kMp1Grid), 0);
}

TEST_F(CfgWizard, HomingTabFollowsAp1AsItIsStored)
{
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    ASSERT_EQ(DriveValue("AP1"), "3");
    EXPECT_EQ(wizard->HomingPageInSheet(), setup::HomingPage::Page4);
    const struct {
        const char* ap1;
        setup::HomingPage page;
    } steps[] = {{"10", setup::HomingPage::Page4_1}, {"2", setup::HomingPage::Page4_1}, {"11", setup::HomingPage::Page4},
                 {"5", setup::HomingPage::Page4}};
    for (const auto& step : steps) {
        Store("AP1", step.ap1);
        EXPECT_EQ(DriveValue("AP1"), step.ap1);
        EXPECT_EQ(wizard->HomingPageInSheet(), step.page) << step.ap1;
        ASSERT_EQ(wizard->Sheet().count(), 7);
        // Always the last tab, with its text set again.
        EXPECT_EQ(wizard->Sheet().widget(6), &wizard->Page(step.page == setup::HomingPage::Page4
                                                               ? NvCfgWizSheetKEL::kPage4
                                                               : NvCfgWizSheetKEL::kPage4_1));
        EXPECT_EQ(wizard->Sheet().tabText(6), TableText(35, 0));
    }
}

TEST_F(CfgWizard, MotorPageAppliesTheEntryItShows)
{
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    QWidget* page = &wizard->Page(NvCfgWizSheetKEL::kMotor);
    auto* choice = Control<QComboBox>(page, setup::kMotorChoiceCombo);
    auto* motor = Control<NvGridMotor>(page, setup::kMotorGrid);
    auto* items = Control<NvGridOfItems>(page, setup::kMotorItemsGrid);
    auto* apply = Control<NvButton>(page, setup::kMotorApply);
    ASSERT_TRUE(choice && motor && items && apply);
    // V06.02, a synchronous motor: "..." and "USER".
    ASSERT_EQ(choice->count(), 2);
    EXPECT_EQ(choice->currentText(), "...");
    EXPECT_TRUE(motor->isEnabled());
    ASSERT_GT(items->GetRowCount(), 3);
    EXPECT_EQ(items->Binding(items->GetRowCount() - 1)->name, "CP8");
    const std::string code = DriveValue("MP1");
    std::string composed;
    motor->GetCode(&composed);
    EXPECT_EQ(composed, code);

    // USER writes "0": the motor grid goes off, the motor parameters can be edited.
    choice->setCurrentIndex(1);
    emit choice->activated(1);
    EXPECT_FALSE(motor->isEnabled());
    EXPECT_EQ(apply->GetToolTipText(), "MP1= 0");
    apply->click();
    testsupport::ProcessEvents(50);
    EXPECT_EQ(DriveValue("MP1"), "0");
    EXPECT_EQ(choice->currentText(), "USER");
    EXPECT_FALSE(motor->isEnabled());
    EXPECT_EQ(items->Cell(0, 1)->Enabled, 1);

    // "..." writes the code the motor grid composes.
    choice->setCurrentIndex(0);
    emit choice->activated(0);
    EXPECT_TRUE(motor->isEnabled());
    EXPECT_EQ(apply->GetToolTipText(), "MP1= " + code);
    apply->click();
    testsupport::ProcessEvents(50);
    EXPECT_EQ(DriveValue("MP1"), code);
    EXPECT_EQ(choice->currentText(), "...");
    EXPECT_EQ(items->Cell(0, 1)->Enabled, 0);
}

TEST_F(CfgWizard, StaysOpenAcrossADisconnectAndShowsTheValuesOfTheNextConnection)
{
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    const win::WindowId id = wizard->Id();
    NvTarvikInfo::Disconnect();
    ASSERT_TRUE(shell.WaitDisconnected());
    EXPECT_EQ(Wizard(), wizard);
    EXPECT_EQ(Slot(), id);
    shell.Simulators().Get("kel-axis")->With([](drivesim::DriveModel& model) { model.SetValue("MP1", "0"); });
    shell.Frame().OnCommand(ID_CONNECT);
    ASSERT_TRUE(shell.WaitConnected());
    EXPECT_EQ(Wizard(), wizard);
    std::string shown;
    Control<NvGridPar>(&wizard->Page(NvCfgWizSheetKEL::kMotor), setup::kMp1Grid)->GetValueText(&shown);
    EXPECT_EQ(shown, "0");
    EXPECT_EQ(Control<QComboBox>(&wizard->Page(NvCfgWizSheetKEL::kMotor), setup::kMotorChoiceCombo)->currentText(),
              "USER");
    // 57602 closes it and frees the slot.
    win::SendMessage(id, win::WM_APPNOTIFY, ID_FILE_CLOSE, 0);
    EXPECT_TRUE(apptest::ShellFixture::WaitUntil([] { return Wizard() == nullptr; }));
    EXPECT_EQ(Slot(), 0u);
}

TEST_F(CfgWizard, FrameSheetAndMotorPageShowTheirWholeTextsInEveryLanguage)
{
    testsupport::TextList list;
    list.strings = {{setup::kCmdSaveParameters, 0}, {setup::kCmdInitParameters, 0}, {setup::kCmdRunGC4, 0}};
    for (const auto& [group, index] : std::vector<std::pair<int, int>>{
             {9, 3}, {10, 11}, {31, 0}, {32, 0}, {40, 0}, {41, 0}, {42, 0}, {34, 0}, {35, 0}})
        list.texts.push_back({{group, index}, 0});
    list.dialogs = {{165, {0, setup::kMotorChoiceCombo, setup::kMotorApply}}};
    list.toolbars = {setup::kCfgWizToolBar};
    testsupport::ExpectTextsInEveryLanguage(list);

    testsupport::WindowInLanguage window;
    window.open = [&]() -> QWidget* {
        NvCfgWizSheetKEL* wizard = Open();
        return wizard ? wizard->window() : nullptr;
    };
    window.close = [&](QWidget*) {
        shell.Frame().OnCommand(ID_CONFIGURATION);
        apptest::ShellFixture::WaitUntil([] { return Wizard() == nullptr; });
    };
    testsupport::ExpectWholeTextsInEachLanguage(window, "cfgwiz-frame-motor");
}

}  // namespace
