// Arbitrary bytes as the drive's LV29 replies and polled values. Besides not
// crashing: a decoded slot is one of the nine and a line is 1-65535; a
// session fed the bytes as list, set/clear replies and polled values keeps
// every slot free or on a line, and its status one of the six.
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/motion/debugger/Breakpoints.h"
#include "setup/motion/debugger/DebuggerSession.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

void RequireSlots(const BreakpointSlots& slots)
{
    for (int line : slots)
        Require(line == kFreeSlot || (line >= 1 && line <= kMaxBreakpointLine));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const BreakpointReply reply = DecodeBreakpointReply(bytes);
    if (reply.kind == BreakpointReply::Cleared || reply.kind == BreakpointReply::Set)
        Require(reply.slot >= 0 && reply.slot < kBreakpointSlots);
    if (reply.kind == BreakpointReply::Set)
        Require(reply.line >= 1 && reply.line <= kMaxBreakpointLine);
    const BreakpointList list = DecodeBreakpointList(bytes);
    for (const auto& slot : list.lines)
        Require(!slot || *slot == kFreeSlot || (*slot >= 1 && *slot <= kMaxBreakpointLine));

    // The bytes cut into replies at each newline, handed out in turn.
    std::vector<std::string> pieces = fuzzsupport::SplitLines(bytes);
    if (pieces.empty())
        pieces.emplace_back();
    size_t next = 0;
    DebuggerServices s;
    s.readVar = [&](const std::string&, std::string& value) {
        value = pieces[next++ % pieces.size()];
        return next < 4 * pieces.size() + 64;
    };
    s.writeVar = [](const std::string&, const std::string&) { return true; };
    s.uploadCompiled = [] { return std::optional<std::string>(); };
    s.showText = [](int) {};
    s.showSource = [](const std::string&, const std::string&) {};
    s.styleLine = [](int, LineStyle) {};
    s.pollTimer = [](bool) {};
    s.showRunStatus = [](const RunDisplay&) {};
    s.updateToolbar = [](int) {};
    int caret = 1;
    s.caretLine = [&] { return caret; };
    DebuggerSession session(s);
    session.ResetRunState();
    session.ReadBreakpointList();
    for (int step = 0; step < 48; ++step) {
        session.Tick();
        caret = 1 + step % 7;
        session.Command(step % 3 == 0 ? kCommandToggleBreakpoint : step % 3 == 1 ? kCommandRunToCaret : kCommandStepLine);
        RequireSlots(session.Slots());
        const int status = session.Status();
        Require(status == 0 || status == 1 || status == 2 || status == 3 || status == 4 || status == 6);
    }
    return 0;
}
