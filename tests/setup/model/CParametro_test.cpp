// The parameter list: PAR.DSC lines in both layouts, items-file records,
// lookups, counts and the parameter-table text.
#include "setup/model/CParametro.h"

#include "platform/win/textfile.h"
#include "setup/model/ItemRecord.h"
#include "setup/model/ParameterKinds.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// What a PAR.DSC line should make; kind 0 means nothing is added.
struct Expected {
    char kind = 'N';  // N numeric, S text
    int accessMode = 0;
    bool visible = false;
    int motorKind = 0;
    int accessLevel = 0;
    int affects = 0;
    bool hasSets = false;
    bool isSigned = false;
    int length = 0;
    int32_t scale = 1;
    bool enumerated = false;
    bool idn = false;
    int32_t mask = 3;
    const char* idSercos = "";
    const char* range = "";  // numeric: GetRangeText("1")
    int listCount = 0;
};

struct LineCase {
    const char* name;
    bool layoutA;
    const char* folder;
    const char* number;
    const char* fields;
    bool added;
    Expected e;
};

Expected Make(std::function<void(Expected&)> set)
{
    Expected e;
    set(e);
    return e;
}

TEST(CParameterListAddLine, ReadsBothLayoutsAndTheFolderThreshold)
{
    const LineCase cases[] = {
        {"A numeric", true, "0602", "159", "x,2,1,0,3,1,1,0,0,1,2,-100,-500,500", true, Make([](Expected& e) {
             e.accessMode = 2, e.visible = true, e.motorKind = 0, e.accessLevel = 3, e.affects = 1;
             e.hasSets = true, e.isSigned = true, e.length = 2, e.scale = -100, e.mask = 1;
             e.range = "[-5 -> 5]  ";
         })},
        {"A numeric with listed values", true, "0602", "7", "x,1,0,2,1,0,0,0,1,0,1,1,3,10,20,30", true,
         Make([](Expected& e) {
             e.accessMode = 1, e.motorKind = 2, e.accessLevel = 1, e.enumerated = true, e.length = 1, e.mask = 1;
             e.range = "[10 -> 30]  ", e.listCount = 3;
         })},
        {"A text", true, "0602", "8", "x,0,1,2,0,0,1,1,0", true, Make([](Expected& e) {
             e.kind = 'S', e.visible = true, e.motorKind = 2, e.hasSets = true, e.mask = 1;
         })},
        {"A text with listed strings", true, "0602", "8", "x,0,1,2,0,0,0,1,1,2,ON,OFF", true,
         Make([](Expected& e) {
             e.kind = 'S', e.visible = true, e.motorKind = 2, e.enumerated = true, e.mask = 1, e.listCount = 2;
         })},
        {"A class 2 adds nothing", true, "0602", "9", "x,0,1,2,0,0,0,2,0", false, {}},
        {"A class -1 adds nothing", true, "0602", "9", "x,0,1,2,0,0,0,-1,0", false, {}},
        {"A short line is numeric with zeros", true, "0602", "9", "x,2", true, Make([](Expected& e) {
             e.accessMode = 2, e.mask = 1, e.scale = 0, e.range = "[0 -> 0]  ";
         })},
        {"B from 0401 reads three leading fields", false, "0602", "100",
         "1,S-0-0100,2,0,2,1,1,0,1,4,-10,0,NOSEN,NOSEN", true, Make([](Expected& e) {
             e.visible = true, e.idSercos = "S-0-0100", e.accessMode = 2, e.motorKind = 0, e.mask = 1;
             e.accessLevel = 2, e.affects = 1, e.hasSets = true, e.isSigned = true, e.length = 4, e.scale = -10;
             e.range = "NOSEN";
         })},
        {"B up to 0400 has no leading fields", false, "0400", "5", "1,2,0,0,0,0,2,1,0,0,100", true,
         Make([](Expected& e) {
             e.visible = true, e.accessMode = 1, e.motorKind = 1, e.mask = 2, e.accessLevel = 2;
             e.length = 2, e.scale = 1, e.range = "[0 -> 100]  ";
         })},
        {"B the same line at 0401", false, "0401", "5", "1,2,0,0,0,0,2,1,0,0,100", true, Make([](Expected& e) {
             e.kind = 'S', e.visible = true, e.idSercos = "2", e.accessMode = 0, e.motorKind = 0, e.mask = 1;
             e.hasSets = true;
         })},
        {"B motor kind 2 is for both drive kinds", false, "0400", "5", "2,0,0,0,0,0,4,1,0,0,9", true,
         Make([](Expected& e) {
             e.visible = true, e.accessMode = 1, e.motorKind = 2, e.mask = 3, e.length = 4, e.range = "[0 -> 9]  ";
         })},
        {"B kind 2 is numeric", false, "0400", "5", "0,0,0,0,2,0,4,1,0,0,9", true, Make([](Expected& e) {
             e.visible = true, e.accessMode = 1, e.mask = 1, e.length = 4, e.range = "[0 -> 9]  ";
         })},
        {"B kind 1 text reads nothing more", false, "0400", "5", "0,0,0,1,1,1,4,-10,1", true,
         Make([](Expected& e) { e.kind = 'S', e.visible = true, e.accessMode = 1, e.mask = 1, e.hasSets = true; })},
        {"B kind 3 text holds an IDN", false, "0602", "5", "0,,2,0,0,0,0,3", true, Make([](Expected& e) {
             e.kind = 'S', e.accessMode = 2, e.mask = 1, e.idn = true;
         })},
        {"B numeric with listed values", false, "0400", "5", "0,0,0,0,0,0,2,1,1,2,5,7", true, Make([](Expected& e) {
             e.visible = true, e.accessMode = 1, e.mask = 1, e.length = 2, e.enumerated = true;
             e.range = "[5 -> 7]  ", e.listCount = 2;
         })},
        {"B packed fields keep their low bits", false, "0602", "5", "3,,6,6,7,5,0,0,0,4,1,0,0,1", true,
         Make([](Expected& e) {
             e.visible = true, e.accessMode = 2, e.motorKind = 2, e.mask = 3, e.accessLevel = 3, e.affects = 1;
             e.length = 4, e.range = "[0 -> 1]  ";
         })},
        {"number that is no number", false, "0400", "x", "0,0,0,0,0,0,2,1,0,0,100", false, {}},
        {"number past 65535", false, "0400", "70000", "0,0,0,0,0,0,2,1,0,0,100", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CParameterList list;
        EXPECT_EQ(list.AddLine(c.layoutA, c.folder, c.number, c.fields), c.added);
        ASSERT_EQ(list.GetSize(), c.added ? 1 : 0);
        if (!c.added)
            continue;
        const CParametro* p = list.GetAt(0);
        const Expected& e = c.e;
        EXPECT_EQ(p->GetKindLetter(), 'P');
        EXPECT_EQ(p->GetNumber(), ParseItemNumber(c.number).value());
        EXPECT_EQ(p->GetAccessMode(), e.accessMode);
        EXPECT_EQ(p->IsVisible(), e.visible);
        EXPECT_EQ(p->GetMotorKind(), e.motorKind);
        EXPECT_EQ(p->GetAccessLevel(), e.accessLevel);
        EXPECT_EQ(p->GetAffectsParameters(), e.affects);
        EXPECT_EQ(p->HasSets(), e.hasSets);
        EXPECT_EQ(p->GetNumberOfSets(), e.hasSets ? 8 : 1);
        EXPECT_EQ(p->IsSigned(), e.isSigned);
        EXPECT_EQ(p->GetLength(), e.length);
        EXPECT_EQ(p->GetScale(), e.scale);
        EXPECT_EQ(p->HasEnumeratedValues(), e.enumerated);
        EXPECT_EQ(p->IsIdnValue(), e.idn);
        EXPECT_EQ(p->GetDriveKindMask(), e.mask);
        EXPECT_EQ(p->GetIDSercos(), e.idSercos);
        EXPECT_FALSE(p->IsSavedInParTable());
        if (e.kind == 'N') {
            const auto* v = dynamic_cast<const CVParameter*>(p);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->GetRangeText("1"), e.range);
            EXPECT_EQ(v->GetEnumCount(), e.listCount);
        } else {
            const auto* s = dynamic_cast<const CSParameter*>(p);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->GetDataType(), 1);
            EXPECT_EQ(s->GetScale(), 1);
            EXPECT_EQ(s->GetListCount(), e.listCount);
        }
    }
}

TEST(CParameterListAddLine, ListedValuesAndStringsComeFromTheLineEnd)
{
    CParameterList list;
    ASSERT_TRUE(list.AddLine(true, "0602", "1", "x,2,1,2,0,0,0,1,1,3,AUTO,MAN"));  // count 3, two given
    ASSERT_TRUE(list.AddLine(false, "0400", "2", "0,0,0,0,0,1,2,-100,1,3,-1,0,250"));
    const auto* text = dynamic_cast<const CSParameter*>(list.GetAt(0));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetListCount(), 3);
    EXPECT_EQ(text->GetListValue(0), "AUTO");
    EXPECT_EQ(text->GetListValue(1), "MAN");
    EXPECT_EQ(text->GetListValue(2), "");
    const auto* numeric = dynamic_cast<const CVParameter*>(list.GetAt(1));
    ASSERT_NE(numeric, nullptr);
    ASSERT_EQ(numeric->GetEnumCount(), 3);
    EXPECT_EQ(numeric->GetEnumValueText(0), "-1");
    EXPECT_EQ(numeric->GetEnumValueText(2), "250");
    EXPECT_EQ(numeric->GetMinText(), "-1");
    EXPECT_EQ(numeric->GetMaxText(), "250");
    // A damaged count does not make the list huge.
    ASSERT_TRUE(list.AddLine(false, "0400", "3", "0,0,0,0,0,0,2,1,1,2000000000,1,2"));
    EXPECT_EQ(dynamic_cast<const CVParameter*>(list.GetAt(2))->GetEnumCount(), kMaxListedValues);
}

ItemRecord Record(const char* mnemonic, int dataType)
{
    ItemRecord r;
    r.Mnemonic = mnemonic;
    r.DataType = dataType;
    return r;
}

TEST(CParameterListAddFromFields, DerivesAccessMotorKindLengthAndKind)
{
    const struct {
        const char* name;
        std::function<void(ItemRecord&)> set;
        bool added;
        int level, mode, motorKind;
        int32_t mask;
        int length;
        int32_t scale;
        int dataType;
        char kindLetter;
    } cases[] = {
        {"no access given", [](ItemRecord&) {}, true, 0, 0, 0, 0, 0, -1, 0, 'P'},
        {"write 2 read 0", [](ItemRecord& r) { r.WriteAccessLevel = 2, r.ReadAccessLevel = 0; }, true, 2, 2, 0, 0,
         0, -1, 0, 'P'},
        {"read only", [](ItemRecord& r) { r.ReadAccessLevel = 1; }, true, 1, 0, 0, 0, 0, -1, 0, 'P'},
        {"write only", [](ItemRecord& r) { r.WriteAccessLevel = 3; }, true, 3, 1, 0, 0, 0, -1, 0, 'P'},
        {"asinc and sinc", [](ItemRecord& r) { r.Asinc = 1, r.Sinc = 1; }, true, 0, 0, 2, 0, 0, -1, 0, 'P'},
        {"asinc only", [](ItemRecord& r) { r.Asinc = 1; }, true, 0, 0, 1, 0, 0, -1, 0, 'P'},
        {"sinc only", [](ItemRecord& r) { r.Sinc = 1; }, true, 0, 0, 0, 0, 0, -1, 0, 'P'},
        {"axis and spindle", [](ItemRecord& r) { r.Eje = 1, r.Cabezal = 1; }, true, 0, 0, 0, 3, 0, -1, 0, 'P'},
        {"spindle", [](ItemRecord& r) { r.Cabezal = 1; }, true, 0, 0, 0, 2, 0, -1, 0, 'P'},
        {"length F4", [](ItemRecord& r) { r.Length = "F4"; }, true, 0, 0, 0, 0, 4, -1, 0, 'P'},
        {"length V2", [](ItemRecord& r) { r.Length = "V2"; }, true, 0, 0, 0, 0, 2, -1, 0, 'P'},
        {"length 4 without letter", [](ItemRecord& r) { r.Length = "4"; }, true, 0, 0, 0, 0, 0, -1, 0, 'P'},
        {"length F alone", [](ItemRecord& r) { r.Length = "F"; }, true, 0, 0, 0, 0, 0, -1, 0, 'P'},
        {"NDec 3", [](ItemRecord& r) { r.NDec = 3; }, true, 0, 0, 0, 0, 0, -1000, 0, 'P'},
        {"NDec 40 is held to 9", [](ItemRecord& r) { r.NDec = 40; }, true, 0, 0, 0, 0, 0, -1000000000, 0, 'P'},
        {"text", [](ItemRecord& r) { r.DataType = 1; }, true, 0, 0, 0, 0, 0, 1, 1, 'P'},
        {"IDN text", [](ItemRecord& r) { r.DataType = 3; }, true, 0, 0, 0, 0, 0, 1, 1, 'P'},
        {"bits", [](ItemRecord& r) { r.DataType = 2; }, true, 0, 0, 0, 0, 0, 1, 2, 'P'},
        {"saved variable keeps V", [](ItemRecord& r) { r.Mnemonic = "GV7", r.SeGuardaEnPar = 1; }, true, 0, 0, 0,
         0, 0, -1, 0, 'V'},
        {"data type 4", [](ItemRecord& r) { r.DataType = 4; }, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"mnemonic too short", [](ItemRecord& r) { r.Mnemonic = "PP"; }, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"mnemonic number not a number", [](ItemRecord& r) { r.Mnemonic = "PPx"; }, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"mnemonic number too large", [](ItemRecord& r) { r.Mnemonic = "PP70000"; }, false, 0, 0, 0, 0, 0, 0, 0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ItemRecord r = Record("PP12", 0);
        c.set(r);
        CParameterList list;
        EXPECT_EQ(list.AddFromFields(r), c.added);
        ASSERT_EQ(list.GetSize(), c.added ? 1 : 0);
        if (!c.added)
            continue;
        const CParametro* p = list.GetAt(0);
        EXPECT_EQ(p->GetAccessLevel(), c.level);
        EXPECT_EQ(p->GetAccessMode(), c.mode);
        EXPECT_EQ(p->GetMotorKind(), c.motorKind);
        EXPECT_EQ(p->GetDriveKindMask(), c.mask);
        EXPECT_EQ(p->GetLength(), c.length);
        EXPECT_EQ(p->GetScale(), c.scale);
        EXPECT_EQ(p->GetDataType(), c.dataType);
        EXPECT_EQ(p->GetKindLetter(), c.kindLetter);
        EXPECT_EQ(p->IsIdnValue(), r.DataType == 3);
    }
}

TEST(CParameterListAddFromFields, CarriesTextsLimitsListsAndBitNames)
{
    CParameterList list;
    ItemRecord numeric = Record("PP1", 0);
    numeric.Name = "Speed";
    numeric.HelpText = "Top speed";
    numeric.Units = "Vel";
    numeric.IDSercos = "100";
    numeric.IDModbus = "40001";
    numeric.IDCanopen = "0x6081";
    numeric.Vis = 3;
    numeric.Set = 1;
    numeric.SeGuardaEnPar = 1;
    numeric.Length = "F4";
    numeric.MinValue = 0;
    numeric.MaxValue = 4000000000;  // an unsigned limit past 2^31-1
    ASSERT_TRUE(list.AddFromFields(numeric));

    ItemRecord listed = Record("PP2", 0);
    listed.EnumValidValues_Number = 2;
    listed.ValidValues = {"3", "9"};
    listed.ValueTexts = {"Low", "High", "extra"};
    ASSERT_TRUE(list.AddFromFields(listed));

    ItemRecord text = Record("PP3", 1);
    text.EnumValidValues_Number = 1;
    text.ValidValues = {"AB"};
    text.ValueTexts = {"Alpha Beta"};
    text.SeGuardaEnPar = 1;
    ASSERT_TRUE(list.AddFromFields(text));

    ItemRecord bits = Record("PP4", 2);
    bits.Length = "F1";
    bits.BitTexts = {"Enable", "Reset", "Brake"};
    ASSERT_TRUE(list.AddFromFields(bits));

    const auto* p1 = dynamic_cast<const CVParameter*>(list.GetAt(0));
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1->GetName(), "Speed");
    EXPECT_EQ(p1->GetDescription(), "Top speed");
    EXPECT_EQ(p1->GetUnits(), "Vel");
    EXPECT_EQ(p1->GetIDSercos(), "100");
    EXPECT_EQ(p1->GetIDModbus(), "40001");
    EXPECT_EQ(p1->GetIDCanopen(), "0x6081");
    EXPECT_TRUE(p1->IsVisible());
    EXPECT_TRUE(p1->HasSets());
    EXPECT_TRUE(p1->IsSavedInParTable());
    EXPECT_EQ(p1->GetMaxText(), "4000000000");
    EXPECT_TRUE(p1->ValidateText("400000000"));

    const auto* p2 = dynamic_cast<const CVParameter*>(list.GetAt(1));
    ASSERT_NE(p2, nullptr);
    ASSERT_EQ(p2->GetEnumCount(), 2);
    EXPECT_EQ(p2->GetEnumText(1), "High");
    EXPECT_EQ(p2->GetMinText(), "3");
    EXPECT_EQ(p2->GetMaxText(), "9");

    const auto* p3 = dynamic_cast<const CSParameter*>(list.GetAt(2));
    ASSERT_NE(p3, nullptr);
    EXPECT_EQ(p3->GetListValue(0), "AB");
    EXPECT_EQ(p3->GetListText(0), "Alpha Beta");
    EXPECT_FALSE(p3->IsSavedInParTable());  // only numeric parameters carry the flag

    const auto* p4 = dynamic_cast<const CBParameter*>(list.GetAt(3));
    ASSERT_NE(p4, nullptr);
    std::string name;
    EXPECT_TRUE(p4->GetBitName(2, &name));
    EXPECT_EQ(name, "Brake");
    EXPECT_FALSE(p4->GetBitName(3, &name));
    EXPECT_EQ(name, "Brake");
}

// P1 (levels 0, motor 0, axis), P2 (level 2, motor 1, spindle), V2 (level 1,
// both, both): a P and a V parameter share number 2.
class ParameterListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Add('P', 1, 0, 0, 1, "Max Speed");
        Add('P', 2, 2, 1, 2, "Acceleration");
        Add('V', 2, 1, 2, 3, "Speed loop gain");
    }
    void Add(char kind, uint16_t number, uint16_t level, uint16_t motorKind, int32_t mask, const char* name)
    {
        DataFields f;
        f.kindLetter = kind;
        f.number = number;
        f.accessLevel = level;
        f.motorKind = motorKind;
        f.driveKindMask = mask;
        f.name = name;
        list.Append(std::make_unique<CVParameter>(f, false, kind == 'V', "0", "100"));
    }
    CParameterList list;
};

TEST_F(ParameterListFixture, FindsByKindLetterAndNumber)
{
    EXPECT_EQ(list.FindByNumber(2), list.GetAt(1));
    EXPECT_EQ(list.Find('P', 2), list.GetAt(1));
    EXPECT_EQ(list.Find('V', 2), list.GetAt(2));
    EXPECT_EQ(list.Find('V', 1), nullptr);
    EXPECT_EQ(list.FindByNumber(3), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(3), nullptr);
    list.Append(nullptr);
    EXPECT_EQ(list.GetSize(), 3);
}

TEST_F(ParameterListFixture, FindsTheNextByName)
{
    const struct {
        const char* text;
        bool after;
        uint16_t afterNumber;
        int expected;  // index, -1 none
    } cases[] = {
        {"speed", false, 0, 0},  {"SPEED", true, 1, 2}, {"speed", true, 2, 2}, {"gain", true, 7, -1},
        {"", false, 0, 0},       {"", true, 2, 2},      {"speed", true, 9, -1}, {"xyz", false, 0, -1},
        {"Speed loop gain!", false, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.FindNextByName(c.text, c.after, c.afterNumber), list.GetAt(c.expected))
            << c.text << " after " << c.after << " " << c.afterNumber;
    // After the last parameter nothing is found.
    CParameterList one;
    DataFields f;
    f.number = 5;
    f.name = "x";
    one.Append(std::make_unique<CVParameter>(f, false, false, "0", "1"));
    EXPECT_EQ(one.FindNextByName("", true, 5), nullptr);
}

TEST_F(ParameterListFixture, CountsByMotorKindDriveKindAndLevel)
{
    EXPECT_EQ(list.GetCount(3, 0), 3);  // every parameter, whatever its level
    EXPECT_EQ(list.GetCount(0, 0), 1);
    EXPECT_EQ(list.GetCount(0, 1), 2);
    EXPECT_EQ(list.GetCount(1, 3), 2);
    EXPECT_EQ(list.GetCountFor(1, 0, 3), 2);
    EXPECT_EQ(list.GetCountFor(2, 1, 3), 2);
    EXPECT_EQ(list.GetCountFor(2, 0, 3), 1);
    EXPECT_EQ(list.GetCountFor(1, 3, 3), 1);  // motor kind 3 means nothing here: only "both" passes
    EXPECT_FALSE(list.HasSetParameters());

    list.RemoveByNumber(2);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(1)->GetKindLetter(), 'V');
    list.RemoveByNumber(42);
    EXPECT_EQ(list.GetSize(), 2);
    list.RemoveAll();
    EXPECT_EQ(list.GetSize(), 0);
}

std::string WriteTable(const CParameterList& list, bool annotated)
{
    testsupport::TempDir dir;
    win::TextWriter out;
    EXPECT_TRUE(out.Open(dir / "table.txt"));
    list.WriteTable(out, 0, 'P', annotated);
    EXPECT_TRUE(out.Close());
    return dir.Read("table.txt");
}

// PP1 with sets (scale -10, units rpm), PP2 with listed values, PP3 text,
// PP4 bits, PV5 saved numeric never set, PP6 for asynchronous motors only.
class ParameterTableFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        DataFields f;
        f.number = 1;
        f.scale = -10;
        f.units = "rpm";
        f.name = "Speed";
        f.isSigned = true;
        auto speed = std::make_unique<CVParameter>(f, true, false, "-1000", "1000");
        for (int set = 0; set < 8; ++set)
            speed->SetValueText(std::to_string(set * 10 - 5), false, set);
        list.Append(std::move(speed));

        DataFields e;
        e.number = 2;
        e.name = "Mode";
        e.hasEnumeratedValues = true;
        auto mode = std::make_unique<CVParameter>(e, false, false, "", "");
        mode->SetEnumValues({"0", "1"});
        mode->SetEnumTexts({"Off", "On"});
        mode->SetValueText("1", false, 0);
        list.Append(std::move(mode));

        DataFields t;
        t.number = 3;
        t.dataType = 1;
        t.name = "A rather long name of a text parameter";
        auto text = std::make_unique<CSParameter>(t, false);
        text->SetValueText("ABC", false, 0);
        list.Append(std::move(text));

        DataFields b;
        b.number = 4;
        b.name = "Bits";
        list.Append(std::make_unique<CBParameter>(b, false, std::vector<std::string>{"a"}));

        DataFields v;
        v.number = 5;
        v.kindLetter = 'V';
        v.name = "Saved";
        list.Append(std::make_unique<CVParameter>(v, false, true, "0", "10"));

        DataFields a;
        a.number = 6;
        a.motorKind = 1;
        list.Append(std::make_unique<CVParameter>(a, false, false, "0", "10"));
    }
    CParameterList list;
};

TEST_F(ParameterTableFixture, PlainFormWritesEverySetWithItsOwnKindLetter)
{
    EXPECT_EQ(WriteTable(list, false),
              "PP1.0 -5\r\nPP1.1 5\r\nPP1.2 15\r\nPP1.3 25\r\nPP1.4 35\r\nPP1.5 45\r\nPP1.6 55\r\nPP1.7 65\r\n"
              "PP2 1\r\n"
              "PP3 ABC\r\n"
              "PV5 -\r\n");
}

TEST_F(ParameterTableFixture, PlainFormKeepsEightLinesAfterTheSetsWereReduced)
{
    list.SetNumberOfSets(2);
    EXPECT_EQ(list.GetAt(0)->GetNumberOfSets(), 2);
    const std::string table = WriteTable(list, false);
    EXPECT_EQ(table.substr(0, table.find("PP2")),
              "PP1.0 -5\r\nPP1.1 5\r\nPP1.2 15\r\nPP1.3 25\r\nPP1.4 35\r\nPP1.5 45\r\nPP1.6 55\r\nPP1.7 65\r\n");
}

TEST_F(ParameterTableFixture, AnnotatedFormNamesAndExplainsEachValue)
{
    list.SetNumberOfSets(2);
    EXPECT_EQ(WriteTable(list, true),
              "Speed\r\n"
              "\tPP1.0 = -5 (-0.5 rpm)\r\n"
              "\tPP1.1 = 5 (0.5 rpm)\r\n"
              "PP2 = 1 (On)                    Mode\r\n"
              "PP3 = ABC                       A rather long name of a text parameter\r\n"
              "PV5 = - (-)                     Saved\r\n");

    list.SetNumberOfSets(1);
    const std::string table = WriteTable(list, true);
    EXPECT_EQ(table.substr(0, table.find("PP2")), "PP1.0 = -5 (-0.5 rpm)           Speed\r\n");
}

TEST_F(ParameterTableFixture, AnnotatedLineOf32CharactersOrMoreTakesNoBlanks)
{
    CParameterList one;
    DataFields t;
    t.number = 3;
    t.name = "N";
    auto text = std::make_unique<CSParameter>(t, false);
    text->SetValueText(std::string(26, 'x'), false, 0);  // "PP3 = " + 26 = 32 characters
    one.Append(std::move(text));
    EXPECT_EQ(WriteTable(one, true), "PP3 = " + std::string(26, 'x') + "N\r\n");
}

TEST(CParametroMnemonic, CarriesGroupKindNumberAndSet)
{
    DataFields f;
    f.number = 159;
    const CVParameter withSets(f, true, false, "0", "1");
    const CVParameter plain(f, false, false, "0", "1");
    f.kindLetter = 'V';
    const CVParameter saved(f, false, true, "0", "1");
    EXPECT_EQ(withSets.GetMnemonic('P', 3), "PP159.3");
    EXPECT_EQ(withSets.GetMnemonic('P', -1), "PP159");
    EXPECT_EQ(plain.GetMnemonic('N', 3), "NP159");
    EXPECT_EQ(saved.GetMnemonic('G', 0), "GV159");
}

}  // namespace
