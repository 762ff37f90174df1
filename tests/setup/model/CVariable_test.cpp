// Variables: VAR.DSC lines in both layouts, items-file records, the value
// conversions of each kind and their validation.
#include "setup/model/CVariable.h"

#include "setup/model/ItemRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct Expected {
    char kind = 'N';  // N numeric, S text, B bits, D two numbers
    int accessMode = 0;
    bool visible = false;
    int motorKind = 0;
    int accessLevel = 0;
    int affects = 0;
    bool isSigned = false;
    int length = 0;
    int32_t scale = 1;
    bool enumerated = false;
    const char* idSercos = "";
    const char* range = "";  // numeric: GetRangeText("1")
    int listCount = 0;
    uint32_t first = 0, second = 0;
};

Expected Make(std::function<void(Expected&)> set)
{
    Expected e;
    set(e);
    return e;
}

TEST(CVariableListAddLine, ReadsBothLayoutsEveryClassAndTheFolderThreshold)
{
    const struct {
        const char* name;
        bool layoutFlag;
        const char* folder;
        const char* number;
        const char* fields;
        bool added;
        Expected e;
    } cases[] = {
        {"flag numeric", true, "0602", "3", "x,2,1,0,3,1,0,0,1,2,-100,-500,500", true, Make([](Expected& e) {
             e.accessMode = 2, e.visible = true, e.accessLevel = 3, e.affects = 1;
             e.isSigned = true, e.length = 2, e.scale = -100, e.range = "[-5 -> 5]  ";
         })},
        {"flag numeric listed", true, "0602", "3", "x,0,1,2,0,0,0,1,0,1,1,2,4,8", true, Make([](Expected& e) {
             e.visible = true, e.motorKind = 2, e.enumerated = true, e.length = 1;
             e.range = "[4 -> 8]  ", e.listCount = 2;
         })},
        {"flag text", true, "0602", "3", "x,0,1,2,0,0,1,0", true,
         Make([](Expected& e) { e.kind = 'S', e.visible = true, e.motorKind = 2; })},
        {"flag text listed", true, "0602", "3", "x,0,1,2,0,0,1,1,2,A,B", true, Make([](Expected& e) {
             e.kind = 'S', e.visible = true, e.motorKind = 2, e.enumerated = true, e.listCount = 2;
         })},
        {"flag class 2 adds nothing", true, "0602", "3", "x,0,1,2,0,0,2,0,1", false, {}},
        {"flag class 5 adds nothing", true, "0602", "3", "x,0,1,2,0,0,5,0", false, {}},
        {"0602 numeric", false, "0602", "40", "1,S-0-0040,0,2,1,2,0,1,4,-10,0,-1000,1000", true,
         Make([](Expected& e) {
             e.visible = true, e.idSercos = "S-0-0040", e.accessLevel = 2, e.affects = 1, e.accessMode = 2;
             e.isSigned = true, e.length = 4, e.scale = -10, e.range = "[-100 -> 100]  ";
         })},
        {"0400 has no leading fields", false, "0400", "40", "0,2,1,2,0,1,4,-10,0,-1000,1000", true,
         Make([](Expected& e) {
             e.visible = true, e.accessLevel = 2, e.affects = 1, e.accessMode = 2;
             e.isSigned = true, e.length = 4, e.scale = -10, e.range = "[-100 -> 100]  ";
         })},
        {"0401 reads them: the same line is class 4", false, "0401", "40", "0,2,1,2,0,1,4,-10,0,-1000,1000",
         false, {}},
        {"both limits NOSEN", false, "0400", "4", "0,0,0,0,0,0,4,-10,0,NOSEN,NOSEN", true, Make([](Expected& e) {
             e.visible = true, e.length = 4, e.scale = -10, e.range = "NOSEN";
         })},
        {"one NOSEN reads as 0", false, "0400", "4", "0,0,0,0,0,0,4,-10,0,NOSEN,50", true, Make([](Expected& e) {
             e.visible = true, e.length = 4, e.scale = -10, e.range = "[0 -> 5]  ";
         })},
        {"numeric listed", false, "0400", "4", "0,0,0,0,0,1,2,1,1,3,-1,0,1", true, Make([](Expected& e) {
             e.visible = true, e.isSigned = true, e.length = 2, e.enumerated = true;
             e.range = "[-1 -> 1]  ", e.listCount = 3;
         })},
        {"text with nothing left", false, "0400", "5", "0,0,0,0,1", true,
         Make([](Expected& e) { e.kind = 'S', e.visible = true; })},
        {"text listed", false, "0400", "5", "0,0,0,0,1,1,2,X,Y", true, Make([](Expected& e) {
             e.kind = 'S', e.visible = true, e.enumerated = true, e.listCount = 2;
         })},
        {"bits", false, "0400", "6", "0,0,0,0,2,1", true,
         Make([](Expected& e) { e.kind = 'B', e.visible = true, e.length = 1; })},
        {"two numbers", false, "0400", "7", "0,0,0,0,3,7,4294967295", true, Make([](Expected& e) {
             e.kind = 'D', e.visible = true, e.first = 7, e.second = 4294967295u;
         })},
        {"packed fields keep their low bits", false, "0400", "7", "6,7,5,6,2,2", true, Make([](Expected& e) {
             e.kind = 'B', e.visible = true, e.motorKind = 2, e.accessLevel = 3, e.affects = 1, e.accessMode = 2;
             e.length = 2;
         })},
        {"class 5 adds nothing", false, "0400", "7", "0,0,0,0,5,1", false, {}},
        {"class missing is numeric", false, "0400", "7", "0,0,0", true,
         Make([](Expected& e) { e.visible = true, e.scale = 0, e.range = "[0 -> 0]  "; })},
        {"number that is no number", false, "0400", "7a", "0,0,0,0,2,1", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVariableList list;
        EXPECT_EQ(list.AddLine(c.layoutFlag, c.folder, c.number, c.fields), c.added);
        ASSERT_EQ(list.GetSize(), c.added ? 1 : 0);
        if (!c.added)
            continue;
        const CVariable* v = list.GetAt(0);
        const Expected& e = c.e;
        EXPECT_EQ(v->GetKindLetter(), 'V');
        EXPECT_EQ(v->GetNumber(), ParseItemNumber(c.number).value());
        EXPECT_EQ(v->GetAccessMode(), e.accessMode);
        EXPECT_EQ(v->IsVisible(), e.visible);
        EXPECT_EQ(v->GetMotorKind(), e.motorKind);
        EXPECT_EQ(v->GetAccessLevel(), e.accessLevel);
        EXPECT_EQ(v->GetAffectsParameters(), e.affects);
        EXPECT_EQ(v->IsSigned(), e.isSigned);
        EXPECT_EQ(v->GetLength(), e.length);
        EXPECT_EQ(v->GetScale(), e.scale);
        EXPECT_EQ(v->HasEnumeratedValues(), e.enumerated);
        EXPECT_EQ(v->GetIDSercos(), e.idSercos);
        EXPECT_EQ(v->GetDriveKindMask(), 3);
        EXPECT_EQ(v->GetName(), "");
        switch (e.kind) {
        case 'N': {
            const auto* n = dynamic_cast<const CVVariable*>(v);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->GetDataType(), 0);
            EXPECT_EQ(n->GetRangeText("1"), e.range);
            EXPECT_EQ(n->GetEnumCount(), e.listCount);
            break;
        }
        case 'S': {
            const auto* s = dynamic_cast<const CSVariable*>(v);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->GetDataType(), 1);
            EXPECT_EQ(s->GetEnumCount(), e.listCount);
            break;
        }
        case 'B':
            ASSERT_NE(dynamic_cast<const CBVariable*>(v), nullptr);
            EXPECT_EQ(v->GetDataType(), 2);
            break;
        case 'D': {
            const auto* d = dynamic_cast<const CDVariable*>(v);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->GetDataType(), 3);
            EXPECT_EQ(d->GetFirstNumber(), e.first);
            EXPECT_EQ(d->GetSecondNumber(), e.second);
            break;
        }
        }
    }
}

TEST(CVariableListAddLine, ListedValuesSetTheLimitsAndKeepTheKindLetter)
{
    CVariableList list;
    ASSERT_TRUE(list.AddLine(false, "0400", "1", "0,0,0,0,1,1,3,AUTO,MAN"));
    ASSERT_TRUE(list.AddLine(true, "0602", "2", "x,0,1,2,0,0,0,1,1,4,-100,2,-7,9"));
    ASSERT_TRUE(list.AddLine(false, "0400", "3", "0,0,0,0,2,4", 'X'));
    const auto* text = dynamic_cast<const CSVariable*>(list.GetAt(0));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetEnumCount(), 3);
    EXPECT_EQ(text->GetEnumValueText(1), "MAN");
    EXPECT_EQ(text->GetEnumValueText(2), "");
    const auto* numeric = dynamic_cast<const CVVariable*>(list.GetAt(1));
    ASSERT_NE(numeric, nullptr);
    EXPECT_EQ(numeric->GetMinText(), "-7");
    EXPECT_EQ(numeric->GetMaxText(), "9");
    EXPECT_EQ(numeric->GetEnumValueText(0), "-7");  // listed values are raw, never scaled
    EXPECT_EQ(list.GetAt(2)->GetKindLetter(), 'X');
    EXPECT_EQ(list.Find('X', 3), list.GetAt(2));
    EXPECT_EQ(list.Find('V', 3), nullptr);
    EXPECT_EQ(list.FindByNumber(3), list.GetAt(2));
}

DataFields Numeric(bool isSigned, uint16_t length, int32_t scale, bool enumerated = false)
{
    DataFields f;
    f.isSigned = isSigned;
    f.length = length;
    f.scale = scale;
    f.hasEnumeratedValues = enumerated;
    return f;
}

TEST(CVVariableValidateText, RangeSignAndListedValues)
{
    const struct {
        const char* name;
        DataFields fields;
        const char* min;
        const char* max;
        const char* listed;  // a descriptor count and values, or ""
        const char* text;
        bool expected;
    } cases[] = {
        {"signed lower edge", Numeric(true, 4, -10), "-1000", "1000", "", "-100", true},
        {"signed upper edge", Numeric(true, 4, -10), "-1000", "1000", "", "100", true},
        {"signed above", Numeric(true, 4, -10), "-1000", "1000", "", "101", false},
        {"signed below", Numeric(true, 4, -10), "-1000", "1000", "", "-101", false},
        {"signed zero", Numeric(true, 4, -10), "-1000", "1000", "", "0", true},
        {"a minus sign must mean a negative value", Numeric(true, 4, -10), "-1000", "1000", "", "-0", false},
        {"a minus rounding to 0", Numeric(true, 4, -10), "-1000", "1000", "", "-0.01", false},
        {"a minus in the exponent is no sign", Numeric(true, 4, -10), "-1000", "1000", "", "1e-1", true},
        {"signed wrap is no -1", Numeric(true, 4, -1), "-1000", "1000", "", "4294967295", false},
        {"rounds onto the edge", Numeric(true, 4, -10), "-1000", "1000", "", "100.04", true},
        {"rounds past the edge", Numeric(true, 4, -10), "-1000", "1000", "", "100.05", false},
        {"not a number", Numeric(true, 4, -10), "-1000", "1000", "", "abc", false},
        {"number and letters", Numeric(true, 4, -10), "-1000", "1000", "", "5 mm", false},
        {"unsigned negative", Numeric(false, 4, -1), "0", "100", "", "-1", false},
        {"unsigned -0 is 0", Numeric(false, 4, -1), "0", "100", "", "-0", true},
        {"unsigned top", Numeric(false, 4, -1), "0", "4294967295", "", "4294967295", true},
        {"listed value", Numeric(true, 2, -10, true), "", "", "2,5,10", "10", true},
        {"unlisted that fits", Numeric(true, 2, -10, true), "", "", "2,5,10", "-3", true},
        {"unlisted too wide", Numeric(true, 2, -10, true), "", "", "2,5,10", "70000", false},
        {"listed, real", Numeric(true, 2, -10, true), "", "", "2,5,10", "0.5", false},
        {"listed, letters", Numeric(true, 2, -10, true), "", "", "2,5,10", "x", false},
        {"listed, -0", Numeric(true, 2, -10, true), "", "", "2,0,10", "-0", false},
        {"no range fits", Numeric(true, 1, -1), "NOSEN", "NOSEN", "", "127", true},
        {"no range too wide", Numeric(true, 1, -1), "NOSEN", "NOSEN", "", "128", false},
        {"no range, letters", Numeric(true, 1, -1), "NOSEN", "NOSEN", "", "x", false},
    };
    for (const auto& c : cases) {
        CVVariable v(c.fields, c.min, c.max);
        if (c.listed[0] != '\0')
            v.SetEnumValuesFromLine(c.listed);
        EXPECT_EQ(v.ValidateText(c.text), c.expected) << c.name << ": '" << c.text << "'";
    }
}

TEST(CVVariableTexts, ConvertsBetweenDriveAndDisplay)
{
    DataFields f = Numeric(true, 4, -100);
    f.units = "Pos";
    const CVVariable v(f, "-100000", "100000");
    EXPECT_EQ(v.GetValueText("1234", true), "12.34");
    EXPECT_EQ(v.GetValueText("-5", true), "-0.05");
    EXPECT_EQ(v.GetValueText("12.34", false), "1234");
    EXPECT_EQ(v.GetValueText("0.29", false), "29");
    EXPECT_EQ(v.GetMinText(), "-100000");
    EXPECT_EQ(v.GetRangeText("1"), "[-1000 -> 1000]  mm e-2");
    EXPECT_EQ(v.GetExtraText(), "");

    const CVVariable none(f, "NOSEN", "NOSEN");
    EXPECT_EQ(none.GetRangeText("1"), "NOSEN");
    EXPECT_EQ(none.GetMinText(), "NOSEN");
    EXPECT_EQ(none.GetMaxText(), "NOSEN");

    CVVariable listed(Numeric(false, 4, -100, true), "", "");
    listed.SetEnumValuesFromList({"0", "1", "2"});
    listed.SetEnumTextsFromLine("Off,On");
    EXPECT_EQ(listed.GetValueText("2", true), "2");  // listed values show unscaled
    EXPECT_EQ(listed.GetEnumTextOfValue("1"), "On");
    EXPECT_EQ(listed.GetEnumTextOfValue("2"), "");
    EXPECT_EQ(listed.GetEnumTextOfValue("7"), "");
    CVariable& base = listed;
    base.SetListedTexts({"a", "b", "c", "d"});
    EXPECT_EQ(listed.GetEnumText(2), "c");
    EXPECT_EQ(listed.GetEnumText(3), "");
    listed.SetEnumValuesFromLine("0");
    EXPECT_EQ(listed.GetEnumCount(), 0);
}

TEST(CBVariableBits, ShowsLengthTimesEightDigitsAndValidatesThem)
{
    DataFields one;
    one.length = 1;
    const CBVariable bits(one);
    EXPECT_EQ(bits.GetValueText("5", true), "00000101");
    EXPECT_EQ(bits.GetValueText("300", true), "100101100");  // a longer result is kept whole
    EXPECT_EQ(bits.GetValueText("101", false), "5");
    EXPECT_EQ(bits.GetMinText(), "*");
    EXPECT_EQ(bits.GetExtraText(), "----");

    const struct {
        uint16_t length;
        std::string text;
        bool expected;
    } cases[] = {
        {1, "", false},
        {1, " 0101 ", true},
        {1, std::string(8, '1'), true},
        {1, std::string(9, '1'), false},
        {1, "0102", false},
        {2, std::string(16, '1'), true},
        {2, std::string(17, '1'), false},
        {4, std::string(32, '1'), true},
        {4, std::string(33, '1'), false},
    };
    for (const auto& c : cases) {
        DataFields f;
        f.length = c.length;
        EXPECT_EQ(CBVariable(f).ValidateText(c.text), c.expected) << c.length << " '" << c.text << "'";
    }
    DataFields four;
    four.length = 4;
    EXPECT_EQ(CBVariable(four).GetValueText(std::string(32, '1'), false), "4294967295");
}

TEST(CVariableKinds, FixWhatTheirClassFixes)
{
    DataFields f = Numeric(true, 4, -100, true);
    f.units = "Vel";
    f.isIdnValue = true;
    const CSVariable text(f);
    EXPECT_EQ(text.GetDataType(), 1);
    EXPECT_FALSE(text.IsSigned());
    EXPECT_EQ(text.GetScale(), 1);
    EXPECT_EQ(text.GetUnits(), "");
    EXPECT_FALSE(text.IsIdnValue());
    EXPECT_EQ(text.GetValueText("any", true), "any");
    EXPECT_TRUE(text.ValidateText("any"));
    EXPECT_EQ(text.GetRangeText("1"), "");

    const CBVariable bits(f);
    EXPECT_FALSE(bits.HasEnumeratedValues());
    EXPECT_EQ(bits.GetBitWidth(), 32);

    const CDVariable two(f, 1, 2);
    EXPECT_EQ(two.GetLength(), 0);
    EXPECT_FALSE(two.HasEnumeratedValues());
    EXPECT_EQ(two.GetExtraText(), "- NO RANGE -");
    EXPECT_EQ(two.GetValueText("12,5", true), "12,5");
    EXPECT_TRUE(two.ValidateText("x"));
}

TEST(CVariableListAddFromFields, DerivesMotorKindAccessLengthAndKind)
{
    const struct {
        const char* name;
        std::function<void(ItemRecord&)> set;
        bool added;
        char kind;  // N S B
        int motorKind, level, mode, length;
        int32_t mask, scale;
    } cases[] = {
        {"no asinc, no sinc: both motor kinds", [](ItemRecord&) {}, true, 'N', 2, 0, 0, 0, 0, -1},
        {"sinc only", [](ItemRecord& r) { r.Sinc = 1; }, true, 'N', 0, 0, 0, 0, 0, -1},
        {"asinc only", [](ItemRecord& r) { r.Asinc = 1; }, true, 'N', 1, 0, 0, 0, 0, -1},
        {"both", [](ItemRecord& r) { r.Asinc = 1, r.Sinc = 1; }, true, 'N', 2, 0, 0, 0, 0, -1},
        {"odd values", [](ItemRecord& r) { r.Asinc = 2; }, true, 'N', 2, 0, 0, 0, 0, -1},
        {"write and read", [](ItemRecord& r) { r.WriteAccessLevel = 2, r.ReadAccessLevel = 0; }, true, 'N', 2, 2, 2,
         0, 0, -1},
        {"read only", [](ItemRecord& r) { r.ReadAccessLevel = 1; }, true, 'N', 2, 1, 0, 0, 0, -1},
        {"write only", [](ItemRecord& r) { r.WriteAccessLevel = 1; }, true, 'N', 2, 1, 1, 0, 0, -1},
        {"axis", [](ItemRecord& r) { r.Eje = 1; }, true, 'N', 2, 0, 0, 0, 1, -1},
        {"NDec 2", [](ItemRecord& r) { r.NDec = 2; }, true, 'N', 2, 0, 0, 0, 0, -100},
        {"V4", [](ItemRecord& r) { r.Length = "V4"; }, true, 'N', 2, 0, 0, 4, 0, -1},
        {"text", [](ItemRecord& r) { r.DataType = 1, r.Length = "F2"; }, true, 'S', 2, 0, 0, 2, 0, 1},
        {"data type 3 is text", [](ItemRecord& r) { r.DataType = 3; }, true, 'S', 2, 0, 0, 0, 0, 1},
        {"bits", [](ItemRecord& r) { r.DataType = 2, r.Length = "F4"; }, true, 'B', 2, 0, 0, 4, 0, 1},
        {"data type 5", [](ItemRecord& r) { r.DataType = 5; }, false, 0, 0, 0, 0, 0, 0, 0},
        {"no number", [](ItemRecord& r) { r.Mnemonic = "GV"; }, false, 0, 0, 0, 0, 0, 0, 0},
        {"number past 65535", [](ItemRecord& r) { r.Mnemonic = "GV65536"; }, false, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ItemRecord r;
        r.Mnemonic = "GV7";
        c.set(r);
        CVariableList list;
        EXPECT_EQ(list.AddFromFields(r), c.added);
        ASSERT_EQ(list.GetSize(), c.added ? 1 : 0);
        if (!c.added)
            continue;
        const CVariable* v = list.GetAt(0);
        EXPECT_EQ(v->GetDataType(), c.kind == 'N' ? 0 : c.kind == 'S' ? 1 : 2);
        EXPECT_EQ(v->GetMotorKind(), c.motorKind);
        EXPECT_EQ(v->GetAccessLevel(), c.level);
        EXPECT_EQ(v->GetAccessMode(), c.mode);
        EXPECT_EQ(v->GetLength(), c.length);
        EXPECT_EQ(v->GetDriveKindMask(), c.mask);
        EXPECT_EQ(v->GetScale(), c.scale);
        EXPECT_EQ(v->GetKindLetter(), 'V');
        EXPECT_EQ(v->GetNumber(), 7);
    }
}

TEST(CVariableListAddFromFields, CarriesTextsLimitsAndLists)
{
    CVariableList list;
    ItemRecord numeric;
    numeric.Mnemonic = "GV8";
    numeric.Signed = 1;
    numeric.NDec = 1;
    numeric.MinValue = -50;
    numeric.MaxValue = 50;
    numeric.Name = "Current";
    numeric.HelpText = "Motor current";
    numeric.Units = "A";
    numeric.IDSercos = "33";
    numeric.IDModbus = "400";
    numeric.IDCanopen = "0x6078";
    numeric.Vis = 1;
    numeric.AfectaParametros = 2;
    ASSERT_TRUE(list.AddFromFields(numeric));

    ItemRecord listed;
    listed.Mnemonic = "GV9";
    listed.EnumValidValues_Number = 2;
    listed.ValidValues = {"4", "6"};
    listed.ValueTexts = {"Four"};
    listed.MinValue = 100;  // the listed values give the limits
    ASSERT_TRUE(list.AddFromFields(listed));

    ItemRecord text;
    text.Mnemonic = "GV10";
    text.DataType = 1;
    text.EnumValidValues_Number = 1;
    text.ValidValues = {"RUN"};
    text.ValueTexts = {"Running", "extra"};
    text.Units = "txt";
    ASSERT_TRUE(list.AddFromFields(text));

    const auto* v = dynamic_cast<const CVVariable*>(list.GetAt(0));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetName(), "Current");
    EXPECT_EQ(v->GetDescription(), "Motor current");
    EXPECT_EQ(v->GetUnits(), "A");
    EXPECT_EQ(v->GetIDSercos(), "33");
    EXPECT_EQ(v->GetIDModbus(), "400");
    EXPECT_EQ(v->GetIDCanopen(), "0x6078");
    EXPECT_TRUE(v->IsVisible());
    EXPECT_EQ(v->GetAffectsParameters(), 2);
    EXPECT_EQ(v->GetRangeText(""), "[-5 -> 5]  A");
    EXPECT_TRUE(v->ValidateText("-5"));
    EXPECT_FALSE(v->ValidateText("5.1"));

    const auto* l = dynamic_cast<const CVVariable*>(list.GetAt(1));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetMinText(), "4");
    EXPECT_EQ(l->GetMaxText(), "6");
    EXPECT_EQ(l->GetEnumText(0), "Four");
    EXPECT_EQ(l->GetEnumText(1), "");

    const auto* t = dynamic_cast<const CSVariable*>(list.GetAt(2));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetEnumValueText(0), "RUN");
    EXPECT_EQ(t->GetEnumText(0), "Running");
    EXPECT_EQ(t->GetUnits(), "txt");
}

class VariableListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Add(1, "Velocity error", 0, 0);
        Add(3, "Torque", 1, 1);
        Add(4, "Position", 2, 2);
        Add(5, "Max velocity", 3, 2);
        Add(3, "Second torque", 0, 0);
    }
    void Add(uint16_t number, const char* name, uint16_t level, uint16_t motorKind)
    {
        DataFields f;
        f.number = number;
        f.name = name;
        f.accessLevel = level;
        f.motorKind = motorKind;
        f.driveKindMask = number == 4 ? 2 : 3;
        list.Append(std::make_unique<CVVariable>(f, "0", "1"));
    }
    CVariableList list;
};

TEST_F(VariableListFixture, FindsByNumberAndName)
{
    EXPECT_EQ(list.FindByNumber(3), list.GetAt(1));  // the first of two
    EXPECT_EQ(list.FindByNumber(9), nullptr);
    EXPECT_EQ(list.FindNextByName("vel", true, 3), list.GetAt(3));
    EXPECT_EQ(list.FindNextByName("vel", true, 2), nullptr);  // no variable numbered 2
    EXPECT_EQ(list.FindNextByName("vel", false, 0), list.GetAt(0));
    EXPECT_EQ(list.FindNextByName("", false, 0), list.GetAt(0));
    EXPECT_EQ(list.FindNextByName("TORQUE", true, 1), list.GetAt(1));
    EXPECT_EQ(list.FindNextByName("torque", true, 5), list.GetAt(4));
    EXPECT_EQ(list.FindNextByName("zz", false, 0), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(5), nullptr);
}

TEST_F(VariableListFixture, CountsByLevelMotorKindAndDriveKind)
{
    EXPECT_EQ(list.GetCount(3, 0), 5);
    EXPECT_EQ(list.GetCount(0, 0), 2);
    EXPECT_EQ(list.GetCount(0, 3), 4);
    EXPECT_EQ(list.GetCount(1, 3), 3);
    EXPECT_EQ(list.GetCountFor(1, 0, 3), 3);  // Position is for spindles only
    EXPECT_EQ(list.GetCountFor(2, 0, 3), 4);
    list.RemoveAll();
    EXPECT_EQ(list.GetSize(), 0);
}

}  // namespace
