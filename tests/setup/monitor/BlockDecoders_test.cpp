// Values cut out of block answers, and the 64-bit double slots.
#include "setup/monitor/BlockDecoders.h"

#include "tests/setup/monitor/MonitorFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using monitortest::OptionWord;
using monitortest::Record;

namespace {

CMonitorRes Resource(int type, int element, uint32_t size = 2)
{
    CMonitorRes resource;
    EXPECT_TRUE(resource.Parse(OptionWord({Record(type, 1, 0x1000, 64, size)}), 1, element));
    return resource;
}

TEST(BlockDecoders, PlcValuesByType)
{
    // Words as the drive sends them: each two bytes, the low byte first in
    // memory. Offset 0: 8001h; 2: FFFEh; 4-7: the 32-bit 00012345h, low word first.
    const std::string answer = "8001FFFE23450001";
    struct Case {
        const char* name;
        CMonitorRes resource;
        uint64_t offset;
        const char* text;
    };
    const Case cases[] = {
        {"bit 1 of 8001h", Resource(1, 1), 0, "1"},
        {"bit 2", Resource(1, 2), 0, "0"},
        {"bit 16", Resource(1, 16), 0, "1"},
        {"bit 17 is bit 1 of its own word", Resource(1, 17), 2, "0"},
        {"bit 18", Resource(1, 18), 2, "1"},
        {"16-bit signed", Resource(3, 1), 2, "-2"},
        {"32-bit, low word first", Resource(4, 1, 4), 4, "74565"},
        {"32-bit negative", Resource(4, 1, 4), 0, "-98303"},
        {"a byte at an even offset is the low byte", Resource(2, 1, 1), 0, "1"},
        {"a byte at an odd offset the high byte", Resource(2, 1, 1), 1, "128"},
        {"a type without a form", Resource(6, 1), 0, "?"},
        {"an answer too short for the member", Resource(4, 1, 4), 6, "?"},
        {"past the answer", Resource(3, 1), 8, "?"},
    };
    const BlockAnswer bytes(answer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlcValueText(bytes, c.offset, c.resource), c.text);
    }
    // A word that is not hexadecimal, or an answer cut inside a word.
    EXPECT_EQ(PlcValueText(BlockAnswer("12G4"), 0, Resource(3, 1)), "?");
    EXPECT_EQ(PlcValueText(BlockAnswer("123"), 0, Resource(3, 1)), "?");
    EXPECT_EQ(PlcValueText(BlockAnswer("0001001"), 0, Resource(4, 1, 4)), "?");
}

TEST(BlockDecoders, MotionControllerValuesInTenThousandths)
{
    struct Case {
        const char* answer;
        uint64_t offset;
        const char* text;
    };
    for (const Case& c : {Case{"3A980000", 0, "1.5000"}, Case{"F060FFFF", 0, "-0.4000"}, Case{"00010000", 0, "0.0001"},
                          Case{"FFFF7FFF", 0, "214748.3647"}, Case{"00000000FFFFFFFF", 4, "-0.0001"},
                          Case{"3A98", 0, "?"}, Case{"", 0, "?"}}) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(McValueText(BlockAnswer(c.answer), c.offset), c.text);
    }
}

// A block walk: every member of the block gets its value; the members of
// other blocks do not.
TEST(BlockDecoders, ABlockRefreshesEachOfItsMembers)
{
    const std::string word = OptionWord({Record(1, 1, 0x1000, 64, 2), Record(3, 2, 0x1004, 4, 2),
                                         Record(4, 3, 0x1400, 4, 4)});
    CMonitorResPlc table;
    for (auto [id, element] : {std::pair{2, 2}, std::pair{1, 1}, std::pair{3, 1}, std::pair{1, 18}}) {
        CMonitorRes resource;
        ASSERT_TRUE(resource.Parse(word, id, element));
        table.Add(resource);
    }
    table.BuildRequests();
    // Block 0: 1000h (bit 1), 1002h (bit 18), 1006h (16-bit element 2); block 1: 1400h.
    ASSERT_EQ(table.Requests(), (std::vector<std::string>{"10000000000200040004", "14000000000100040004"}));
    const std::vector<BlockValue> values = ShowPlcBlock(table, 0, "000100020000FFFF");
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].resource, 1);
    EXPECT_EQ(values[0].text, "1");
    EXPECT_EQ(values[1].resource, 3);
    EXPECT_EQ(values[1].text, "1");
    EXPECT_EQ(values[2].resource, 0);
    EXPECT_EQ(values[2].text, "-1");
    // A short answer shows "?" for what it does not hold.
    const std::vector<BlockValue> cut = ShowPlcBlock(table, 3, "0001");
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[0].text, "1");
    EXPECT_EQ(cut[1].text, "?");
    EXPECT_EQ(cut[2].text, "?");
    EXPECT_TRUE(ShowPlcBlock(table, 9, "0001").empty());

    CMonitorResMc mc;
    for (int element : {3, 1}) {
        CMonitorRes resource;
        ASSERT_TRUE(resource.Parse(monitortest::McWord(), kMcOptionRecordId, element));
        mc.Add(resource);
    }
    mc.BuildRequests();
    const std::vector<BlockValue> mcValues = ShowMcBlock(mc, 0, "2710000000000000D8F0FFFF");
    ASSERT_EQ(mcValues.size(), 2u);
    EXPECT_EQ(mcValues[0].resource, 1);
    EXPECT_EQ(mcValues[0].text, "1.0000");
    EXPECT_EQ(mcValues[1].resource, 0);
    EXPECT_EQ(mcValues[1].text, "-1.0000");
}

TEST(DoubleSlots, NamesAndTexts)
{
    for (const char* name : {"%V60", "%V61", "%V69"})
        EXPECT_TRUE(IsDoubleSlotName(name)) << name;
    for (const char* name : {"%V59", "%V70", "%V6", "%V61x", "V61", "%v61", "%V 61", ""})
        EXPECT_FALSE(IsDoubleSlotName(name)) << name;

    EXPECT_EQ(DoubleSlotText("3FF8000000000000"), "1.5");
    EXPECT_EQ(DoubleSlotText("3ff8000000000000"), "1.5");
    EXPECT_EQ(DoubleSlotText(" C000000000000000 "), "-2");
    EXPECT_EQ(DoubleSlotText("0"), "0");
    EXPECT_EQ(DoubleSlotText("400921FB54442D18"), "3.14159");
    EXPECT_EQ(DoubleSlotText(""), "");
    EXPECT_EQ(DoubleSlotText("x"), "");
    EXPECT_EQ(DoubleSlotText("3FF80000000000000"), "");  // 17 digits

    EXPECT_EQ(DoubleSlotValue(1.5), "3ff8000000000000");
    EXPECT_EQ(DoubleSlotValue(-2.0), "c000000000000000");
    EXPECT_EQ(DoubleSlotText(DoubleSlotValue(1e-300)), "1e-300");
}

}  // namespace
