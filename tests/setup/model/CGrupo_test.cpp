#include "setup/model/CGrupo.h"

#include "platform/win/textfile.h"
#include "setup/model/ItemRecord.h"
#include "setup/model/ParameterKinds.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- Fixture: a small descriptor built from its own lines -------------------

// PAR.DSC lines of a 0602 folder: visible, IDSercos, access mode, motor kind,
// level, affects, sets, kind (0 numeric, 1 text), then for numbers signed,
// length, scale, listed flag and the limits (or the count and the values).
const char* const kParLines[] = {
    "PP159,1,34969,2,2,1,0,1,0,1,4,-10,0,-100000,100000",
    "PP1,1,1,2,2,0,0,0,0,0,2,1,0,0,1000",
    "PP0,1,,2,2,0,0,0,0,0,2,1,0,0,1000",
    "PP4464,1,,2,2,0,0,0,0,0,2,1,0,0,1000",
    "PP2,1,,2,2,0,0,0,1",
    "PP3,1,,2,2,0,0,1,0,0,2,1,1,3,0,1,2",
    "pP1,1,,2,2,0,0,0,0,0,2,1,0,0,10",
};
// VAR.DSC lines: visible, IDSercos, motor kind, level, affects, access mode,
// kind, then signed, length, scale, listed flag and the limits.
const char* const kVarLines[] = {
    "GV7,1,7,2,0,0,0,0,0,4,1,0,0,100000",
    "PV159,1,,2,0,0,0,0,0,4,1,0,0,10",
};
// PAR.<lang> and VAR.<lang> lines.
const char* const kTextLines[] = {
    "PP159,Speed limit,rpm,Highest speed",
    "PP1,Mode,,",
    "PP0,Parameter zero,,",
    "PP4464,Parameter 4464,,",
    "PP2,Drive name,,",
    "PP3,Stop mode,,,Coast,Ramp,Brake",
    "pP1,Lower-case group,,",
    "GV7,Position,,",
    "PV159,Speed now,rpm,",
};

ItemRecord Record(const std::string& mnemonic, const std::string& name, int savedInParTable, int dataType = 0)
{
    ItemRecord record;
    record.Mnemonic = mnemonic;
    record.Name = name;
    record.DataType = dataType;
    record.Length = "F4";
    record.Signed = 1;
    record.MinValue = -1000000;
    record.MaxValue = 1000000;
    record.Set = 1;
    record.Asinc = 1;
    record.Sinc = 1;
    record.Eje = 1;
    record.Cabezal = 1;
    record.Vis = 1;
    record.WriteAccessLevel = 0;
    record.ReadAccessLevel = 0;
    record.SeGuardaEnPar = savedInParTable;
    return record;
}

// Groups K and L hold a parameter 7 and a variable 7 saved in the parameter
// table, in both orders, as an items file gives them.
void AddItemsFileGroups(CGroupList& groups)
{
    groups.InsertGroup(std::make_unique<CGrupo>('K', "Group K"));
    groups.InsertGroup(std::make_unique<CGrupo>('L', "Group L"));
    ASSERT_EQ(groups.AddItem(Record("KP7", "KP7 parameter", 0)), 0);
    ASSERT_EQ(groups.AddItem(Record("KV7", "KV7 saved variable", 1)), 0);
    ASSERT_EQ(groups.AddItem(Record("LV7", "LV7 saved variable", 1)), 0);
    ASSERT_EQ(groups.AddItem(Record("LP7", "LP7 parameter", 0)), 0);
}

void BuildFixture(CGroupList& groups)
{
    for (const char* line : kParLines)
        ASSERT_TRUE(groups.AddItemLine(false, "0602", line)) << line;
    for (const char* line : kVarLines)
        ASSERT_TRUE(groups.AddItemLine(false, "0602", line)) << line;
    groups.SetGroupNameLine("P,Speed group");
    for (const char* line : kTextLines)
        groups.SetItemTexts(line);
    AddItemsFileGroups(groups);
}

std::string NameOf(const CData* item)
{
    return item ? item->GetName() : "(none)";
}

std::string Letters(const CGroupList& groups)
{
    std::string letters;
    for (int i = 0; i < groups.GetGroupCount(); ++i)
        letters += groups.GetGroupAt(i)->GetLetter();
    return letters;
}

// ---- Mnemonics -------------------------------------------------------------

TEST(Mnemonic, ParseTakesOnlyWholeNumbersAndSets)
{
    struct Case { const char* name; std::string text; std::optional<MnemonicParts> expected; };
    const Case cases[] = {
        {"plain", "PP159", MnemonicParts{'P', 'P', 159, -1}},
        {"with set", "PP159.3", MnemonicParts{'P', 'P', 159, 3}},
        {"variable", "GV7", MnemonicParts{'G', 'V', 7, -1}},
        {"leading zeros", "PP007", MnemonicParts{'P', 'P', 7, -1}},
        {"highest number", "PP65535", MnemonicParts{'P', 'P', 65535, -1}},
        {"highest set", "PP1.7", MnemonicParts{'P', 'P', 1, 7}},
        {"too short", "PP", std::nullopt},
        {"empty", "", std::nullopt},
        {"no digits", "PPx", std::nullopt},
        {"digits then letters", "PP12a", std::nullopt},
        {"above 16 bits", "PP70000", std::nullopt},
        {"sign", "PP-1", std::nullopt},
        {"set 8", "PP1.8", std::nullopt},
        {"set not a number", "PP1.x", std::nullopt},
        {"empty set", "PP1.", std::nullopt},
        {"second point", "PP1.2.3", std::nullopt},
        {"no number before the set", "PP.2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MnemonicParts> parts = ParseMnemonic(c.text);
        ASSERT_EQ(parts.has_value(), c.expected.has_value());
        if (!parts)
            continue;
        EXPECT_EQ(parts->group, c.expected->group);
        EXPECT_EQ(parts->kind, c.expected->kind);
        EXPECT_EQ(parts->number, c.expected->number);
        EXPECT_EQ(parts->set, c.expected->set);
    }
}

// ---- Lookup by mnemonic ----------------------------------------------------

TEST(GroupLookup, FindsItemsByGroupKindAndNumber)
{
    CGroupList groups;
    BuildFixture(groups);
    enum Op { Item, Variable, Any };
    struct Case { const char* name; std::string mnemonic; Op op; std::string expected; };
    const Case cases[] = {
        {"parameter", "PP159", Item, "Speed limit"},
        {"set suffix names the same parameter", "PP159.3", Item, "Speed limit"},
        {"set 0", "PP159.0", Any, "Speed limit"},
        {"too short", "PP", Item, "(none)"},
        {"group letter only", "P", Any, "(none)"},
        {"other kind letter", "Pq12", Any, "(none)"},
        {"command letter", "PC159", Any, "(none)"},
        {"lower-case kind letter", "pp1", Any, "(none)"},
        {"group letters compare exactly", "pP1", Item, "Lower-case group"},
        {"upper-case group is another", "PP1", Item, "Mode"},
        {"no group", "XP1", Any, "(none)"},
        {"no number does not alias parameter 0", "PPx", Any, "(none)"},
        {"number 0 itself", "PP0", Item, "Parameter zero"},
        {"above 16 bits does not alias 4464", "PP70000", Any, "(none)"},
        {"4464 itself", "PP4464", Item, "Parameter 4464"},
        {"set 8 does not exist", "PP159.8", Any, "(none)"},
        {"unknown number", "PP9999", Any, "(none)"},
        {"ordinary variable is no parameter", "GV7", Item, "(none)"},
        {"ordinary variable", "GV7", Variable, "Position"},
        {"any item falls back to the variable", "GV7", Any, "Position"},
        {"P mnemonic is never a variable", "GP7", Variable, "(none)"},
        {"variable beside a parameter of its number", "PV159", Item, "(none)"},
        {"that variable", "PV159", Variable, "Speed now"},
        {"any item gives the variable, not PP159", "PV159", Any, "Speed now"},
        {"saved variable is in the parameter list", "KV7", Item, "KV7 saved variable"},
        {"saved variable is not in the variable list", "KV7", Variable, "(none)"},
        {"any item finds the saved variable", "KV7", Any, "KV7 saved variable"},
        {"parameter before a saved variable of its number", "KP7", Item, "KP7 parameter"},
        {"parameter behind a saved variable of its number", "LP7", Item, "LP7 parameter"},
        {"saved variable before a parameter of its number", "LV7", Any, "LV7 saved variable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CData* found = c.op == Item       ? groups.FindItem(c.mnemonic)
                             : c.op == Variable ? static_cast<const CData*>(groups.FindVariable(c.mnemonic))
                                                : groups.FindAnyItem(c.mnemonic);
        EXPECT_EQ(NameOf(found), c.expected);
    }
}

TEST(GroupLookup, GroupAccessorsAndBounds)
{
    CGroupList groups;
    EXPECT_TRUE(groups.IsEmpty());
    EXPECT_EQ(groups.FindItem("PP1"), nullptr);
    BuildFixture(groups);
    EXPECT_FALSE(groups.IsEmpty());
    EXPECT_EQ(Letters(groups), "GKLPp");
    EXPECT_EQ(groups.GetGroupAt(-1), nullptr);
    EXPECT_EQ(groups.GetGroupAt(groups.GetGroupCount()), nullptr);
    EXPECT_EQ(groups.IndexOfGroup('L'), 2);
    EXPECT_EQ(groups.IndexOfGroup('Q'), -1);
    EXPECT_EQ(groups.FindGroup('Q'), nullptr);
    ASSERT_NE(groups.FindGroup('P'), nullptr);
    EXPECT_EQ(groups.FindGroup('P')->GetName(), "Speed group");

    const CGrupo* p = groups.FindGroup('P');
    EXPECT_EQ(NameOf(p->FindParameter(159)), "Speed limit");
    EXPECT_EQ(NameOf(p->FindVariable(159)), "Speed now");
    EXPECT_EQ(NameOf(p->FindParameterByName("speed", false, 0)), "Speed limit");
    EXPECT_EQ(NameOf(p->FindParameterByName("speed", true, 159)), "(none)");
    EXPECT_EQ(NameOf(p->GetParameterAt(1)), "Mode");
    EXPECT_EQ(p->GetParameterAt(p->GetParameterCount(3, 3)), nullptr);
    EXPECT_EQ(p->GetVariableAt(-1), nullptr);
    EXPECT_EQ(NameOf(groups.FindGroup('K')->FindParameter(7, 'V')), "KV7 saved variable");

    EXPECT_TRUE(groups.HasSetParameters());
    groups.RemoveAll();
    EXPECT_TRUE(groups.IsEmpty());
    EXPECT_FALSE(groups.HasSetParameters());
}

// ---- Routing of descriptor input ---------------------------------------------

TEST(GroupRouting, GroupsStayInSignedLetterOrder)
{
    CGroupList groups;
    for (char letter : {'Z', 'A', 'M'})
        groups.InsertGroup(std::make_unique<CGrupo>(letter, std::string(1, letter) + "1"));
    groups.InsertGroup(std::make_unique<CGrupo>('A', "A2"));
    groups.InsertGroup(std::make_unique<CGrupo>('\xC1', "high"));  // codes from 128 sort first
    groups.InsertGroup(nullptr);
    ASSERT_EQ(groups.GetGroupCount(), 5);
    const char* expected[] = {"high", "A1", "A2", "M1", "Z1"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(groups.GetGroupAt(i)->GetName(), expected[i]) << i;
    EXPECT_EQ(groups.FindGroup('A')->GetName(), "A1");
}

TEST(GroupRouting, DescriptorLinesCreateAndNameGroups)
{
    CGroupList groups;
    ASSERT_TRUE(groups.AddItemLine(false, "0602", "GV7,1,7,2,0,0,0,0,0,4,1,0,0,100000"));
    ASSERT_NE(groups.FindGroup('G'), nullptr);
    EXPECT_EQ(groups.FindGroup('G')->GetName(), "");
    groups.SetGroupNameLine("G,General");
    groups.SetGroupNameLine("Q,No such group");
    groups.SetGroupNameLine(",Empty letter");
    EXPECT_EQ(groups.FindGroup('G')->GetName(), "General");
    EXPECT_EQ(Letters(groups), "G");

    // Lines that add no item leave no empty group behind.
    const char* const badLines[] = {"", ",", "Q", "QP", "QPx,1,,2,2,0,0,0,0,0,2,1,0,0,1", "QP70000,1,,2,2,0,0,0,0,0,2,1,0,0,1",
                                    "QV1,1,,2,0,0,0,9"};
    for (const char* line : badLines)
        EXPECT_FALSE(groups.AddItemLine(false, "0602", line)) << line;
    EXPECT_EQ(Letters(groups), "G");

    // A kind letter other than P goes to the variable list and keeps its letter.
    ASSERT_TRUE(groups.AddItemLine(false, "0602", "GX3,1,,2,0,0,0,0,0,2,1,0,0,10"));
    const CGrupo* g = groups.FindGroup('G');
    EXPECT_EQ(g->GetVariableCount(3, 3), 2);
    EXPECT_EQ(g->FindVariable(3), nullptr);
    EXPECT_NE(g->FindVariable(3, 'X'), nullptr);
}

TEST(GroupRouting, ItemsFileRecordsGoToTheirList)
{
    struct Case { const char* name; ItemRecord record; int result; int parameters; int variables; };
    const Case cases[] = {
        {"parameter", Record("GP1", "p", 0), 0, 1, 0},
        {"variable", Record("GV1", "v", 0), 0, 0, 1},
        {"saved variable", Record("GV2", "v", 1), 0, 1, 0},
        {"command letter adds nothing", Record("GC1", "c", 0), 0, 0, 0},
        {"no group for the letter", Record("HP1", "h", 0), -1, 0, 0},
        {"empty mnemonic", Record("", "e", 0), -1, 0, 0},
        {"short mnemonic", Record("G", "s", 0), 0, 0, 0},
        {"number not 0-65535", Record("GP65536", "n", 0), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGroupList groups;
        groups.InsertGroup(std::make_unique<CGrupo>('G', "General"));
        EXPECT_EQ(groups.AddItem(c.record), c.result);
        EXPECT_EQ(groups.FindGroup('G')->GetParameterCount(3, 3), c.parameters);
        EXPECT_EQ(groups.FindGroup('G')->GetVariableCount(3, 3), c.variables);
        EXPECT_EQ(groups.GetGroupCount(), 1);
    }
}

// ---- Item texts ------------------------------------------------------------

// Numeric, text and bit items with listed values, as an items file gives them.
void AddListedItems(CGroupList& groups)
{
    groups.InsertGroup(std::make_unique<CGrupo>('T', "Texts"));
    ItemRecord numeric = Record("TP1", "", 0, 0);
    numeric.EnumValidValues_Number = 2;
    numeric.ValidValues = {"0", "1"};
    ItemRecord text = Record("TP2", "", 0, 1);
    text.EnumValidValues_Number = 2;
    text.ValidValues = {"A", "B"};
    ItemRecord bits = Record("TP3", "", 0, 2);  // a listed count on a bit field
    bits.EnumValidValues_Number = 2;
    bits.BitTexts = {"bit 0", "bit 1"};
    ItemRecord numericVariable = Record("TV1", "", 0, 0);
    numericVariable.EnumValidValues_Number = 2;
    numericVariable.ValidValues = {"5", "6"};
    ItemRecord textVariable = Record("TV2", "", 0, 1);
    textVariable.EnumValidValues_Number = 2;
    textVariable.ValidValues = {"X", "Y"};
    ItemRecord bitVariable = Record("TV3", "", 0, 2);
    bitVariable.EnumValidValues_Number = 2;
    ItemRecord saved = Record("TV4", "", 1, 0);
    saved.EnumValidValues_Number = 2;
    saved.ValidValues = {"0", "1"};
    for (const ItemRecord* record : {&numeric, &text, &bits, &numericVariable, &textVariable, &bitVariable, &saved})
        ASSERT_EQ(groups.AddItem(*record), 0);
}

std::vector<std::string> ListedTexts(const CData* item)
{
    std::vector<std::string> texts;
    if (auto* p = dynamic_cast<const CVParameter*>(item))
        for (int i = 0; i < p->GetEnumCount(); ++i)
            texts.push_back(p->GetEnumText(i));
    if (auto* p = dynamic_cast<const CSParameter*>(item))
        for (int i = 0; i < p->GetListCount(); ++i)
            texts.push_back(p->GetListText(i));
    if (auto* v = dynamic_cast<const CVVariable*>(item))
        for (int i = 0; i < v->GetEnumCount(); ++i)
            texts.push_back(v->GetEnumText(i));
    if (auto* v = dynamic_cast<const CSVariable*>(item))
        for (int i = 0; i < v->GetEnumCount(); ++i)
            texts.push_back(v->GetEnumText(i));
    return texts;
}

TEST(GroupItemTexts, EachKindTakesItsOwnListedTexts)
{
    using Texts = std::vector<std::string>;
    struct Case { const char* name; std::string mnemonic; Texts listed; };
    const Case cases[] = {
        {"numeric parameter", "TP1", {"one", "two"}},
        {"text parameter", "TP2", {"one", "two"}},
        {"bit parameter takes none", "TP3", {}},
        {"numeric variable", "TV1", {"one", "two"}},
        {"text variable", "TV2", {"one", "two"}},
        {"bit variable takes none", "TV3", {}},
        {"variable saved in the parameter table", "TV4", {"one", "two"}},
    };
    for (bool fromFields : {false, true}) {
        CGroupList groups;
        AddListedItems(groups);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromFields ? " (items file)" : " (language line)"));
            if (fromFields)
                groups.SetItemTextsFromFields(c.mnemonic, "Name", "mm", "Help", {"one", "two", "three"}, {"b"});
            else
                groups.SetItemTexts(c.mnemonic + ",Name,mm,Help,one,two,three");
            const CData* item = groups.FindAnyItem(c.mnemonic);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->GetName(), "Name");
            EXPECT_EQ(item->GetUnits(), "mm");
            EXPECT_EQ(item->GetDescription(), "Help");
            EXPECT_EQ(ListedTexts(item), c.listed);
        }
    }
}

TEST(GroupItemTexts, LinesForUnknownItemsChangeNothing)
{
    CGroupList groups;
    BuildFixture(groups);
    const char* const lines[] = {"XP1,Other", "PP9999,Other", "PPx,Other", "PP70000,Other", "GP7,Other",
                                 "", ",", "P", "PP"};
    for (const char* line : lines)
        groups.SetItemTexts(line);
    groups.SetItemTextsFromFields("PP159.x", "Other", "", "", {}, {});
    EXPECT_EQ(NameOf(groups.FindItem("PP0")), "Parameter zero");
    EXPECT_EQ(NameOf(groups.FindItem("PP4464")), "Parameter 4464");
    EXPECT_EQ(NameOf(groups.FindItem("PP159")), "Speed limit");
    EXPECT_EQ(NameOf(groups.FindVariable("GV7")), "Position");
    // Missing fields read as empty texts.
    groups.SetItemTexts("PP159,Short");
    EXPECT_EQ(groups.FindItem("PP159")->GetName(), "Short");
    EXPECT_EQ(groups.FindItem("PP159")->GetUnits(), "");
    EXPECT_EQ(groups.FindItem("PP159")->GetDescription(), "");
}

// ---- Parameter-table text ----------------------------------------------------

TEST(GroupParameterTable, ImportLinesReachTheNamedSetAndSlot)
{
    struct Case { const char* name; std::string line; int which; std::string mnemonic; int set;
                  bool applied; std::string value; std::string second; };
    const Case cases[] = {
        {"set 2", "PP159.2 150", 0, "PP159", 2, true, "150", "-"},
        {"no suffix is set 0", "PP159 150", 0, "PP159", 0, true, "150", "-"},
        {"second value", "PP159.1 -7", 1, "PP159", 1, true, "-", "-7"},
        {"both", "PP159.4 9", 2, "PP159", 4, true, "9", "9"},
        {"which 3 changes nothing", "PP159.3 150", 3, "PP159", 3, false, "-", "-"},
        {"which -1 changes nothing", "PP159.3 150", -1, "PP159", 3, false, "-", "-"},
        {"no group", "XP159 150", 0, "PP159", 0, false, "-", "-"},
        {"set 8 does not exist", "PP159.8 150", 0, "PP159", 0, false, "-", "-"},
        {"set not a number", "PP159.x 150", 0, "PP159", 0, false, "-", "-"},
        {"no number does not alias parameter 0", "PPx 5", 0, "PP0", 0, false, "-", "-"},
        {"above 16 bits does not alias 4464", "PP70000 5", 0, "PP4464", 0, false, "-", "-"},
        {"set of a parameter without sets", "PP1.3 5", 0, "PP1", 0, false, "-", "-"},
        {"set 0 of a parameter without sets", "PP1.0 5", 0, "PP1", 0, true, "5", "-"},
        {"a variable's line does not reach PP159", "PV159 5", 0, "PP159", 0, false, "-", "-"},
        {"saved variable", "KV7 11", 0, "KV7", 0, true, "11", "-"},
        {"saved variable's line leaves KP7", "KV7 11", 0, "KP7", 0, true, "-", "-"},
        {"parameter's line leaves KV7", "KP7 12", 0, "KV7", 0, true, "-", "-"},
        {"text value keeps its blanks", "PP2 two  words ", 0, "PP2", 0, true, "two  words ", "-"},
        {"missing value", "PP2", 0, "PP2", 0, true, "", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGroupList groups;
        BuildFixture(groups);
        EXPECT_EQ(groups.SetParameterFromLine(c.line, c.which), c.applied);
        const CParametro* parameter = groups.FindItem(c.mnemonic);
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(parameter->GetValueText(false, c.set), c.value);
        EXPECT_EQ(parameter->GetSecondValueText(false, c.set), c.second);
    }
}

// The value text for every set of every parameter, in list order.
std::vector<std::string> AllValues(const CGroupList& groups)
{
    std::vector<std::string> values;
    for (int g = 0; g < groups.GetGroupCount(); ++g) {
        const CGrupo* group = groups.GetGroupAt(g);
        for (int i = 0; i < group->GetParameterCount(3, 3); ++i) {
            const CParametro* parameter = group->GetParameterAt(i);
            for (int set = 0; set < parameter->GetNumberOfSets(); ++set)
                values.push_back(parameter->GetMnemonic(group->GetLetter(), set) + "=" +
                                 parameter->GetValueText(false, set));
        }
    }
    return values;
}

TEST(GroupParameterTable, PlainExportThenImportRestoresEveryValueOfEverySet)
{
    testsupport::TempDir dir;
    CGroupList source;
    BuildFixture(source);
    // A different value in every set of every parameter, so a line that
    // reaches the wrong item or set shows.
    int seed = 1;
    for (int g = 0; g < source.GetGroupCount(); ++g) {
        const CGrupo* group = source.GetGroupAt(g);
        for (int i = 0; i < group->GetParameterCount(3, 3); ++i) {
            CParametro* parameter = group->GetParameterAt(i);
            for (int set = 0; set < parameter->GetNumberOfSets(); ++set, ++seed) {
                const std::string value = parameter->IsDataType(1) ? "text " + std::to_string(seed)
                                          : seed % 3 == 0            ? std::to_string(-seed)
                                                                     : std::to_string(seed % 3);
                parameter->SetValueText(value, false, set);
            }
        }
    }
    const std::string path = dir / "table.txt";
    win::TextWriter out;
    ASSERT_TRUE(out.Open(path));
    source.WriteParameterTable(out, 1, 0, false);
    ASSERT_TRUE(out.Close());

    CGroupList target;
    BuildFixture(target);
    ASSERT_NE(AllValues(target), AllValues(source));
    const std::optional<std::vector<std::string>> lines = win::ReadLines(path);
    ASSERT_TRUE(lines.has_value());
    for (const std::string& line : *lines) {
        if (line.empty())
            continue;
        EXPECT_TRUE(target.SetParameterFromLine(line, 0)) << line;
    }
    EXPECT_EQ(AllValues(target), AllValues(source));
}

TEST(GroupParameterTable, ExportBlocksPerGroup)
{
    testsupport::TempDir dir;
    CGroupList groups;
    groups.InsertGroup(std::make_unique<CGrupo>('A', "Axis only"));
    groups.InsertGroup(std::make_unique<CGrupo>('B', "Both"));
    ItemRecord axis = Record("AP1", "Axis", 0);
    axis.Set = 0;
    axis.Cabezal = 0;
    ItemRecord both = Record("BV2", "Saved", 1);
    both.Set = 0;
    ASSERT_EQ(groups.AddItem(axis), 0);
    ASSERT_EQ(groups.AddItem(both), 0);
    groups.SetParameterFromLine("AP1 5", 0);
    groups.SetParameterFromLine("BV2 6", 0);

    // The annotated lines each parameter writes itself.
    const auto ownLines = [&](const std::string& mnemonic) {
        win::TextWriter own;
        EXPECT_TRUE(own.Open(dir / "own.txt"));
        groups.FindItem(mnemonic)->WriteTableLines(own, mnemonic[0], true);
        EXPECT_TRUE(own.Close());
        return dir.Read("own.txt");
    };
    const std::string axisLines = ownLines("AP1");
    const std::string savedLines = ownLines("BV2");
    ASSERT_EQ(savedLines.rfind("BV2 = 6", 0), 0u) << savedLines;

    struct Case { const char* name; int driveKind; bool annotated; std::string expected; };
    const Case cases[] = {
        {"plain, axis", 1, false, "AP1 5\r\n\r\nBV2 6\r\n\r\n"},
        {"plain, spindle: the axis group gives its empty line", 2, false, "\r\nBV2 6\r\n\r\n"},
        {"annotated, axis", 1, true,
         "[ Axis only ]\r\n\r\n" + axisLines + "\r\n[ Both ]\r\n\r\n" + savedLines + "\r\n"},
        {"annotated, spindle: the axis group gives one empty line only", 2, true,
         "\r\n[ Both ]\r\n\r\n" + savedLines + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win::TextWriter out;
        ASSERT_TRUE(out.Open(dir / "t.txt"));
        groups.WriteParameterTable(out, c.driveKind, 0, c.annotated);
        ASSERT_TRUE(out.Close());
        EXPECT_EQ(dir.Read("t.txt"), c.expected);
    }
}

// ---- Counts ----------------------------------------------------------------

TEST(GroupCounts, CountsFollowLevelMotorAndDriveKind)
{
    CGroupList groups;
    groups.InsertGroup(std::make_unique<CGrupo>('C', "Counts"));
    ItemRecord level2 = Record("CP1", "", 0);
    level2.WriteAccessLevel = 2;
    ItemRecord syncOnly = Record("CP2", "", 0);
    syncOnly.Asinc = 0;
    ItemRecord hidden = Record("CP3", "", 0);
    hidden.Vis = 0;
    ItemRecord spindle = Record("CV1", "", 0);
    spindle.Eje = 0;
    ItemRecord asyncVariable = Record("CV2", "", 0);
    asyncVariable.Sinc = 0;
    for (const ItemRecord* record : {&level2, &syncOnly, &hidden, &spindle, &asyncVariable})
        ASSERT_EQ(groups.AddItem(*record), 0);
    const CGrupo* c = groups.FindGroup('C');

    struct Case { const char* name; int value; int expected; };
    const Case cases[] = {
        {"every parameter", c->GetParameterCount(3, 0), 3},
        {"level 0, synchronous", c->GetParameterCount(0, 0), 2},
        {"level 0, asynchronous", c->GetParameterCount(1, 0), 1},
        {"level 3, asynchronous", c->GetParameterCount(1, 3), 2},
        {"every variable", c->GetVariableCount(3, 0), 2},
        {"variables, synchronous", c->GetVariableCount(0, 3), 1},
        {"variables for axis, asynchronous", c->GetVariableCountFor(1, 1, 3), 1},
        {"variables for spindle, asynchronous", c->GetVariableCountFor(2, 1, 3), 2},
        {"shown parameters, level ignored", c->CountShownParameters(1, 0, 0), 2},
        {"shown parameters, asynchronous", c->CountShownParameters(1, 1, 0), 1},
        {"shown variables for axis", c->CountShownVariables(1, 0, 0), 0},
        {"shown variables for spindle", c->CountShownVariables(2, 1, 0), 2},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.value, k.expected) << k.name;
}

}  // namespace
