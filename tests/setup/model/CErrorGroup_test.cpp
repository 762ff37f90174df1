#include "setup/model/CErrorGroup.h"

#include "platform/win/textfile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

// The error file's lines as the language loader routes them: lines holding
// ';' or no ',' are dropped, a line of exactly three commas declares a group,
// every other line is an entry line.
void LoadErrorFile(const std::string& path, CErrorGroupList& groups)
{
    win::TextReader reader;
    ASSERT_TRUE(reader.Open(path));
    std::string line;
    while (reader.ReadLine(line)) {
        if (line.find(';') != std::string::npos || line.find(',') == std::string::npos)
            continue;
        if (std::count(line.begin(), line.end(), ',') == 3)
            groups.AddGroupLine(line);
        else
            groups.AddEntryLine(line);
    }
}

// E1 and E2 interleave; the rest are the odd cases one each.
const char kErrorFile[] =
    "; errors of the test drive\r\n"
    "E1,Encoder errors,3,2\r\n"
    "E2,Power errors,7,3\r\n"
    "E1,0,201,513,Signal lost\r\n"
    "E2,0,301,769,Overvoltage\r\n"
    "E1,0,202,514,Counter overflow\r\n"
    "E2,0,302,770,Undervoltage, check the supply\r\n"
    "E1,0,203,515,One more than declared\r\n"
    "E2,0,303,70000,Wrapped code\r\n"
    "E9,0,901,999,Group never declared\r\n"
    "E3,No entries,0,0\r\n"
    "E3,0,1,5,Dropped\r\n"
    "E4,Negative count,1,-5\r\n"
    "E4,0,1,6,Dropped\r\n"
    "E1,Second of the name,9,4\r\n"
    "E5,Huge count,x,2147483647\r\n"
    "E5,0,1,7,First of many\r\n";

struct Entry {
    int32_t number;
    uint16_t code;
    std::string text;
};

struct GroupCase {
    std::string name;
    std::string text;
    int32_t value;
    int count;
    std::vector<Entry> entries;  // the first entries; the rest are empty
};

class ErrorFile : public ::testing::Test {
protected:
    void SetUp() override { LoadErrorFile(dir.Write("ERROR.ENG", kErrorFile), groups); }

    TempDir dir;
    CErrorGroupList groups;
};

void ExpectGroups(const CErrorGroupList& groups)
{
    const GroupCase cases[] = {
        {"E1", "Encoder errors", 3, 2, {{201, 513, "Signal lost"}, {202, 514, "Counter overflow"}}},
        // Interrupted by E1's lines, E2 continues where it left off.
        {"E2", "Power errors", 7, 3,
         {{301, 769, "Overvoltage"}, {302, 770, "Undervoltage"}, {303, 4464, "Wrapped code"}}},
        {"E3", "No entries", 0, 0, {}},
        {"E4", "Negative count", 1, 0, {}},
        {"E1", "Second of the name", 9, 4, {}},
        {"E5", "Huge count", 0, CErrorGroup::kMaxEntries, {{1, 7, "First of many"}}},
    };
    ASSERT_EQ(groups.GetCount(), static_cast<int>(std::size(cases)));
    for (int g = 0; g < groups.GetCount(); ++g) {
        const GroupCase& c = cases[g];
        SCOPED_TRACE(c.name + " " + c.text);
        const CErrorGroup* group = groups.GetAt(g);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetName(), c.name);
        EXPECT_EQ(group->GetText(), c.text);
        EXPECT_EQ(group->GetValue(), c.value);
        ASSERT_EQ(group->GetEntryCount(), c.count);
        for (int i = 0; i < std::min(c.count, 8); ++i) {
            Entry expected = i < static_cast<int>(c.entries.size()) ? c.entries[static_cast<size_t>(i)] : Entry{0, 0, ""};
            EXPECT_EQ(group->GetEntryNumber(i), expected.number) << "entry " << i;
            EXPECT_EQ(group->GetEntryCode(i), expected.code) << "entry " << i;
            EXPECT_EQ(group->GetEntryText(i), expected.text) << "entry " << i;
        }
    }
}

TEST_F(ErrorFile, GroupsAndEntriesInFileOrder)
{
    ExpectGroups(groups);
}

TEST_F(ErrorFile, ReloadIntoTheEmptiedListFillsFromTheFirstEntryAgain)
{
    groups.RemoveAll();
    EXPECT_EQ(groups.GetCount(), 0);
    LoadErrorFile(dir / "ERROR.ENG", groups);
    ExpectGroups(groups);
}

TEST_F(ErrorFile, LookupsByNameCodeAndIndex)
{
    const CErrorGroup* e1 = groups.GetAt(0);
    const CErrorGroup* e2 = groups.GetAt(1);
    const CErrorGroup* e1Second = groups.GetAt(4);

    struct FindCase { const char* name; int code; const CErrorGroup* group; };
    const FindCase byCode[] = {
        {"entry of the first group", 513, e1},
        {"entry after the interruption", 4464, e2},
        {"not truncated before comparing", 70000, nullptr},
        {"no entry has it", 999, nullptr},
        {"negative", -1, nullptr},
        {"an entry no line filled has code 0", 0, e1Second},
    };
    for (const FindCase& c : byCode) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(groups.FindByCode(c.code), c.group);
    }

    EXPECT_EQ(groups.FindByName("E1"), e1);
    EXPECT_EQ(groups.FindByName("e1"), nullptr);
    EXPECT_EQ(groups.FindByName("E9"), nullptr);
    EXPECT_EQ(groups.GetAt(-1), nullptr);
    EXPECT_EQ(groups.GetAt(groups.GetCount()), nullptr);

    struct TextCase { const CErrorGroup* group; int code; std::string text; };
    const TextCase byText[] = {
        {e1, 514, "Counter overflow"},
        {e1, 515, ""},
        {e2, 4464, "Wrapped code"},
        {e2, 70000, ""},
        {e1Second, 0, ""},
    };
    for (const TextCase& c : byText)
        EXPECT_EQ(c.group->GetTextOfCode(c.code), c.text) << c.code;
}

TEST_F(ErrorFile, EntryAccessOutsideTheCountIsBounded)
{
    const CErrorGroup* e1 = groups.GetAt(0);
    const CErrorGroup* huge = groups.GetAt(5);
    struct Case { const char* name; const CErrorGroup* group; int index; };
    const Case cases[] = {
        {"negative", e1, -1},
        {"the count", e1, 2},
        {"far beyond", e1, 1 << 30},
        {"past the held count", huge, CErrorGroup::kMaxEntries},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.group->GetEntryNumber(c.index), -1);
        EXPECT_EQ(c.group->GetEntryCode(c.index), 0);
        EXPECT_EQ(c.group->GetEntryText(c.index), "");
    }
    EXPECT_EQ(huge->GetEntryNumber(CErrorGroup::kMaxEntries - 1), 0);
}

TEST(ErrorGroupLines, MalformedLinesNeverThrowOrCrash)
{
    CErrorGroupList groups;
    groups.AddEntryLine("");
    groups.AddGroupLine("");
    groups.AddGroupLine(",,,");
    groups.AddEntryLine(",");
    groups.AddEntryLine(",,,,,,,,,,");
    groups.AddGroupLine("G,text");  // count missing: 0
    groups.AddEntryLine("G");
    ASSERT_EQ(groups.GetCount(), 3);
    EXPECT_EQ(groups.GetAt(0)->GetName(), "");
    EXPECT_EQ(groups.GetAt(1)->GetEntryCount(), 0);
    EXPECT_EQ(groups.GetAt(2)->GetEntryCount(), 0);
}

}  // namespace
