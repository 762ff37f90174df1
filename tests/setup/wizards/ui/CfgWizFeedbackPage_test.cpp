// Page 2.1 of the configuration wizard (external feedback) on the simulated
// KEL axis: GP10's switch, PP115's controls keeping the other bits, the
// encoder presets on the active set, the layouts and their pictures,
// NP118 written only after the user's own action, the move to another
// set, and the texts in every language.
#include "setup/wizards/ui/CfgWizard.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/NvGridPar.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/ItemRecord.h"
#include "setup/ui/MotorDialogs.h"
#include "setup/wizards/CfgWizFeedbackRules.h"
#include "setup/wizards/ui/SetupWindows.h"
#include "tests/setup/app/ShellFixture.h"
#include "tests/support/qt/BoxAnswerer.h"
#include "tests/support/qt/LanguageTestSupport.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace setup;

constexpr int kTab = NvCfgWizSheetKEL::kPage2_1;

class CfgWizFeedbackPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSetupWindows();
        ASSERT_TRUE(shell.Start());
        ASSERT_TRUE(shell.WaitConnected());
    }
    void TearDown() override
    {
        SetMotorDialogService(nullptr);
        // No write of the page was refused.
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    }

    static int Drive() { return NvTarvikInfo::GetCurrentDrive(); }
    static NvCfgWizSheetKEL* Wizard()
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<NvCfgWizSheetKEL*>(widget))
                return view;
        return nullptr;
    }
    // The wizard open on this page.
    CfgWizPage* Open()
    {
        shell.Frame().OnCommand(ID_CONFIGURATION);
        if (!testsupport::ProcessEventsUntil([] { return Wizard() != nullptr; }, 10000))
            return nullptr;
        Wizard()->Sheet().setCurrentIndex(kTab);
        testsupport::ProcessEvents();
        page_ = &Wizard()->Page(NvCfgWizSheetKEL::kPage2_1);
        return page_;
    }
    std::string DriveValue(const std::string& name)
    {
        std::string value;
        shell.Simulators().Get("kel-axis")->With([&](drivesim::DriveModel& model) { model.Read(name, value); });
        return value;
    }
    // Values stored through the core ("NP166.2": set 2), as another window
    // of the program would; each store posts 35002.
    void SetDriveValues(const std::vector<std::pair<std::string, std::string>>& values)
    {
        for (const auto& [name, value] : values) {
            std::string item;
            int set = 0;
            NvTarvikInfo::SplitSetSuffix(name, item, set);
            std::string text = value;
            NvTarvikInfo::SetParameter(Drive(), text, item, set);
            EXPECT_EQ(text, value) << name;
            EXPECT_EQ(DriveValue(name), value) << name;
        }
        testsupport::ProcessEvents();
    }
    bool WaitDrive(const std::string& name, const std::string& value)
    {
        return testsupport::ProcessEventsUntil([&] { return DriveValue(name) == value; }, 10000);
    }
    template <typename T = QWidget>
    T* Control(int id) const
    {
        return page_->findChild<T*>(QString::number(id));
    }
    bool Shown(int id) const { return Control(id) && !Control(id)->isHidden(); }
    bool Enabled(int id) const { return Control(id) && Control(id)->isEnabled(); }
    int Bitmap(int id) const { return Control<QLabel>(id)->property("bitmap").toInt(); }
    void Choose(int id, int entry)
    {
        auto* combo = Control<QComboBox>(id);
        combo->setCurrentIndex(entry);
        emit combo->activated(entry);
        testsupport::ProcessEvents();
    }
    void Click(int id)
    {
        Control<QCheckBox>(id)->click();
        testsupport::ProcessEvents();
    }
    // Types a value into a grid's value cell as the user does.
    void EditGrid(int id, const std::string& text)
    {
        NvGridPar* grid = page_->Grid(id);
        GridRect r;
        grid->GetCellRect(0, grid->ValueColumn(), &r);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        testsupport::ProcessEvents();
        QLineEdit* editor = nullptr;
        testsupport::ProcessEventsUntil([&] {
            for (QLineEdit* e : grid->findChildren<QLineEdit*>(QString::number(NvGridCtrl::kTextEditorId)))
                if (e->isVisible())
                    editor = e;
            return editor != nullptr;
        }, 10000);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromStdString(text));
        QTest::keyClick(editor, Qt::Key_Return);
        testsupport::ProcessEvents();
    }

    apptest::ShellFixture shell;
    testsupport::BoxAnswerer boxes;
    CfgWizPage* page_ = nullptr;
};

TEST_F(CfgWizFeedbackPage, Gp10SwitchWritesAndGovernsThePage)
{
    SetDriveValues({{"GP10", "0"}, {"PP115", "1"}});
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(page_->IsBound());
    EXPECT_FALSE(Control<QCheckBox>(kFbMasterCheck)->isChecked());
    for (int id : FeedbackMasterControls())
        EXPECT_FALSE(Enabled(id)) << id;

    Click(kFbMasterCheck);
    EXPECT_TRUE(WaitDrive("GP10", "1"));
    for (int id : {kFbGp10Grid, kFbLayoutCombo, kFbMarksCheck, kFbLinearPeriodGrid, kFbOwnNp118Check})
        EXPECT_TRUE(Enabled(id)) << id;
    Click(kFbMasterCheck);
    EXPECT_TRUE(WaitDrive("GP10", "0"));
    EXPECT_FALSE(Enabled(kFbLayoutCombo));
    EXPECT_TRUE(Enabled(kFbMasterCheck));
}

TEST_F(CfgWizFeedbackPage, Pp115ControlsChangeOnlyTheirBitAndChooseTheLinearPictures)
{
    // Bit 0 (linear) and bit 3, which this page does not name.
    SetDriveValues({{"GP10", "1"}, {"PP115", "9"}});
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Control<QComboBox>(kFbLayoutCombo)->currentIndex(), 0);
    EXPECT_FALSE(Shown(kFbEncoderCombo));
    EXPECT_FALSE(Shown(kFbLinearFixedGrid));
    EXPECT_TRUE(Shown(kFbLinearVariableGrid));
    EXPECT_EQ(Bitmap(kFbLinearPicture), kBitmapLinearPlain);
    EXPECT_FALSE(Enabled(kFbNegativeMarkCheck));

    Click(kFbMarksCheck);
    EXPECT_TRUE(WaitDrive("PP115", "11"));
    EXPECT_TRUE(Shown(kFbEncoderCombo));
    EXPECT_EQ(Control<QComboBox>(kFbEncoderCombo)->currentIndex(), kEncoderOwnEntry);
    EXPECT_TRUE(Shown(kFbLinearFixedGrid));
    EXPECT_TRUE(Shown(kFbLinearVariableGrid));
    EXPECT_FALSE(Shown(kFbRotaryFixedGrid));
    EXPECT_EQ(Bitmap(kFbLinearPicture), kBitmapLinearMarks);
    EXPECT_TRUE(Enabled(kFbNegativeMarkCheck));

    Click(kFbNegativeMarkCheck);
    EXPECT_TRUE(WaitDrive("PP115", "43"));
    EXPECT_TRUE(Control<QCheckBox>(kFbNegativeMarkCheck)->isChecked());

    Click(kFbMarksCheck);
    EXPECT_TRUE(WaitDrive("PP115", "41"));
    EXPECT_FALSE(Shown(kFbEncoderCombo));
    EXPECT_FALSE(Shown(kFbLinearFixedGrid));
    EXPECT_EQ(Bitmap(kFbLinearPicture), kBitmapLinearPlain);
    EXPECT_FALSE(Enabled(kFbNegativeMarkCheck));
}

TEST_F(CfgWizFeedbackPage, EncoderPresetsWriteTheActiveSetOnlyOnTheUsersChoice)
{
    NvTarvikInfo::SetActiveSet(Drive(), 2);
    SetDriveValues({{"GP10", "1"}, {"PP115", "3"}, {"NP166.2", "500"}, {"NP165.2", "501"}, {"NP166.0", "700"},
                    {"NP165.0", "701"}});
    ASSERT_NE(Open(), nullptr);
    // Opening writes nothing.
    EXPECT_EQ(DriveValue("NP166.2"), "500");
    EXPECT_EQ(DriveValue("NP165.2"), "501");
    const int markGrids[] = {kFbLinearFixedGrid, kFbLinearVariableGrid, kFbRotaryFixedGrid, kFbRotaryVariableGrid};
    for (int id : markGrids)
        EXPECT_TRUE(Enabled(id)) << id;

    Choose(kFbEncoderCombo, 2);
    EXPECT_TRUE(WaitDrive("NP166.2", "2000"));
    EXPECT_TRUE(WaitDrive("NP165.2", "2001"));
    EXPECT_EQ(DriveValue("NP166"), "700");
    EXPECT_EQ(DriveValue("NP165"), "701");
    // The refresh that follows keeps the choice.
    testsupport::ProcessEvents();
    EXPECT_EQ(Control<QComboBox>(kFbEncoderCombo)->currentIndex(), 2);
    for (int id : markGrids)
        EXPECT_FALSE(Enabled(id)) << id;

    SetDriveValues({{"NP166.2", "333"}});
    Choose(kFbEncoderCombo, 3);
    testsupport::ProcessEvents();
    EXPECT_EQ(DriveValue("NP166.2"), "333");
    EXPECT_EQ(DriveValue("NP165.2"), "2001");
    for (int id : markGrids)
        EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(CfgWizFeedbackPage, RotaryLayoutShowsItsGridsAndTheGearPicture)
{
    SetDriveValues({{"GP10", "1"}, {"PP115", "3"}, {"NP131", "4"}, {"NP132", "4"}, {"NP121", "5"}, {"NP122", "2"}});
    ASSERT_NE(Open(), nullptr);
    Choose(kFbLayoutCombo, 1);
    EXPECT_TRUE(WaitDrive("PP115", "2"));
    for (int id : {kFbRotaryPeriodGrid, kFbNp131Grid, kFbNp132Grid, kFbNp133Grid, kFbRotaryFixedGrid,
                   kFbRotaryVariableGrid, kFbRotaryPicture, kFbGearPicture, kFbMotorLabel})
        EXPECT_TRUE(Shown(id)) << id;
    for (int id : {kFbLinearPeriodGrid, kFbNp118Grid, kFbOwnNp118Check, kFbLinearPicture, kFbLinearFixedGrid,
                   kFbLinearVariableGrid, kFbEncoderCombo})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_EQ(Bitmap(kFbRotaryPicture), kBitmapRotaryMarks);
    EXPECT_EQ(Bitmap(kFbGearPicture), 193);

    // Another encoder ratio, read from the drive, changes the picture.
    SetDriveValues({{"NP131", "3"}});
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return Bitmap(kFbGearPicture) == 192; }, 10000));

    Choose(kFbLayoutCombo, 0);
    EXPECT_TRUE(WaitDrive("PP115", "3"));
    EXPECT_TRUE(Shown(kFbLinearPeriodGrid));
    EXPECT_FALSE(Shown(kFbGearPicture));
    EXPECT_TRUE(Shown(kFbEncoderCombo));
}

TEST_F(CfgWizFeedbackPage, Np118IsWrittenOnlyAfterTheUsersOwnAction)
{
    {
        SCOPED_TRACE("the two differ: the box starts checked and nothing is copied");
        SetDriveValues({{"GP10", "1"}, {"PP115", "1"}, {"NP117", "20"}, {"NP118", "40"}});
        ASSERT_NE(Open(), nullptr);
        EXPECT_TRUE(Control<QCheckBox>(kFbOwnNp118Check)->isChecked());
        EXPECT_TRUE(Enabled(kFbNp118Grid));
        SetDriveValues({{"NP117", "25"}});
        EXPECT_EQ(DriveValue("NP118"), "40");
        // Unchecking makes NP118 follow.
        Click(kFbOwnNp118Check);
        EXPECT_TRUE(WaitDrive("NP118", "25"));
        EXPECT_FALSE(Enabled(kFbNp118Grid));
    }
    {
        SCOPED_TRACE("the two equal: a change read from the drive is not copied, the user's edit is");
        SetDriveValues({{"NP117", "30"}, {"NP118", "30"}});
        Wizard()->Sheet().setCurrentIndex(0);
        testsupport::ProcessEvents();
        Wizard()->Sheet().setCurrentIndex(kTab);
        testsupport::ProcessEvents();
        EXPECT_FALSE(Control<QCheckBox>(kFbOwnNp118Check)->isChecked());
        SetDriveValues({{"NP117", "35"}});
        EXPECT_EQ(DriveValue("NP118"), "30");
        EditGrid(kFbLinearPeriodGrid, "50");
        EXPECT_TRUE(WaitDrive("NP117", "50"));
        EXPECT_TRUE(WaitDrive("NP118", "50"));
    }
}

TEST_F(CfgWizFeedbackPage, AnotherActiveSetMovesTheGrids)
{
    SetDriveValues({{"GP10", "1"}, {"PP115", "3"}, {"NP117.3", "77"}, {"NP131.3", "6"}, {"NP166.3", "900"}});
    ASSERT_NE(Open(), nullptr);
    NvTarvikInfo::SetActiveSet(Drive(), 3);
    testsupport::ProcessEventsUntil([&] { return page_->Grid(kFbLinearPeriodGrid)->Set() == 3; }, 10000);
    for (const GridBinding& binding : setup::CfgWizFeedbackPage().grids) {
        NvGridPar* grid = page_->Grid(binding.control);
        ASSERT_NE(grid, nullptr) << binding.control;
        // GP10 has no sets: it stays on its one value.
        if (binding.control != kFbGp10Grid) {
            EXPECT_EQ(grid->Set(), 3) << binding.control;
        }
    }
    EXPECT_EQ(page_->Grid(kFbLinearPeriodGrid)->GetCellText(0, page_->Grid(kFbLinearPeriodGrid)->ValueColumn()), "77");
    EXPECT_EQ(page_->Grid(kFbLinearVariableGrid)->GetCellText(0, page_->Grid(kFbLinearVariableGrid)->ValueColumn()),
              "900");
    NvTarvikInfo::SetActiveSet(Drive(), 0);
}

TEST_F(CfgWizFeedbackPage, ARefreshWithoutPp115OrGp10LeavesTheirControlsDisabled)
{
    SetDriveValues({{"GP10", "1"}, {"PP115", "2"}});
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Shown(kFbRotaryPeriodGrid));
    const auto refresh = [] {
        win::SendMessage(Wizard()->Id(), win::WM_APPNOTIFY, APPN_VALUESREAD, 0);
        testsupport::ProcessEvents();
    };
    CGroupList* groups = NvTarvikInfo::GetGroups(Drive());
    ASSERT_NE(groups, nullptr);
    ASSERT_NE(groups->FindGroup('P'), nullptr);
    groups->FindGroup('P')->GetParameters().RemoveByNumber(115);
    ASSERT_EQ(groups->FindItem("PP115"), nullptr);
    refresh();
    // The linear layout, PP115's controls disabled though the switch is on.
    EXPECT_TRUE(Shown(kFbLinearPeriodGrid));
    EXPECT_FALSE(Shown(kFbRotaryPeriodGrid));
    for (int id : {kFbLayoutCombo, kFbMarksCheck, kFbNegativeMarkCheck})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(kFbLinearPeriodGrid));

    ASSERT_NE(groups->FindGroup('G'), nullptr);
    groups->FindGroup('G')->GetParameters().RemoveByNumber(10);
    ASSERT_EQ(groups->FindItem("GP10"), nullptr);
    refresh();
    EXPECT_FALSE(Enabled(kFbMasterCheck));
    for (int id : FeedbackMasterControls())
        EXPECT_FALSE(Enabled(id)) << id;
    // Another set moves the grids whose items remain.
    NvTarvikInfo::SetActiveSet(Drive(), 1);
    testsupport::ProcessEventsUntil([&] { return page_->Grid(kFbLinearPeriodGrid)->Set() == 1; }, 10000);
    EXPECT_EQ(page_->Grid(kFbLinearPeriodGrid)->Set(), 1);
}

TEST_F(CfgWizFeedbackPage, ABitFieldPp115IsReadAndWrittenInBinary)
{
    SetDriveValues({{"GP10", "1"}, {"PP115", "35"}});
    ASSERT_NE(Open(), nullptr);
    // PP115 as a bit-field parameter of two bytes, as an items file gives it.
    CGroupList* groups = NvTarvikInfo::GetGroups(Drive());
    ASSERT_NE(groups, nullptr);
    CParameterList& parameters = groups->FindGroup('P')->GetParameters();
    parameters.RemoveByNumber(115);
    ItemRecord record;
    record.Mnemonic = "PP115";
    record.Name = "External feedback configuration";
    record.DataType = 2;
    record.Length = "F2";
    record.Vis = 1;
    record.ReadAccessLevel = 0;
    record.WriteAccessLevel = 0;
    record.Eje = 1;
    record.Cabezal = 1;
    ASSERT_TRUE(parameters.AddFromFields(record));
    CParametro* pp115 = groups->FindItem("PP115");
    ASSERT_NE(pp115, nullptr);
    ASSERT_EQ(pp115->GetDataType(), 2);
    const auto refresh = [] {
        win::SendMessage(Wizard()->Id(), win::WM_APPNOTIFY, APPN_VALUESREAD, 0);
        testsupport::ProcessEvents();
    };
    // Bits 0, 1 and 2; read as decimal (111) the text would show bit 5 set.
    pp115->SetValueText("0000000000000111", true, 0);
    refresh();
    EXPECT_EQ(Control<QComboBox>(kFbLayoutCombo)->currentIndex(), 0);
    EXPECT_TRUE(Control<QCheckBox>(kFbMarksCheck)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(kFbNegativeMarkCheck)->isChecked());

    // Bit 5 written as sixteen binary digits, the other bits kept.
    Click(kFbNegativeMarkCheck);
    std::string text;
    NvTarvikInfo::GetParameterText(Drive(), text, "PP115", 0);
    EXPECT_EQ(text, "0000000000100111");
    EXPECT_TRUE(WaitDrive("PP115", "39"));
    EXPECT_TRUE(Control<QCheckBox>(kFbNegativeMarkCheck)->isChecked());

    pp115->SetValueText("0000000000100010", true, 0);
    refresh();
    EXPECT_EQ(Control<QComboBox>(kFbLayoutCombo)->currentIndex(), 1);
    EXPECT_TRUE(Control<QCheckBox>(kFbNegativeMarkCheck)->isChecked());
}

// Every shown control inside the page and clear of the others, no
// scrolling, in both layouts.
void ExpectTidy(QWidget* page, QWidget* view)
{
    auto* scroller = dynamic_cast<QAbstractScrollArea*>(view);
    ASSERT_NE(scroller, nullptr);
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
    std::vector<QWidget*> shown;
    for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control->isVisible() && !control->objectName().isEmpty())
            shown.push_back(control);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(page->rect().contains(shown[i]->geometry())) << shown[i]->objectName().toStdString();
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " " << shown[j]->objectName().toStdString();
    }
}

TEST_F(CfgWizFeedbackPage, EveryTextIsInEveryLanguageAndWholeInBothLayouts)
{
    testsupport::TextList list;
    list.texts = {{{41, 0}, 0}, {{33, kFbMotorText}, 0}, {{33, kFbLinearText}, 0}, {{33, kFbRotaryText}, 0}};
    list.dialogs = {{kFbDialog,
                     {0, kFbMasterCheck, kFbMarksCheck, kFbNegativeMarkCheck, kFbOwnNp118Check, kFbLayoutLabel,
                      kFbEncoderLabel}}};
    testsupport::ExpectTextsInEveryLanguage(list);

    const struct {
        const char* name;
        const char* pp115;
    } looks[] = {{"cfgwiz-feedback-linear", "3"}, {"cfgwiz-feedback-rotary", "2"}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        SetDriveValues({{"GP10", "1"}, {"PP115", look.pp115}, {"NP117", "20"}, {"NP118", "20"}});
        testsupport::WindowInLanguage window;
        window.open = [&]() -> QWidget* {
            return Open() ? Wizard()->window() : nullptr;
        };
        window.prepare = [&](QWidget*) { ExpectTidy(page_, Wizard()); };
        window.close = [&](QWidget*) {
            shell.Frame().OnCommand(ID_CONFIGURATION);
            testsupport::ProcessEventsUntil([] { return Wizard() == nullptr; }, 10000);
        };
        testsupport::ExpectWholeTextsInEachLanguage(window, look.name);
    }
}

}  // namespace
