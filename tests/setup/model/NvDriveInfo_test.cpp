#include "setup/model/NvDriveInfo.h"

#include "setup/model/ItemRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Version-dependent fields of a record, compared as a whole.
struct VersionFields {
    std::string ident;
    std::string version;
    int kind;
    int readMode;
    bool motorFile;
    bool flag4;
    bool dv31;
    bool flag6;
    bool operator==(const VersionFields&) const = default;
};

VersionFields FieldsOf(const NvDriveInfo& drive)
{
    return {drive.m_IdentText,     drive.m_SoftwareVersion, drive.m_DriveKind,    drive.m_ParamReadMode,
            drive.m_HasMotorFile,  drive.m_FileTypeFlag4,   drive.m_ErrorsInDV31, drive.m_FileTypeFlag6};
}

std::ostream& operator<<(std::ostream& out, const VersionFields& f)
{
    return out << "{" << f.ident << ", " << f.version << ", kind " << f.kind << ", mode " << f.readMode
               << ", motor " << f.motorFile << ", flag4 " << f.flag4 << ", dv31 " << f.dv31 << ", flag6 " << f.flag6
               << "}";
}

void Identify(NvDriveInfo& drive, int family)
{
    drive.m_Family = family;
    drive.m_IsMcFamily = IsMcDriveFamily(family);
}

TEST(NvDriveInfo, FreshRecordIsUnidentifiedWithEveryCapability)
{
    NvDriveInfo drive;
    EXPECT_EQ(drive.m_Family, FamilyNone);
    EXPECT_EQ(drive.m_ParamReadMode, NvDriveInfo::kReadStream);
    EXPECT_EQ(drive.m_DriveKind, NvDriveInfo::kKindNone);
    for (bool flag : {drive.m_HasScope, drive.m_HasMcOption, drive.m_HasPlcOption, drive.m_HasHardSoft,
                      drive.m_HasActiveErrors, drive.m_HasErrorMask, drive.m_HasGenerator, drive.m_HasMemView})
        EXPECT_TRUE(flag);
    for (bool flag : {drive.m_IsMcFamily, drive.m_HasGC4, drive.m_HasMotorFile, drive.m_FileTypeFlag4,
                      drive.m_ErrorsInDV31, drive.m_FileTypeFlag6})
        EXPECT_FALSE(flag);
    EXPECT_EQ(drive.m_ActiveSet, 0);
    EXPECT_EQ(drive.m_DocWindows, (std::array<win::WindowId, 12>{}));
    EXPECT_EQ(drive.m_ToolWindows, (std::array<win::WindowId, 12>{}));
    EXPECT_TRUE(drive.m_Groups.IsEmpty());
    EXPECT_TRUE(drive.m_Commands.IsEmpty());
    EXPECT_EQ(drive.m_Motors.GetCount(0) + drive.m_Motors.GetCount(1), 0);
    EXPECT_FALSE(drive.IsAsynchronousMotor());
    EXPECT_EQ(drive.GetJP15Class(), 1);
    EXPECT_EQ(drive.GetPP76Text(), "");
    EXPECT_FALSE(drive.IsPP76Level2());
    EXPECT_FALSE(drive.IsAP2Set());

    drive.ClearItems();  // nothing to clear: no failure
    EXPECT_TRUE(drive.m_Groups.IsEmpty());
}

TEST(NvDriveInfo, SetVersionStringByFamilyAndText)
{
    struct Case {
        const char* name;
        int family;
        int kindBefore;
        std::string text;
        VersionFields expected;
    };
    const Case cases[] = {
        {"KEL axis, lower case", FamilyKEL, 0, "v06.02 axis", {"V06.02 AXIS", "V06.02", 1, 2, true, false, true, false}},
        {"WUN axis sets flag 4", FamilyWUN, 0, "V06.02 AXIS", {"V06.02 AXIS", "V06.02", 1, 2, true, true, true, false}},
        {"HOP axis sets flag 4", FamilyHOP, 0, "V06.01 AXIS", {"V06.01 AXIS", "V06.01", 1, 2, true, true, true, false}},
        {"KEL spindle sets flag 4", FamilyKEL, 0, "V06.01 SPINDLE",
         {"V06.01 SPINDLE", "V06.01", 2, 2, true, true, true, false}},
        {"both words: axis", FamilyKEL, 0, "V06.02 SPINDLE AXIS",
         {"V06.02 SPINDLE AXIS", "V06.02", 1, 2, true, false, true, false}},
        {"400 reads the table", FamilyKEL, 0, "V04.00 AXIS", {"V04.00 AXIS", "V04.00", 1, 1, false, false, false, false}},
        {"401 reads the stream", FamilyKEL, 0, "V04.01 AXIS", {"V04.01 AXIS", "V04.01", 1, 2, false, false, false, false}},
        {"600 below the motor file", FamilyWUN, 0, "V06.00 SPINDLE",
         {"V06.00 SPINDLE", "V06.00", 2, 2, false, false, false, false}},
        {"803 without flag 6", FamilyKEL, 0, "V08.03 AXIS", {"V08.03 AXIS", "V08.03", 1, 2, true, false, true, false}},
        {"804 with flag 6", FamilyKEL, 0, "V08.04 AXIS", {"V08.04 AXIS", "V08.04", 1, 2, true, false, true, true}},
        {"neither word is still stored", FamilyKEL, 2, "V05.10 SERVO",
         {"V05.10 SERVO", "V05.10", 0, 2, false, false, false, false}},
        {"unidentified family", FamilyNone, 0, "V07.00 AXIS", {"V07.00 AXIS", "V07.00", 1, 2, true, false, true, false}},
        {"motion controller, no blank", FamilyPUX, 1, "v01.00", {"V01.00", "V01.00", 1, 0, false, false, true, false}},
        {"motion controller keeps its kind", FamilyPUXiVa, 2, "V09.00 SPINDLE",
         {"V09.00 SPINDLE", "V09.00", 2, 0, false, false, true, false}},
        {"GRU is always an axis", FamilyGRU, 0, "V09.00 SPINDLE",
         {"V09.00 SPINDLE", "V09.00", 1, 0, false, false, true, false}},
        {"ZAL", FamilyZAL, 0, "V02.00", {"V02.00", "V02.00", 1, 0, false, false, true, false}},
        {"UJ-ZAL", FamilyUJZAL, 2, "V10.00 AXIS", {"V10.00 AXIS", "V10.00", 1, 0, false, false, true, false}},
        {"NEV-S", FamilyNEVS, 0, "V07.00 SPINDLE", {"V07.00 SPINDLE", "V07.00", 1, 0, false, false, true, false}},
        {"empty text", FamilyKEL, 1, "", {"", "", 0, 1, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvDriveInfo drive;
        Identify(drive, c.family);
        drive.m_DriveKind = c.kindBefore;
        drive.m_HasScope = false;  // a capability flag: never touched
        drive.SetVersionString(c.text);
        EXPECT_EQ(FieldsOf(drive), c.expected);
        EXPECT_FALSE(drive.m_HasScope);
        EXPECT_EQ(drive.m_Family, c.family);
    }
}

// A record reused for a second drive must show nothing of the first.
TEST(NvDriveInfo, SecondIdentificationKeepsNothingOfTheFirst)
{
    struct Case {
        const char* name;
        int firstFamily;
        std::string first;
        int secondFamily;
        std::string second;
        VersionFields expected;
    };
    const Case cases[] = {
        {"KEL text without a kind word", FamilyKEL, "V08.04 SPINDLE", FamilyKEL, "V03.00 SERVO",
         {"V03.00 SERVO", "V03.00", 0, 1, false, false, false, false}},
        {"KEL then PUX", FamilyKEL, "V08.04 SPINDLE", FamilyPUX, "V02.00",
         {"V02.00", "V02.00", 2, 0, false, false, true, false}},
        {"KEL then GRU", FamilyWUN, "V08.04 SPINDLE", FamilyGRU, "V01.00",
         {"V01.00", "V01.00", 1, 0, false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvDriveInfo drive;
        Identify(drive, c.firstFamily);
        drive.SetVersionString(c.first);
        Identify(drive, c.secondFamily);
        drive.SetVersionString(c.second);
        EXPECT_EQ(FieldsOf(drive), c.expected);
    }
}

TEST(NvDriveInfo, ToolFlagsFromLines)
{
    struct Case {
        const char* name;
        std::string line;
        std::array<int, 3> expected;
    };
    const Case cases[] = {
        {"status bar and operation status", "1,2", {0, 1, 1}},
        {"trailing comma reads 0", "1,", {1, 1, 0}},
        {"numbers outside 0-2 ignored", "3,-1,99999999999", {0, 0, 0}},
        {"non-numeric field reads 0", "x, 2", {1, 0, 1}},
        {"single field", "2", {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvDriveInfo drive;
        drive.SetToolFlags(true, c.line);
        EXPECT_EQ(drive.m_ToolFlags, c.expected);
        drive.SetToolFlags(false, "");
        EXPECT_EQ(drive.m_ToolFlags, (std::array<int, 3>{}));
    }
}

// A drive whose groups hold the well-known items, built from PAR.DSC lines
// of a 0602 folder: visible, IDSercos, access mode, motor kind, level,
// affects, sets, kind, signed, length, scale, listed values, min, max.
class NvDriveInfoQueries : public ::testing::Test {
protected:
    CParametro* Add(const std::string& line)
    {
        EXPECT_TRUE(drive.m_Groups.AddItemLine(false, "0602", line)) << line;
        return drive.m_Groups.FindItem(line.substr(0, line.find(',')));
    }
    CParametro* AddNumeric(const std::string& mnemonic, const std::string& max = "100")
    {
        return Add(mnemonic + ",1,,2,2,0,0,0,0,0,2,1,0,0," + max);
    }
    CParametro* AddText(const std::string& mnemonic) { return Add(mnemonic + ",1,,2,2,0,0,0,1"); }
    CParametro* AddBits(const std::string& mnemonic)
    {
        if (drive.m_Groups.FindGroup(mnemonic[0]) == nullptr)
            drive.m_Groups.InsertGroup(std::make_unique<CGrupo>(mnemonic[0], ""));
        ItemRecord record;
        record.Mnemonic = mnemonic;
        record.DataType = 2;
        record.Length = "F2";
        EXPECT_EQ(drive.m_Groups.AddItem(record), 0);
        return drive.m_Groups.FindItem(mnemonic);
    }

    NvDriveInfo drive;
};

TEST_F(NvDriveInfoQueries, PP76Level)
{
    struct Case {
        const char* name;
        std::string value;  // "" leaves the value unset ("-")
        bool level2;
    };
    const Case cases[] = {
        {"never set", "", false}, {"2", "2", true}, {"6", "6", true},
        {"3", "3", false},        {"1", "1", false}, {"0", "0", false},
    };
    CParametro* pp76 = AddNumeric("PP76");
    ASSERT_NE(pp76, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.value.empty())
            pp76->SetValueText(c.value, true, 0);
        EXPECT_EQ(drive.IsPP76Level2(), c.level2);
        EXPECT_EQ(drive.GetPP76Text(), c.value.empty() ? "-" : c.value);
    }
}

TEST_F(NvDriveInfoQueries, PP76TextByDataType)
{
    CParametro* text = AddText("PP76");
    ASSERT_NE(text, nullptr);
    text->SetValueText("6", true, 0);
    EXPECT_EQ(drive.GetPP76Text(), "6");
    EXPECT_TRUE(drive.IsPP76Level2());

    drive.ClearItems();
    CParametro* bits = AddBits("PP76");
    ASSERT_NE(bits, nullptr);
    bits->SetValueText("110", true, 0);
    EXPECT_EQ(drive.GetPP76Text(), "");
    EXPECT_FALSE(drive.IsPP76Level2());
}

TEST_F(NvDriveInfoQueries, AP2AndJP15)
{
    CParametro* ap2 = AddNumeric("AP2");
    ASSERT_NE(ap2, nullptr);
    EXPECT_FALSE(drive.IsAP2Set());  // never set
    ap2->SetValueText("1", true, 0);
    EXPECT_TRUE(drive.IsAP2Set());
    ap2->SetValueText("2", true, 0);
    EXPECT_FALSE(drive.IsAP2Set());

    EXPECT_EQ(drive.GetJP15Class(), 1);  // groups, no JP15
    struct Case {
        const char* name;
        std::string max;
        int jp15Class;
    };
    const Case cases[] = {{"maximum 3", "3", 1}, {"maximum 4", "4", 2}, {"no range", "NOSEN", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive.ClearItems();
        ASSERT_NE(AddNumeric("JP15", c.max), nullptr);
        EXPECT_EQ(drive.GetJP15Class(), c.jp15Class);
    }
    drive.ClearItems();
    ASSERT_NE(AddText("JP15"), nullptr);
    EXPECT_EQ(drive.GetJP15Class(), 1);
}

TEST_F(NvDriveInfoQueries, MotorKindFromMP50OrDriveKind)
{
    struct Case {
        const char* name;
        bool hasMp50;
        std::string mp50;
        int driveKind;
        bool asynchronous;
    };
    const Case cases[] = {
        {"MP50 1", true, "1", 1, true},
        {"MP50 0 on a spindle", true, "0", 2, false},
        {"MP50 2", true, "2", 2, false},
        {"no MP50, spindle", false, "", 2, true},
        {"no MP50, axis", false, "", 1, false},
        {"no MP50, kind not set", false, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive.ClearItems();
        AddNumeric("AP1");  // the drive has groups
        if (c.hasMp50)
            AddNumeric("MP50")->SetValueText(c.mp50, true, 0);
        drive.m_DriveKind = c.driveKind;
        EXPECT_EQ(drive.IsAsynchronousMotor(), c.asynchronous);
    }
}

TEST_F(NvDriveInfoQueries, SetMotorKindWritesMP50)
{
    drive.SetMotorKind(1);  // no groups: nothing happens, no failure
    CParametro* mp50 = AddNumeric("MP50");
    ASSERT_NE(mp50, nullptr);
    const std::pair<int, std::string> cases[] = {{1, "1"}, {0, "0"}, {7, "0"}, {-1, "0"}};
    for (const auto& [kind, value] : cases) {
        SCOPED_TRACE(kind);
        drive.SetMotorKind(kind);
        EXPECT_EQ(mp50->GetValueText(true, 0), value);
    }
}

TEST(NvDriveInfo, SlotsAndSetsAreBoundsChecked)
{
    struct Case {
        const char* name;
        int index;
        bool valid;
    };
    const Case slots[] = {{"first", 0, true}, {"last", 11, true}, {"past", 12, false},
                          {"negative", -1, false}, {"huge", 2147483647, false}};
    for (const Case& c : slots) {
        SCOPED_TRACE(c.name);
        NvDriveInfo drive;
        EXPECT_EQ(drive.SetDocWindow(c.index, 17), c.valid);
        EXPECT_EQ(drive.SetToolWindow(c.index, 23), c.valid);
        EXPECT_EQ(drive.GetDocWindow(c.index), c.valid ? 17u : 0u);
        EXPECT_EQ(drive.GetToolWindow(c.index), c.valid ? 23u : 0u);
    }
    const Case sets[] = {{"set 0", 0, true}, {"set 7", 7, true}, {"set 8", 8, false}, {"set -1", -1, false}};
    for (const Case& c : sets) {
        SCOPED_TRACE(c.name);
        NvDriveInfo drive;
        drive.m_ActiveSet = 3;
        EXPECT_EQ(drive.SetActiveSet(c.index), c.valid);
        EXPECT_EQ(drive.m_ActiveSet, c.valid ? c.index : 3);
    }
}

TEST(NvDriveInfo, ClearItemsEmptiesTheListsButNotMotorsOrSymbols)
{
    NvDriveInfo drive;
    ASSERT_TRUE(drive.m_Groups.AddItemLine(false, "0602", "PP1,1,,2,2,0,0,0,0,0,2,1,0,0,100"));
    drive.m_ErrorGroups.AddGroupLine("E1,Encoder,3,2");
    drive.m_WarningTexts.AddLine("1,Hot");
    ASSERT_TRUE(drive.m_Commands.AddLine("GC1,0,0,Reset,Resets,100"));
    drive.m_DriveTexts.AddLine("1,2,Board");
    drive.m_Motors.AddLine("S,M1,1,2,3000");
    drive.m_FirmwareSymbols.Add({10, "speed"});
    drive.m_PlcErrorTexts[100] = "Text";

    drive.ClearItems();
    EXPECT_TRUE(drive.m_Groups.IsEmpty());
    EXPECT_EQ(drive.m_ErrorGroups.GetCount(), 0);
    EXPECT_TRUE(drive.m_WarningTexts.IsEmpty());
    EXPECT_TRUE(drive.m_Commands.IsEmpty());
    EXPECT_EQ(drive.m_DriveTexts.GetCount(), 0);
    EXPECT_EQ(drive.m_Motors.GetCount(0), 1);
    EXPECT_EQ(drive.m_FirmwareSymbols.GetCount(), 1);
    EXPECT_EQ(drive.m_PlcErrorTexts.size(), 1u);
}

}  // namespace
