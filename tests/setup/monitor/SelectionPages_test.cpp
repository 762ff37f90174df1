// The selection pages and the sheet's rules without widgets: available
// lists, the axis selector, buttons and keys, typed names, the name lists of
// the motion controller, pruning by access level and the notifications.
#include "setup/monitor/SelectionPages.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/monitor/MonitorTexts.h"
#include "setup/monitor/WatchSheetModel.h"
#include "tests/setup/monitor/MonitorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using monitortest::Descriptor;
using monitortest::RecordedEffects;
using monitortest::ScriptedDrive;

namespace {

std::vector<std::string> Texts(const std::vector<ListLine>& lines)
{
    std::vector<std::string> texts;
    for (const ListLine& line : lines)
        texts.push_back(line.text);
    return texts;
}

class Sheet : public ::testing::Test {
protected:
    std::unique_ptr<WatchSheetModel> Make(const WatchDriveFacts& facts)
    {
        auto sheet = std::make_unique<WatchSheetModel>(facts, drive, effects.Make());
        sheet->Open();
        return sheet;
    }

    Descriptor descriptor;
    ScriptedDrive drive;
    RecordedEffects effects;
};

TEST_F(Sheet, PagesByTheDrivesOptions)
{
    WatchDriveFacts facts = monitortest::Facts(descriptor);
    using Page = WatchSheetModel::Page;
    EXPECT_EQ(Make(facts)->Pages(), (std::vector<Page>{Page::Drive, Page::Plc, Page::Mc, Page::Watch}));
    facts.hasMcOption = facts.hasPlcOption = false;
    auto plain = Make(facts);
    EXPECT_EQ(plain->Pages(), (std::vector<Page>{Page::Drive, Page::Watch}));
    EXPECT_EQ(plain->McPage(), nullptr);
    EXPECT_EQ(WatchSheetModel::TitleOf(Page::Plc).index, 2);
    EXPECT_EQ(WatchSheetModel::TitleOf(Page::Watch).index, 4);
}

TEST_F(Sheet, TheDrivePageListsWhatTheLevelAllows)
{
    struct Case {
        int level;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{0, {"AV2\tCurrent", "AC1\tReset", "BV5\tLabel"}},
                          Case{2, {"AV1\tSpeed", "AV2\tCurrent", "AC1\tReset", "BV5\tLabel"}},
                          Case{3, {"AV1\tSpeed", "AV2\tCurrent", "AV3\tSecret", "AC1\tReset", "AC2\tFormat",
                                   "BV5\tLabel"}}}) {
        SCOPED_TRACE(c.level);
        auto sheet = Make(monitortest::Facts(descriptor, c.level));
        const DrivePageModel& page = sheet->DrivePage();
        EXPECT_EQ(Texts(page.Available()), c.lines);
        EXPECT_EQ(page.SelectedAvailable(), 0);
        EXPECT_EQ(page.GetTypeNameButton().visible, c.level == 2);
    }
    WatchDriveFacts facts = monitortest::Facts(descriptor);
    facts.groups = nullptr;
    EXPECT_TRUE(Make(facts)->DrivePage().Available().empty());
}

TEST_F(Sheet, OnABusOfThreeAxesLinesCarryTheSelectedAxis)
{
    WatchDriveFacts facts = monitortest::Facts(descriptor);
    facts.maxAxis = 3;
    facts.activeAxis = 2;
    drive.values[{0, "LV33"}] = "SPEED 0";
    auto sheet = Make(facts);
    DrivePageModel& page = sheet->DrivePage();
    EXPECT_TRUE(page.AxisSelectorVisible());
    EXPECT_EQ(page.AxisLines(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(page.GetAxis(), 2);
    page.SelectAvailable(0);
    page.OnMove();
    page.SelectAxis(3);
    page.SelectAvailable(2);
    page.OnMove();
    page.SelectAxis(7);  // no such line: the selection stays
    EXPECT_EQ(page.GetAxis(), 3);
    EXPECT_EQ(page.Chosen(), (std::vector<ListLine>{{"(2)AV1", kLineVariable}, {"(3)AC1", kLineCommand}}));
    EXPECT_EQ(sheet->Entries().At(0)->m_Axis, 2);
    EXPECT_EQ(sheet->Entries().At(1)->m_Axis, 3);
    // The motion controller's and the PLC's entries belong to the active axis.
    sheet->McPage()->SelectAvailable(0);
    sheet->McPage()->OnMove();
    ASSERT_EQ(sheet->Entries().Count(), 3);
    EXPECT_EQ(sheet->Entries().At(2)->m_Axis, 2);

    facts.maxAxis = 1;
    facts.activeAxis = 0;
    auto single = Make(facts);
    EXPECT_FALSE(single->DrivePage().AxisSelectorVisible());
    EXPECT_EQ(single->DrivePage().GetAxis(), 0);
    single->DrivePage().OnMove();
    EXPECT_EQ(single->DrivePage().Chosen()[0].text, "AV1");
    EXPECT_EQ(single->Entries().At(0)->m_Axis, 1);
}

TEST_F(Sheet, ButtonsAndKeysFollowTheListsAndTheTenEntries)
{
    auto sheet = Make(monitortest::Facts(descriptor));
    DrivePageModel& page = sheet->DrivePage();
    using Buttons = SelectionPage::Buttons;
    using Key = SelectionPage::Key;
    EXPECT_EQ(page.GetButtons(), (Buttons{true, kIconMoveAdd, false}));
    EXPECT_FALSE(page.KeyRunsMove(Key::Delete, false, true));
    page.OnMove();
    page.FocusChosen();
    EXPECT_EQ(page.GetButtons(), (Buttons{true, kIconMoveRemove, true}));
    EXPECT_TRUE(page.KeyRunsMove(Key::Delete, false, true));
    EXPECT_FALSE(page.KeyRunsMove(Key::Enter, false, true));
    page.OnMove();  // nothing selected: nothing removed
    EXPECT_EQ(page.ChosenCount(), 1);
    page.SelectChosen(0);
    page.OnMove();
    EXPECT_EQ(page.ChosenCount(), 0);
    EXPECT_EQ(sheet->Entries().Count(), 0);

    page.FocusAvailable();
    for (int i = 0; i < kMaxWatchEntries; ++i)
        page.OnMove();
    EXPECT_EQ(sheet->Entries().Count(), kMaxWatchEntries);
    EXPECT_EQ(page.GetButtons(), (Buttons{false, kIconMoveAdd, true}));
    EXPECT_FALSE(page.KeyRunsMove(Key::Enter, true, false));
    EXPECT_EQ(page.GetTypeNameButton(), (DrivePageModel::TypeNameButton{true, false}));
    EXPECT_EQ(sheet->PlcPage()->GetButtons(), (Buttons{false, kIconMoveAdd, false}));
    page.OnMove();
    EXPECT_EQ(page.ChosenCount(), kMaxWatchEntries);
    page.OnClear();
    EXPECT_FALSE(page.Removing());
    EXPECT_EQ(sheet->Entries().Count(), 0);
}

TEST_F(Sheet, ATypedNameGivesTheMainWindowBackWhateverEndsTheDialog)
{
    WatchDriveFacts facts = monitortest::Facts(descriptor);
    facts.maxAxis = 2;
    facts.activeAxis = 1;
    {
        auto sheet = Make(facts);
        DrivePageModel& page = sheet->DrivePage();
        page.OnTypeName();
        EXPECT_EQ(effects.mainEnabled, (std::vector<bool>{false}));
        EXPECT_EQ(effects.editBoxes.size(), 1u);
        EXPECT_TRUE(page.EditBoxOpen());
        page.OnEditBoxResult(true, " %V61 ");
        EXPECT_EQ(effects.mainEnabled, (std::vector<bool>{false, true}));
        EXPECT_EQ(page.Chosen(), (std::vector<ListLine>{{"(1)%V61", kLineTypedName}}));
        page.OnTypeName();
        page.OnEditBoxResult(false, "XV9");
        EXPECT_EQ(page.ChosenCount(), 1);
        page.OnTypeName();
        EXPECT_EQ(effects.mainEnabled, (std::vector<bool>{false, true, false, true, false}));
    }
    // The sheet went away with the dialog open.
    EXPECT_EQ(effects.mainEnabled.back(), true);
    EXPECT_EQ(effects.mainEnabled.size(), 6u);
}

TEST_F(Sheet, TheMotionControllerPageTakesTheDrivesNameLists)
{
    drive.values[{0, "LV33"}] = "SPEED 0 TABLE[2] 3";
    drive.values[{0, "LV34"}] = "GAIN 6";
    auto sheet = Make(monitortest::Facts(descriptor));
    McPageModel& page = *sheet->McPage();
    const std::string gap(kGapLine);
    EXPECT_EQ(Texts(page.Available()),
              (std::vector<std::string>{"SPEED", gap, "TABLE", "TABLE[0]", "TABLE[1]", gap, "GAIN"}));
    EXPECT_EQ(drive.Take(), (std::vector<std::string>{"ReadVar 0 LV33", "ReadVar 0 LV34"}));
    page.SelectAvailable(1);  // a gap is no name
    page.OnMove();
    EXPECT_EQ(page.ChosenCount(), 0);
    for (int line : {6, 3, 0}) {
        page.SelectAvailable(line);
        page.OnMove();
    }
    EXPECT_EQ(Texts(page.Chosen()), (std::vector<std::string>{"GAIN", "TABLE[0]", "SPEED"}));
    EXPECT_EQ(page.SourceLines(), (std::vector<int>{6, 3, 0}));
    page.FocusChosen();
    page.SelectChosen(1);
    page.OnMove();
    EXPECT_EQ(page.SourceLines(), (std::vector<int>{6, 0}));
    EXPECT_EQ(sheet->Entries().At(1)->m_Position, 1);

    // A name list the drive does not answer leaves its part empty.
    drive.values.erase({0, "LV33"});
    page.OnSetActive();
    EXPECT_EQ(Texts(page.Available()), (std::vector<std::string>{gap, gap, gap, gap, gap, gap, "GAIN"}));
}

TEST_F(Sheet, ThePlcPageListsTheResourcesOfItsOptionWord)
{
    auto sheet = Make(monitortest::Facts(descriptor));
    PlcPageModel& page = *sheet->PlcPage();
    ASSERT_EQ(page.Available().size(), 32u + 8u + 4u);
    EXPECT_EQ(page.Available()[0].text, "I1");
    EXPECT_EQ(page.Available()[32].text, "iI1");
    EXPECT_EQ(page.Available().back().text, "O4");
    page.SelectAvailable(33);
    page.OnMove();
    EXPECT_EQ(page.Chosen()[0].text, "iI2");
    EXPECT_EQ(page.SourceLine(0), 33);
    EXPECT_EQ(page.SourceLine(1), -1);
    page.OnClear();
    EXPECT_TRUE(page.SourceLines().empty());
}

// Every line above the user's level leaves the list, whatever stands before
// it and whatever axis it names; lines that name nothing the drive knows stay.
TEST_F(Sheet, PruningByAccessLevel)
{
    WatchDriveFacts facts = monitortest::Facts(descriptor, 3);
    facts.maxAxis = 2;
    facts.activeAxis = 2;
    auto sheet = Make(facts);
    DrivePageModel& page = sheet->DrivePage();
    const ListLine lines[] = {
        {"(2)XV9", kLineTypedName}, {"(1)AC1", kLineCommand},  {"(2)AV3", kLineVariable}, {"(1)AV1", kLineVariable},
        {"(2)AC2", kLineCommand},   {"(1)AV3", kLineTypedName}, {"(2)AV2", kLineVariable},
    };
    for (const ListLine& line : lines)
        ASSERT_TRUE(page.AddLine(line.text, line.data));
    WatchDriveFacts now = facts;
    now.accessLevel = 1;
    EXPECT_FALSE(sheet->OnNotify(APPN_ACCESSLEVEL, now, false, true));
    EXPECT_EQ(Texts(page.Chosen()), (std::vector<std::string>{"(2)XV9", "(1)AC1", "(1)AV1", "(2)AV2"}));
    std::vector<int> positions;
    for (const CMonitorClass& e : sheet->Entries().Entries())
        positions.push_back(e.m_Position);
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 3}));
    now.accessLevel = 0;
    sheet->OnNotify(APPN_STOPSTATUS, now, true, true);
    EXPECT_EQ(Texts(page.Chosen()), (std::vector<std::string>{"(2)XV9", "(1)AC1", "(2)AV2"}));
    // The drive page was the active one: its list is the new level's.
    EXPECT_EQ(Texts(page.Available()), (std::vector<std::string>{"AV2\tCurrent", "AC1\tReset", "BV5\tLabel"}));
    // A higher level brings nothing back.
    now.accessLevel = 3;
    sheet->OnNotify(APPN_ACCESSLEVEL, now, false, true);
    EXPECT_EQ(page.ChosenCount(), 3);
}

TEST_F(Sheet, Notifications)
{
    WatchDriveFacts facts = monitortest::Facts(descriptor);
    auto sheet = Make(facts);
    EXPECT_TRUE(sheet->OnNotify(APPN_CONNECTION, facts, false, false));
    EXPECT_FALSE(sheet->OnNotify(APPN_CONNECTION, facts, false, true));
    sheet->DrivePage().OnMove();
    sheet->Watch().OnSetActive();
    sheet->Watch().StartWatch();
    ASSERT_TRUE(sheet->Watch().TimerActive());
    EXPECT_FALSE(sheet->OnNotify(APPN_GV11STARTED, facts, false, true));
    EXPECT_FALSE(sheet->Watch().Running());
    EXPECT_FALSE(sheet->Watch().TimerActive());
    EXPECT_FALSE(sheet->OnNotify(APPN_GV11DONE, facts, false, true));
    EXPECT_FALSE(sheet->Watch().Running());
    EXPECT_EQ(effects.timers, (std::vector<int>{kWatchPeriodMs}));
}

}  // namespace
