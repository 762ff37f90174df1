// The active-error page's lines: both report forms, the group chain, the
// word widths and the detail lines, against a scripted drive.
#include "setup/monitor/ErrorReports.h"

#include "setup/model/CGrupo.h"
#include "setup/model/CMensaje.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/ItemRecord.h"
#include "setup/monitor/ErrorTexts.h"
#include "tests/setup/monitor/ErrorFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using errortest::ScriptedAccess;
using errortest::TextName;
using Lines = std::vector<std::string>;

// "T6.3 291  :    text": the kind word, the number, the text.
std::string E(const std::string& number, const std::string& text)
{
    return "T6.3 " + number + "  :    " + text;
}
std::string W(const std::string& number, const std::string& text)
{
    return "T6.4 " + number + "  :    " + text;
}

struct PageFixture {
    CErrorGroupList errorGroups;
    CGrupoMensajes warnings;
    CGroupList groups;
    PlcErrorTexts plcTexts;
    PlcErrorRanges plcRanges;
    ScriptedAccess access;
    ErrorDriveFacts facts;
    std::vector<std::pair<int, std::string>> boxes;

    PageFixture()
    {
        facts.errorGroups = &errorGroups;
        facts.warningTexts = &warnings;
        facts.groups = &groups;
        facts.plcTexts = &plcTexts;
        facts.plcRanges = &plcRanges;
        facts.softwareVersion = "V06.02";
        warnings.AddLine("2,Fan warning");
        warnings.AddLine("291,Temperature warning");
    }

    ActiveErrorPage Make()
    {
        return ActiveErrorPage(facts, access, TextName, [this](int id, const std::string& after) {
            boxes.emplace_back(id, after);
        });
    }

    Lines Activate()
    {
        ActiveErrorPage page = Make();
        page.Activate();
        return page.Lines();
    }
};

// Codes 1-3 and 291 in one group, 500 and its headings in "E500".
void CodeGroups(PageFixture& f)
{
    errortest::FillGroups(f.errorGroups, {
                                             {"E000,E000,0,4", {"1,1,Overcurrent", "2,2,Undervoltage", "3,3,Overvoltage",
                                                                "4,291,Overtemperature"}},
                                             {"E500,E500,500,4", {"0,500,Parameters invalid", "2,502,Parameters out of range",
                                                                  "4,504,Identifiers refused", "8,508,Identifiers unknown"}},
                                         });
}

TEST(ActiveErrorList, MotionControllerReports)
{
    struct Case {
        const char* name;
        std::string dv31;
        const char* gv75;  // null: the read fails
        std::string dv17;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"errors bit clear, nothing listed", "0", "0001", "", {"T6.15", "", "T6.7", "T6.7"}},
        {"errors bit clear lists DV17 alone", "4096", "0001", "8002",
         {"T6.15", "", "T6.7", W("2", "Undervoltage")}},
        {"errors bit set: first code, then the separator", "8192", "0001", "8002",
         {"T6.15", "", E("1", "Overcurrent"), "", "T6.16", "", W("2", "Undervoltage")}},
        {"an empty GV75 is a piece that is skipped", "8192", "", "00030001",
         {"T6.15", "", E("3", "Overvoltage"), E("1", "Overcurrent")}},
        {"a failed GV75 leaves DV17 numbered from 0", "8192", nullptr, "0002",
         {"T6.15", "", E("2", "Undervoltage"), "", "T6.16", ""}},
        {"ten characters give two codes", "0", "", "00010002ab",
         {"T6.15", "", "T6.7", E("1", "Overcurrent"), E("2", "Undervoltage")}},
        {"a code no group has", "0", "", "0077", {"T6.15", "", "T6.7", E("119", "T6.10")}},
        {"the status word's low 16 bits", "536870912", "0001", "", {"T6.15", "", "T6.7", "T6.7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        CodeGroups(f);
        f.facts.isMcFamily = true;
        f.facts.family = FamilyPUX;
        f.access.values["DV31"] = c.dv31;
        if (c.gv75)
            f.access.values["GV75"] = c.gv75;
        f.access.values["DV17"] = c.dv17;
        EXPECT_EQ(f.Activate(), c.lines);
    }
}

TEST(ActiveErrorList, MotionControllerReadFailuresEndTheRefresh)
{
    for (const char* failing : {"DV31", "DV17"}) {
        SCOPED_TRACE(failing);
        PageFixture f;
        CodeGroups(f);
        f.facts.isMcFamily = true;
        f.access.values = {{"DV31", "8192"}, {"GV75", "0001"}, {"DV17", "0002"}};
        f.access.failing.insert(failing);
        const Lines lines = f.Activate();
        EXPECT_TRUE(std::string(failing) == "DV31" ? lines.empty() : lines == (Lines{"T6.15", ""}));
    }
    PageFixture f;
    f.facts.isMcFamily = true;
    f.access.values = {{"DV31", "ready"}, {"DV17", "0002"}};
    EXPECT_EQ(f.Activate(), Lines{});
}

TEST(ActiveErrorList, OtherDrivesReadTheirCodeVariable)
{
    struct Case {
        const char* name;
        int family;
        std::string codes;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"a warning and an error of one number", FamilyKEL, "81230123",
         {W("291", "Temperature warning"), E("291", "Overtemperature")}},
        {"no whole piece", FamilyKEL, "012", {"T6.7"}},
        {"a piece that is no code is skipped", FamilyKEL, "----0002", {E("2", "Undervoltage")}},
        {"an error no group has", FamilyKEL, "0100", {E("256", "T6.10")}},
        {"GRU reads GV75", FamilyGRU, "0003", {E("3", "Overvoltage")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        CodeGroups(f);
        f.facts.family = c.family;
        f.access.values[c.family == FamilyGRU ? "GV75" : "S375"] = c.codes;
        EXPECT_EQ(f.Activate(), c.lines);
    }
}

TEST(ActiveErrorList, WithoutErrorGroupsEveryPieceIsSkipped)
{
    PageFixture f;
    f.facts.errorGroups = nullptr;
    f.access.values["S375"] = "00018002";
    EXPECT_EQ(f.Activate(), Lines{});
}

TEST(ActiveErrorList, TheLastErrorLineIsSelected)
{
    PageFixture f;
    CodeGroups(f);
    f.access.values["S375"] = "00010002";
    ActiveErrorPage page = f.Make();
    page.Activate();
    EXPECT_EQ(page.Selection(), 1);
}

// ---- Bit form -------------------------------------------------------------------

struct BitFixture : PageFixture {
    BitFixture()
    {
        facts.hasErrorList = false;
        facts.dv14IsText = false;
        facts.hasStatusBar = false;
        access.values["DV9"] = "0";
    }
};

TEST(ActiveErrorBits, TheGroupChain)
{
    struct Case {
        const char* name;
        std::vector<errortest::GroupSpec> groups;
        std::string dv14;
        Lines lines;
    };
    const Lines title = {"T6.1", std::string(12, '-')};
    const auto with = [&](Lines rest) {
        Lines lines = title;
        lines.insert(lines.end(), rest.begin(), rest.end());
        return lines;
    };
    const std::vector<Case> cases = {
        {"A to B to B ends with the summary",
         {{"A,B,0,2", {"0,1,Alpha zero", "3,4,Alpha three"}}, {"B,B,32,1", {"1,33,Beta one"}}},
         "0000000900000002",
         with({E("1", "Alpha zero"), E("4", "Alpha three"), E("33", "Beta one"), "", "T6.83"})},
        {"A to a missing group ends without it",
         {{"A,Z,0,1", {"0,1,Alpha zero"}}},
         "00000001",
         with({E("1", "Alpha zero")})},
        {"A to B to A is malformed",
         {{"A,B,0,1", {"0,1,Alpha zero"}}, {"B,A,32,1", {"0,32,Beta zero"}}},
         "0000000100000001",
         with({E("1", "Alpha zero"), E("32", "Beta zero"), "T6.17"})},
        {"a bit without an entry counts as textless",
         {{"A,A,100,1", {"0,100,Alpha zero"}}},
         "80000000",
         with({E("131", "T6.10"), "", "T6.81", "T6.91"})},
        {"a report shorter than the chain sets no more bits",
         {{"A,B,0,1", {"0,1,Alpha zero"}}, {"B,B,32,1", {"0,32,Beta zero"}}},
         "00000001",
         with({E("1", "Alpha zero"), "", "T6.81"})},
        {"no bit set", {{"A,A,0,1", {"0,1,Alpha zero"}}}, "00000000", with({"T6.7"})},
        {"an empty list shows the title alone", {}, "00000001", title},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitFixture f;
        errortest::FillGroups(f.errorGroups, c.groups);
        f.access.values["DV14"] = c.dv14;
        EXPECT_EQ(f.Activate(), c.lines);
    }
}

TEST(ActiveErrorBits, WordWidthsFollowTheVersionAndTheItemKind)
{
    struct Case {
        const char* name;
        std::string version;
        bool text;
        std::string report;
        Lines lines;
    };
    const std::vector<errortest::GroupSpec> groups = {
        {"A,B,0,2", {"0,1,Alpha zero", "17,18,Alpha seventeen"}},
        {"B,B,32,1", {"0,33,Beta zero"}},
    };
    const std::vector<Case> cases = {
        {"V04.00: 4-digit words", "V04.00", false, "00010001",
         {E("1", "Alpha zero"), E("33", "Beta zero"), "", "T6.82"}},
        {"V04.00: a bit without an entry", "v04.00", false, "0002000100000000",
         {E("1", "T6.10"), E("33", "Beta zero"), "", "T6.82", "T6.91"}},
        {"V04.01: 8-digit words", "v04.01", false, "0002000100000001",
         {E("1", "Alpha zero"), E("18", "Alpha seventeen"), E("33", "Beta zero"), "", "T6.83"}},
        {"text: 5-digit decimal words", "V04.00", true, "0000100001", {E("1", "Alpha zero"), E("33", "Beta zero"), "", "T6.82"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitFixture f;
        errortest::FillGroups(f.errorGroups, groups);
        f.facts.softwareVersion = c.version;
        f.facts.dv14IsText = c.text;
        (c.text ? f.access.domains : f.access.values)["DV14"] = c.report;
        Lines lines = f.Activate();
        ASSERT_GE(lines.size(), 2u);
        lines.erase(lines.begin(), lines.begin() + 2);
        EXPECT_EQ(lines, c.lines);
    }
    EXPECT_FALSE(HasWideErrorWords("V04.00"));
    EXPECT_TRUE(HasWideErrorWords("v04.01"));
    EXPECT_TRUE(HasWideErrorWords("V10.00"));
}

TEST(ActiveErrorBits, WarningsStayAboveTheErrors)
{
    BitFixture f;
    errortest::FillGroups(f.errorGroups, {{"A,A,0,1", {"0,1,Alpha zero"}}});
    f.facts.hasStatusBar = true;
    f.access.values["DV9"] = "4";
    f.access.values["DV14"] = "00000001";
    ActiveErrorPage page = f.Make();
    page.Activate();
    const Lines both = {"T6.2", std::string(12, '-'), W("2", "Fan warning"), "", "T6.121", "",
                        "T6.1", std::string(12, '-'), E("1", "Alpha zero"), "", "T6.81"};
    EXPECT_EQ(page.Lines(), both);

    page.ShowStatus(2);
    EXPECT_EQ(page.Lines(), (Lines{"T6.1", std::string(12, '-'), E("1", "Alpha zero"), "", "T6.81"}));
    // Neither bit: nothing is read, the lines stay.
    f.access.calls.clear();
    page.ShowStatus(0);
    EXPECT_TRUE(f.access.calls.empty());
    EXPECT_EQ(page.Lines().size(), 5u);
    page.Activate();
    EXPECT_EQ(page.Lines(), Lines{});

    // A warning bit without a text is listed and counted.
    page.ShowStatus(1);
    f.access.values["DV9"] = "1";
    page.ShowStatus(1);
    EXPECT_EQ(page.Lines(), (Lines{"T6.2", std::string(12, '-'), W("0", ""), "", "T6.121", "T6.131"}));
}

TEST(ActiveErrorBits, ADetailLineLeavesTheRestOfTheGroupListed)
{
    BitFixture f;
    errortest::FillGroups(f.errorGroups, {{"E500,E500,500,3", {"0,500,Parameters invalid", "1,501,Checksum",
                                                               "4,504,Identifiers refused"}}});
    f.access.values["DV14"] = "00000013";
    f.access.values["DV15"] = "1";
    f.access.values["QV21"] = "";
    const Lines lines = f.Activate();
    EXPECT_EQ(lines, (Lines{"T6.1", std::string(12, '-'), E("500-1", ""), E("501", "Checksum"),
                            E("504", "Identifiers refused: "), "", "T6.83"}));
}

// ---- Details ----------------------------------------------------------------------

struct DetailFixture : PageFixture {
    DetailFixture()
    {
        CodeGroups(*this);
        // AP1 (SERCOS 32769) without sets, PP112 (33969) with them.
        EXPECT_TRUE(groups.AddItemLine(false, "0602", "AP1,1,32769,2,2,1,0,0,0,0,2,1,0,0,65535"));
        EXPECT_TRUE(groups.AddItemLine(false, "0602", "PP112,1,33969,2,2,1,1,1,0,0,4,-10000,0,0,99999999"));
    }

    Lines Detail(int code, const std::string& value)
    {
        ActiveErrorPage page = Make();
        page.FormatErrorDetail(code, value, "plain");
        return page.Lines();
    }
};

TEST(ErrorDetails, SercosIdentifierLists)
{
    struct Case {
        const char* name;
        int code;
        std::string value;
        std::string text;
        int box;
    };
    const std::vector<Case> cases = {
        {"set of PP112 and a plain AP1", 504, "C4B19001,ignored", "Identifiers refused: PP112.4, AP1", 0},
        {"unknown identifier", 504, "8FFF", "Identifiers refused: S36863", 0},
        {"three characters", 504, "100", "Identifiers refused: ", kStringBadList504},
        {"508's box", 508, "10", "Identifiers unknown: ", kStringBadList508},
        {"a piece that is no number", 504, "12G4", "Identifiers refused: ", kStringBadList504},
        {"502 on wide software", 502, "9001", "Parameters out of range: AP1", 0},
        {"empty list", 508, "", "Identifiers unknown: ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetailFixture f;
        EXPECT_EQ(f.Detail(c.code, c.value), Lines{E(std::to_string(c.code), c.text)});
        if (c.box == 0) {
            EXPECT_TRUE(f.boxes.empty());
        } else {
            EXPECT_EQ(f.boxes, (std::vector<std::pair<int, std::string>>{{c.box, ""}}));
        }
    }
}

TEST(ErrorDetails, Error502ByDriveKind)
{
    {
        DetailFixture f;
        f.facts.softwareVersion = "V04.00";
        EXPECT_EQ(f.Detail(502, "AP1 bad,x"), Lines{E("502", "Parameters out of range: AP1 bad")});
    }
    {
        DetailFixture f;
        f.facts.family = FamilyZAL;
        EXPECT_EQ(f.Detail(502, "AP1 PP112  "), Lines{E("502", "Parameters out of range: AP1, PP112")});
    }
    {
        // Modbus identifiers: set parameters show the mnemonic alone; an
        // identifier no parameter has stops the list with a box.
        DetailFixture f;
        f.facts.isMcFamily = true;
        ItemRecord plain;
        plain.Mnemonic = "AP7";
        plain.IDModbus = "40";
        ItemRecord withSets;
        withSets.Mnemonic = "PP20";
        withSets.IDModbus = "41";
        withSets.Set = 1;
        ASSERT_EQ(f.groups.AddItem(plain), 0);
        ASSERT_EQ(f.groups.AddItem(withSets), 0);
        EXPECT_EQ(f.Detail(502, "00280029"), Lines{E("502", "Parameters out of range: AP7, PP20")});
        EXPECT_EQ(f.Detail(502, "002800630029"), Lines{E("502", "Parameters out of range: AP7")});
        EXPECT_EQ(f.boxes, (std::vector<std::pair<int, std::string>>{{kStringUnknownModbusId, " (99)"}}));
        f.boxes.clear();
        EXPECT_EQ(f.Detail(502, "002"), Lines{E("502", "Parameters out of range: ")});
        EXPECT_EQ(f.boxes, (std::vector<std::pair<int, std::string>>{{kStringBadList502, ""}}));
    }
}

TEST(ErrorDetails, Error500)
{
    struct Case {
        const char* name;
        bool sets;
        std::string value;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"set 1, sub-code 2 found by code", true, "4098,more", E("500-2", "[T9.3 1] -> Undervoltage")},
        {"sub-code in E500", false, "504", E("500-504", "Identifiers refused")},
        {"sub-code 0", false, "0", E("500", "")},
        {"kept to 16 bits", false, "65539", E("500-3", "Overvoltage")},
        {"not a number: the plain line", false, "x", E("500", "plain")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetailFixture f;
        if (!c.sets)
            f.groups.RemoveAll();
        f.access.values["DV15"] = c.value;
        ActiveErrorPage page = f.Make();
        EXPECT_TRUE(page.ShowErrorDetail(500, "plain"));
        EXPECT_EQ(page.Lines(), Lines{c.line});
    }
    // No group holds the sub-code and there is no E500: the unknown text.
    PageFixture f;
    errortest::FillGroups(f.errorGroups, {{"X,X,0,1", {"0,1,One"}}});
    f.access.values["DV15"] = "7";
    ActiveErrorPage page = f.Make();
    page.ShowErrorDetail(500, "plain");
    EXPECT_EQ(page.Lines(), Lines{E("500-7", "T6.10")});
}

TEST(ErrorDetails, LogicErrors)
{
    struct Case {
        const char* name;
        std::string value;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"twelve characters: one record", "000A0003FFFF", {E("291", "Overtemperature -- (10) Stack full, 3")}},
        {"two known records", "000A0003000B0010",
         {E("291", "Overtemperature -- (10) Stack full, 3"), E("291", "Overtemperature -- (11) Bad jump, 16")}},
        {"unknown numbers: the plain line once", "00630001006400020065", {E("291", "Overtemperature")}},
        {"a record that is no number is skipped", "00Z10001000B0001", {E("291", "Overtemperature -- (11) Bad jump, 1")}},
        {"empty", "", {E("291", "Overtemperature")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetailFixture f;
        f.plcRanges[291] = {10, 11};
        f.plcTexts = {{10, "Stack full"}, {11, "Bad jump"}};
        f.access.values["GV37"] = c.value;
        ActiveErrorPage page = f.Make();
        EXPECT_TRUE(page.ShowErrorDetail(291, "Overtemperature"));
        EXPECT_EQ(page.Lines(), c.lines);
    }
}

TEST(ErrorDetails, WhichErrorsHaveADetail)
{
    struct Case {
        const char* name;
        int code;
        bool mc;
        int family;
        bool hasQV22;
        std::string version;
        const char* variable;  // null: no detail
    };
    const std::vector<Case> cases = {
        {"500", 500, false, FamilyKEL, false, "V06.02", "DV15"},
        {"502 wide", 502, false, FamilyKEL, false, "V06.02", "QV22"},
        {"502 narrow", 502, false, FamilyKEL, false, "V04.00", "DV16"},
        {"502 ZAL", 502, false, FamilyZAL, false, "V01.00", "QV22"},
        {"502 motion controller with QV22", 502, true, FamilyPUX, true, "V06.02", "QV22"},
        {"502 motion controller without", 502, true, FamilyPUX, false, "V06.02", nullptr},
        {"504", 504, false, FamilyKEL, false, "V06.02", "QV21"},
        {"508", 508, false, FamilyKEL, false, "V06.02", "QV23"},
        {"501 without a logic error", 501, false, FamilyKEL, false, "V06.02", nullptr},
        {"a logic error", 291, false, FamilyKEL, false, "V06.02", "GV37"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetailFixture f;
        f.facts.isMcFamily = c.mc;
        f.facts.family = c.family;
        f.facts.hasQV22 = c.hasQV22;
        f.facts.softwareVersion = c.version;
        f.plcRanges[291] = {1, 2};
        ActiveErrorPage page = f.Make();
        EXPECT_EQ(page.ShowErrorDetail(c.code, "plain"), c.variable != nullptr);
        EXPECT_EQ(f.access.calls, c.variable ? std::vector<std::string>{std::string("read ") + c.variable}
                                             : std::vector<std::string>{});
        // A detail that cannot be read still lists the error, plainly.
        if (c.variable) {
            EXPECT_EQ(page.Lines(), Lines{E(std::to_string(c.code), "plain")});
        }
    }
}

TEST(ErrorDetails, WithoutE500TheHeadingIsEmpty)
{
    PageFixture f;
    errortest::FillGroups(f.errorGroups, {{"X,X,500,1", {"4,504,Refused"}}});
    ActiveErrorPage page = f.Make();
    page.FormatErrorDetail(504, "100", "Refused");
    EXPECT_EQ(page.Lines(), Lines{E("504", ": ")});
    f.facts.errorGroups = nullptr;
    ActiveErrorPage bare = f.Make();
    bare.FormatErrorDetail(508, "", "");
    bare.FormatErrorDetail(291, "000A0001", "");
    EXPECT_EQ(bare.Lines(), (Lines{E("508", ": "), E("291", "T6.10")}));
}

}  // namespace
