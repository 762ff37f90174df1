// Resolving watch entries in the drive's option words, and grouping them
// into block reads with their exact request texts.
#include "setup/monitor/MonitorResources.h"

#include "tests/setup/monitor/MonitorFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using monitortest::OptionWord;
using monitortest::Record;

namespace {

struct ParseCase {
    const char* name;
    std::string word;
    int id;
    int element;
    bool found;
    const char* address;  // GetAddress: high word, low word
    const char* type;
};

TEST(MonitorResParse, FindsTheRecordAndTheElementsAddress)
{
    const std::string bits = Record(1, 5, 0x2000, 64, 2);
    const std::string words = Record(3, 7, 0x3000, 10, 2);
    const ParseCase cases[] = {
        {"id in the first record", OptionWord({words, bits}), 7, 1, true, "00003000", "03"},
        {"id in a later record", OptionWord({words, bits}), 5, 1, true, "00002000", "01"},
        {"bit 16 shares the base word", OptionWord({bits}), 5, 16, true, "00002000", "01"},
        {"bit 17 is in the next word", OptionWord({bits}), 5, 17, true, "00002002", "01"},
        {"16-bit element 3 is 4 bytes on", OptionWord({words}), 7, 3, true, "00003004", "03"},
        {"the last element", OptionWord({words}), 7, 10, true, "00003012", "03"},
        {"past 64 KiB the high word carries", OptionWord({Record(4, 2, 0x1FFFC, 4, 4)}), 2, 2, true, "00020000",
         "04"},
        {"id absent", OptionWord({words, bits}), 9, 1, false, "", ""},
        {"element beyond the count", OptionWord({words}), 7, 11, false, "", ""},
        {"element 0", OptionWord({words}), 7, 0, false, "", ""},
        {"a record cut short is none", OptionWord({words.substr(0, 15)}), 7, 1, false, "", ""},
        {"a record that is not hexadecimal is none", OptionWord({"03073000000G000A0002", bits}), 7, 1, false, "",
         ""},
        {"an empty word", "", 7, 1, false, "", ""},
        {"the head alone", "MCO0201 ", 7, 1, false, "", ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMonitorRes resource;
        EXPECT_EQ(resource.Parse(c.word, c.id, c.element), c.found);
        EXPECT_EQ(resource.IsFound(), c.found);
        EXPECT_EQ(resource.GetAddress(), c.address);
        EXPECT_EQ(resource.GetType(), c.type);
        if (c.found) {
            EXPECT_EQ(resource.ElementNumber(), c.element);
            EXPECT_EQ(resource.GetRequestAddress(), std::string(c.address).substr(4) + std::string(c.address, 4));
        }
    }
}

TEST(MonitorResParse, FieldsAndSingleReadRequests)
{
    struct Case {
        int type;
        const char* request;
    };
    for (const Case& c : {Case{1, "2000000000010002000A"}, Case{2, "2000000000010001000A"},
                          Case{3, "2000000000010002000A"}, Case{4, "2000000000010004000A"},
                          Case{6, "200000000001000A"}}) {
        SCOPED_TRACE(c.type);
        CMonitorRes resource;
        ASSERT_TRUE(resource.Parse(OptionWord({Record(c.type, 4, 0x2000, 16, 10)}), 4, 1));
        EXPECT_EQ(resource.GetId(), "04");
        EXPECT_EQ(resource.GetElement(), "0001");
        EXPECT_EQ(resource.GetElementCount(), "0010");
        EXPECT_EQ(resource.GetElementSize(), "000A");
        EXPECT_EQ(resource.GetSingleReadRequest(), c.request);
    }
}

// One table of elements, each entry's position its index.
template <typename Table>
Table TableOf(const std::string& word, int id, const std::vector<int>& elements, uint32_t maxBlockBytes)
{
    Table table(maxBlockBytes);
    for (int element : elements) {
        CMonitorRes resource;
        resource.Parse(word, id, element);
        table.Add(resource);
    }
    table.BuildRequests();
    return table;
}

struct BlockCase {
    const char* name;
    std::vector<int> elements;
    std::vector<int> blockOf;
    std::vector<std::string> requests;
};

TEST(BuildRequests, MotionControllerBlocksSpan62Elements)
{
    const std::string word = OptionWord({Record(4, 0x1E, 0x8000, 200, 4)}, "MCO0201 ");
    const BlockCase cases[] = {
        {"1 and 63 share", {1, 63}, {0, 0}, {"80000000003F0004000A"}},
        {"1 and 64 do not", {1, 64}, {0, 1}, {"8000000000010004000A", "80FC000000010004000A"}},
        {"sorted by element, the count covers the last", {5, 2, 3}, {0, 0, 0}, {"8004000000040004000A"}},
        {"equal elements are both kept", {7, 7}, {0, 0}, {"8018000000010004000A"}},
        {"an element not found has no block", {3, 99999, 4}, {0, -1, 0}, {"8008000000020004000A"}},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMonitorResMc table = TableOf<CMonitorResMc>(word, 0x1E, c.elements, kMaxBlockAnswerBytes);
        std::vector<int> blockOf;
        for (int i = 0; i < table.GetCount(); ++i)
            blockOf.push_back(table.BlockOf(i));
        EXPECT_EQ(blockOf, c.blockOf);
        EXPECT_EQ(table.Requests(), c.requests);
        for (int i = 0; i < table.GetCount(); ++i) {
            std::string request;
            EXPECT_EQ(table.GetRequest(request, i), c.blockOf[static_cast<size_t>(i)] >= 0 ? 1 : 0);
            if (c.blockOf[static_cast<size_t>(i)] >= 0) {
                EXPECT_EQ(request, c.requests[static_cast<size_t>(c.blockOf[static_cast<size_t>(i)])]);
            }
        }
    }
}

TEST(BuildRequests, AnEqualKeyGoesInFrontOfTheOnesThatCarryIt)
{
    const std::string word = OptionWord({Record(4, 0x1E, 0x8000, 200, 4)}, "MCO0201 ");
    CMonitorResMc table = TableOf<CMonitorResMc>(word, 0x1E, {9, 4, 9, 1}, kMaxBlockAnswerBytes);
    EXPECT_EQ(table.Order(), (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(table.MembersOf(0), (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(table.BlockAddress(0), 0x8000u);
    std::string request;
    EXPECT_EQ(table.GetRequest(request, 4), 0);
    EXPECT_EQ(request, "");
    EXPECT_EQ(table.GetAt(7).IsFound(), false);
}

// PLC blocks are keyed by address. Without the link's answer limit the
// span alone decides: 0x1000 and 0x1320 share a block, 0x1321 does not.
TEST(BuildRequests, PlcBlocksSpan800BytesAndCoverTheirLastMember)
{
    // Bytes from 1000h: element n at 1000h + n - 1.
    const std::string bytes = OptionWord({Record(2, 1, 0x1000, 0x400, 1)});
    const std::string words = OptionWord({Record(3, 1, 0x1000, 0x400, 2)});
    const std::string longs = OptionWord({Record(4, 1, 0x1000, 0x400, 1)});
    struct Case {
        const char* name;
        const std::string& word;
        std::vector<int> elements;
        uint32_t limit;
        std::vector<int> blockOf;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {"1000h and 1320h share", bytes, {1, 0x321}, UINT32_MAX, {0, 0}, {"1000000000C900040004"}},
        {"1000h and 1321h do not", bytes, {1, 0x322}, UINT32_MAX, {0, 1}, {"10000000000100040004",
                                                                             "13210000000100040004"}},
        {"two words 4 bytes apart", words, {1, 3}, UINT32_MAX, {0, 0}, {"10000000000200040004"}},
        {"a 32-bit member not 4-aligned is covered", longs, {1, 4}, UINT32_MAX, {0, 0}, {"10000000000200040004"}},
        {"the link's answer ends a block at 508 bytes", bytes, {1, 0x1FC, 0x1FD}, kMaxBlockAnswerBytes,
         {0, 0, 1}, {"10000000007F00040004", "11FC0000000100040004"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMonitorResPlc table = TableOf<CMonitorResPlc>(c.word, 1, c.elements, c.limit);
        std::vector<int> blockOf;
        for (int i = 0; i < table.GetCount(); ++i)
            blockOf.push_back(table.BlockOf(i));
        EXPECT_EQ(blockOf, c.blockOf);
        EXPECT_EQ(table.Requests(), c.requests);
    }
}

TEST(BuildRequests, TheWatchsTablesKeepEveryBlockWithinOneAnswer)
{
    const std::string longs = OptionWord({Record(4, 1, 0x1000, 0x400, 4)});
    std::vector<int> everyOther;
    for (int element = 1; element <= 0x400; element += 7)
        everyOther.push_back(element);
    CMonitorResPlc table = TableOf<CMonitorResPlc>(longs, 1, everyOther, kMaxBlockAnswerBytes);
    ASSERT_FALSE(table.Requests().empty());
    for (const std::string& request : table.Requests()) {
        ASSERT_EQ(request.size(), 20u);
        const uint32_t words = static_cast<uint32_t>(std::stoul(request.substr(8, 4), nullptr, 16));
        EXPECT_LE(words * 4, kMaxBlockAnswerBytes) << request;
    }
}

}  // namespace
