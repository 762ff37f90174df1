// Identification: the commercial reference and the value fields.
#include "setup/monitor/HardSoftRules.h"

#include <gtest/gtest.h>

namespace {

TEST(HardSoft, BuildReferenceOverVersionKindAndSize)
{
    struct Case {
        const char* version;
        int kind;
        uint32_t hv9;
        uint32_t hv1;
        const char* reference;
    };
    const Case cases[] = {
        {"V03.03", 2, 0, 75, "HW-REF"},  {"V04.00", 1, 1, 8, "HW-REF"},   {"V03.02", 2, 0, 75, "MRK 2.75"},
        {"V03.02", 1, 1, 8, "FEP1.8"},   {"V03.02", 2, 1, 50, "GAW2.50"}, {"V03.02", 1, 0, 50, "KEL 2.50"},
        {"V03.02", 3, 0, 25, "KEL 1.25"}, {"V03.02", 2, 1, 100, "MRK 3.100"}, {"V03.02", 1, 1, 150, "KEL3.150"},
        {"V03.02", 2, 0, 200, "MRK 4.200"}, {"V03.02", 1, 0, 300, "KEL4.300"}, {"V02.99", 1, 0, 0, "KEL 1.0"},
        {"", 1, 1, 0, "FEP1.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildReference(c.version, "HW-REF", c.kind, c.hv9, c.hv1), c.reference)
            << c.version << " " << c.kind << " " << c.hv9 << " " << c.hv1;
}

HardSoftFacts Facts()
{
    HardSoftFacts facts;
    facts.softwareVersion = "V05.01";
    facts.hardwareReference = "REF-1";
    for (uint32_t i = 0; i < 9; ++i)
        facts.hv[i] = i + 1;
    facts.hardwareText = [](int group, uint32_t id) -> std::string {
        if (group == 5)
            return {};  // a missing group
        return "g" + std::to_string(group) + "/" + std::to_string(id);
    };
    facts.noMotorText = "no motor";
    return facts;
}

TEST(HardSoft, FieldsFromTheDriveRecord)
{
    HardSoftFacts facts = Facts();
    facts.dp142 = "7";
    facts.mp1 = "FKM42";
    const HardSoftFields fields = BuildHardSoftFields(facts);
    EXPECT_EQ(fields.pld, "7");
    EXPECT_EQ(fields.version, "V05.01");
    EXPECT_EQ(fields.reference, "REF-1");
    EXPECT_EQ(fields.hv8Text, "g7/8");
    EXPECT_EQ(fields.hv3Text, "g2/3");
    EXPECT_EQ(fields.hv4Text, "g3/4");
    EXPECT_EQ(fields.power, "g4/5 ");  // HV5 not 0, group 5 missing: the blank stays
    EXPECT_EQ(fields.hv2Text, "g1/2");
    EXPECT_EQ(fields.motor, "FKM42");
}

TEST(HardSoft, MissingItemsShowTheirFallbacks)
{
    HardSoftFacts facts = Facts();
    facts.hv[4] = 0;
    facts.hardwareText = {};
    const HardSoftFields fields = BuildHardSoftFields(facts);
    EXPECT_EQ(fields.pld, "DP142");
    EXPECT_EQ(fields.motor, "no motor");
    EXPECT_EQ(fields.power, "");
    EXPECT_EQ(fields.hv2Text, "");

    facts = Facts();
    facts.hv[4] = 0;
    EXPECT_EQ(BuildHardSoftFields(facts).power, "g4/0");
}

}  // namespace
