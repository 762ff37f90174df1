// The memory view's rules: the %V28 request and reply, cell texts in every
// layout and format, the edit-to-write pairs and the presenter's reads,
// timer and edit refusals.
#include "setup/monitor/MemoryViewRules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(MemoryRules, RequestAndReply)
{
    EXPECT_EQ(MemoryRequest(0x12345678), "56781234000100C80000");
    EXPECT_EQ(MemoryRequest(0x1000), "10000000000100C80000");

    struct Case {
        const char* name;
        std::string reply;
        bool whole;
        Bytes data;
    };
    const std::vector<Case> cases = {
        {"low byte first", "1234ABCD", true, {0x34, 0x12, 0xCD, 0xAB}},
        {"twelve digits give six bytes", "000102030405", true, {1, 0, 3, 2, 5, 4}},
        {"a word that does not read ends the parse", "1234ZZ00ABCD", false, {0x34, 0x12, 9, 9, 9, 9}},
        {"a cut word is a failed parse", "123456", false, {0x34, 0x12, 9}},
        {"a blank in a word", "12 4", false, {9, 9}},
        {"empty", "", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data(8, 9);
        EXPECT_EQ(ParseMemoryReply(c.reply, data), c.whole);
        EXPECT_EQ(data, c.data);
    }
}

TEST(MemoryRules, CellTexts)
{
    const Bytes data = {0x34, 0x12, 0x00, 0x41, 0xFF, 0xFF, 0xFF, 0xFF};
    struct Case {
        const char* name;
        MemoryLayout layout;
        int column;
        bool hex;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"byte hex", MemoryLayout::Bytes, 1, true, "34"},
        {"byte decimal", MemoryLayout::Bytes, 2, false, "18"},
        {"byte 255 decimal", MemoryLayout::Bytes, 5, false, "255"},
        {"character", MemoryLayout::Bytes, 12, true, "A"},
        {"zero byte character", MemoryLayout::Bytes, 11, false, "."},
        {"word 0x1234 hex: memory order", MemoryLayout::Words, 1, true, "3412"},
        {"word 0x1234 decimal", MemoryLayout::Words, 1, false, "4660"},
        {"word decimal unsigned", MemoryLayout::Words, 3, false, "65535"},
        {"long hex", MemoryLayout::Longs, 1, true, "34120041"},
        {"long decimal", MemoryLayout::Longs, 1, false, "1090523700"},
        {"long decimal signed", MemoryLayout::Longs, 2, false, "-1"},
        {"column beyond the layout", MemoryLayout::Longs, 3, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatMemoryCell(data, 0, c.column, c.layout, c.hex), c.text);
    }
    EXPECT_EQ(FormatMemoryAddress(0x1000, true), "00001000");
    EXPECT_EQ(FormatMemoryAddress(0x1000, false), "4096");
}

TEST(MemoryRules, Tables)
{
    EXPECT_EQ(BuildMemoryTable(0, {}, MemoryLayout::Longs, true, true),
              (std::vector<std::vector<std::string>>{{kUnreadAddress}}));
    // Six bytes make no row.
    EXPECT_TRUE(BuildMemoryTable(0, Bytes(6, 1), MemoryLayout::Bytes, true, true).empty());
    const Bytes data(20, 0x11);
    const auto rows = BuildMemoryTable(0x100, data, MemoryLayout::Bytes, false, true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].size(), 17u);
    EXPECT_EQ(rows[1][0], "264");
    EXPECT_EQ(BuildMemoryTable(0x100, data, MemoryLayout::Words, true, true)[0].size(), 5u);
    EXPECT_EQ(BuildMemoryTable(0x100, data, MemoryLayout::Longs, true, true)[1][0], "00000108");
    EXPECT_EQ(MemoryEditLimit(MemoryLayout::Bytes, true), 2);
    EXPECT_EQ(MemoryEditLimit(MemoryLayout::Words, true), 4);
    EXPECT_EQ(MemoryEditLimit(MemoryLayout::Longs, true), 8);
    EXPECT_EQ(MemoryEditLimit(MemoryLayout::Longs, false), 0);
}

TEST(MemoryRules, EditToWritePairs)
{
    // Rows of 8 bytes from base 0x1000: row 1 is 08 09 0A ... 0F.
    Bytes data;
    for (int i = 0; i < 16; ++i)
        data.push_back(static_cast<uint8_t>(i));
    struct Case {
        const char* name;
        MemoryLayout layout;
        bool hex;
        int row;
        int column;
        std::string text;
        const char* addressVariable;
        uint32_t address;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"byte at position 1 (odd)", MemoryLayout::Bytes, true, 0, 1, "FF", "%V1", 0x1000, "511"},
        {"byte at position 2 writes its even word", MemoryLayout::Bytes, true, 0, 2, "AB", "%V1", 0x1000, "43776"},
        {"byte decimal", MemoryLayout::Bytes, false, 1, 8, "200", "%V1", 0x100E, "51214"},
        {"character column", MemoryLayout::Bytes, true, 1, 9, "A", "%V1", 0x1008, "2369"},
        {"character at an even position", MemoryLayout::Bytes, true, 0, 12, "z", "%V1", 0x1002, "31234"},
        {"word hex: high byte first", MemoryLayout::Words, true, 0, 2, "1234", "%V1", 0x1002, "13330"},
        {"word decimal: low byte first", MemoryLayout::Words, false, 1, 4, "4660", "%V1", 0x100E, "4660"},
        {"word decimal negative", MemoryLayout::Words, false, 0, 1, "-1", "%V1", 0x1000, "65535"},
        {"long hex", MemoryLayout::Longs, true, 0, 2, "12345678", "%V3", 0x1004, "2018915346"},
        {"long decimal", MemoryLayout::Longs, false, 1, 1, "305419896", "%V3", 0x1008, "305419896"},
        {"long from 2^31 written negative", MemoryLayout::Longs, false, 0, 1, "2147483648", "%V3", 0x1000,
         "-2147483648"},
        {"long hex from 2^31", MemoryLayout::Longs, true, 0, 1, "000000FF", "%V3", 0x1000, "-16777216"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto write = PlanMemoryEdit(0x1000, data, c.layout, c.hex, c.row, c.column, c.text);
        ASSERT_TRUE(write.has_value());
        EXPECT_EQ(write->addressVariable, c.addressVariable);
        EXPECT_EQ(write->valueVariable, c.layout == MemoryLayout::Longs ? "%V7" : "%V5");
        EXPECT_EQ(write->address, c.address);
        EXPECT_EQ(write->addressText, std::to_string(c.address));
        EXPECT_EQ(write->valueText, c.value);
    }

    struct Refusal {
        const char* name;
        MemoryLayout layout;
        bool hex;
        int row;
        int column;
        std::string text;
    };
    const std::vector<Refusal> refusals = {
        {"not hexadecimal", MemoryLayout::Bytes, true, 0, 1, "G1"},
        {"three digits for a byte", MemoryLayout::Bytes, true, 0, 1, "100"},
        {"a byte above 255", MemoryLayout::Bytes, false, 0, 1, "256"},
        {"a word above 65535", MemoryLayout::Words, false, 0, 1, "65536"},
        {"a long beyond 32 bits", MemoryLayout::Longs, false, 0, 1, "4294967296"},
        {"not wholly a number", MemoryLayout::Longs, false, 0, 1, "12x"},
        {"a row beyond the data", MemoryLayout::Words, true, 2, 1, "1"},
        {"the address column", MemoryLayout::Words, true, 0, 0, "1"},
        {"empty", MemoryLayout::Words, true, 0, 1, ""},
    };
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(PlanMemoryEdit(0x1000, data, c.layout, c.hex, c.row, c.column, c.text).has_value());
    }
}

TEST(MemoryRules, TypedAddresses)
{
    EXPECT_EQ(ReadMemoryAddress("1001", true), 0x1001u);
    EXPECT_EQ(ReadMemoryAddress(" ffffffff ", true), 0xFFFFFFFFu);
    EXPECT_FALSE(ReadMemoryAddress("100000000", true));
    EXPECT_FALSE(ReadMemoryAddress("12G", true));
    EXPECT_EQ(ReadMemoryAddress("4096", false), 4096u);
    EXPECT_FALSE(ReadMemoryAddress("1F", false));
    EXPECT_FALSE(ReadMemoryAddress("", false));
}

// The presenter against a scripted memory: %V28 answers the block last asked
// for from bytes at addresses.
struct ScriptedMemory : MemoryDriveAccess {
    std::map<uint32_t, uint8_t> bytes;
    std::set<std::string> failing;
    std::string forced;  // a reply given instead, when not empty
    std::vector<std::string> writes;
    uint32_t asked = 0;
    int reads = 0;

    int ReadVar(int, const std::string& name, std::string& value) override
    {
        ++reads;
        if (failing.count(name))
            return 5;
        if (!forced.empty()) {
            value = forced;
            return 0;
        }
        value.clear();
        char word[8];
        for (uint32_t i = 0; i < kMemoryBlockLength; i += 2) {
            std::snprintf(word, sizeof word, "%04X", bytes[asked + i] | bytes[asked + i + 1] << 8);
            value += word;
        }
        return 0;
    }
    int WriteVar(int, const std::string& name, const std::string& value) override
    {
        if (failing.count(name + "=w"))
            return 5;
        if (name == "%V28") {
            asked = static_cast<uint32_t>(std::stoul(value.substr(4, 4), nullptr, 16) << 16 |
                                          std::stoul(value.substr(0, 4), nullptr, 16));
            return 0;
        }
        writes.push_back(name + "=" + value);
        return 0;
    }
};

struct ViewFixture {
    ScriptedMemory memory;
    std::vector<std::string> effects;
    MemoryViewPresenter view{0, memory,
                             MemoryViewEffects{[this] { effects.push_back("start"); },
                                               [this] { effects.push_back("stop"); },
                                               [this](const std::string& t) { effects.push_back("title " + t); },
                                               [this] { effects.push_back("table"); },
                                               [this] { effects.push_back("refused"); }}};
};

TEST(MemoryView, GoingToABlock)
{
    ViewFixture f;
    EXPECT_EQ(f.view.Table(), (std::vector<std::vector<std::string>>{{kUnreadAddress}}));
    f.memory.bytes[0x1000] = 0x34;
    f.memory.bytes[0x1001] = 0x12;
    // An odd typed address is read from the even one below it.
    ASSERT_TRUE(f.view.GoToTypedAddress("1001"));
    EXPECT_EQ(f.view.Base(), 0x1000u);
    EXPECT_EQ(f.effects, (std::vector<std::string>{"table", "title 0x00001000", "start"}));
    EXPECT_EQ(f.view.Table().size(), 25u);
    EXPECT_EQ(f.view.Table()[0][1], "34120000");
    // A symbol's address is used as it is.
    ASSERT_TRUE(f.view.GoToSymbol("motor_speed", 0x2001));
    EXPECT_EQ(f.view.Base(), 0x2001u);
    EXPECT_EQ(f.effects.back(), "start");
    // The address cell: the same base does nothing.
    f.effects.clear();
    EXPECT_FALSE(f.view.EditAddressCell("00002000", false));
    EXPECT_FALSE(f.view.GoToTypedAddress("xyz"));
    EXPECT_TRUE(f.effects.empty());
    EXPECT_TRUE(f.view.EditAddressCell("00001000", true));
    EXPECT_FALSE(f.view.EditAddressCell("00001001", true));
    f.view.ToggleAddressFormat();
    EXPECT_EQ(f.view.TypedAddressStart(), "0");
    EXPECT_EQ(f.view.EditLimit(), 0);
    ASSERT_TRUE(f.view.GoToTypedAddress("8193"));
    EXPECT_EQ(f.effects.back(), "start");
    EXPECT_EQ(f.effects[f.effects.size() - 2], "title 8192");
}

TEST(MemoryView, AFailedGoToRefusesEditsUntilTheBaseIsRead)
{
    ViewFixture f;
    ASSERT_TRUE(f.view.GoToTypedAddress("1000"));
    EXPECT_EQ(f.view.EditCell(0, 1, "1", true, 2), MemoryEditResult::Written);
    EXPECT_EQ(f.memory.writes, (std::vector<std::string>{"%V3=4096", "%V7=16777216"}));

    f.memory.failing.insert("%V28");
    f.effects.clear();
    EXPECT_FALSE(f.view.GoToTypedAddress("2000"));
    EXPECT_EQ(f.view.Base(), 0x2000u);
    EXPECT_TRUE(f.effects.empty());  // the table keeps what it showed
    f.memory.writes.clear();
    EXPECT_EQ(f.view.EditCell(0, 1, "1", true, 2), MemoryEditResult::NotRead);
    EXPECT_EQ(f.effects, std::vector<std::string>{"refused"});
    EXPECT_TRUE(f.memory.writes.empty());

    // The timer still runs; once the new base reads, edits go through there.
    f.memory.failing.clear();
    f.view.Tick();
    EXPECT_TRUE(f.view.ShownBlockRead());
    EXPECT_EQ(f.view.EditCell(0, 1, "1", true, 2), MemoryEditResult::Written);
    EXPECT_EQ(f.memory.writes.front(), "%V3=8192");

    // A block parsed in part is a failed read too.
    f.memory.forced = "1234ZZ";
    EXPECT_FALSE(f.view.GoToTypedAddress("3000"));
    EXPECT_EQ(f.view.EditCell(0, 1, "1", true, 2), MemoryEditResult::NotRead);
}

TEST(MemoryView, EditRefusals)
{
    ViewFixture f;
    ASSERT_TRUE(f.view.GoToTypedAddress("1000"));
    EXPECT_EQ(f.view.EditCell(0, 1, "1", false, 3), MemoryEditResult::Refused);
    EXPECT_EQ(f.view.EditCell(0, 1, "1", true, kMemoryEditLevel - 1), MemoryEditResult::Refused);
    EXPECT_EQ(f.view.EditCell(0, 1, "", true, 3), MemoryEditResult::Refused);
    EXPECT_EQ(f.view.EditCell(0, 1, "nothex", true, 3), MemoryEditResult::Refused);
    EXPECT_TRUE(f.memory.writes.empty());
    // A failed address write skips the value.
    f.memory.failing.insert("%V3=w");
    EXPECT_EQ(f.view.EditCell(0, 1, "1", true, 3), MemoryEditResult::WriteFailed);
    EXPECT_TRUE(f.memory.writes.empty());
}

TEST(MemoryView, TheTimer)
{
    ViewFixture f;
    f.view.Tick();
    EXPECT_EQ(f.memory.reads, 0);  // nothing chosen yet
    ASSERT_TRUE(f.view.GoToTypedAddress("1000"));
    f.memory.bytes[0x1003] = 0x77;
    f.view.Tick();
    EXPECT_EQ(f.view.Table()[0][1], "00000077");
    f.memory.failing.insert("%V28");
    f.effects.clear();
    f.view.Tick();
    EXPECT_FALSE(f.view.TimerRunning());
    EXPECT_EQ(f.effects, std::vector<std::string>{"stop"});
    const int reads = f.memory.reads;
    f.view.Tick();
    EXPECT_EQ(f.memory.reads, reads);
}

TEST(MemoryView, LayoutsAndFormatsKeepTheData)
{
    ViewFixture f;
    f.memory.bytes[0x1000] = 0x34;
    f.memory.bytes[0x1001] = 0x12;
    ASSERT_TRUE(f.view.GoToTypedAddress("1000"));
    f.view.SetLayout(MemoryLayout::Words);
    EXPECT_EQ(f.view.EditLimit(), 4);
    EXPECT_EQ(f.view.Table()[0][1], "3412");
    f.view.ToggleDataFormat();
    EXPECT_EQ(f.view.EditLimit(), 0);
    EXPECT_EQ(f.view.Table()[0][1], "4660");
    f.view.SetLayout(MemoryLayout::Bytes);
    EXPECT_EQ(f.view.EditLimit(), 0);
    f.view.ToggleDataFormat();
    EXPECT_EQ(f.view.EditLimit(), 2);
    EXPECT_EQ(f.view.Table()[0][1], "34");
}

}  // namespace
