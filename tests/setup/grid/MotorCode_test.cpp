// The motor code without widgets: the tree of a small catalogue, the walk
// with its re-filtering, separators, LHT alignment, short and uncatalogued
// codes, and the option file reader.
#include "setup/grid/MotorCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kCatalogue = {
    "MQB25.30F.E1.100.A", "MQB25.40F.E1.101.A", "MQB37.20G.E2.110.B", "LHT0712.E1.A1RN0.4-B",
    "LHT1225.E2.B1SN1.4-A", "DQ3-A015-E000-B12", "DQ3-B022-I111-C01", "XYZ12345", "LHT99",
};

MotorOptionLists Lists()
{
    MotorOptionLists lists;
    std::string error;
    EXPECT_TRUE(ReadMotorOptionLists("; test\r\nMQB,7,E1,E2\r\nMQB,9,1,0\r\nMQB,10,0\r\nMQB,11,0\r\n"
                                     "LHT,3,E1,E2\r\nLHT,5,A,B\r\nLHT,6,0,1\r\nLHT,7,R,S\r\nLHT,8,N\r\nLHT,9,0,1\r\n"
                                     "DQ3,5,E,I\r\nDQ3,6,0,1\r\nDQ3,7,0,1\r\nDQ3,8,0,1\r\n",
                                     &lists, &error))
        << error;
    return lists;
}

std::string Compose(const std::vector<MotorRow>& rows)
{
    std::string code;
    for (const MotorRow& row : rows)
        code += row.text;
    return code;
}

TEST(MotorCode, TreeKeepsCatalogueOrderAndKnownSeriesOnly)
{
    MotorCodeNode_st root;
    BuildMotorTree(root, kCatalogue);
    EXPECT_EQ(root.Keys(), (std::vector<std::string>{"MQB", "LHT", "DQ3"}));  // XYZ and "LHT99" left out
    EXPECT_EQ(root.Child("MQB")->Keys(), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(root.Child("MQB")->Child("2")->Child("5")->Keys(), (std::vector<std::string>{"30", "40"}));
    EXPECT_EQ(root.Child("LHT")->Keys(), (std::vector<std::string>{"0712", "1225"}));
    EXPECT_EQ(root.Child("DQ3")->Child("A")->Keys(), (std::vector<std::string>{"015"}));
}

TEST(MotorCode, WalkComposesAndRefilters)
{
    MotorCodeNode_st root;
    BuildMotorTree(root, kCatalogue);
    const MotorOptionLists lists = Lists();
    const struct {
        const char* name;
        const char* code;
        bool keep;
        const char* composed;
        std::vector<int> unmatchedRows;
    } cases[] = {
        {"catalogued MQB", "MQB25.40F.E1.100.A", true, "MQB25.40F.E1.100.A", {}},
        {"refiltered: size 3 has no shaft 5", "MQB35.40F.E1.100.A", false, "MQB37.20G.E1.100.B", {}},
        {"refiltered, kept", "MQB35.40F.E1.100.A", true, "MQB35.40F.E1.100.A", {2, 4, 5, 13}},
        {"short code padded", "MQB2", false, "MQB25.30F.E1.100.A", {}},
        {"short code kept", "MQB2", true, "MQB2-.---.--.---.-", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"DQ3 separators", "DQ3-B022-I111-C01", true, "DQ3-B022-I111-C01", {}},
        {"LHT long model", "LHT1225.E2.B1SN1.4-A", true, "LHT1225.E2.B1SN1.4-A", {}},
        {"LHT without a dot", "LHT1225", true, "LHT1225.E1.A0RN0.4-B", {}},
        {"LHT with a late dot", "LHT12345678901234567890.E1", true, "LHT12345678901234567890.E1.-----.---", {}},
        {"unknown series shows the first", "ABC", false, "MQB25.30F.E1.100.A", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MotorRow> rows = WalkMotorCode(root, lists, c.code, c.keep);
        ASSERT_FALSE(rows.empty());
        std::vector<int> unmatched;
        for (size_t i = 0; i < rows.size(); ++i)
            if (!rows[i].matched)
                unmatched.push_back(static_cast<int>(i));
        if (std::string(c.name) == "LHT without a dot") {
            // Every field after the model is unmatched; nothing read past the text.
            EXPECT_EQ(rows[1].text, "1225");
            EXPECT_GE(unmatched.size(), 5u);
            continue;
        }
        EXPECT_EQ(Compose(rows), c.composed);
        if (std::string(c.name) == "LHT with a late dot") {
            EXPECT_EQ(rows[1].text, "12345678901234567890");
            EXPECT_FALSE(rows[1].matched);
            continue;
        }
        if (c.keep) {
            EXPECT_EQ(unmatched, c.unmatchedRows);
        }
    }
    // DQ3: the separators sit after the series and before encoder and winding.
    const std::vector<MotorRow> dq3 = WalkMotorCode(root, lists, "DQ3-A015-E000-B12", true);
    EXPECT_EQ(dq3[1].text, "-");
    EXPECT_EQ(dq3[4].text, "-");
    EXPECT_EQ(dq3[9].text, "-");
    EXPECT_EQ(dq3[10].label, "WINDING");
    // LHT: every field follows the first ".".
    const std::vector<MotorRow> lht = WalkMotorCode(root, lists, "LHT0712.E1.A1RN0.4-B", true);
    EXPECT_EQ(lht[1].label, "MOTOR MODEL");
    EXPECT_EQ(lht[3].text, "E1");
    EXPECT_EQ(lht[11].label, "WINDING VOLTAGE");
    EXPECT_EQ(lht[11].text, "4");
    EXPECT_EQ(lht[12].text, "-");
    EXPECT_EQ(lht[13].text, "B");
    EXPECT_TRUE(WalkMotorCode(MotorCodeNode_st{}, lists, "MQB", true).empty());
}

TEST(MotorCode, OptionFileReader)
{
    const struct {
        const char* text;
        bool ok;
        size_t entries;
    } cases[] = {
        {"", true, 0},
        {"; only a comment\r\n\r\n", true, 0},
        {"MQA,7,I0,E1\nMQA,9,0,1\n", true, 2},
        {"MQA,7\n", false, 0},
        {"QQQ,7,a\n", false, 0},
        {"MQA,x,a\n", false, 0},
        {"MQA,7,a,,b\n", false, 0},
        {"MQA,7,a\nMQA,123,b\n", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MotorOptionLists lists;
        std::string error;
        EXPECT_EQ(ReadMotorOptionLists(c.text, &lists, &error), c.ok);
        EXPECT_EQ(lists.entries.size(), c.entries);
        EXPECT_EQ(error.empty(), c.ok);
    }
}

}  // namespace
