#include "setup/model/ItemRecord.h"

#include "setup/model/CParametro.h"
#include "setup/model/CVariable.h"

#include <gtest/gtest.h>

namespace {

// Parameters and variables read Asinc and Sinc by one rule; only a pair
// outside the three named ones differs: no motor kind for a parameter (0),
// both kinds for a variable (2).
TEST(ItemRecordMotorKind, OneRuleForParametersAndVariables)
{
    const struct {
        int asinc, sinc;
        int parameter, variable;
    } cases[] = {
        {1, 1, 2, 2}, {1, 0, 1, 1}, {0, 1, 0, 0}, {0, 0, 0, 2}, {2, 1, 0, 2}, {1, 5, 0, 2}, {-1, -1, 0, 2},
    };
    for (const auto& c : cases) {
        ItemRecord record;
        record.Mnemonic = "PP1";
        record.Asinc = c.asinc;
        record.Sinc = c.sinc;
        EXPECT_EQ(ItemRecordMotorKind(record, 0), c.parameter) << c.asinc << "," << c.sinc;
        EXPECT_EQ(ItemRecordMotorKind(record, 2), c.variable) << c.asinc << "," << c.sinc;

        CParameterList parameters;
        ASSERT_TRUE(parameters.AddFromFields(record));
        EXPECT_EQ(parameters.GetAt(0)->GetMotorKind(), c.parameter) << c.asinc << "," << c.sinc;
        record.Mnemonic = "PV1";
        CVariableList variables;
        ASSERT_TRUE(variables.AddFromFields(record));
        EXPECT_EQ(variables.GetAt(0)->GetMotorKind(), c.variable) << c.asinc << "," << c.sinc;
    }
}

}  // namespace
