#include "platform/vcom/ModbusValues.h"

#include "platform/vcom/ErrorCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vcom::modbus;
using Registers = std::vector<uint16_t>;

TEST(ModbusValues, UnitsOfNodes)
{
    EXPECT_EQ(UnitOfNode(0), kModbusSingleDriveUnit);
    EXPECT_EQ(UnitOfNode(1), 1);
    EXPECT_EQ(UnitOfNode(247), 247);
    EXPECT_FALSE(UnitOfNode(248).has_value());
    EXPECT_FALSE(UnitOfNode(-1).has_value());
}

TEST(ModbusValues, SetSuffixes)
{
    struct Case {
        const char* name;
        const char* base;
        int set;
    };
    const Case cases[] = {
        {"PP159.3", "PP159", 3}, {"PP159.0", "PP159", 0}, {"PP159.7", "PP159", 7},
        {"PP159.8", "PP159.8", -1}, {"PP159.", "PP159.", -1}, {"PP159.12", "PP159.12", -1},
        {"PP159", "PP159", -1},     {".3", ".3", -1},           {"A.x", "A.x", -1},
        {"%V28", "%V28", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameAndSet split = SplitSetSuffix(c.name);
        EXPECT_EQ(split.base, c.base);
        EXPECT_EQ(split.set, c.set);
    }
}

TEST(ModbusValues, EntriesResolveToWireRanges)
{
    struct Case {
        const char* name;
        int dataType, registers, registerNumber, set;
        int code;
        uint16_t wireAddress;
    };
    const Case cases[] = {
        {"GV2 text", kTextType, 13, 61, -1, vcom::kOk, 60},
        {"GP5 number", kNumberType, 1, 9602, -1, vcom::kOk, 9601},
        {"set 0 is the item itself", kNumberType, 2, 8001, 0, vcom::kOk, 8000},
        {"set 3", kNumberType, 2, 8001, 3, vcom::kOk, 8000 + 3 * kModbusSetStride},
        {"last register", kNumberType, 1, 65536, -1, vcom::kOk, 65535},
        {"runs past the last register", kNumberType, 2, 65536, -1, vcom::kNotPossibleOnLink, 0},
        {"set runs past the end", kNumberType, 1, 60000, 7, vcom::kNotPossibleOnLink, 0},
        {"register 0", kNumberType, 1, 0, -1, vcom::kNotPossibleOnLink, 0},
        {"number of 0 registers", kNumberType, 0, 100, -1, vcom::kNotPossibleOnLink, 0},
        {"number of 3 registers", kNumberType, 3, 100, -1, vcom::kNotPossibleOnLink, 0},
        {"text of 0 registers", kTextType, 0, 100, -1, vcom::kNotPossibleOnLink, 0},
        {"text of 124 registers", kTextType, 124, 100, -1, vcom::kNotPossibleOnLink, 0},
        {"unknown data type", 2, 1, 100, -1, vcom::kNotPossibleOnLink, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterSpan span;
        EXPECT_EQ(ResolveEntry(c.dataType, c.registers, c.registerNumber, c.set, span), c.code);
        if (c.code == vcom::kOk) {
            EXPECT_EQ(span.wireAddress, c.wireAddress);
            EXPECT_EQ(span.count, c.registers);
            EXPECT_EQ(span.text, c.dataType == kTextType);
        }
    }
}

TEST(ModbusValues, NumbersInOneAndTwoRegisters)
{
    struct Case {
        const char* text;
        int count;
        std::optional<Registers> registers;
        const char* readBack;
    };
    const Case cases[] = {
        {"0", 1, Registers{0}, "0"},
        {"602", 1, Registers{602}, "602"},
        {" -1 ", 1, Registers{0xFFFF}, "-1"},
        {"-32768", 1, Registers{0x8000}, "-32768"},
        {"65535", 1, Registers{0xFFFF}, "-1"},
        {"65536", 1, std::nullopt, ""},
        {"-32769", 1, std::nullopt, ""},
        {"100000", 2, Registers{0x0001, 0x86A0}, "100000"},
        {"-2", 2, Registers{0xFFFF, 0xFFFE}, "-2"},
        {"4294967295", 2, Registers{0xFFFF, 0xFFFF}, "-1"},
        {"4294967296", 2, std::nullopt, ""},
        {"-2147483649", 2, std::nullopt, ""},
        {"1.5", 1, std::nullopt, ""},
        {"12abc", 1, std::nullopt, ""},
        {"", 1, std::nullopt, ""},
        {"5", 3, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.count));
        std::optional<Registers> got = NumberToRegisters(c.text, c.count);
        EXPECT_EQ(got, c.registers);
        if (got) {
            EXPECT_EQ(RegistersToNumber(*got), c.readBack);
        }
    }
    EXPECT_EQ(RegistersToNumber(Registers{1, 2, 3}), "");
    EXPECT_EQ(RegistersToNumber(Registers{1, 2, 3}, false), "");
}

// The map entry's sign decides how the registers read: an unsigned 16-bit
// item above 32767 keeps its value, a signed one reads negative.
TEST(ModbusNumbers, UnsignedItemsReadAboveTheSignedRange)
{
    const struct {
        Registers registers;
        const char* asSigned;
        const char* asUnsigned;
    } cases[] = {
        {{40000}, "-25536", "40000"},
        {{0x7FFF}, "32767", "32767"},
        {{0xFFFF}, "-1", "65535"},
        {{0xFFFF, 0xFFFF}, "-1", "4294967295"},
        {{0x8000, 0x0000}, "-2147483648", "2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegistersToNumber(c.registers, true), c.asSigned);
        EXPECT_EQ(RegistersToNumber(c.registers, false), c.asUnsigned);
    }
}

TEST(ModbusValues, TextsTwoCharactersARegisterHighFirst)
{
    struct Case {
        const char* text;
        int count;
        std::optional<Registers> registers;
    };
    const Case cases[] = {
        {"V06.02", 4, Registers{0x5630, 0x362E, 0x3032, 0x0000}},
        {"ABC", 2, Registers{0x4142, 0x4300}},
        {"", 1, Registers{0x0000}},
        {"\xD1" "a", 1, Registers{0xD161}},  // Windows-1252 byte as it is
        {"ABCDE", 2, std::nullopt},          // never cut short
        {"A", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<Registers> got = TextToRegisters(c.text, c.count);
        EXPECT_EQ(got, c.registers);
        if (got) {
            EXPECT_EQ(RegistersToText(*got), c.text);
        }
    }
    // Reading stops at the first NUL, wherever it is.
    EXPECT_EQ(RegistersToText(Registers{0x4100, 0x4242}), "A");
    EXPECT_EQ(RegistersToText(Registers{0x0041}), "");
    EXPECT_EQ(RegistersToText(Registers{0x4142, 0x4344}), "ABCD");
}

}  // namespace
