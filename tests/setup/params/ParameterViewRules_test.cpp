// The table views' rules without widgets: controls by connection, locked
// motor parameters and the value row, the store follow-up, the motor dialog,
// the value lists and the variable row.
#include "setup/params/ParameterViewRules.h"
#include "setup/params/ValueList.h"
#include "setup/params/VariableViewRules.h"

#include "setup/model/DriveFamily.h"
#include "setup/model/ParameterKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ParameterViewRules, ControlsForConnection)
{
    struct Case {
        int status, readMode;
        bool hasGC4;
        int family, level;
        bool sendRead, gc4, driveButtons, fileButtons, initVisible, initEnabled;
        int valueTitle, secondTitle;
    };
    const std::vector<Case> cases = {
        {1, 2, true, FamilyKEL, 1, false, true, true, false, true, true, 7, 9},
        {1, 1, false, FamilyKEL, 1, true, false, true, false, true, true, 26, 27},
        {1, 0, false, FamilyKEL, 1, false, false, true, false, true, true, 26, 27},
        {1, 2, false, FamilyKEL, 0, false, false, true, false, true, false, 7, 9},
        {0, 2, true, FamilyKEL, 1, false, true, false, true, true, false, 8, -1},
        {0, 1, false, FamilyKEL, 3, true, false, false, true, true, false, 8, -1},
        {1, 2, false, FamilyZAL, 3, false, false, true, false, false, true, 7, 9},
        {1, 2, false, FamilyGRU, 3, false, false, true, false, false, true, 7, 9},
        {1, 2, false, FamilyUJZAL, 3, false, false, true, false, false, true, 7, 9},
        {1, 2, false, FamilyNEVS, 3, false, false, true, false, true, true, 7, 9},
    };
    for (const Case& c : cases) {
        const ConnectionControls got = ControlsForConnection({c.status, c.readMode, c.hasGC4, c.family, c.level});
        const std::string label = "status " + std::to_string(c.status) + " mode " + std::to_string(c.readMode) +
                                  " family " + std::to_string(c.family) + " level " + std::to_string(c.level);
        EXPECT_EQ(got.sendReadVisible, c.sendRead) << label;
        EXPECT_EQ(got.gc4Visible, c.gc4) << label;
        EXPECT_EQ(got.driveButtonsEnabled, c.driveButtons) << label;
        EXPECT_EQ(got.fileButtonsVisible, c.fileButtons) << label;
        EXPECT_EQ(got.initVisible, c.initVisible) << label;
        EXPECT_EQ(got.initEnabled, c.initEnabled) << label;
        EXPECT_EQ(got.titles.value, c.valueTitle) << label;
        EXPECT_EQ(got.titles.second, c.secondTitle) << label;
    }
}

TEST(ParameterViewRules, LockedMotorParametersAndTheValueRow)
{
    struct Case {
        const char* mnemonic;
        const char* mp1;
        int readMode;
        int itemLevel;
        bool locked;
        bool edit, list, motor, hint;
    };
    // Writable, not enumerated; the view at level 1.
    const std::vector<Case> cases = {
        {"MP1", "MQA22", 2, 0, true, false, false, true, false},
        {"MP1", "0", 1, 0, true, false, false, true, false},
        {"MP1", "MQA22", 2, 2, true, false, false, false, false},  // above the level: nothing at all
        {"MP2", "MQA22", 1, 0, true, false, false, false, false},
        {"MP2", "MQA22", 2, 0, true, true, false, false, true},    // read mode 2 edits it
        {"MP2", "0", 1, 0, false, true, false, false, true},
        {"MP2", "", 1, 0, false, true, false, false, true},
        {"MP20", "MQA22", 0, 0, true, false, false, false, false},
        {"MP21", "MQA22", 1, 0, false, true, false, false, true},
        {"MP23", "MQA22", 1, 0, false, true, false, false, true},
        {"MP24", "MQA22", 1, 0, true, false, false, false, false},
        {"MP24", "MP1", 1, 0, true, false, false, false, false},  // the drive has no MP1
        {"MP25", "MQA22", 1, 0, false, true, false, false, true},
        {"PP2", "MQA22", 1, 0, false, true, false, false, true},
        {"MP02", "MQA22", 1, 0, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLockedMotorParameter(c.mnemonic, c.mp1), c.locked) << c.mnemonic << " " << c.mp1;
        ValueRowInput input;
        input.hasRow = true;
        input.itemLevel = c.itemLevel;
        input.viewLevel = 1;
        input.mnemonic = c.mnemonic;
        input.mp1Text = c.mp1;
        input.readMode = c.readMode;
        input.writable = true;
        const ValueRow row = EvaluateValueRow(input);
        const std::string label = std::string(c.mnemonic) + " " + c.mp1 + " mode " + std::to_string(c.readMode);
        EXPECT_EQ(row.editVisible, c.edit) << label;
        EXPECT_EQ(row.listVisible, c.list) << label;
        EXPECT_EQ(row.motorVisible, c.motor) << label;
        EXPECT_EQ(row.hintVisible, c.hint) << label;
        EXPECT_EQ(row.applyVisible, c.hint) << label;
    }
}

TEST(ParameterViewRules, ValueRowByAccessModeAndListedValues)
{
    ValueRowInput input;
    input.hasRow = true;
    input.mnemonic = "PP5";
    input.writable = true;
    input.enumerated = true;
    ValueRow row = EvaluateValueRow(input);
    EXPECT_TRUE(row.listVisible);
    EXPECT_FALSE(row.editVisible);
    // Read-only, enumerated or not: its own value in a read-only edit.
    input.writable = false;
    row = EvaluateValueRow(input);
    EXPECT_TRUE(row.editVisible);
    EXPECT_TRUE(row.editReadOnly);
    EXPECT_FALSE(row.listVisible);
    // No row: the editors keep their state, the rest hides.
    row = EvaluateValueRow(ValueRowInput{});
    EXPECT_TRUE(row.keepEditors);
    EXPECT_FALSE(row.applyVisible || row.hintVisible || row.motorVisible);
}

TEST(ParameterViewRules, StoreFollowUp)
{
    struct Case {
        bool pending;
        int readMode;
        bool hasGC4, hasGC11;
        bool yes, started;
        bool read, asked;
        const char* command;  // "" none
        int result;
    };
    const std::vector<Case> cases = {
        {false, 2, true, true, true, true, false, false, "", 0},
        {true, 2, true, true, true, true, true, false, "GC4", 1},
        {true, 2, false, true, true, true, true, false, "GC11", 1},
        {true, 2, false, false, true, true, true, false, "GV11", 1},
        {true, 2, true, false, true, false, true, false, "GC4", 0},
        {true, 1, true, true, true, true, false, true, "GC11", 1},
        {true, 0, true, false, true, true, false, true, "GV11", 1},
        {true, 1, false, false, false, true, false, true, "", 0},
        {true, 1, false, true, true, false, false, true, "GC11", 0},
    };
    for (const Case& c : cases) {
        bool read = false;
        bool asked = false;
        std::string command;
        StoreFollowUpActions actions;
        actions.readFromDrive = [&] { read = true; };
        actions.askStore = [&] {
            asked = true;
            return c.yes;
        };
        actions.runCommand = [&](const std::string& name) {
            EXPECT_TRUE(command.empty());
            command = name;
            return c.started;
        };
        const int result = RunStoreFollowUp({c.pending, c.readMode, c.hasGC4, c.hasGC11}, actions);
        const std::string label = "pending " + std::to_string(c.pending) + " mode " + std::to_string(c.readMode) +
                                  " GC4 " + std::to_string(c.hasGC4) + " GC11 " + std::to_string(c.hasGC11) +
                                  " yes " + std::to_string(c.yes);
        EXPECT_EQ(result, c.result) << label;
        EXPECT_EQ(read, c.read) << label;
        EXPECT_EQ(asked, c.asked) << label;
        EXPECT_EQ(command, c.command) << label;
    }
}

TEST(ParameterViewRules, MotorDialogByVersionAndConnection)
{
    struct Case {
        int version;
        MotorDialogKind connected, offline;
    };
    const std::vector<Case> cases = {
        {605, MotorDialogKind::Single, MotorDialogKind::PerSet},
        {609, MotorDialogKind::Single, MotorDialogKind::PerSet},
        {610, MotorDialogKind::PerSet, MotorDialogKind::Single},
        {650, MotorDialogKind::PerSet, MotorDialogKind::Single},
        {699, MotorDialogKind::PerSet, MotorDialogKind::Single},
        {700, MotorDialogKind::Single, MotorDialogKind::PerSet},
        {800, MotorDialogKind::Single, MotorDialogKind::PerSet},
        {801, MotorDialogKind::PerSet, MotorDialogKind::Single},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseMotorDialog(c.version, true), c.connected) << c.version;
        EXPECT_EQ(ChooseMotorDialog(c.version, false), c.offline) << c.version;
    }
}

TEST(ParameterViewRules, Announcement)
{
    EXPECT_EQ(AnnouncementFor(3).code, 35002u);
    EXPECT_EQ(AnnouncementFor(3).argument, 0);
    for (int value : {0, 1, 2}) {
        EXPECT_EQ(AnnouncementFor(value).code, 35011u);
        EXPECT_EQ(AnnouncementFor(value).argument, value);
    }
}

TEST(ValueList, ListedValueFoundByExactMatchNeverByPrefix)
{
    DataFields f;
    f.hasEnumeratedValues = true;
    f.accessMode = 2;
    CVParameter item(f, false, false, "0", "10");
    item.SetEnumValues({"10", "1"});
    item.SetEnumTexts({"Ten", "One"});
    const std::vector<ListedEntry> entries = ListedEntriesOf(item);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(EntryText(entries[0]), "10  Ten");
    EXPECT_EQ(FindListedEntry(entries, "1"), 1);
    EXPECT_EQ(FindListedEntry(entries, " 10 "), 0);
    EXPECT_EQ(FindListedEntry(entries, "0"), -1);
    EXPECT_EQ(FindListedEntry(entries, ""), -1);

    CSParameter text(f, false);
    text.SetListValues({"AB", "A"});
    text.SetListTexts({"first", "second"});
    EXPECT_EQ(FindListedEntry(ListedEntriesOf(text), "A"), 1);
}

TEST(VariableViewRules, RowByAccessModeAndLevel)
{
    struct Case {
        bool readable, writable, enumerated;
        int itemLevel;
        bool show, useList, canRead, canWrite, writeMode, action;
        int icon;
    };
    // The view at level 1.
    const std::vector<Case> cases = {
        {true, true, false, 0, true, false, true, true, false, true, 185},
        {false, true, false, 0, true, false, false, true, true, true, 184},
        {true, false, false, 0, true, false, true, false, false, true, 185},
        {true, true, true, 0, true, true, true, true, false, true, 185},
        {true, true, true, 2, true, false, true, false, false, true, 185},    // above: read only
        {false, true, false, 2, false, false, false, false, false, false, 184},  // above, write-only: nothing
        {false, false, false, 0, false, false, false, false, false, false, 184},
    };
    for (const Case& c : cases) {
        const VariableRow row = EvaluateVariableRow({true, c.readable, c.writable, c.enumerated, c.itemLevel, 1});
        const std::string label = "r " + std::to_string(c.readable) + " w " + std::to_string(c.writable) +
                                  " level " + std::to_string(c.itemLevel);
        EXPECT_EQ(row.show, c.show) << label;
        EXPECT_EQ(row.useList, c.useList) << label;
        EXPECT_EQ(row.canRead, c.canRead) << label;
        EXPECT_EQ(row.canWrite, c.canWrite) << label;
        EXPECT_EQ(row.writeMode, c.writeMode) << label;
        EXPECT_EQ(row.actionVisible, c.action) << label;
        EXPECT_EQ(ActionIcon(row.writeMode, row.canRead, row.canWrite), c.icon) << label;
    }
    // A readable variable switched to write mode shows the write icon.
    EXPECT_EQ(ActionIcon(true, true, true), 184);
}

}  // namespace
