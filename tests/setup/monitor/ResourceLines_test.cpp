// The motion-controller page's lines from the drive's name lists, and the
// PLC page's lines from the logic's option word.
#include "setup/monitor/ResourceLines.h"

#include "tests/setup/monitor/MonitorFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using monitortest::OptionWord;
using monitortest::Record;

namespace {

const std::string kGap(kGapLine);

TEST(NameLists, EachNameGoesToTheLineOfItsNumber)
{
    struct Case {
        const char* name;
        std::vector<std::string> lists;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"plain names", {"A 0 B 1"}, {"A", "B"}},
        {"out of order, with a gap", {"C 3 A 0"}, {"A", kGap, kGap, "C"}},
        {"an array at 4", {"NAME[2] 4"}, {kGap, kGap, kGap, "NAME", "NAME[0]", "NAME[1]"}},
        {"an array at 0 has no base line", {"V[2] 0"}, {"V[0]", "V[1]"}},
        {"the second list continues the first", {"A 0", "B 2"}, {"A", kGap, "B"}},
        {"a later name takes the line", {"A 0 B 0"}, {"B"}},
        {"runs of blanks and tabs", {"  A\t 0   B  1 "}, {"A", "B"}},
        {"a number that is not one is skipped", {"A x B 1 C -2 D 1e3 E 0"}, {"E", "B"}},
        {"a name without its number ends the list", {"A 0 B"}, {"A"}},
        {"a bracket without a count is a plain name", {"W[] 1 X[ 0"}, {"X[", "W[]"}},
        {"a line past 65535 is skipped", {"A 65535 B 65536 C 4294967296"}, {}},
        {"empty", {""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        for (const std::string& list : c.lists)
            ParseNames(list, lines);
        if (std::string(c.name) == "a line past 65535 is skipped") {
            ASSERT_EQ(lines.size(), 65536u);
            EXPECT_EQ(lines.back(), "A");
            continue;
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(NameLists, AHugeArrayCountIsCapped)
{
    for (const char* list : {"BIG[4294967295] 10", "BIG[99999999999999999999] 10", "BIG[2000] 10"}) {
        SCOPED_TRACE(list);
        std::vector<std::string> lines;
        ParseNames(list, lines);
        ASSERT_EQ(lines.size(), static_cast<size_t>(10 + kMaxArrayNames));
        EXPECT_EQ(lines[9], "BIG");
        EXPECT_EQ(lines[10], "BIG[0]");
        EXPECT_EQ(lines.back(), "BIG[" + std::to_string(kMaxArrayNames - 1) + "]");
    }
    // Near the last line the array stops at it.
    std::vector<std::string> lines;
    ParseNames("END[10] 65530", lines);
    ASSERT_EQ(lines.size(), 65536u);
    EXPECT_EQ(lines.back(), "END[5]");
}

TEST(PlcLines, LinesByKindFromTheOptionWord)
{
    const std::string word =
        OptionWord({Record(1, 1, 0x1000, 2, 2), Record(1, 2, 0x1010, 0, 2), Record(1, 3, 0x1020, 1, 2),
                    Record(4, 8, 0x1100, 2, 4)});
    // The word has four records, so kinds 1 to 4 are looked up: kind 8 is not.
    PlcKindCounts counts = PlcKindCounts::FromOptionWord(word);
    EXPECT_EQ(counts.Lines(), (std::vector<std::string>{"I1", "I2", "O1"}));

    const std::string eight = OptionWord({Record(1, 1, 0x1000, 2, 2), Record(1, 3, 0x1020, 1, 2),
                                          Record(4, 8, 0x1100, 2, 4), Record(1, 4, 0, 0, 2), Record(1, 5, 0, 0, 2),
                                          Record(1, 6, 0, 0, 2), Record(1, 7, 0, 0, 2), Record(1, 9, 0, 0, 2)});
    counts = PlcKindCounts::FromOptionWord(eight);
    EXPECT_EQ(counts.Lines(), (std::vector<std::string>{"I1", "I2", "O1", "(valor)C1", "(valor)C2"}));
    EXPECT_EQ(counts.Total(), 5);
    EXPECT_EQ(counts.KindOfLine(2), (std::pair<int, int>{3, 1}));
    EXPECT_EQ(counts.KindOfLine(4), (std::pair<int, int>{8, 2}));
    EXPECT_EQ(counts.KindOfLine(5), std::nullopt);
    EXPECT_EQ(counts.KindOfLine(-1), std::nullopt);
    EXPECT_EQ(counts.LineOf(8, 1), 3);
    EXPECT_EQ(counts.LineOf(8, 3), std::nullopt);  // beyond its kind's count
    EXPECT_EQ(counts.LineOf(2, 1), std::nullopt);  // a kind without elements
    EXPECT_EQ(counts.LineOf(14, 1), std::nullopt);
    EXPECT_EQ(counts.LineOf(0, 1), std::nullopt);
}

TEST(PlcLines, AWordOfFourteenRecordsStopsAtKind13)
{
    std::vector<std::string> records;
    for (int kind = 1; kind <= 14; ++kind)
        records.push_back(Record(1, kind, 0x1000 + 0x10 * kind, 1, 2));
    PlcKindCounts counts = PlcKindCounts::FromOptionWord(OptionWord(records));
    const std::vector<std::string> lines = counts.Lines();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines.front(), "I1");
    EXPECT_EQ(lines[10], "(estado)T1");
    EXPECT_EQ(lines.back(), "REG16_1");
    EXPECT_EQ(counts.CountOf(14), 0);
}

}  // namespace
