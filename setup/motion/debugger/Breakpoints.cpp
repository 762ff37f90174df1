#include "setup/motion/debugger/Breakpoints.h"

#include "platform/win/numbers.h"
#include "setup/motion/debugger/DebuggerTexts.h"

namespace {

// Four hex digits at pos; no value when they are not.
std::optional<int> HexField(std::string_view text, size_t pos)
{
    if (text.size() < pos + 4)
        return std::nullopt;
    int value = 0;
    for (size_t i = pos; i < pos + 4; ++i) {
        const int digit = win::HexDigitValue(text[i]);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

bool ValidSlot(std::optional<int> slot)
{
    return slot && *slot >= 0 && *slot < kBreakpointSlots;
}

bool ValidLine(std::optional<int> line)
{
    return line && *line >= 1;
}

}  // namespace

std::optional<std::string> BreakpointCommand(int request, int slot, int line)
{
    if (request < 0 || request > kRequestList || slot < 0 || slot >= kBreakpointSlots || line < 0 ||
        line > kMaxBreakpointLine)
        return std::nullopt;
    return win::FormatHex(static_cast<uint32_t>(request), true, 4) + win::FormatHex(static_cast<uint32_t>(slot), true, 4) +
           win::FormatHex(static_cast<uint32_t>(line), true, 4);
}

BreakpointReply DecodeBreakpointReply(std::string_view reply)
{
    BreakpointReply decoded;
    const std::string_view head = reply.substr(0, 4);
    if (head == "0000" || head == "0001") {
        const std::optional<int> slot = HexField(reply, 4);
        if (!ValidSlot(slot))
            return decoded;
        decoded.slot = *slot;
        if (head == "0000") {
            decoded.kind = BreakpointReply::Cleared;
            return decoded;
        }
        const std::optional<int> line = HexField(reply, 8);
        if (!ValidLine(line))
            return {};
        decoded.kind = BreakpointReply::Set;
        decoded.line = *line;
        return decoded;
    }
    decoded.kind = BreakpointReply::Refused;
    if (head == "0002")
        decoded.text = kTextRefused2;
    else if (head == "0003")
        decoded.text = kTextRefused3;
    else if (head == "0004")
        decoded.text = kTextRefused4;
    else
        decoded.text = kTextRefusedOther;
    return decoded;
}

BreakpointList DecodeBreakpointList(std::string_view reply)
{
    BreakpointList list;
    if (reply.size() == kRecordLength) {
        list.kind = BreakpointList::Status;
        if (reply.substr(0, 4) == "0003")
            list.text = kTextRefused3;
        return list;
    }
    if (reply.size() < static_cast<size_t>(kRecordLength * kBreakpointSlots))
        return list;
    for (int slot = 0; slot < kBreakpointSlots; ++slot) {
        const std::string_view record = reply.substr(static_cast<size_t>(slot * kRecordLength), kRecordLength);
        if (record[3] == '0') {
            list.lines[static_cast<size_t>(slot)] = kFreeSlot;
        } else if (record[3] == '1') {
            const std::optional<int> line = HexField(record, 8);
            if (!ValidLine(line))
                return {};
            list.lines[static_cast<size_t>(slot)] = *line;
        }
    }
    list.kind = BreakpointList::Records;
    return list;
}

int UserSlotHolding(const BreakpointSlots& slots, int line)
{
    for (int slot = 1; slot < kBreakpointSlots; ++slot)
        if (slots[static_cast<size_t>(slot)] == line)
            return slot;
    return -1;
}

BreakpointPlan PlanToggle(const BreakpointSlots& slots, int line)
{
    const int holder = UserSlotHolding(slots, line);
    if (holder > 0)
        return {BreakpointPlan::Send, kRequestClear, holder};
    for (int slot = 1; slot < kBreakpointSlots; ++slot)
        if (slots[static_cast<size_t>(slot)] == kFreeSlot)
            return {BreakpointPlan::Send, kRequestSet, slot};
    return {BreakpointPlan::NoFreeSlot, kRequestSet, -1};
}

BreakpointPlan PlanRunToLine(const BreakpointSlots& slots, int line)
{
    if (UserSlotHolding(slots, line) > 0)
        return {BreakpointPlan::RunInstead, kRequestSet, -1};
    return {BreakpointPlan::Send, slots[0] == line ? kRequestClear : kRequestSet, 0};
}
