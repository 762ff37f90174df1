// Raw word <-> text conversions of an item, its units text and its filters.
#include "setup/model/CData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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

struct ShowCase {
    const char* name;
    DataFields fields;
    uint32_t raw;
    bool scaled;
    const char* expected;
};

TEST(CDataValueToText, ReadsTheWordBySignLengthAndScale)
{
    const ShowCase cases[] = {
        {"unsigned length 1 keeps all 32 bits", Numeric(false, 1, 1), 511, false, "511"},
        {"signed length 1 sign-extends", Numeric(true, 1, 1), 255, false, "-1"},
        {"signed length 2 uses the low 16 bits", Numeric(true, 2, 1), 0x18000, false, "-32768"},
        {"signed length 4", Numeric(true, 4, 1), 0xFFFFFFFF, false, "-1"},
        {"unsigned length 4", Numeric(false, 4, 1), 0xFFFFFFFF, false, "4294967295"},
        {"length 0 reads as 4", Numeric(true, 0, 1), 0xFFFFFFFE, false, "-2"},
        {"scale -100", Numeric(false, 4, -100), 12345, true, "123.45"},
        {"scale -1000 drops trailing zeros", Numeric(false, 4, -1000), 2000, true, "2"},
        {"negative scaled", Numeric(true, 4, -10), 0xFFFFFFFB, true, "-0.5"},
        {"scale 0 leaves the value", Numeric(false, 4, 0), 7, true, "7"},
        {"positive scale multiplies", Numeric(false, 4, 5), 3, true, "15"},
        {"unscaled ignores the scale", Numeric(false, 4, -100), 12345, false, "12345"},
        {"listed values are never scaled", Numeric(false, 4, -100, true), 5, true, "5"},
        {"signed length 1 scaled", Numeric(true, 1, -10), 0xF6, true, "-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CData(c.fields).ValueToText(c.raw, c.scaled), c.expected) << c.name;
}

struct ParseCase {
    const char* name;
    DataFields fields;
    const char* text;
    bool scaled;
    int result;     // 0 accepted, -1 refused
    uint32_t raw;   // expected word when accepted
};

TEST(CDataTextToValue, RoundsAndAcceptsOnlyWholeNumbers)
{
    const ParseCase cases[] = {
        // Rounding to nearest, half away from zero.
        {"0.29 at scale -100 is 29, not 28", Numeric(false, 4, -100), "0.29", true, 0, 29},
        {"half rounds up", Numeric(false, 4, -100), "0.125", true, 0, 13},
        {"negative half rounds away from zero", Numeric(true, 4, -100), "-0.125", true, 0, 0xFFFFFFF3},
        {"-0.5 at scale -1", Numeric(true, 4, -1), "-0.5", true, 0, 0xFFFFFFFF},
        {"-0.5 at scale -10", Numeric(true, 4, -10), "-0.5", true, 0, 0xFFFFFFFB},
        {"positive scale divides", Numeric(false, 4, 5), "15", true, 0, 3},
        {"positive scale rounds", Numeric(false, 4, 5), "17.5", true, 0, 4},
        {"scale 0", Numeric(false, 4, 0), "7", true, 0, 7},
        {"blanks around", Numeric(false, 4, -10), "  1.5 ", true, 0, 15},
        {"exponent", Numeric(false, 4, -10), "1e1", true, 0, 100},
        // The scaled range.
        {"top of the range", Numeric(false, 4, -1), "4294967295", true, 0, 0xFFFFFFFF},
        {"past the top", Numeric(false, 4, -1), "4294967296", true, -1, 0},
        {"bottom of the range", Numeric(true, 4, -1), "-2147483648", true, 0, 0x80000000},
        {"past the bottom", Numeric(true, 4, -1), "-2147483649", true, -1, 0},
        {"huge", Numeric(false, 4, -100), "1e300", true, -1, 0},
        // Only whole numbers.
        {"letters", Numeric(false, 4, -1), "abc", true, -1, 0},
        {"trailing letters", Numeric(false, 4, -1), "12abc", true, -1, 0},
        {"empty", Numeric(false, 4, -1), "", true, -1, 0},
        {"decimal comma", Numeric(false, 4, -10), "1,5", true, -1, 0},
        {"inf", Numeric(false, 4, -1), "inf", true, -1, 0},
        // Unscaled: integers that fit the length and sign.
        {"signed length 1 -1", Numeric(true, 1, 1), "-1", false, 0, 0xFFFFFFFF},
        {"signed length 1 127", Numeric(true, 1, 1), "127", false, 0, 127},
        {"signed length 1 128", Numeric(true, 1, 1), "128", false, -1, 0},
        {"unsigned length 1 255", Numeric(false, 1, 1), "255", false, 0, 255},
        {"unsigned length 1 256", Numeric(false, 1, 1), "256", false, -1, 0},
        {"unsigned refuses negative", Numeric(false, 4, 1), "-1", false, -1, 0},
        {"signed length 2 bottom", Numeric(true, 2, 1), "-32768", false, 0, 0xFFFF8000},
        {"unsigned length 2 top", Numeric(false, 2, 1), "65535", false, 0, 65535},
        {"unsigned length 4 top", Numeric(false, 4, 1), "4294967295", false, 0, 0xFFFFFFFF},
        {"unscaled real", Numeric(false, 4, -10), "1.5", false, -1, 0},
        {"unscaled letters", Numeric(false, 4, 1), "x1", false, -1, 0},
        // Listed values: always unscaled integers that fit.
        {"listed value scaled flag", Numeric(false, 4, -100, true), "5", true, 0, 5},
        {"listed value real", Numeric(false, 4, -100, true), "5.5", true, -1, 0},
        {"listed value too wide", Numeric(false, 1, 1, true), "300", true, -1, 0},
    };
    for (const auto& c : cases) {
        const CData item(c.fields);
        uint32_t raw = 0xDEADBEEF;
        EXPECT_EQ(item.TextToValue(c.text, &raw, c.scaled), c.result) << c.name;
        EXPECT_EQ(raw, c.result == 0 ? c.raw : 0xDEADBEEF) << c.name << ": a refused text leaves the word";
    }
}

TEST(CDataTextToValue, EveryShownValueReadsBackAsItsRawWord)
{
    // Truncation would turn 0.29 into 28 and 1.13 into 112.
    for (int32_t scale : {-10, -100, -1000, -10000, -100000}) {
        const CData item(Numeric(true, 4, scale));
        for (int32_t value = -3000; value <= 3000; ++value) {
            const auto raw = static_cast<uint32_t>(value);
            uint32_t back = 0;
            ASSERT_EQ(item.TextToValue(item.ValueToText(raw, true), &back, true), 0) << scale << " " << value;
            ASSERT_EQ(back, raw) << "scale " << scale << " shown " << item.ValueToText(raw, true);
            ASSERT_EQ(item.TextToRaw(item.ValueToText(raw, true), true), raw);
        }
    }
}

TEST(CDataTextToRaw, IsLenientForFilesAndRoundsScaledTexts)
{
    const ParseCase cases[] = {
        {"leading number", Numeric(false, 4, 1), "12abc", false, 0, 12},
        {"no number", Numeric(false, 4, 1), "abc", false, 0, 0},
        {"NOSEN", Numeric(true, 4, 1), "NOSEN", false, 0, 0},
        {"signed length 1 wraps to 8 bits", Numeric(true, 1, 1), "255", false, 0, 0xFFFFFFFF},
        {"signed length 2 wraps to 16 bits", Numeric(true, 2, 1), "65535", false, 0, 0xFFFFFFFF},
        {"unsigned length 1 keeps 32 bits", Numeric(false, 1, 1), "511", false, 0, 511},
        {"unsigned length 2 keeps 16 bits", Numeric(false, 2, 1), "70000", false, 0, 4464},
        {"scaled rounds", Numeric(false, 4, -100), "0.29", true, 0, 29},
        {"scaled low 32 bits", Numeric(false, 4, -1), "4294967297", true, 0, 1},
        {"scaled trailing text", Numeric(false, 4, -10), "2.5 rpm", true, 0, 25},
        {"scaled huge is bounded", Numeric(false, 4, -1), "1e300", true, 0,
         static_cast<uint32_t>(INT64_C(4000000000000000000))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CData(c.fields).TextToRaw(c.text, c.scaled), c.raw) << c.name;
}

TEST(CDataScale, AppliesInBothDirectionsAndGivesDecimals)
{
    EXPECT_DOUBLE_EQ(CData(Numeric(false, 4, -100)).ApplyScale(250, true), 2.5);
    EXPECT_DOUBLE_EQ(CData(Numeric(false, 4, -100)).ApplyScale(2.5, false), 250);
    EXPECT_DOUBLE_EQ(CData(Numeric(false, 4, 5)).ApplyScale(3, true), 15);
    EXPECT_DOUBLE_EQ(CData(Numeric(false, 4, 5)).ApplyScale(15, false), 3);
    EXPECT_DOUBLE_EQ(CData(Numeric(false, 4, 0)).ApplyScale(7, true), 7);
    EXPECT_DOUBLE_EQ(CData(Numeric(false, 4, 0)).ApplyScale(7, false), 7);

    const struct {
        int32_t scale;
        int decimals;
    } cases[] = {{1, 0}, {0, 0}, {9, 0}, {10, 1}, {-100, 2}, {1000, 3}, {-99, 1},
                 {10000000, 5}, {INT32_MIN, 5}, {INT32_MAX, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(CData(Numeric(false, 4, c.scale)).GetDecimals(), c.decimals) << c.scale;
}

TEST(CDataUnitsText, BuildsMagnitudeUnitsFromAxisKindAndDecimals)
{
    const struct {
        const char* units;
        const char* axisKind;
        int32_t scale;
        const char* expected;
    } cases[] = {
        {"rpm", "1", -100, "rpm"},
        {"vel", "1", -100, "vel"},  // magnitude words are compared exactly
        {"Pos", "", -100, "Pos"},
        {"Pos", "3", -100, "Pos"},
        {"Pos", "0", -100, "Pos"},
        {"Pos", "abc", -100, "Pos"},
        {"Pos", "2", -100, "\xBA e-2"},
        {"Pos", " 2x", -1000, "\xBA e-1"},
        {"Pos", "6", -1, "m\xBA e-1"},  // low 2 bits: 2, rotary
        {"Pos", "1", -1, "\xB5m e-1"},
        {"Pos", "1", -10, "\xB5m"},
        {"Pos", "1", -10000, "mm"},
        {"Pos", "1", -100000, ""},
        {"Vel", "1", -1, "mrad/s"},
        {"Vel", "2", -1000, "rad/s"},
        {"Vel", "1", -100000, "/s"},
        {"Acc", "1", -10, "rad e-2/s\xB2"},
        {"Jer", "2", -10000, "rad e+1/s\xB3"},
        {"Temp", "1", -10, "\xBA" "C"},
        {"Temp", "1", -1, "\xBA" "C e-1"},
        {"Tor", "2", -1, "dNm"},
        {"Tor", "1", -10000, "Nm e+3"},
        {"Vel", "", -1000, "Vel"},
    };
    for (const auto& c : cases) {
        DataFields f = Numeric(false, 4, c.scale);
        f.units = c.units;
        EXPECT_EQ(CData(f).GetUnitsText(c.axisKind), c.expected) << c.units << " axis '" << c.axisKind << "' scale "
                                                                 << c.scale;
    }
}

TEST(CDataFilters, MotorKindDriveKindAndAccess)
{
    const struct {
        uint16_t itemMotorKind;
        int asked;
        bool expected;
    } motor[] = {{0, 0, true}, {0, 1, false}, {1, 0, false}, {1, 1, true}, {2, 0, true}, {2, 1, true}};
    for (const auto& c : motor) {
        DataFields f;
        f.motorKind = c.itemMotorKind;
        EXPECT_EQ(CData(f).IsForMotorKind(c.asked), c.expected) << c.itemMotorKind << " asked " << c.asked;
    }

    const struct {
        int32_t mask;
        int asked;
        bool expected;
    } drive[] = {{0, 1, true}, {0, 2, true}, {1, 1, true}, {1, 2, false},
                 {2, 1, false}, {2, 2, true}, {3, 1, true}, {3, 2, true}};
    for (const auto& c : drive) {
        DataFields f;
        f.driveKindMask = c.mask;
        EXPECT_EQ(CData(f).IsForDriveKind(c.asked), c.expected) << "mask " << c.mask << " asked " << c.asked;
    }

    const struct {
        uint16_t mode;
        bool readable, writable;
    } access[] = {{0, true, false}, {1, false, true}, {2, true, true}, {3, false, false}};
    for (const auto& c : access) {
        DataFields f;
        f.accessMode = c.mode;
        EXPECT_EQ(CData(f).IsReadable(), c.readable) << c.mode;
        EXPECT_EQ(CData(f).IsWritable(), c.writable) << c.mode;
    }
}

TEST(CDataConstruction, KeepsTheLowBitsOfPackedFieldsAndTheDefaults)
{
    DataFields f;
    f.accessMode = 6;
    f.motorKind = 5;
    f.visible = 3;
    f.accessLevel = 7;
    f.affectsParameters = 5;
    const CData item(f);
    EXPECT_EQ(item.GetAccessMode(), 2);
    EXPECT_EQ(item.GetMotorKind(), 1);
    EXPECT_TRUE(item.IsVisible());
    EXPECT_EQ(item.GetAccessLevel(), 3);
    EXPECT_EQ(item.GetAffectsParameters(), 1);

    const CData plain;
    EXPECT_EQ(plain.GetAccessMode(), 0);
    EXPECT_FALSE(plain.IsVisible());
    EXPECT_EQ(plain.GetMotorKind(), 2);
    EXPECT_EQ(plain.GetDriveKindMask(), 3);
    EXPECT_EQ(plain.GetScale(), 1);
    EXPECT_EQ(plain.GetAffectsParameters(), 3);
    EXPECT_FALSE(plain.HasNoRange());
}

TEST(ParseItemNumber, AcceptsOnlyNumbersThatNameAnItem)
{
    const struct {
        const char* text;
        int expected;  // -1: not a number
    } cases[] = {{"159", 159}, {" 7 ", 7}, {"0", 0}, {"000159", 159}, {"65535", 65535}, {"65536", -1},
                 {"70000", -1}, {"99999999999999999999", -1}, {"x", -1}, {"", -1}, {"-1", -1}, {"+1", -1},
                 {"1.3", -1}, {"12a", -1}};
    for (const auto& c : cases) {
        const auto number = ParseItemNumber(c.text);
        EXPECT_EQ(number ? static_cast<int>(*number) : -1, c.expected) << "'" << c.text << "'";
    }
}

TEST(IsBitFieldText, TakesUpToTheGivenNumberOfBinaryDigits)
{
    EXPECT_TRUE(IsBitFieldText(" 0101 ", 8));
    EXPECT_TRUE(IsBitFieldText(std::string(32, '1'), 32));
    EXPECT_FALSE(IsBitFieldText(std::string(33, '1'), 32));
    EXPECT_FALSE(IsBitFieldText("", 8));
    EXPECT_FALSE(IsBitFieldText("   ", 8));
    EXPECT_FALSE(IsBitFieldText("012", 8));
    EXPECT_FALSE(IsBitFieldText("1 1", 8));
}

}  // namespace

namespace {

// The PP76 word's bits 0 and 1 on four-decimal items; the same texts on the
// drive's link go both ways through the item.
TEST(CDataScalingWord, FourDecimalItemsFollowBitsZeroAndOne)
{
    const CData fourDecimals(Numeric(true, 4, -10000));
    const CData threeDecimals(Numeric(true, 4, -1000));
    const struct {
        const char* name;
        const CData& item;
        int32_t word;
        const char* fromDrive;
        const char* read;
        const char* written;
        const char* toDrive;
    } cases[] = {
        {"bits 0 and 1 clear: read coarser, written unchanged", fourDecimals, 0, "25", "250", "250", "250"},
        {"bit 1 set: both ways", fourDecimals, 2, "25", "250", "250", "25"},
        {"bit 1 set: cut towards zero", fourDecimals, 2, "-3", "-30", "-7", "0"},
        {"bit 1 set: negative", fourDecimals, 2, "-3", "-30", "-257", "-25"},
        {"bit 0 set: neither way", fourDecimals, 1, "25", "25", "250", "250"},
        {"bits 0 and 1 set", fourDecimals, 3, "25", "25", "250", "250"},
        {"rotary modulo word", fourDecimals, 194, "25", "250", "250", "25"},
        {"other decimals", threeDecimals, 2, "25", "25", "250", "250"},
        {"no number passes", fourDecimals, 2, "x7", "x7", "-", "-"},
        {"the leading number only", fourDecimals, 2, " 12abc", "120", "99;", "9"},
        {"a long read beyond 32 bits", fourDecimals, 0, "2147483647", "21474836470", "1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item.FromDriveByScalingWord(c.fromDrive, c.word), c.read);
        EXPECT_EQ(c.item.ToDriveByScalingWord(c.written, c.word), c.toDrive);
    }
}

}  // namespace
