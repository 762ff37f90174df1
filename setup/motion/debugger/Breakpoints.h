#pragma once
// The drive's breakpoint protocol over LV29: 12-character commands of upper
// case hexadecimal digits (request, slot, 1-based source line), the reply to
// a set or clear, and the nine-record list. Slot 0 is the run-to-line
// breakpoint, slots 1-8 the user's. Replies that do not read as the protocol
// says (a slot outside 0-8, a short list, a line that is no hex number) are
// malformed and change nothing.
#include <array>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kBreakpointSlots = 9;
inline constexpr int kFreeSlot = -1;
using BreakpointSlots = std::array<int, kBreakpointSlots>;

inline constexpr int kRequestClear = 0;
inline constexpr int kRequestSet = 1;
inline constexpr int kRequestList = 2;
inline constexpr const char* kBreakpointVariable = "LV29";
inline constexpr const char* kListRequest = "000200000000";
inline constexpr int kRecordLength = 12;
// The highest line a command can name (four hex digits).
inline constexpr int kMaxBreakpointLine = 0xFFFF;

// No value when the slot or line cannot be written in four digits.
std::optional<std::string> BreakpointCommand(int request, int slot, int line);

struct BreakpointReply {
    enum Kind { Cleared, Set, Refused, Malformed };
    Kind kind = Malformed;
    int slot = -1;    // Cleared, Set
    int line = -1;    // Set
    int text = -1;    // Refused: the text of group 27
};
BreakpointReply DecodeBreakpointReply(std::string_view reply);

struct BreakpointList {
    enum Kind { Status, Records, Malformed };
    Kind kind = Malformed;
    int text = -1;  // Status: the text to show, -1 none
    // Records: the slot's new line, kFreeSlot, or no value (unchanged).
    std::array<std::optional<int>, kBreakpointSlots> lines{};
};
BreakpointList DecodeBreakpointList(std::string_view reply);

// What a toggle or a run-to-line on a line asks of the drive, given the
// slots as they are.
struct BreakpointPlan {
    enum Kind { Send, NoFreeSlot, RunInstead };
    Kind kind = Send;
    int request = kRequestSet;
    int slot = 0;
};
BreakpointPlan PlanToggle(const BreakpointSlots& slots, int line);
BreakpointPlan PlanRunToLine(const BreakpointSlots& slots, int line);
// The lowest user slot (1-8) holding the line, or -1.
int UserSlotHolding(const BreakpointSlots& slots, int line);
