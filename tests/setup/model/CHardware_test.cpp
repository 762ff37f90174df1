#include "setup/model/CHardware.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// HV1 .. HV9, tenth value.
using Values = std::array<uint32_t, 10>;
const Values kReset = {0, 0, 0, 0, 0, 0, 0, 0, 0, 2};

Values ValuesOf(const CHardware& hardware)
{
    Values v{};
    for (int i = 0; i < 10; ++i)
        v[static_cast<size_t>(i)] = hardware.GetValue(i);
    return v;
}

struct DecodeCase {
    const char* name;
    std::string reference;
    Values values;  // HV1 .. HV9, tenth
};

// Every row starts from a hardware record that decoded "HOP-R-0-D2-4-Z"
// before, so a value the row's reference does not set shows whether the
// previous drive's value survived.
const DecodeCase kDecodeCases[] = {
    //                                            HV1 HV2 HV3 HV4 HV5 HV6 HV7 HV8 HV9  10
    {"HOP, R, D2, digit 4", "HOP-R-0-D2-4-Z",       {0, 4, 1, 0, 2, 2, 0, 2, 0, 2}},
    {"WUN, S, A1, digit 5", "WUN-S-X-A1-5",         {0, 5, 1, 1, 1, 0, 0, 1, 1, 2}},
    {"WUN, other, D1, no digit", "WUN-Q-X-D1-x",    {0, 0, 1, 1, 2, 1, 0, 0, 1, 2}},
    {"HOP, no option", "HOP-S-X-B7-3",              {0, 3, 1, 1, 0, 0, 0, 1, 0, 2}},
    {"HOP, fields missing", "HOP-R",                {0, 0, 1, 0, 0, 0, 0, 2, 0, 2}},
    {"KEL, S0, blanks before", "  KEL-S0-3",        {0, 3, 1, 1, 0, 0, 0, 1, 0, 2}},
    {"KEL, S and another", "KEL-S5-1",              {0, 1, 1, 1, 0, 0, 0, 1, 0, 2}},
    {"FEP, SI", "FEP-SI-7",                         {0, 7, 1, 1, 1, 0, 0, 1, 1, 2}},
    {"GAW, A", "GAW-A-2",                           {0, 2, 1, 1, 1, 0, 0, 0, 1, 2}},
    {"MRK, other first field", "MRK-X-9",           {0, 9, 1, 1, 0, 0, 0, 0, 0, 2}},
    {"KEL without any '-'", "KEL",                  {0, 0, 1, 1, 0, 0, 0, 0, 0, 2}},
    {"unknown prefix", "PUX-S0-3",                  kReset},
    {"lower-case prefix", "kel-S0-3",               kReset},
    {"too short", "KE",                             kReset},
    {"empty", "",                                   kReset},
};

TEST(HardwareReference, DecodesEveryFamilyFromAPreviousDrivesState)
{
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        CHardware hardware;
        hardware.SetReference("HOP-R-0-D2-4-Z");
        hardware.SetReference(c.reference);
        EXPECT_EQ(hardware.GetReference(), c.reference);
        EXPECT_EQ(ValuesOf(hardware), c.values);
    }
}

TEST(HardwareReference, TwoDrivesInARowKeepNothingOfTheFirst)
{
    CHardware hardware;
    hardware.SetReference("WUN-S-X-D2-6");
    ASSERT_EQ(ValuesOf(hardware), (Values{0, 6, 1, 1, 2, 2, 0, 1, 1, 2}));
    // S with a second character other than 0 and I sets neither HV5 nor HV6.
    hardware.SetReference("KEL-SX-2");
    EXPECT_EQ(ValuesOf(hardware), (Values{0, 2, 1, 1, 0, 0, 0, 1, 0, 2}));
    hardware.SetReference("unknown");
    EXPECT_EQ(ValuesOf(hardware), kReset);
    EXPECT_EQ(hardware.GetReference(), "unknown");
}

TEST(HardwareValues, IndexesAndNames)
{
    CHardware hardware;
    hardware.SetReference("KEL-S0-3");
    struct Case { int index; uint32_t value; std::string name; };
    const Case cases[] = {
        {-1, 0, ""}, {0, 0, "HV1"}, {1, 3, "HV2"}, {8, 0, "HV9"}, {9, 2, ""}, {10, 0, ""}, {11, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hardware.GetValue(c.index), c.value) << c.index;
        EXPECT_EQ(hardware.GetName(c.index), c.name) << c.index;
    }
    hardware.Reset();
    EXPECT_EQ(ValuesOf(hardware), kReset);
}

TEST(HardwareValues, RatedCurrentOfAnUndecodedHV1IsZeroAndTextsAreKept)
{
    CHardware hardware;
    hardware.SetInfoText("Motor FX-4");
    hardware.SetReference("FEP-SI-7");
    EXPECT_EQ(hardware.GetRatedCurrent(0), 0.0f);
    EXPECT_EQ(hardware.GetRatedCurrent(1), 0.0f);
    EXPECT_EQ(hardware.GetInfoText(), "Motor FX-4");
}

}  // namespace
