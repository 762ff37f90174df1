// What each kind of watch entry writes for a typed value: the exact
// (variable, value) pairs, and the values refused with string 50500.
#include "setup/monitor/WatchWrites.h"

#include "setup/model/CVariable.h"
#include "tests/setup/monitor/MonitorFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using monitortest::OptionWord;
using monitortest::Record;

namespace {

CMonitorRes Resource(const std::string& word, int id, int element)
{
    CMonitorRes resource;
    EXPECT_TRUE(resource.Parse(word, id, element));
    return resource;
}

// The writes a plan makes: by name, or the channel's two variables.
std::vector<VariableWrite> Writes(const WatchWritePlan& plan, const std::string& name = "")
{
    if (plan.nameValue)
        return {{name, *plan.nameValue}};
    if (plan.memory)
        return ChannelWrites(*plan.memory);
    return {};
}

TEST(WatchWrites, MemoryEntries)
{
    const std::string mc = monitortest::McWord();  // 32-bit variables from 8000h
    const std::string plc = OptionWord({Record(4, 2, 0x11100, 8, 4), Record(3, 3, 0x1300, 4, 2)});
    struct Case {
        const char* name;
        bool isMc;
        CMonitorRes resource;
        const char* text;
        bool refused;
        std::vector<VariableWrite> writes;
    };
    const Case cases[] = {
        {"MC 1.5", true, Resource(mc, kMcOptionRecordId, 2), "1.5", false, {{"%V3", "32772"}, {"%V7", "15000"}}},
        {"MC 214748 is the largest", true, Resource(mc, kMcOptionRecordId, 1), "214748", false,
         {{"%V3", "32768"}, {"%V7", "2147480000"}}},
        {"MC 214749 is too large", true, Resource(mc, kMcOptionRecordId, 1), "214749", true, {}},
        {"MC -214749 is too small", true, Resource(mc, kMcOptionRecordId, 1), "-214749", true, {}},
        {"MC truncates toward zero", true, Resource(mc, kMcOptionRecordId, 1), "-0.00005", false,
         {{"%V3", "32768"}, {"%V7", "0"}}},
        {"MC -1.23456", true, Resource(mc, kMcOptionRecordId, 1), "-1.23456", false,
         {{"%V3", "32768"}, {"%V7", "-12345"}}},
        {"MC no number", true, Resource(mc, kMcOptionRecordId, 1), "1.5x", true, {}},
        {"MC empty", true, Resource(mc, kMcOptionRecordId, 1), "", true, {}},
        {"PLC 32-bit above 64 KiB", false, Resource(plc, 2, 3), "-7.9", false, {{"%V3", "69896"}, {"%V7", "-7"}}},
        {"PLC 32-bit limit", false, Resource(plc, 2, 1), "2147483647", false, {{"%V3", "69888"}, {"%V7", "2147483647"}}},
        {"PLC 32-bit -2147483648", false, Resource(plc, 2, 1), "-2147483648", true, {}},
        {"PLC 16-bit -1 is 65535", false, Resource(plc, 3, 2), "-1", false, {{"%V1", "4866"}, {"%V5", "65535"}}},
        {"PLC 16-bit 32767", false, Resource(plc, 3, 1), "32767", false, {{"%V1", "4864"}, {"%V5", "32767"}}},
        {"PLC 16-bit -32768", false, Resource(plc, 3, 1), "-32768", true, {}},
        {"PLC 16-bit 32768", false, Resource(plc, 3, 1), "32768", true, {}},
        {"PLC 16-bit no number", false, Resource(plc, 3, 1), "abc", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WatchWritePlan plan = c.isMc ? PlanMcWrite(c.resource, c.text) : PlanPlcWrite(c.resource, c.text);
        EXPECT_EQ(plan.refused, c.refused);
        EXPECT_EQ(Writes(plan), c.writes);
    }
}

TEST(WatchWrites, PlcBitsAreReadFirstAndTakeOnly0Or1)
{
    const std::string word = OptionWord({Record(1, 1, 0x1000, 64, 2)});
    const CMonitorRes bit17 = Resource(word, 1, 17);  // bit 0 of the word at 1002h
    const CMonitorRes bit20 = Resource(word, 1, 20);  // bit 3
    EXPECT_EQ(bit17.GetSingleReadRequest(), "10020000000100020002");

    struct Case {
        const char* text;
        bool refused;
        int bit;
    };
    for (const Case& c : {Case{"1", false, 1}, Case{"0", false, 0}, Case{"1.0", false, 1}, Case{"2", true, 0},
                          Case{"0.5", true, 0}, Case{"-1", true, 0}, Case{"on", true, 0}, Case{"", true, 0}}) {
        SCOPED_TRACE(c.text);
        const WatchWritePlan plan = PlanPlcWrite(bit17, c.text);
        EXPECT_EQ(plan.refused, c.refused);
        EXPECT_EQ(plan.bit.has_value(), !c.refused);
        EXPECT_FALSE(plan.memory);
        if (plan.bit) {
            EXPECT_EQ(*plan.bit, c.bit);
        }
    }

    struct WordCase {
        const CMonitorRes& resource;
        const char* answer;
        int bit;
        std::vector<VariableWrite> writes;
    };
    const WordCase words[] = {
        {bit17, "00F0", 1, {{"%V1", "4098"}, {"%V5", "241"}}},
        {bit17, "FFFF", 0, {{"%V1", "4098"}, {"%V5", "65534"}}},
        {bit20, "0008", 0, {{"%V1", "4098"}, {"%V5", "0"}}},
        {bit20, " 0008 ", 1, {{"%V1", "4098"}, {"%V5", "8"}}},
    };
    for (const WordCase& c : words) {
        SCOPED_TRACE(c.answer);
        std::optional<MemoryWrite> write = PlcBitWrite(c.resource, c.answer, c.bit);
        ASSERT_TRUE(write);
        EXPECT_EQ(ChannelWrites(*write), c.writes);
    }
    for (const char* answer : {"", "0G00", "12"})
        EXPECT_FALSE(PlcBitWrite(bit17, answer, 1)) << answer;
}

TEST(WatchWrites, PlcTypesWithoutAFormAndUnavailableEntriesWriteNothing)
{
    const CMonitorRes byte = Resource(OptionWord({Record(2, 1, 0x1000, 8, 1)}), 1, 1);
    EXPECT_FALSE(IsWritablePlcType(byte));
    EXPECT_TRUE(PlanPlcWrite(byte, "5").WritesNothing());
    EXPECT_FALSE(IsWritablePlcType(CMonitorRes()));
    EXPECT_TRUE(PlanPlcWrite(CMonitorRes(), "5").WritesNothing());
    EXPECT_TRUE(PlanMcWrite(CMonitorRes(), "5").refused);
}

TEST(WatchWrites, TypedNamesAndDriveVariables)
{
    struct Case {
        const char* name;
        const char* mnemonic;
        const char* text;
        bool refused;
        std::vector<VariableWrite> writes;
    };
    const Case cases[] = {
        {"a double slot takes the bits of the number", "%V61", "1.5", false, {{"%V61", "3ff8000000000000"}}},
        {"negative", "%V69", "-2", false, {{"%V69", "c000000000000000"}}},
        {"a double slot refuses what is no number", "%V60", "1,5", true, {}},
        {"and an empty text", "%V60", "", true, {}},
        {"another name writes the text as typed", "XV12", " 1,5 ", false, {{"XV12", " 1,5 "}}},
        {"%V7 is no double slot", "%V7", "abc", false, {{"%V7", "abc"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WatchWritePlan plan = PlanTypedNameWrite(c.mnemonic, c.text);
        EXPECT_EQ(plan.refused, c.refused);
        EXPECT_EQ(Writes(plan, c.mnemonic), c.writes);
    }

    monitortest::Descriptor descriptor;
    const CVariable* speed = descriptor.groups.FindVariable("AV1");    // -100000..100000, writable
    const CVariable* current = descriptor.groups.FindVariable("AV2");  // read-only
    ASSERT_TRUE(speed && current);
    EXPECT_EQ(Writes(PlanVariableWrite(*speed, "-250"), "AV1"), (std::vector<VariableWrite>{{"AV1", "-250"}}));
    for (const char* text : {"", "100001", "12abc", "1.5.2"})
        EXPECT_TRUE(PlanVariableWrite(*speed, text).refused) << text;
    EXPECT_TRUE(PlanVariableWrite(*current, "5").refused);
}

}  // namespace
