// The watch page's tick, drive accesses, decoding into rows, edit mode and
// the writes of each entry kind, against a scripted drive.
#include "setup/monitor/WatchPage.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/monitor/MonitorTexts.h"
#include "setup/monitor/WatchSheetModel.h"
#include "tests/setup/monitor/MonitorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using monitortest::Descriptor;
using monitortest::OptionWord;
using monitortest::Record;
using monitortest::RecordedEffects;
using monitortest::ScriptedDrive;

namespace {

using Calls = std::vector<std::string>;

class Watch : public ::testing::Test {
protected:
    void SetUp() override
    {
        facts = monitortest::Facts(descriptor);
        facts.maxAxis = 2;
        facts.activeAxis = 1;
        drive.values[{-1, "LV33"}] = "SPEED 0 POSITION 1";
        drive.values[{0, "AV1"}] = " 10 ";
        drive.values[{1, "AV1"}] = "3";
        drive.values[{1, "AV2"}] = "7";
        drive.values[{0, "%V61"}] = "3FF8000000000000";
        // Inputs I1-I16 at 1000h (I1 and I3 on), the motion controller's first variable 1.5.
        drive.memory[{0, "10000000000100040004"}] = "00050000";
        drive.memory[{0, "8000000000010004000A"}] = "3A980000";
    }

    WatchSheetModel& Open()
    {
        sheet = std::make_unique<WatchSheetModel>(facts, drive, effects.Make());
        sheet->Open();
        drive.Take();
        return *sheet;
    }

    void ChooseDrive(int line, int axis)
    {
        sheet->DrivePage().SelectAxis(axis);
        sheet->DrivePage().SelectAvailable(line);
        sheet->DrivePage().OnMove();
    }
    void ChoosePlc(int line)
    {
        sheet->PlcPage()->SelectAvailable(line);
        sheet->PlcPage()->OnMove();
    }
    void ChooseMc(int line)
    {
        sheet->McPage()->SelectAvailable(line);
        sheet->McPage()->OnMove();
    }
    void AddTyped(const std::string& name, int axis)
    {
        sheet->DrivePage().SelectAxis(axis);
        sheet->DrivePage().AddTypedItem(name);
    }

    // Six entries: AV1 on axis 1, I1, AV2 on axis 2, I3, SPEED, %V61.
    WatchPresenter& SixEntries()
    {
        Open();
        ChooseDrive(0, 1);  // AV1
        ChoosePlc(0);       // I1
        ChooseDrive(1, 2);  // AV2
        ChoosePlc(2);       // I3
        ChooseMc(0);        // SPEED
        AddTyped("%V61", 1);
        WatchPresenter& watch = sheet->Watch();
        watch.OnSetActive();
        return watch;
    }

    Calls Ticks(WatchPresenter& watch, int count)
    {
        drive.Take();
        for (int i = 0; i < count; ++i)
            watch.OnTimer();
        return drive.Take();
    }

    std::vector<std::string> Values(const WatchPresenter& watch) const
    {
        std::vector<std::string> values;
        for (int r = 0; r < watch.ShownRows(); ++r)
            values.push_back(watch.Rows()[static_cast<size_t>(r)].value);
        return values;
    }

    Descriptor descriptor;
    WatchDriveFacts facts;
    ScriptedDrive drive;
    RecordedEffects effects;
    std::unique_ptr<WatchSheetModel> sheet;
};

TEST_F(Watch, OneAccessATickInTurnPassingOverMarkedAndEditedRows)
{
    WatchPresenter& watch = SixEntries();
    EXPECT_EQ(drive.Take(), (Calls{"OpenAxis 0 2"}));
    EXPECT_EQ(watch.Rows()[0].label, "(1)AV1 (rpm) :");
    EXPECT_EQ(watch.Rows()[1].label, "I1 (Plc):");
    EXPECT_EQ(watch.Rows()[4].label, "SPEED (Mc):");
    EXPECT_EQ(watch.Rows()[5].label, "(1)%V61 :");
    EXPECT_FALSE(watch.Rows()[6].shown);
    EXPECT_TRUE(watch.StartVisible());

    watch.BeginEdit(3);  // I3 is being edited
    ASSERT_TRUE(watch.IsEditing(3));
    watch.StartWatch();
    EXPECT_EQ(effects.timers, (std::vector<int>{kWatchPeriodMs}));
    EXPECT_EQ(Ticks(watch, 8), (Calls{"ReadVar 0 AV1", "ReadMemory 0 10000000000100040004", "ReadVar 1 AV2",
                                      "ReadMemory 0 8000000000010004000A", "ReadVar 0 %V61", "ReadVar 0 AV1",
                                      "ReadMemory 0 10000000000100040004", "ReadVar 1 AV2"}));
    // The block read marked the edited row but left its text alone.
    EXPECT_EQ(Values(watch), (std::vector<std::string>{"10", "1", "7", "", "1.5000", "1.5"}));

    watch.EndEdit(3);
    EXPECT_EQ(Ticks(watch, 3), (Calls{"ReadMemory 0 8000000000010004000A", "ReadVar 0 %V61", "ReadVar 0 AV1"}));
    EXPECT_EQ(Ticks(watch, 1), (Calls{"ReadMemory 0 10000000000100040004"}));
    EXPECT_EQ(Values(watch)[3], "1");

    watch.OnKillActive();
    EXPECT_FALSE(watch.Running());
    EXPECT_EQ(drive.Take(), (Calls{"CloseAxis 2"}));
    EXPECT_EQ(Ticks(watch, 2), Calls{});
}

TEST_F(Watch, AnotherAxisLinkIsOpenedOncePerActivationAndClosedOnce)
{
    Open();
    ChooseDrive(0, 2);
    ChooseDrive(1, 2);
    AddTyped("XV3", 2);
    ChooseDrive(0, 1);
    sheet->Watch().OnSetActive();
    sheet->Watch().OnSetActive();  // loading a file activates the page again
    EXPECT_EQ(drive.Take(), (Calls{"OpenAxis 0 2"}));
    sheet->Watch().OnKillActive();
    EXPECT_EQ(drive.Take(), (Calls{"CloseAxis 2"}));
    sheet->Watch().OnSetActive();
    EXPECT_EQ(drive.Take(), (Calls{"OpenAxis 0 2"}));
}

TEST_F(Watch, EntriesThatCannotBeReadAreShownAndPassedOver)
{
    // POSITION's line is beyond the record's count in this drive's word.
    facts.mcOptionText = OptionWord({Record(4, 0x1E, 0x8000, 1, 4)}, "MCO0201 ");
    Open();
    drive.openCode = 4001;
    ChooseDrive(0, 2);  // its axis's link does not open
    sheet->DrivePage().AddLine("(1)AV77", kLineVariable);  // unknown to the descriptor
    ChooseMc(1);        // POSITION
    ChooseDrive(0, 1);
    WatchPresenter& watch = sheet->Watch();
    watch.OnSetActive();
    EXPECT_EQ(drive.Take(), (Calls{"OpenAxis 0 2"}));
    for (int r : {0, 1, 2}) {
        EXPECT_FALSE(watch.Rows()[static_cast<size_t>(r)].readable) << r;
        EXPECT_EQ(watch.Rows()[static_cast<size_t>(r)].value, MonitorText(kTextUnavailable)) << r;
    }
    EXPECT_EQ(watch.Rows()[1].label, "(1)AV77 :");
    EXPECT_EQ(watch.McTable().BlockOf(0), -1);
    watch.StartWatch();
    EXPECT_EQ(Ticks(watch, 4), (Calls{"ReadVar 0 AV1", "ReadVar 0 AV1", "ReadVar 0 AV1", "ReadVar 0 AV1"}));
    watch.BeginEdit(2);
    EXPECT_FALSE(watch.IsEditing(2));
}

TEST_F(Watch, AFailedReadStopsTheWatchUntilItIsStartedAgain)
{
    WatchPresenter& watch = SixEntries();
    drive.values.erase({1, "AV2"});
    watch.StartWatch();
    EXPECT_EQ(Ticks(watch, 5), (Calls{"ReadVar 0 AV1", "ReadMemory 0 10000000000100040004", "ReadVar 1 AV2"}));
    EXPECT_FALSE(watch.Running());
    EXPECT_FALSE(watch.TimerActive());
    EXPECT_EQ(effects.kills, 1);
    // Started again, the cycle goes on with the rows it has not refreshed.
    drive.values[{1, "AV2"}] = "8";
    watch.StartWatch();
    EXPECT_EQ(Ticks(watch, 1), (Calls{"ReadVar 1 AV2"}));
    EXPECT_EQ(watch.Rows()[2].value, "8");
    drive.memory.clear();
    EXPECT_EQ(Ticks(watch, 2), (Calls{"ReadMemory 0 8000000000010004000A"}));
    EXPECT_FALSE(watch.Running());
}

TEST_F(Watch, ATickDuringADriveReadReturnsAtOnce)
{
    WatchPresenter& watch = SixEntries();
    watch.StartWatch();
    int nested = 0;
    drive.duringRead = [&] {
        ++nested;
        watch.OnTimer();
    };
    EXPECT_EQ(Ticks(watch, 1), (Calls{"ReadVar 0 AV1"}));
    EXPECT_EQ(nested, 1);
}

TEST_F(Watch, OneEntryBeingEditedAndNoOtherMeansNoReads)
{
    Open();
    ChooseDrive(0, 1);
    WatchPresenter& watch = sheet->Watch();
    watch.OnSetActive();
    watch.StartWatch();
    watch.BeginEdit(0);
    ASSERT_TRUE(watch.IsEditing(0));
    EXPECT_EQ(Ticks(watch, 3), Calls{});
    watch.EndEdit(0);
    EXPECT_EQ(Ticks(watch, 2), (Calls{"ReadVar 0 AV1", "ReadVar 0 AV1"}));
    // An empty list starts no timer.
    sheet->DrivePage().OnClear();
    watch.OnSetActive();
    EXPECT_FALSE(watch.StartVisible());
    watch.StartWatch();
    EXPECT_FALSE(watch.TimerActive());
}

struct EditCase {
    const char* name;
    int level;
    bool editable;
};

TEST_F(Watch, WhichRowsEnterEditMode)
{
    facts.plcOptionText = OptionWord({Record(1, 1, 0x1000, 2, 2), Record(2, 2, 0x1010, 2, 1)});
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        facts.accessLevel = level;
        Open();
        sheet->DrivePage().AddLine("(1)AC1", kLineCommand);
        sheet->DrivePage().AddLine("(1)AV2", kLineVariable);  // read-only
        sheet->DrivePage().AddLine("(1)AV1", kLineVariable);
        sheet->DrivePage().AddLine("(1)%V61", kLineTypedName);
        ChooseMc(0);
        ChoosePlc(0);  // a bit
        ChoosePlc(2);  // a byte: no write form
        WatchPresenter& watch = sheet->Watch();
        watch.OnSetActive();
        const bool memory = level >= 2;
        const bool expected[] = {false, false, true, true, memory, memory, false};
        for (int r = 0; r < 7; ++r) {
            watch.BeginEdit(r);
            EXPECT_EQ(watch.IsEditing(r), expected[r]) << r;
            EXPECT_EQ(sheet->Entries().At(r)->m_Refresh, expected[r] ? 0 : 1) << r;
            watch.EndEdit(r);
        }
    }
}

TEST_F(Watch, EnterWritesByTheEntrysKind)
{
    WatchPresenter& watch = SixEntries();
    drive.Take();
    // Enter in a row not being edited only starts the edit.
    watch.WriteEntry(0, "25");
    EXPECT_TRUE(watch.IsEditing(0));
    EXPECT_EQ(drive.Take(), Calls{});
    watch.WriteEntry(0, "25");
    EXPECT_FALSE(watch.IsEditing(0));
    EXPECT_EQ(drive.Take(), (Calls{"WriteVar 0 AV1 25"}));

    struct Case {
        const char* name;
        int row;
        const char* text;
        Calls calls;
        bool refused;
    };
    drive.memory[{0, "10000000000100020002"}] = "0004";
    const Case cases[] = {
        {"a variable on another axis", 2, "5", {}, true},  // AV2 is read-only: never edited
        {"a value the variable refuses", 0, "100001", {}, true},
        {"a bit: read, then the word written", 1, "1", {"ReadMemory 0 10000000000100020002", "WriteChannel 0 0 4096 5"},
         false},
        {"a bit value other than 0 or 1", 1, "2", {}, true},
        {"the motion controller's variable", 4, "-2.5", {"WriteChannel 0 1 32768 -25000"}, false},
        {"a double slot", 5, "1.5", {"WriteVar 0 %V61 3ff8000000000000"}, false},
        {"a double slot refuses what is no number", 5, "one", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        effects.boxes.clear();
        watch.BeginEdit(c.row);
        watch.WriteEntry(c.row, c.text);
        EXPECT_FALSE(watch.IsEditing(c.row));
        EXPECT_EQ(drive.Take(), c.calls);
        const bool boxed = !effects.boxes.empty();
        const bool editable = c.row != 2;
        EXPECT_EQ(boxed, c.refused && editable);
        if (boxed) {
            EXPECT_EQ(effects.boxes[0].text, MonitorString(kStringWatchValueRefused));
        }
    }

    // The word that holds the bit did not read: nothing is written.
    drive.memory.erase({0, "10000000000100020002"});
    watch.BeginEdit(1);
    watch.WriteEntry(1, "0");
    EXPECT_EQ(drive.Take(), (Calls{"ReadMemory 0 10000000000100020002"}));
    EXPECT_FALSE(watch.IsEditing(1));
    // Its answer is no word: nothing is written, and the box says so.
    drive.memory[{0, "10000000000100020002"}] = "zz";
    effects.boxes.clear();
    watch.BeginEdit(1);
    watch.WriteEntry(1, "0");
    EXPECT_EQ(drive.Take(), (Calls{"ReadMemory 0 10000000000100020002"}));
    ASSERT_EQ(effects.boxes.size(), 1u);
    EXPECT_EQ(effects.boxes[0].text, MonitorText(kTextBitWordUnread));
}

TEST_F(Watch, LoweringTheLevelEndsAMemoryEdit)
{
    WatchPresenter& watch = SixEntries();
    drive.Take();
    watch.BeginEdit(4);
    ASSERT_TRUE(watch.IsEditing(4));
    WatchDriveFacts now = facts;
    now.accessLevel = 1;
    sheet->OnNotify(APPN_ACCESSLEVEL, now, false, true);
    EXPECT_FALSE(watch.IsEditing(4));
    watch.WriteEntry(4, "1");
    EXPECT_FALSE(watch.IsEditing(4));
    EXPECT_EQ(drive.Take(), Calls{});
}

TEST_F(Watch, TheLineCheckEntryOnlyChangesItsText)
{
    WatchPresenter& watch = SixEntries();
    EXPECT_EQ(watch.LineCheckText(), "Iniciar chequeo 422");
    watch.OnLineCheck();
    EXPECT_EQ(watch.LineCheckText(), "Finalizar chequeo 422");
    drive.Take();
    watch.OnSetActive();
    EXPECT_FALSE(watch.LineCheck());
    EXPECT_EQ(drive.Take(), Calls{});
}

TEST_F(Watch, ItemsLoadedAgainAreFoundByName)
{
    WatchPresenter& watch = SixEntries();
    ASSERT_NE(watch.RowRecord(0).GetItem(), nullptr);
    // The descriptor is loaded again, without AV1.
    Descriptor reloaded;
    reloaded.groups.RemoveAll();
    ASSERT_TRUE(reloaded.groups.AddItemLine(false, "0602", "AV2,1,1002,2,0,3,0,0,0,2,1,0,0,65535"));
    WatchDriveFacts now = facts;
    now.groups = &reloaded.groups;
    sheet->OnNotify(APPN_UPDATEVIEWS, now, false, true);
    EXPECT_EQ(watch.RowRecord(0).GetItem(), nullptr);
    EXPECT_FALSE(watch.Rows()[0].readable);
    EXPECT_EQ(watch.RowRecord(1).GetItem(), reloaded.groups.FindVariable("AV2"));
    watch.StartWatch();
    EXPECT_EQ(Ticks(watch, 1), (Calls{"ReadMemory 0 10000000000100040004"}));
}

}  // namespace
