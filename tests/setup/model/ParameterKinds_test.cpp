// The three parameter kinds: validation, parameter sets, set indexes, bit
// fields and listed values.
#include "setup/model/ParameterKinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

DataFields Numeric(bool isSigned, uint16_t length, int32_t scale, bool enumerated = false)
{
    DataFields f;
    f.isSigned = isSigned;
    f.length = length;
    f.scale = scale;
    f.hasEnumeratedValues = enumerated;
    return f;
}

DataFields Bits(uint16_t length)
{
    DataFields f;
    f.length = length;
    f.dataType = 2;
    return f;
}

TEST(CVParameterValidateText, AcceptsOnlyNumbersTheParameterCanHold)
{
    const struct {
        const char* name;
        DataFields fields;
        const char* min;
        const char* max;
        std::vector<std::string> listed;
        const char* text;
        bool expected;
    } cases[] = {
        {"inside, scaled", Numeric(false, 4, -10), "10", "100", {}, "5", true},
        {"below, scaled", Numeric(false, 4, -10), "10", "100", {}, "0.5", false},
        {"lower edge", Numeric(false, 4, -10), "10", "100", {}, "1", true},
        {"rounds up onto the lower edge", Numeric(false, 4, -10), "10", "100", {}, "0.96", true},
        {"rounds down onto the upper edge", Numeric(false, 4, -10), "10", "100", {}, "10.04", true},
        {"rounds past the upper edge", Numeric(false, 4, -10), "10", "100", {}, "10.05", false},
        {"not a number", Numeric(false, 4, -10), "0", "100", {}, "abc", false},
        {"number and letters", Numeric(false, 4, -10), "0", "100", {}, "5abc", false},
        {"empty", Numeric(false, 4, -10), "0", "100", {}, "", false},
        {"blanks around", Numeric(false, 4, -10), "0", "100", {}, " 5 ", true},
        {"signed lower edge", Numeric(true, 4, -1), "-1000", "1000", {}, "-1000", true},
        {"signed below", Numeric(true, 4, -1), "-1000", "1000", {}, "-1001", false},
        {"signed upper edge", Numeric(true, 4, -1), "-1000", "1000", {}, "1000", true},
        {"signed wrap is no -1", Numeric(true, 4, -1), "-1000", "1000", {}, "4294967295", false},
        {"signed wrap of -1000", Numeric(true, 4, -1), "-1000", "1000", {}, "4294966296", false},
        {"unsigned negative", Numeric(false, 4, -1), "0", "4294967295", {}, "-1", false},
        {"unsigned top", Numeric(false, 4, -1), "0", "4294967295", {}, "4294967295", true},
        {"no range, fits 16 bits", Numeric(true, 2, -1), "NOSEN", "NOSEN", {}, "-32768", true},
        {"no range, too wide", Numeric(true, 2, -1), "NOSEN", "NOSEN", {}, "32768", false},
        {"no range, scaled", Numeric(false, 1, -10), "NOSEN", "NOSEN", {}, "25.5", true},
        {"no range, scaled too wide", Numeric(false, 1, -10), "NOSEN", "NOSEN", {}, "25.6", false},
        {"no range, not a number", Numeric(false, 4, -1), "NOSEN", "NOSEN", {}, "x", false},
        {"one NOSEN is a range 0..0", Numeric(false, 4, -1), "NOSEN", "0", {}, "1", false},
        {"listed value", Numeric(false, 1, -100, true), "", "", {"1", "2"}, "2", true},
        {"unlisted value that fits", Numeric(false, 1, -100, true), "", "", {"1", "2"}, "7", true},
        {"unlisted value too wide", Numeric(false, 1, -100, true), "", "", {"1", "2"}, "300", false},
        {"listed values are integers", Numeric(false, 1, -100, true), "", "", {"1", "2"}, "1.5", false},
        {"listed, not a number", Numeric(false, 1, -100, true), "", "", {"1", "2"}, "abc", false},
        {"listed, unsigned refuses negative", Numeric(false, 1, 1, true), "", "", {"1"}, "-1", false},
        {"listed, signed takes negative", Numeric(true, 2, 1, true), "", "", {"1"}, "-5", true},
        {"listed value wider than the item", Numeric(false, 1, 1, true), "", "", {"300"}, "300", true},
    };
    for (const auto& c : cases) {
        CVParameter p(c.fields, false, false, c.min, c.max);
        if (!c.listed.empty())
            p.SetEnumValues(c.listed);
        EXPECT_EQ(p.ValidateText(c.text), c.expected) << c.name << ": '" << c.text << "'";
    }
}

TEST(CBParameterValidateText, TakesAsManyDigitsAsTheFieldHasBits)
{
    const struct {
        uint16_t length;
        std::string text;
        bool expected;
    } cases[] = {
        {2, " " + std::string(16, '1') + " ", true},
        {2, std::string(17, '1'), false},
        {2, "", false},
        {2, "2", false},
        {2, "10a", false},
        {1, std::string(8, '1'), true},
        {1, std::string(9, '0'), false},
        {4, std::string(32, '1'), true},
        {4, std::string(33, '1'), false},
        {0, std::string(32, '1'), true},  // any length but 1 and 2 is 4 bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBParameter(Bits(c.length), false, {}).ValidateText(c.text), c.expected)
            << "length " << c.length << " '" << c.text << "'";
}

TEST(CBParameterBits, ShowsAndStoresBinaryDigitsOverTheWholeWidth)
{
    CBParameter two(Bits(2), false, {"a", "b", "c"});
    two.SetValueText("5", false, 0);
    EXPECT_EQ(two.GetValueText(true, 0), "0000000000000101");
    EXPECT_EQ(two.GetValueText(false, 0), "5");
    two.SetValueText("101", true, 0);
    EXPECT_EQ(two.GetRawValue(0), 5u);
    two.SetSecondValueText("11", true, 0);
    EXPECT_EQ(two.GetSecondValueText(false, 0), "3");

    // Bits 16-31 of a 4-byte field can be shown, validated and stored.
    CBParameter four(Bits(4), false, {});
    const std::string all(32, '1');
    ASSERT_TRUE(four.ValidateText(all));
    four.SetValueText(all, true, 0);
    EXPECT_EQ(four.GetRawValue(0), 0xFFFFFFFFu);
    EXPECT_EQ(four.GetValueText(true, 0), all);
    four.SetValueText("10000000000000000000000000000001", true, 0);
    EXPECT_EQ(four.GetValueText(false, 0), "2147483649");

    EXPECT_EQ(two.FormatBits("5", true), "0000000000000101");
    EXPECT_EQ(two.FormatBits("0101", false), "5");

    uint32_t max = 1;
    EXPECT_TRUE(two.GetMaxValue(&max));
    EXPECT_EQ(max, 7u);
    EXPECT_TRUE(CBParameter(Bits(1), false, {}).GetMaxValue(&max));
    EXPECT_EQ(max, 0u);
    EXPECT_TRUE(CBParameter(Bits(4), false, std::vector<std::string>(32, "x")).GetMaxValue(&max));
    EXPECT_EQ(max, 0xFFFFFFFFu);
}

// One parameter of each kind, with sets.
struct Kinds {
    CVParameter numeric{Numeric(false, 4, -10), true, false, "0", "1000"};
    CSParameter text{DataFields{}, true};
    CBParameter bits{Bits(2), true, {}};
    std::vector<CParametro*> All() { return {&numeric, &text, &bits}; }
};

TEST(CParametroSets, GrowingFillsOnlyTheNewSetsFromSetZero)
{
    Kinds k;
    for (CParametro* p : k.All()) {
        SCOPED_TRACE(p->GetDataType());
        for (int set = 0; set < 8; ++set)
            p->SetValueText(std::to_string(set + 1), false, set);
        p->SetSecondValueText("9", false, 0);
        EXPECT_EQ(p->SetNumberOfSets(2), 2);
        EXPECT_FALSE(p->IsValidSet(2));
        p->SetValueText("7", false, 1);
        EXPECT_EQ(p->SetNumberOfSets(8), 8);
        EXPECT_EQ(p->GetValueText(false, 0), "1");
        EXPECT_EQ(p->GetValueText(false, 1), "7") << "an existing set keeps its value";
        for (int set = 2; set < 8; ++set)
            EXPECT_EQ(p->GetValueText(false, set), "1") << "set " << set;
        EXPECT_EQ(p->GetSecondValueText(false, 0), "9");
    }
}

TEST(CParametroSets, CountIsHeldToWhatTheParameterCanHold)
{
    Kinds k;
    for (CParametro* p : k.All()) {
        EXPECT_EQ(p->SetNumberOfSets(20), 8);
        EXPECT_EQ(p->SetNumberOfSets(0), 1);
        EXPECT_EQ(p->SetNumberOfSets(-3), 1);
        EXPECT_EQ(p->GetNumberOfSets(), 1);
    }
    CVParameter single(Numeric(false, 4, 1), false, false, "0", "1");
    EXPECT_EQ(single.SetNumberOfSets(8), 1);
    EXPECT_FALSE(single.HasSets());
}

TEST(CParametroSets, SetIndexesAndTheMissingValue)
{
    const struct {
        const char* name;
        bool hasSets;
        int sets;  // number of sets after SetNumberOfSets
        int writeSet;
        const char* text;
        int readSet;
        const char* numericExpected;  // CVParameter and CBParameter, unscaled
        const char* textExpected;     // CSParameter
    } cases[] = {
        {"never set reads -", true, 8, -1, "", 3, "-", "-"},
        {"a valid set", true, 8, 5, "42", 5, "42", "42"},
        {"another set stays unset", true, 8, 5, "42", 4, "-", "-"},
        {"read set 9 reads set 0", true, 8, 0, "42", 9, "42", "42"},
        {"read set -1 reads set 0", true, 8, 0, "42", -1, "42", "42"},
        {"write set 9 stores nothing", true, 8, 9, "42", 0, "-", "-"},
        {"write past the reduced sets stores nothing", true, 2, 5, "42", 5, "-", "-"},
        {"without sets set 5 writes set 0", false, 1, 5, "42", 0, "42", "42"},
        {"- is no value in numbers, a text in texts", true, 8, 1, "-", 1, "-", "-"},
        {"unreadable number stores 0", true, 8, 1, "abc", 1, "0", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVParameter numeric(Numeric(false, 4, -10), c.hasSets, false, "0", "1000");
        CSParameter text(DataFields{}, c.hasSets);
        CBParameter bits(Bits(2), c.hasSets, {});
        for (CParametro* p : std::vector<CParametro*>{&numeric, &text, &bits}) {
            p->SetNumberOfSets(c.sets);
            if (c.writeSet >= 0 || c.text[0] != '\0')
                p->SetValueText(c.text, false, c.writeSet);
        }
        EXPECT_EQ(numeric.GetValueText(false, c.readSet), c.numericExpected);
        EXPECT_EQ(bits.GetValueText(false, c.readSet), c.numericExpected);
        EXPECT_EQ(text.GetValueText(false, c.readSet), c.textExpected);
    }
    // Both slots are independent, and scaled or not a missing value is "-".
    CVParameter p(Numeric(false, 4, -10), true, false, "0", "1000");
    p.SetSecondValueText("3.5", true, 2);
    EXPECT_EQ(p.GetValueText(true, 2), "-");
    EXPECT_EQ(p.GetSecondValueText(true, 2), "3.5");
    EXPECT_EQ(p.GetSecondValueText(false, 2), "35");
    EXPECT_EQ(p.GetSecondValueText(false, 1), "-");
    // A value that is no longer known ("-", a failed read) never leaves the
    // older one showing.
    CBParameter b(Bits(2), true, {});
    for (CParametro* q : std::vector<CParametro*>{&p, &b}) {
        q->SetValueText("7", false, 2);
        q->SetSecondValueText("7", false, 2);
        q->SetValueText("-", false, 2);
        EXPECT_EQ(q->GetValueText(false, 2), "-");
        EXPECT_EQ(q->GetSecondValueText(false, 2), "7");
        q->SetSecondValueText("-", false, 2);
        EXPECT_EQ(q->GetSecondValueText(false, 2), "-");
    }
}

TEST(CVParameterTexts, RangeLimitsAndListedValues)
{
    DataFields f = Numeric(false, 4, -10);
    f.units = "Vel";
    const CVParameter speed(f, false, false, "0", "60000");
    EXPECT_EQ(speed.GetRangeText("1"), "[0 -> 6000]  rad e-2/s");
    EXPECT_EQ(speed.GetMinText(), "0");
    EXPECT_EQ(speed.GetMaxText(), "60000");
    EXPECT_EQ(speed.GetExtraText(), "");
    EXPECT_EQ(CVParameter(f, false, false, " NOSEN", "NOSEN ").GetRangeText("1"), "NOSEN");

    CVParameter mode(Numeric(false, 4, -100, true), true, false, "", "");
    mode.SetEnumValuesFromLine("3,10,20,4294967295,ignored");
    ASSERT_EQ(mode.GetEnumCount(), 3);
    EXPECT_EQ(mode.GetMinText(), "10");
    EXPECT_EQ(mode.GetMaxText(), "4294967295");
    mode.SetEnumTextsFromLine("Ten,Twenty");
    EXPECT_EQ(mode.GetEnumText(0), "Ten");
    EXPECT_EQ(mode.GetEnumText(2), "");
    mode.SetEnumTexts({"A", "B", "C", "D"});
    EXPECT_EQ(mode.GetEnumText(2), "C");
    EXPECT_EQ(mode.GetEnumText(3), "");
    EXPECT_EQ(mode.GetEnumValueText(5), "");

    EXPECT_EQ(mode.FindEnumValue(" 20"), 1);
    EXPECT_EQ(mode.FindEnumValue("20x"), 1);
    EXPECT_EQ(mode.FindEnumValue("-1"), 2);
    EXPECT_EQ(mode.FindEnumValue("x"), -1);
    EXPECT_EQ(mode.FindEnumValue("30"), -1);

    mode.SetValueText("20", false, 0);
    mode.SetValueText("25", false, 1);
    EXPECT_EQ(mode.GetEnumTextOfSet(0), "B");
    EXPECT_EQ(mode.GetEnumTextOfSet(1), "25");  // not listed: the value (unscaled, as listed items show)
    EXPECT_EQ(mode.GetEnumTextOfSet(2), "-");

    mode.SetEnumCount(-1);
    EXPECT_EQ(mode.GetEnumCount(), 0);
    mode.SetEnumValue(0, "5");  // outside the list: nothing
    EXPECT_EQ(mode.GetEnumCount(), 0);
}

TEST(CSParameterTexts, ListedStringsAndFixedTexts)
{
    DataFields f;
    f.scale = -100;
    f.isSigned = true;
    CSParameter p(f, false);
    EXPECT_EQ(p.GetDataType(), 1);
    EXPECT_EQ(p.GetScale(), 1);
    EXPECT_FALSE(p.IsSigned());
    EXPECT_EQ(p.GetMinText(), "*");
    EXPECT_EQ(p.GetMaxText(), "*");
    EXPECT_EQ(p.GetExtraText(), "-----");
    EXPECT_TRUE(p.ValidateText("anything at all"));

    p.SetListFromLine("2,ON,OFF,extra");
    ASSERT_EQ(p.GetListCount(), 2);
    EXPECT_EQ(p.GetListValue(1), "OFF");
    CParametro& base = p;
    base.SetListedTextsFromLine("Switched on");
    EXPECT_EQ(p.GetListText(0), "Switched on");
    EXPECT_EQ(p.GetListText(1), "");
    base.SetListedTexts({"On", "Off", "More"});
    EXPECT_EQ(p.GetListText(1), "Off");
    EXPECT_EQ(p.GetListText(2), "");
    EXPECT_EQ(p.GetListValue(-1), "");

    // A bit parameter takes no listed texts, whatever the caller passes.
    CBParameter bits(Bits(1), false, {});
    CParametro& bitBase = bits;
    bitBase.SetListedTextsFromLine("a,b,c");
    bitBase.SetListedTexts({"a"});
    EXPECT_EQ(bits.GetExtraText(), "----");
    EXPECT_EQ(bits.GetMinText(), "*");
}

}  // namespace
