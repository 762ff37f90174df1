#include "setup/wizards/SetupControls.h"

#include "setup/model/ParameterKinds.h"

#include <gtest/gtest.h>

namespace {

using setup::Bit;
using setup::BitChange;
using setup::BitControlText;

TEST(SetupControls, LeadingIntegerReadsAsScanfDoes)
{
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    };
    const Case cases[] = {
        {"12", 12},      {"  -7", -7},  {"+3", 3},      {"42abc", 42}, {"4294967295", 4294967295LL},
        {"", std::nullopt}, {"-", std::nullopt}, {"x1", std::nullopt}, {"- 1", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(setup::ParseLeadingInt(c.text), c.value) << c.text;
}

TEST(SetupControls, ABitControlChangesOnlyItsBitsUpToTheParameterLength)
{
    struct Case {
        const char* current;
        BitChange change;
        int length;
        std::optional<std::string> written;
    };
    const Case cases[] = {
        // Bits above 15 stay (no 16-bit cut).
        {"196608", {Bit(0), 0}, 4, "196609"},
        {"65536", {0, Bit(16)}, 4, "0"},
        {"4294967295", {0, Bit(0)}, 4, "4294967294"},
        // Signed texts stay signed.
        {"-1", {0, Bit(3)}, 4, "-9"},
        {"-1", {0, Bit(3)}, 2, "-9"},
        // The length bounds what is written.
        {"255", {Bit(9), 0}, 1, "255"},
        {"65535", {Bit(16), 0}, 2, "65535"},
        {"3", {Bit(1) | Bit(7) | Bit(6), Bit(0)}, 2, "194"},
        // A text that is no number writes nothing.
        {"-", {Bit(0), 0}, 2, std::nullopt},
        {"", {Bit(0), 0}, 2, std::nullopt},
        {"abc", {Bit(0), 0}, 2, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BitControlText(c.current, c.change, c.length), c.written) << c.current;
}

TEST(SetupControls, AValueOutsideTheTableKeepsTheSelection)
{
    const std::vector<std::string> table = {"0", "1", "2"};
    EXPECT_EQ(setup::ValueComboPosition(table, "1"), 1);
    EXPECT_EQ(setup::ValueComboPosition(table, "3"), std::nullopt);
    EXPECT_EQ(setup::ValueComboPosition(table, "01"), std::nullopt);
    EXPECT_EQ(setup::ValueComboPosition(table, ""), std::nullopt);
}

CVParameter ListedParameter(bool listed, uint16_t dataType)
{
    DataFields fields;
    fields.number = 1;
    fields.length = 2;
    fields.hasEnumeratedValues = listed;
    fields.dataType = dataType;
    CVParameter parameter(fields, false, false, "0", "10", "3");
    parameter.SetEnumValuesFromList({"2", "3", "4", "5"});
    parameter.SetEnumTextsFromList({"Encoder", "Resolver", "Sin/Cos", "EnDat"});
    return parameter;
}

TEST(SetupControls, DescriptorCombosListOptionAndValueOfNumericListedParameters)
{
    const CVParameter listed = ListedParameter(true, 0);
    EXPECT_EQ(setup::DescriptorComboItems(listed),
              (std::vector<std::string>{"Encoder(2)", "Resolver(3)", "Sin/Cos(4)", "EnDat(5)"}));
    EXPECT_EQ(setup::DescriptorComboSelection(listed, "4"), 2);
    EXPECT_EQ(setup::DescriptorComboSelection(listed, "9"), 0);

    EXPECT_TRUE(setup::DescriptorComboItems(ListedParameter(false, 0)).empty());
    EXPECT_TRUE(setup::DescriptorComboItems(ListedParameter(true, 1)).empty());
}

}  // namespace
