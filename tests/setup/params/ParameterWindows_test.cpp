// The three windows in the running program: the wizard's pages, check boxes
// and refresh; each window opened by its command, closed by 57602 with its
// slot cleared and closed by a lost connection where its class needs one;
// screenshots and no cut texts in the three languages.
#include "tests/setup/params/ParamsFixture.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include "setup/ui/CComboInListView.h"
#include "platform/vcom/LineTiming.h"
#include "setup/model/CGrupo.h"
#include "setup/params/CParameterConfigurationView.h"
#include "setup/params/CVariableConfigurationView.h"
#include "setup/params/NvParWiz.h"
#include "setup/params/ParamsTexts.h"
#include "setup/ui/WindowSupport.h"
#include "setup/grid/NvGridPar.h"
#include "tests/setup/app/DropDownTestSupport.h"
#include "tests/setup/grid/GridTestSupport.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using paramstest::ParamsShell;
using testsupport::FindControl;

QWidget* OpenWindow(ParamsShell& shell, int command, int slot)
{
    shell.shell.Frame().OnCommand(command);
    testsupport::ProcessEvents(50);
    const win::WindowId id = shell.Drive().GetDocWindow(slot);
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* window = dynamic_cast<win::qt::QtWindow*>(widget); window && window->Id() == id && id != 0)
            return widget;
    return nullptr;
}

struct WindowCase {
    const char* name;
    int command;
    int slot;
};
const WindowCase kWindows[] = {
    {"ParameterView", ID_PARAMETER_VIEW, 0},
    {"VariableView", ID_VARIABLE_VIEW, 1},
    {"ParameterWizard", ID_PARAMETER_WIZARD, 10},
};

TEST(ParameterWindows, ScreenshotsAndNoCutTextsInThreeLanguages)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    NvTarvikInfo::SetAccessLevel(NvTarvikInfo::GetCurrentDrive(), 2);
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.name);
        testsupport::ExpectWholeTextsInEachLanguage(
            {[&]() -> QWidget* {
                 QWidget* window = OpenWindow(shell, c.command, c.slot);
                 return window && window->parentWidget() ? window->parentWidget() : window;
             },
             {},
             [&](QWidget*) {
                 // 57602 closes it and clears its slot.
                 win::SendMessage(shell.Drive().GetDocWindow(c.slot), win::WM_APPNOTIFY, ID_FILE_CLOSE, 0);
                 testsupport::ProcessEvents(50);
                 EXPECT_FALSE(win::IsWindow(shell.Drive().GetDocWindow(c.slot)));
             }},
            c.name);
    }
}

TEST(ParameterWindows, ReloadTextsTakesTheNewLanguage)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    testsupport::UseLanguage("ENGLISH");
    for (const WindowCase& c : kWindows)
        ASSERT_NE(OpenWindow(shell, c.command, c.slot), nullptr) << c.name;
    testsupport::UseLanguage("CASTELLANO");
    NvTarvikInfo::Notify(APPN_LANGUAGE, 0);
    testsupport::ProcessEvents(50);
    auto* parameters = shell.Find<CParameterConfigurationView>();
    auto* variables = shell.Find<CVariableConfigurationView>();
    auto* wizard = shell.Find<NvParWiz>();
    ASSERT_TRUE(parameters && variables && wizard);
    const auto title = [](QWidget* view, int id, int column) {
        return win::qt::FromQString(
            FindControl<QTableView>(view, id)->model()->headerData(column, Qt::Horizontal).toString());
    };
    EXPECT_EQ(win::qt::FromQString(parameters->windowTitle()), NvTarvikInfo::GetText(2, 9));
    EXPECT_EQ(title(parameters, 1021, 0), NvTarvikInfo::GetText(11, 9));
    EXPECT_EQ(title(variables, 1037, 2), NvTarvikInfo::GetText(3, 11));
    EXPECT_EQ(win::qt::FromQString(wizard->Sheet().tabText(0)), NvTarvikInfo::GetText(0, 43));
    EXPECT_EQ(NvTarvikInfo::GetText(0, 43), "Entradas");
    testsupport::UseLanguage("ENGLISH");
}

TEST(ParameterWindows, ALostConnectionClosesTheVariableViewAndTheWizardOnly)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    for (const WindowCase& c : kWindows)
        ASSERT_NE(OpenWindow(shell, c.command, c.slot), nullptr) << c.name;
    NvTarvikInfo::Disconnect();
    ASSERT_TRUE(shell.shell.WaitDisconnected());
    testsupport::ProcessEvents(50);
    EXPECT_TRUE(win::IsWindow(shell.Drive().GetDocWindow(0)));
    EXPECT_FALSE(win::IsWindow(shell.Drive().GetDocWindow(1)));
    EXPECT_FALSE(win::IsWindow(shell.Drive().GetDocWindow(10)));
}

TEST(ParameterWindows, WizardPagesBindWhenShownRefreshOnValuesAndShowTheStoredFlag)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    ASSERT_NE(OpenWindow(shell, ID_PARAMETER_WIZARD, 10), nullptr);
    auto* wizard = shell.Find<NvParWiz>();
    ASSERT_NE(wizard, nullptr);
    ASSERT_EQ(wizard->PageCount(), 6);
    EXPECT_TRUE(wizard->Page(0).IsBound());
    EXPECT_FALSE(wizard->Page(2).IsBound());
    EXPECT_EQ(win::qt::FromQString(wizard->Sheet().tabText(2)), NvTarvikInfo::GetText(0, 45));

    // IP6 as stored sets or clears check box 1101; any other text shows it
    // neither on nor off.
    CParametro* ip6 = NvTarvikInfo::GetGroups(NvTarvikInfo::GetCurrentDrive())->FindItem("IP6");
    ASSERT_NE(ip6, nullptr);
    QCheckBox* check = wizard->Page(0).CheckBox();
    ASSERT_EQ(check->objectName(), QStringLiteral("1101"));
    ip6->SetValueText("1", true, 0);
    win::SendMessage(wizard->Id(), win::WM_APPNOTIFY, APPN_VALUESREAD, 100);
    EXPECT_TRUE(check->isChecked());
    ip6->SetValueText("0", true, 0);
    win::SendMessage(wizard->Id(), win::WM_APPNOTIFY, APPN_VALUESREAD, 100);
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(wizard->Page(2).IsBound());  // pages not shown yet stay unbound

    // A click writes IP6 to the drive.
    check->click();
    testsupport::ProcessEvents(20);
    EXPECT_EQ(shell.DriveValue("IP6"), "1");
    EXPECT_TRUE(check->isChecked());
    // A refused write shows the stored value again.
    shell.Simulator().With([](drivesim::DriveModel& model) {
        drivesim::DriveFaults faults;
        faults.refusedNames = {"IP6"};
        model.SetFaults(faults);
    });
    check->click();
    testsupport::ProcessEvents(20);
    EXPECT_EQ(ip6->GetValueText(true, 0), "1");
    EXPECT_TRUE(check->isChecked());
    EXPECT_FALSE(shell.boxes.texts.empty());
    // And from a cleared box: the refused "1" leaves it cleared.
    ip6->SetValueText("0", true, 0);
    win::SendMessage(wizard->Id(), win::WM_APPNOTIFY, APPN_VALUESREAD, 100);
    ASSERT_FALSE(check->isChecked());
    shell.boxes.texts.clear();
    check->click();
    testsupport::ProcessEvents(20);
    EXPECT_EQ(shell.boxes.texts.size(), 1u);
    EXPECT_EQ(ip6->GetValueText(true, 0), "0");
    EXPECT_FALSE(check->isChecked());

    // Showing a page binds it; the last page reads its variable with it.
    wizard->Sheet().setCurrentIndex(5);
    testsupport::ProcessEvents(20);
    EXPECT_TRUE(wizard->Page(5).IsBound());
    WizardGrid* kv41 = wizard->Page(5).Grid("KV41");
    ASSERT_NE(kv41, nullptr);
    EXPECT_NE(kv41->Widget()->objectName(), QString());
}

TEST(ParameterWindows, WizardOptionGridsWriteTheOptionPickedInTheirList)
{
    using testsupport::PickBy;
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    NvTarvikInfo::SetAccessLevel(NvTarvikInfo::GetCurrentDrive(), 2);
    ASSERT_NE(OpenWindow(shell, ID_PARAMETER_WIZARD, 10), nullptr);
    auto* wizard = shell.Find<NvParWiz>();
    ASSERT_NE(wizard, nullptr);
    // The first grid of a listed parameter on the first page.
    NvGridPar* grid = nullptr;
    for (NvGridPar* candidate : wizard->findChildren<NvGridPar*>()) {
        const GridCell_st* cell = candidate->Cell(0, candidate->ValueColumn());
        if (candidate->isVisible() && cell && cell->Type == GCT_COMBO && cell->Enabled && candidate->Options().size() > 1) {
            grid = candidate;
            break;
        }
    }
    ASSERT_NE(grid, nullptr) << "the first page shows a listed parameter";
    CParametro* item = NvTarvikInfo::GetGroups(NvTarvikInfo::GetCurrentDrive())->FindItem(grid->Name());
    ASSERT_NE(item, nullptr);
    for (PickBy how : {PickBy::Enter, PickBy::Mouse}) {
        SCOPED_TRACE(how == PickBy::Enter ? "Enter" : "mouse");
        const std::string before = grid->GetCellText(0, grid->ValueColumn());
        const auto at = std::find(grid->Options().begin(), grid->Options().end(), before);
        ASSERT_NE(at, grid->Options().end());
        const int pick = static_cast<int>((at - grid->Options().begin() + 1) % grid->Options().size());
        gridtest::Focus(grid);
        gridtest::ClickCell(grid, 0, grid->ValueColumn());
        auto* combo = gridtest::OpenEditor<CComboInListView>(grid, NvGridCtrl::kComboEditorId);
        ASSERT_NE(combo, nullptr);
        testsupport::PickInOpenList(combo, pick, how);
        testsupport::ProcessEvents(20);
        EXPECT_EQ(grid->GetCellText(0, grid->ValueColumn()), grid->Options()[static_cast<size_t>(pick)]);
        const std::string name = item->HasSets() ? grid->Name() + "." + std::to_string(grid->Set()) : grid->Name();
        EXPECT_EQ(shell.DriveValue(name), item->GetValueText(false, grid->Set()));
        EXPECT_NE(grid->GetCellText(0, grid->ValueColumn()), before);
    }
}

TEST(ParameterWindows, WizardFlagWhoseWriteGotNoAnswerShowsWhatTheDriveHolds)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    ASSERT_NE(OpenWindow(shell, ID_PARAMETER_WIZARD, 10), nullptr);
    auto* wizard = shell.Find<NvParWiz>();
    ASSERT_NE(wizard, nullptr);
    QCheckBox* check = wizard->Page(0).CheckBox();
    ASSERT_NE(check, nullptr);
    CParametro* ip6 = NvTarvikInfo::GetGroups(NvTarvikInfo::GetCurrentDrive())->FindItem("IP6");
    ASSERT_NE(ip6, nullptr);
    ip6->SetValueText("0", true, 0);
    shell.Simulator().With([](drivesim::DriveModel& model) { model.SetValue("IP6", "0"); });
    win::SendMessage(wizard->Id(), win::WM_APPNOTIFY, APPN_VALUESREAD, 100);
    ASSERT_EQ(check->checkState(), Qt::Unchecked);

    // The answer lost, the read back answered: the drive took the "1".
    drivesim::DriveFaults faults;
    faults.loseAnswers = vcom::kAttempts;
    shell.Simulator().SetFaults(faults);
    shell.boxes.texts.clear();
    check->click();
    testsupport::ProcessEvents(50);
    EXPECT_EQ(shell.DriveValue("IP6"), "1");
    EXPECT_EQ(ip6->GetValueText(true, 0), "1");
    EXPECT_EQ(check->checkState(), Qt::Checked);
    EXPECT_EQ(shell.boxes.texts.size(), 1u);

    // Nothing answers: the drive holds "0" again, but the program cannot know.
    faults.loseAnswers = -1;
    shell.Simulator().SetFaults(faults);
    check->click();
    testsupport::ProcessEvents(50);
    shell.Simulator().SetFaults({});
    EXPECT_EQ(shell.DriveValue("IP6"), "0");
    EXPECT_EQ(ip6->GetValueText(true, 0), "-");
    EXPECT_EQ(check->checkState(), Qt::PartiallyChecked);

    // A click from there writes "1", and the box is a two-state box again.
    check->click();
    testsupport::ProcessEvents(50);
    EXPECT_EQ(shell.DriveValue("IP6"), "1");
    EXPECT_EQ(check->checkState(), Qt::Checked);
    EXPECT_FALSE(check->isTristate());
}

TEST(ParameterWindows, WizardTables)
{
    EXPECT_EQ(CheckStateOfText("1"), 1);
    EXPECT_EQ(CheckStateOfText("0"), 0);
    EXPECT_EQ(CheckStateOfText("2"), -1);
    EXPECT_EQ(CheckStateOfText("-"), -1);
    EXPECT_EQ(CutBeforeFirstDigit("Parameter wizard1"), "Parameter wizard");
    EXPECT_EQ(CutBeforeFirstDigit("Parameter wizard"), "Parameter wizard");
    // Every page: its dialog, its title table, grids and controls as laid down.
    const std::vector<WizardPageSpec>& pages = WizardPages();
    ASSERT_EQ(pages.size(), 6u);
    const int dialogs[] = {384, 383, 161, 385, 386, 387};
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].dialog, dialogs[i]);
        EXPECT_EQ(pages[i].titleTable, 43 + static_cast<int>(i));
    }
    EXPECT_STREQ(pages[0].checkParameter, "IP6");
    EXPECT_STREQ(pages[2].checkParameter, "OP6");
    EXPECT_STREQ(pages[5].checkParameter, "GP15");
    EXPECT_TRUE(pages[5].refreshReadsVariables);
    EXPECT_EQ(pages[5].refreshControl, 0);
}

}  // namespace
