// The DP1 codec and the mask page: where each error's bit lies, the lines
// and group entries, and a write that changes only the marked digit.
#include "setup/monitor/ErrorMask.h"

#include "setup/monitor/ErrorTexts.h"
#include "tests/setup/monitor/ErrorFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using errortest::ScriptedAccess;
using errortest::TextName;

const std::string kZeroMask(128, '0');

TEST(MaskCodec, WhereEachErrorsBitLies)
{
    struct Case {
        int error;
        int index;
        int bit;
        bool own;
    };
    const std::vector<Case> cases = {
        {0, 7, 0, true},     {31, 0, 3, true},   {500, 47, 0, true},  {531, 40, 3, true},
        {550, 127, 0, true}, {417, 35, 1, true}, {549, 35, 1, false}, {32, -1, 0, false},
        {49, -5, 1, false},  {81, 80, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const MaskBit bit = MaskBitOf(c.error);
        EXPECT_EQ(bit.index, c.index);
        EXPECT_EQ(bit.bit, c.bit);
        EXPECT_EQ(HasOwnMaskBit(c.error), c.own);
    }
}

TEST(MaskCodec, ReadAndWriteStayInsideTheText)
{
    struct Case {
        const char* name;
        std::string mask;
        int error;
        int state;  // -1: outside or not a digit
    };
    const std::vector<Case> cases = {
        {"digit 1 at index 7 marks error 0", "00000001", 0, 1},
        {"error 3 is bit 3 of that digit", "00000008", 3, 1},
        {"upper-case digits read", "0000000F", 2, 1},
        {"a digit beyond the text", "00000001", 500, -1},
        {"an index below 0", "00000001", 33, -1},
        {"a digit that is not hexadecimal", "0000000G", 0, -1},
        {"a negative number", "00000001", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadMaskBit(c.mask, c.error), c.state);
        std::string written = c.mask;
        EXPECT_EQ(WriteMaskBit(written, c.error, true), c.state >= 0);
        if (c.state < 0) {
            EXPECT_EQ(written, c.mask);
        }
    }
    std::string mask = "000000F1";
    ASSERT_TRUE(WriteMaskBit(mask, 0, false));
    EXPECT_EQ(mask, "000000F0");
    ASSERT_TRUE(WriteMaskBit(mask, 31, true));
    EXPECT_EQ(mask, "800000F0");
    ASSERT_TRUE(WriteMaskBit(mask, 5, false));
    EXPECT_EQ(mask, "800000d0");  // digits written back in lower case
}

struct MaskFixture {
    CErrorGroupList groups;
    ScriptedAccess access;

    MaskFixture()
    {
        // Stored out of order; 549 shares 417's bit; G0 has no entries.
        errortest::FillGroups(groups, {
                                          {"E500,E500,500,3", {"0,500,Params", "31,531,Last", "49,549,Shared"}},
                                          {"E400,E500,400,1", {"17,417,Owner"}},
                                          {"G0,G0,0,0", {}},
                                          {"E000,E400,0,2", {"0,0,Zero", "40,40,Outside"}},
                                      });
    }
    ErrorMaskPage Page() { return ErrorMaskPage(0, &groups, access, TextName); }
};

TEST(MaskPage, LinesByGroupValueAndTheirMarks)
{
    MaskFixture f;
    std::string mask = kZeroMask;
    mask[7] = '1';   // error 0
    mask[40] = '8';  // error 531
    f.access.values["DP1"] = "  " + mask + " ";
    ErrorMaskPage page = f.Page();
    page.Activate(1);
    ASSERT_TRUE(page.IsLoaded());
    EXPECT_EQ(page.Mask(), mask);

    struct Line {
        std::string text;
        bool checked;
        bool enabled;
    };
    const std::vector<Line> expected = {
        {"E0: Zero", true, true},
        {"E40: Outside  (T25.3)", false, false},
        {"E417: Owner  (T25.3)", false, false},
        {"E500: Params", false, true},
        {"E531: Last", true, true},
        {"E549: Shared  (T25.3)", false, false},
    };
    ASSERT_EQ(page.Lines().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(page.Lines()[i].text, expected[i].text);
        EXPECT_EQ(page.Lines()[i].checked, expected[i].checked);
        EXPECT_EQ(page.Lines()[i].enabled, expected[i].enabled);
    }
    ASSERT_EQ(page.Groups().size(), 3u);
    EXPECT_EQ(page.Groups()[0].label, "000");
    EXPECT_EQ(page.Groups()[1].label, "400");
    EXPECT_EQ(page.Groups()[1].firstLine, 2);
    EXPECT_EQ(page.Groups()[2].label, "500");
    EXPECT_EQ(page.Groups()[2].firstLine, 3);
}

TEST(MaskPage, AnErrorBeyondTheTextIsShownDisabled)
{
    MaskFixture f;
    f.access.values["DP1"] = "00000001";
    ErrorMaskPage page = f.Page();
    page.Activate(1);
    ASSERT_EQ(page.Lines().size(), 6u);
    EXPECT_TRUE(page.Lines()[0].enabled);
    EXPECT_FALSE(page.Lines()[3].enabled);  // 500 lies at index 47
    page.SetChecked(3, true);
    EXPECT_FALSE(page.Lines()[3].checked);
    EXPECT_TRUE(page.WriteMask(nullptr));
    EXPECT_EQ(f.access.values["DP1"], "00000001");
}

TEST(MaskPage, AWriteChangesExactlyOneDigit)
{
    MaskFixture f;
    std::string mask = kZeroMask;
    mask[7] = '1';
    mask[40] = 'A';
    f.access.values["DP1"] = mask;
    ErrorMaskPage page = f.Page();
    page.Activate(1);
    ASSERT_TRUE(page.CanWrite());
    page.SetChecked(0, false);  // error 0
    ASSERT_TRUE(page.WriteMask(nullptr));
    std::string expected = mask;
    expected[7] = '0';
    EXPECT_EQ(f.access.values["DP1"], expected);

    page.Activate(1);
    page.SetChecked(3, true);  // error 500: bit 0 of digit 47
    ASSERT_TRUE(page.WriteMask(nullptr));
    expected[47] = '1';
    EXPECT_EQ(f.access.values["DP1"], expected);
}

TEST(MaskPage, RefusalsAndFailures)
{
    {
        // A digit that is not hexadecimal: reported, never written back.
        MaskFixture f;
        std::string mask = kZeroMask;
        mask[100] = 'x';
        f.access.values["DP1"] = mask;
        ErrorMaskPage page = f.Page();
        page.Activate(1);
        page.SetChecked(0, true);
        std::vector<std::string> reports;
        EXPECT_FALSE(page.WriteMask([&](const std::string& text) { reports.push_back(text); }));
        EXPECT_EQ(reports, std::vector<std::string>{"T25.4"});
        EXPECT_EQ(f.access.values["DP1"], mask);
        EXPECT_EQ(f.access.calls, std::vector<std::string>{"read DP1"});
    }
    {
        // Level 0: marks can be made, nothing is written.
        MaskFixture f;
        f.access.values["DP1"] = kZeroMask;
        ErrorMaskPage page = f.Page();
        page.Activate(0);
        EXPECT_FALSE(page.CanWrite());
        page.SetChecked(0, true);
        EXPECT_TRUE(page.Lines()[0].checked);
        EXPECT_FALSE(page.WriteMask(nullptr));
        EXPECT_EQ(f.access.calls, std::vector<std::string>{"read DP1"});
        page.SetAccessLevel(1);
        EXPECT_TRUE(page.CanWrite());
    }
    {
        // A failed read leaves the page empty; a failed write keeps the marks.
        MaskFixture f;
        ErrorMaskPage page = f.Page();
        page.Activate(1);
        EXPECT_FALSE(page.IsLoaded());
        EXPECT_TRUE(page.Lines().empty());
        EXPECT_TRUE(page.Groups().empty());
        f.access.values["DP1"] = kZeroMask;
        page.Activate(1);
        page.SetChecked(0, true);
        f.access.failing.insert("DP1");
        EXPECT_FALSE(page.WriteMask(nullptr));
        EXPECT_TRUE(page.Lines()[0].checked);
        EXPECT_EQ(page.Mask()[7], '1');
    }
}

}  // namespace
