// The wizard's options, limits and homing pages on the simulated KEL axis,
// driven by control id: what each box and radio button writes to the drive
// (every bit it does not name kept), the layout by AP1, the partner boxes,
// the rows bit 3 of PP147 chooses, the set change on the limits page, LV160
// never read off WUN, the fixed tips, and the texts in three languages.
#include "setup/wizards/ui/CfgWizard.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/NvGridOfItems.h"
#include "setup/grid/NvGridPar.h"
#include "setup/ui/MotorDialogs.h"
#include "setup/wizards/ui/SetupWindows.h"
#include "tests/setup/app/ShellFixture.h"
#include "tests/support/qt/LanguageTestSupport.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QRadioButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

using Index = NvCfgWizSheetKEL::PageIndex;

// The tabs in the sheet: page 2.2, page 3, and the homing page last.
constexpr int kOptionsTab = 4, kLimitsTab = 5, kHomingTab = 6;

class CfgWizLastPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSetupWindows();
        ASSERT_TRUE(shell.Start());
        ASSERT_TRUE(shell.WaitConnected());
    }
    void TearDown() override
    {
        if (Wizard())
            shell.Frame().OnCommand(ID_CONFIGURATION);
        apptest::ShellFixture::WaitUntil([] { return Wizard() == nullptr; });
        SetMotorDialogService(nullptr);
    }

    static int Drive() { return NvTarvikInfo::GetCurrentDrive(); }
    NvCfgWizSheetKEL* Open()
    {
        shell.Frame().OnCommand(ID_CONFIGURATION);
        apptest::ShellFixture::WaitUntil([] { return Wizard() != nullptr; });
        return Wizard();
    }
    static NvCfgWizSheetKEL* Wizard()
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<NvCfgWizSheetKEL*>(widget))
                return view;
        return nullptr;
    }
    static CfgWizPage& Show(NvCfgWizSheetKEL* wizard, int tab)
    {
        wizard->Sheet().setCurrentIndex(tab);
        testsupport::ProcessEvents();
        return *dynamic_cast<CfgWizPage*>(wizard->Sheet().GetPage(tab));
    }
    template <class T>
    static T* Control(QWidget* page, int id)
    {
        T* control = page->findChild<T*>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    std::string DriveValue(const std::string& name)
    {
        std::string value;
        shell.Simulators().Get("kel-axis")->With([&](drivesim::DriveModel& model) { model.Read(name, value); });
        return value;
    }
    // Values stored through the core, in the drive and its copy (35002).
    void SetDriveValues(const std::vector<std::pair<std::string, std::string>>& values)
    {
        for (const auto& [name, value] : values) {
            std::string text = value;
            NvTarvikInfo::SetParameter(Drive(), text, name, 0);
            EXPECT_EQ(DriveValue(name), value) << name;
        }
        testsupport::ProcessEvents(50);
    }
    // Clicks a control and waits until the drive holds the value.
    void ClickUntil(QAbstractButton* control, const std::string& name, const std::string& value)
    {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        control->click();
        testsupport::ProcessEventsUntil([&] { return DriveValue(name) == value; }, 20000);
        EXPECT_EQ(DriveValue(name), value) << "after " << control->objectName().toStdString();
        testsupport::ProcessEvents(20);
    }
    // The requests the drive hears while f runs.
    std::vector<std::string> Heard(const std::function<void()>& f)
    {
        auto lines = std::make_shared<std::vector<std::string>>();
        auto mutex = std::make_shared<std::mutex>();
        drivesim::DriveSimulator& sim = *shell.Simulators().Get("kel-axis");
        sim.SetLog([lines, mutex](const std::string& line) {
            std::lock_guard lock(*mutex);
            lines->push_back(line);
        });
        f();
        sim.SetLog({});
        std::lock_guard lock(*mutex);
        return *lines;
    }
    static std::optional<QString> TipOver(QWidget* page, QWidget* control)
    {
        QToolTip::hideText();
        const QPoint at = control->mapTo(page, control->rect().center());
        QHelpEvent asked(QEvent::ToolTip, at, page->mapToGlobal(at));
        asked.setAccepted(false);
        QCoreApplication::sendEvent(page, &asked);
        if (!asked.isAccepted())
            return std::nullopt;
        return QToolTip::text();
    }

    apptest::ShellFixture shell;
};

TEST_F(CfgWizLastPages, OptionsPageWritesItsBitsWithThePartnerInBothLayouts)
{
    SetDriveValues({{"PP55", "16"}, {"PP115", "0"}, {"SP43", "64"}});
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    CfgWizPage& page = Show(wizard, kOptionsTab);
    ASSERT_EQ(&page, &wizard->Page(Index::kPage2_2));
    auto* picture = Control<QLabel>(&page, 1378);
    {
        SCOPED_TRACE("layout B: AP1 is 3");
        for (int shown : {1648, 1385, 1104})
            EXPECT_TRUE(Control<QCheckBox>(&page, shown)->isVisible()) << shown;
        for (int hidden : {1381, 1382, 1103, 1383})
            EXPECT_FALSE(Control<QCheckBox>(&page, hidden)->isVisible()) << hidden;
        EXPECT_EQ(picture->property("bitmap").toInt(), 178);
        auto* pp55 = Control<QCheckBox>(&page, 1648);
        auto* partner = Control<QCheckBox>(&page, 1385);
        // Bits 0, 2 and 3 set, bit 4 kept; the partner follows.
        ClickUntil(pp55, "PP55", "29");
        EXPECT_TRUE(pp55->isChecked());
        EXPECT_TRUE(partner->isChecked());
        testsupport::ProcessEventsUntil([&] { return picture->property("bitmap").toInt() == 310; }, 20000);
        EXPECT_EQ(picture->property("bitmap").toInt(), 310);
        ClickUntil(partner, "PP55", "16");
        EXPECT_FALSE(pp55->isChecked());
        EXPECT_FALSE(partner->isChecked());
        ClickUntil(Control<QCheckBox>(&page, 1104), "PP115", "8");
        testsupport::ProcessEventsUntil([&] { return picture->property("bitmap").toInt() == 309; }, 20000);
        EXPECT_EQ(picture->property("bitmap").toInt(), 309);
    }
    {
        SCOPED_TRACE("layout A: AP1 is 10");
        SetDriveValues({{"AP1", "10"}});
        ASSERT_TRUE(testsupport::ProcessEventsUntil(
            [&] { return Control<QCheckBox>(&page, 1381)->isVisible(); }, 20000));
        for (int shown : {1381, 1382, 1103, 1383})
            EXPECT_TRUE(Control<QCheckBox>(&page, shown)->isVisible()) << shown;
        for (int hidden : {1648, 1385, 1104})
            EXPECT_FALSE(Control<QCheckBox>(&page, hidden)->isVisible()) << hidden;
        EXPECT_TRUE(Control<QCheckBox>(&page, 1382)->isChecked());
        EXPECT_EQ(picture->property("bitmap").toInt(), 312);
        auto* sp43 = Control<QCheckBox>(&page, 1383);
        // Bits 0 and 2 set, bit 6 kept; the partner 1103 follows.
        ClickUntil(sp43, "SP43", "69");
        EXPECT_TRUE(Control<QCheckBox>(&page, 1103)->isChecked());
        ClickUntil(Control<QCheckBox>(&page, 1382), "PP115", "0");
        ClickUntil(Control<QCheckBox>(&page, 1381), "PP55", "29");
        testsupport::ProcessEventsUntil([&] { return picture->property("bitmap").toInt() == 317; }, 20000);
        EXPECT_EQ(picture->property("bitmap").toInt(), 317);
        ClickUntil(Control<QCheckBox>(&page, 1103), "SP43", "64");
        EXPECT_FALSE(sp43->isChecked());
    }
}

TEST_F(CfgWizLastPages, OptionsPageAnswersTheFixedTipsOfItsBoxes)
{
    SetDriveValues({{"AP1", "10"}});
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    CfgWizPage& page = Show(wizard, kOptionsTab);
    const struct {
        int control;
        const char* tip;
    } cases[] = {
        {1381, "PP55- bit 0, bit 2, bit 3"},
        {1382, "PP115- bit 3"},
        {1103, "SP43- bit 0"},
        {1383, "SP43- bit 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const std::optional<QString> tip = TipOver(&page, Control<QWidget>(&page, c.control));
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->toStdString(), c.tip);
    }
    // The picture has no tip.
    EXPECT_FALSE(TipOver(&page, Control<QWidget>(&page, 1378)));
}

TEST_F(CfgWizLastPages, LimitsPageKeepsLv160OffAKelAndMovesItsGridsWithTheSet)
{
    SetDriveValues({{"PP55", "13"}});
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    CfgWizPage* page = nullptr;
    const std::vector<std::string> heard = Heard([&] {
        page = &Show(wizard, kLimitsTab);
        NvTarvikInfo::ReadParameterStream(Drive());
        testsupport::ProcessEvents(50);
    });
    ASSERT_EQ(page, &wizard->Page(Index::kPage3));
    ASSERT_TRUE(page->IsBound());
    EXPECT_FALSE(heard.empty());
    EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](const std::string& l) { return l.find("LV160") != l.npos; }),
              0);
    EXPECT_FALSE(Control<QWidget>(page, 1107)->isVisible());
    EXPECT_FALSE(Control<QWidget>(page, 1318)->isVisible());
    EXPECT_EQ(Control<NvGridPar>(page, 1107)->Name(), "");

    // PP55 bit 4 alone; bits 0, 2 and 3 kept.
    auto* limits = Control<QCheckBox>(page, 1101);
    EXPECT_FALSE(limits->isChecked());
    ClickUntil(limits, "PP55", "29");
    EXPECT_TRUE(limits->isChecked());
    ClickUntil(limits, "PP55", "13");

    for (int grid : {1670, 1105, 1102, 1100})
        EXPECT_EQ(page->Grid(grid)->Set(), 0) << grid;
    NvTarvikInfo::SetActiveSet(Drive(), 2);
    testsupport::ProcessEventsUntil([&] { return page->Grid(1100)->Set() == 2; }, 20000);
    const struct {
        int control;
        const char* item;
    } grids[] = {{1670, "CP20"}, {1105, "SP10"}, {1102, "PP50"}, {1100, "PP49"}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.item);
        EXPECT_EQ(page->Grid(g.control)->Name(), g.item);
        EXPECT_EQ(page->Grid(g.control)->Set(), 2);
    }
    EXPECT_EQ(Control<NvGridPar>(page, 1107)->Name(), "");
    NvTarvikInfo::SetActiveSet(Drive(), 0);
}

struct RowBinding {
    std::string name;
    int set;
    bool operator==(const RowBinding&) const = default;
};

std::vector<RowBinding> Rows(NvGridOfItems* grid)
{
    std::vector<RowBinding> rows;
    for (int row = 0; row < grid->GetRowCount(); ++row)
        if (const ItemConnection_st* binding = grid->Binding(row))
            rows.push_back({binding->name, binding->set});
    return rows;
}

TEST_F(CfgWizLastPages, HomingPageWritesPp147BitsAndRebindsItsLastRows)
{
    // Bit 7, which no control names, is set and must stay.
    SetDriveValues({{"PP147", "128"}});
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    ASSERT_EQ(wizard->HomingPageInSheet(), setup::HomingPage::Page4);
    CfgWizPage& page = Show(wizard, kHomingTab);
    ASSERT_EQ(&page, &wizard->Page(Index::kPage4));
    auto* items = Control<NvGridOfItems>(&page, 1673);
    EXPECT_EQ(Rows(items), (std::vector<RowBinding>{
                               {"PP1", 0}, {"PP41", 0}, {"PP42", 0}, {"PP52", 0}, {"PP150", 0}, {"PP177", 0}}));
    EXPECT_TRUE(Control<QRadioButton>(&page, 1336)->isChecked());
    EXPECT_EQ(Control<QLabel>(&page, 1649)->property("bitmap").toInt(), 180);
    EXPECT_EQ(Control<QLabel>(&page, 1650)->property("bitmap").toInt(), 184);
    EXPECT_EQ(Control<QLabel>(&page, 1331)->text().toStdString(), "Options");

    const struct {
        int control;
        const char* after;
    } clicks[] = {
        {1334, "129"},  // bit 0
        {1333, "131"},  // bit 1
        {1332, "163"},  // bit 5
        {1101, "227"},  // bit 6
        {1334, "226"},  // bit 0 cleared
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.control);
        ClickUntil(Control<QCheckBox>(&page, c.control), "PP147", c.after);
        EXPECT_EQ(Control<QCheckBox>(&page, c.control)->isChecked(), c.control != 1334 || std::string(c.after) == "129");
    }
    EXPECT_EQ(Control<QLabel>(&page, 1649)->property("bitmap").toInt(), 181);

    // Bit 3 moves rows 3-5 to PP54's, on the active set of the refresh.
    NvTarvikInfo::SetActiveSet(Drive(), 1);
    testsupport::ProcessEvents(20);
    ClickUntil(Control<QRadioButton>(&page, 1337), "PP147", "234");
    testsupport::ProcessEventsUntil([&] { return Rows(items).size() == 6 && Rows(items)[3].name == "PP54"; }, 20000);
    EXPECT_EQ(Rows(items), (std::vector<RowBinding>{
                               {"PP1", 0}, {"PP41", 0}, {"PP42", 0}, {"PP54", 1}, {"PP151", 1}, {"PP178", 1}}));
    EXPECT_TRUE(Control<QRadioButton>(&page, 1337)->isChecked());
    EXPECT_EQ(Control<QLabel>(&page, 1650)->property("bitmap").toInt(), 319);
    ClickUntil(Control<QRadioButton>(&page, 1336), "PP147", "226");
    testsupport::ProcessEventsUntil([&] { return Rows(items)[3].name == "PP52"; }, 20000);
    EXPECT_EQ(Rows(items)[3], (RowBinding{"PP52", 1}));
    EXPECT_EQ(Control<QLabel>(&page, 1650)->property("bitmap").toInt(), 184);
    NvTarvikInfo::SetActiveSet(Drive(), 0);
}

TEST_F(CfgWizLastPages, Homing1PageRebindsItsRowsByBitThree)
{
    SetDriveValues({{"AP1", "10"}, {"PP147", "0"}});
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    ASSERT_EQ(wizard->HomingPageInSheet(), setup::HomingPage::Page4_1);
    CfgWizPage& page = Show(wizard, kHomingTab);
    ASSERT_EQ(&page, &wizard->Page(Index::kPage4_1));
    auto* items = Control<NvGridOfItems>(&page, 1673);
    EXPECT_EQ(Rows(items), (std::vector<RowBinding>{{"PP52", 0}, {"PP150", 0}, {"PP177", 0}}));
    EXPECT_TRUE(Control<QRadioButton>(&page, 1336)->isChecked());
    ClickUntil(Control<QRadioButton>(&page, 1337), "PP147", "8");
    testsupport::ProcessEventsUntil([&] { return Rows(items)[0].name == "PP54"; }, 20000);
    EXPECT_EQ(Rows(items), (std::vector<RowBinding>{{"PP54", 0}, {"PP151", 0}, {"PP178", 0}}));
    EXPECT_TRUE(Control<QRadioButton>(&page, 1337)->isChecked());
    ClickUntil(Control<QRadioButton>(&page, 1336), "PP147", "0");
    testsupport::ProcessEventsUntil([&] { return Rows(items)[0].name == "PP52"; }, 20000);
    EXPECT_EQ(Rows(items)[0], (RowBinding{"PP52", 0}));
}

// A drive whose descriptor lacks PP147 and PP115: the controls that hang on
// them stay disabled, and every other control works.
class CfgWizWithoutItems : public CfgWizLastPages {
protected:
    void SetUp() override
    {
        const std::string path = "DESCRIP/0602/PAR.DSC";
        std::string descriptor = shell.Folder().Read(path);
        for (const char* name : {"\nPP147,", "\nPP115,"}) {
            const size_t line = descriptor.find(name);
            ASSERT_NE(line, std::string::npos) << name;
            descriptor.erase(line + 1, descriptor.find('\n', line + 1) - line);
        }
        shell.Folder().Write(path, descriptor);
        CfgWizLastPages::SetUp();
        ASSERT_FALSE(NvTarvikInfo::HasItem(Drive(), "PP147"));
        ASSERT_FALSE(NvTarvikInfo::HasItem(Drive(), "PP115"));
    }
};

TEST_F(CfgWizWithoutItems, ControlsOfAMissingParameterStayDisabled)
{
    SetDriveValues({{"PP55", "16"}});
    NvCfgWizSheetKEL* wizard = Open();
    ASSERT_NE(wizard, nullptr);
    {
        SCOPED_TRACE("options: no PP115");
        CfgWizPage& page = Show(wizard, kOptionsTab);
        EXPECT_FALSE(Control<QCheckBox>(&page, 1104)->isEnabled());
        EXPECT_EQ(Control<QLabel>(&page, 1378)->property("bitmap").toInt(), 178);
        ClickUntil(Control<QCheckBox>(&page, 1648), "PP55", "29");
        EXPECT_TRUE(Control<QCheckBox>(&page, 1385)->isChecked());
    }
    {
        SCOPED_TRACE("homing: no PP147");
        ASSERT_EQ(wizard->HomingPageInSheet(), setup::HomingPage::Page4);
        CfgWizPage& page = Show(wizard, kHomingTab);
        for (int control : {1334, 1333, 1332, 1101, 1336, 1337})
            EXPECT_FALSE(Control<QAbstractButton>(&page, control)->isEnabled()) << control;
        EXPECT_EQ(Rows(Control<NvGridOfItems>(&page, 1673)),
                  (std::vector<RowBinding>{
                      {"PP1", 0}, {"PP41", 0}, {"PP42", 0}, {"PP52", 0}, {"PP150", 0}, {"PP177", 0}}));
        // A later refresh changes nothing of it.
        SetDriveValues({{"PP55", "16"}});
        EXPECT_FALSE(Control<QAbstractButton>(&page, 1337)->isEnabled());
        EXPECT_FALSE(Control<QLabel>(&page, 1649)->property("bitmap").isValid());
    }
}

TEST(CfgWizLastPagesTexts, EveryTextThePagesShowIsInEveryLanguage)
{
    testsupport::TextList list;
    for (int text : {0, 1, 2, 3, 4, 5, 7})
        list.texts.push_back({{34, text}});
    for (int text : {0, 7, 8, 9, 10})
        list.texts.push_back({{35, text}});
    list.texts.push_back({{42, 0}});
    list.dialogs = {
        {389, {0, 1381, 1382, 1103, 1383, 1648, 1385, 1104}},
        {177, {0, 1318}},
        {388, {0, 1101, 1336, 1337}},
        {390, {0, 1336, 1337}},
    };
    testsupport::ExpectTextsInEveryLanguage(list);
}

TEST_F(CfgWizLastPages, ThePagesShowWholeTextsInThreeLanguages)
{
    const auto look = [this](int tab, const std::string& screenshot) {
        testsupport::ExpectWholeTextsInEachLanguage(
            {[this]() -> QWidget* {
                 NvCfgWizSheetKEL* wizard = Open();
                 return wizard ? FrameOfView(wizard) : nullptr;
             },
             [tab](QWidget*) {
                 if (NvCfgWizSheetKEL* wizard = Wizard())
                     Show(wizard, tab);
             },
             [this](QWidget*) {
                 shell.Frame().OnCommand(ID_CONFIGURATION);
                 EXPECT_TRUE(apptest::ShellFixture::WaitUntil([] { return Wizard() == nullptr; }));
             }},
            screenshot);
    };
    look(kOptionsTab, "cfgwiz-options");
    look(kLimitsTab, "cfgwiz-limits");
    look(kHomingTab, "cfgwiz-homing");
    SetDriveValues({{"AP1", "10"}});
    look(kOptionsTab, "cfgwiz-options-a");
    look(kHomingTab, "cfgwiz-homing1");
}

}  // namespace
