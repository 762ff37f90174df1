// The LV29 breakpoint protocol: commands, replies, the list and the slot
// choice of a request; and the line colours that follow from the slots.
#include "setup/motion/debugger/Breakpoints.h"
#include "setup/motion/debugger/DebuggerTexts.h"
#include "setup/motion/debugger/LineColours.h"

#include <gtest/gtest.h>

namespace {

BreakpointSlots Slots(std::initializer_list<int> lines)
{
    BreakpointSlots slots;
    slots.fill(kFreeSlot);
    size_t i = 0;
    for (int line : lines)
        slots[i++] = line;
    return slots;
}

TEST(BreakpointCommand, TwelveUpperCaseHexDigits)
{
    EXPECT_EQ(BreakpointCommand(kRequestSet, 3, 0x2A), "00010003002A");
    EXPECT_EQ(BreakpointCommand(kRequestClear, 0, 255), "0000000000FF");
    EXPECT_EQ(BreakpointCommand(kRequestSet, 8, 0xFFFF), "00010008FFFF");
    EXPECT_EQ(BreakpointCommand(kRequestList, 0, 0), kListRequest);
    EXPECT_FALSE(BreakpointCommand(kRequestSet, 9, 1).has_value());
    EXPECT_FALSE(BreakpointCommand(kRequestSet, 1, 0x10000).has_value());
    EXPECT_FALSE(BreakpointCommand(kRequestSet, -1, 1).has_value());
}

struct ReplyCase {
    const char* name;
    const char* reply;
    BreakpointReply::Kind kind;
    int slot;
    int line;
    int text;
};

class BreakpointReplies : public testing::TestWithParam<ReplyCase> {};

TEST_P(BreakpointReplies, Decoded)
{
    const BreakpointReply reply = DecodeBreakpointReply(GetParam().reply);
    EXPECT_EQ(reply.kind, GetParam().kind);
    EXPECT_EQ(reply.slot, GetParam().slot);
    EXPECT_EQ(reply.line, GetParam().line);
    EXPECT_EQ(reply.text, GetParam().text);
}

const ReplyCase kReplyCases[] = {
    {"Cleared", "000000030000", BreakpointReply::Cleared, 3, -1, -1},
    {"Set", "00010002001F", BreakpointReply::Set, 2, 31, -1},
    {"SetRunToLine", "000100000100", BreakpointReply::Set, 0, 256, -1},
    {"Refused2", "000200000000", BreakpointReply::Refused, -1, -1, kTextRefused2},
    {"Refused3", "0003", BreakpointReply::Refused, -1, -1, kTextRefused3},
    {"Refused4", "000400010002", BreakpointReply::Refused, -1, -1, kTextRefused4},
    {"OtherRefused", "0009", BreakpointReply::Refused, -1, -1, kTextRefusedOther},
    {"EmptyRefused", "", BreakpointReply::Refused, -1, -1, kTextRefusedOther},
    {"SlotOutsideNine", "000100090005", BreakpointReply::Malformed, -1, -1, -1},
    {"ClearSlotOutsideNine", "000000100000", BreakpointReply::Malformed, -1, -1, -1},
    {"ShortSet", "00010001", BreakpointReply::Malformed, -1, -1, -1},
    {"LineNotHex", "00010001XY12", BreakpointReply::Malformed, -1, -1, -1},
    {"LineZero", "000100010000", BreakpointReply::Malformed, -1, -1, -1},
};

INSTANTIATE_TEST_SUITE_P(Cases, BreakpointReplies, testing::ValuesIn(kReplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BreakpointList, NineRecords)
{
    std::string reply;
    reply += "000100000007";  // slot 0 on line 7
    reply += "000000000000";
    reply += "000100000014";  // slot 2 on line 20
    reply += "000X00000009";  // slot 3: unchanged
    for (int slot = 4; slot < 9; ++slot)
        reply += "000000000000";
    const BreakpointList list = DecodeBreakpointList(reply);
    ASSERT_EQ(list.kind, BreakpointList::Records);
    EXPECT_EQ(list.lines[0], 7);
    EXPECT_EQ(list.lines[1], kFreeSlot);
    EXPECT_EQ(list.lines[2], 20);
    EXPECT_FALSE(list.lines[3].has_value());
    EXPECT_EQ(list.lines[8], kFreeSlot);
}

TEST(BreakpointList, StatusShortAndBadReplies)
{
    EXPECT_EQ(DecodeBreakpointList("000300000000").kind, BreakpointList::Status);
    EXPECT_EQ(DecodeBreakpointList("000300000000").text, kTextRefused3);
    EXPECT_EQ(DecodeBreakpointList("000200000000").text, -1);
    EXPECT_EQ(DecodeBreakpointList(std::string(12 * 8, '0')).kind, BreakpointList::Malformed);
    EXPECT_EQ(DecodeBreakpointList("").kind, BreakpointList::Malformed);
    std::string badLine(12 * 9, '0');
    badLine.replace(12 * 4, 12, "00010000ZZZZ");
    EXPECT_EQ(DecodeBreakpointList(badLine).kind, BreakpointList::Malformed);
}

TEST(BreakpointPlan, ToggleSetsInFirstFreeUserSlotAndClearsTheLowestHolder)
{
    BreakpointPlan plan = PlanToggle(Slots({9, 4, kFreeSlot, 6}), 5);
    EXPECT_EQ(plan.kind, BreakpointPlan::Send);
    EXPECT_EQ(plan.request, kRequestSet);
    EXPECT_EQ(plan.slot, 2);

    plan = PlanToggle(Slots({5, kFreeSlot, 5, 5}), 5);  // slot 0 does not count
    EXPECT_EQ(plan.request, kRequestClear);
    EXPECT_EQ(plan.slot, 2);

    plan = PlanToggle(Slots({kFreeSlot, 1, 2, 3, 4, 5, 6, 7, 8}), 9);
    EXPECT_EQ(plan.kind, BreakpointPlan::NoFreeSlot);
    EXPECT_EQ(PlanToggle(Slots({kFreeSlot, 1, 2, 3, 4, 5, 6, 7, 8}), 4).request, kRequestClear);
}

TEST(BreakpointPlan, RunToLine)
{
    EXPECT_EQ(PlanRunToLine(Slots({kFreeSlot, 12}), 12).kind, BreakpointPlan::RunInstead);
    BreakpointPlan plan = PlanRunToLine(Slots({}), 12);
    EXPECT_EQ(plan.slot, 0);
    EXPECT_EQ(plan.request, kRequestSet);
    EXPECT_EQ(PlanRunToLine(Slots({12}), 12).request, kRequestClear);
    EXPECT_EQ(PlanRunToLine(Slots({11}), 12).request, kRequestSet);
}

struct ColourCase {
    const char* name;
    int mode;
    int line;  // 1-based
    int current;
    bool userBreakpoint;
    bool slotZero;
    std::optional<LineStyle> style;
};

class LineColourRule : public testing::TestWithParam<ColourCase> {};

TEST_P(LineColourRule, ByModeCurrentLineAndUserSlots)
{
    const ColourCase& c = GetParam();
    BreakpointSlots slots = Slots({c.slotZero ? c.line : kFreeSlot, 99, c.userBreakpoint ? c.line : kFreeSlot});
    EXPECT_EQ(ColorLine(c.mode, c.line - 1, c.current, slots), c.style);
}

const LineStyle kBlueBold{kRgbBlue, true};
const LineStyle kRedBold{kRgbRed, true};
const LineStyle kGreenBold{kRgbDarkGreen, true};
const LineStyle kBlack{kRgbBlack, false};

const ColourCase kColourCases[] = {
    {"RemovedOnCurrentLine", 0, 4, 4, false, false, kBlueBold},
    {"RemovedElsewhere", 0, 4, 5, false, false, kBlack},
    {"SetOnCurrentLine", 1, 4, 4, true, false, kGreenBold},
    {"SetElsewhere", 1, 4, 5, true, false, kRedBold},
    {"LeftCurrentWithBreakpoint", 2, 4, 5, true, false, kRedBold},
    {"LeftCurrentWithout", 2, 4, 5, false, false, kBlack},
    {"LeftCurrentRunToLineOnly", 2, 4, 5, false, true, kBlack},
    {"BecameCurrentWithBreakpoint", 3, 4, 4, true, false, kGreenBold},
    {"BecameCurrentWithout", 3, 4, 4, false, false, kBlueBold},
    {"BecameCurrentRunToLineOnly", 3, 4, 4, false, true, kBlueBold},
    {"NoCurrentLineYet", 2, kNoCurrentLine, 4, false, false, std::nullopt},
    {"UnknownMode", 4, 4, 4, false, false, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineColourRule, testing::ValuesIn(kColourCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
