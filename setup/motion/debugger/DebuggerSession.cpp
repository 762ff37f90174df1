#include "setup/motion/debugger/DebuggerSession.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/motion/debugger/CompiledFile.h"
#include "setup/motion/debugger/DebuggerTexts.h"

#include <cmath>
#include <utility>

namespace {

// A whole number, also written with decimals ("1.0000"); no value for any
// other text.
std::optional<int> NumberOf(const std::string& text)
{
    if (std::optional<int32_t> n = win::ParseInt(text))
        return *n;
    const std::optional<double> d = win::ParseDouble(text);
    if (d && std::isfinite(*d) && *d == std::floor(*d) && std::fabs(*d) <= 2147483647.0)
        return static_cast<int>(*d);
    return std::nullopt;
}

int Low16(int value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

class Reentry {
public:
    explicit Reentry(bool& flag) : flag_(flag) { flag_ = true; }
    ~Reentry() { flag_ = false; }
    Reentry(const Reentry&) = delete;
    Reentry& operator=(const Reentry&) = delete;

private:
    bool& flag_;
};

}  // namespace

bool DebuggerCommandEnabled(int command, int status)
{
    switch (command) {
    case kCommandOpenSource:
        return status == kStatusNone || status == kStatusStopped || status == kStatusErrorCode ||
               status == kStatusProgramError;
    case kCommandRun:
    case kCommandStepInstruction:
    case kCommandStepLine:
    case kCommandRunToCaret:
    case kCommandToggleBreakpoint:
    case kCommandClearBreakpoints:
        return status == kStatusStopped;
    case kCommandHalt:
        return status == kStatusRunning;
    case kCommandAbort:
        return status == kStatusStopped || status == kStatusRunning;
    case kCommandResetProgram:
        return status == kStatusStopped || status == kStatusRunning || status == kStatusProgramError;
    case kCommandReload:
        return status == kStatusPollingStopped;
    case kCommandFont:
        return true;
    default:
        return false;
    }
}

RunDisplay RunDisplayOf(int status, int code, int lv13State, int mode, int line)
{
    RunDisplay display;
    display.status = status;
    switch (status) {
    case kStatusStopped:
        display.statusText = kTextStopped;
        display.statusColours = PaneColours{kRgbWhite, kRgbBlue};
        break;
    case kStatusRunning:
        display.statusText = kTextRunning;
        display.statusColours = PaneColours{kRgbBlack, kRgbGreen};
        break;
    case kStatusErrorCode:
    case kStatusProgramError:
        display.statusText = status == kStatusErrorCode ? kTextErrorCode : kTextProgramError;
        display.statusSuffix = ":" + win::FormatInt(code);
        display.statusColours = PaneColours{kRgbWhite, kRgbRed};
        break;
    case kStatusPollingStopped:
        display.statusText = kTextPollingStopped;
        display.statusColours = PaneColours{kRgbWhite, kRgbGrey};
        display.greyBackground = true;
        return display;
    default:
        break;
    }
    if (lv13State == 0 || lv13State == 1)
        display.stateText = lv13State == 0 ? kTextManual : kTextAutomatic;
    if (mode == 0)
        display.modeText = kTextModeContinuous;
    else if (mode == 1)
        display.modeText = kTextModeLine;
    else if (mode == 2)
        display.modeText = kTextModeStep;
    // No line reported yet shows nothing rather than the marker value.
    if (line != kNoCurrentLine)
        display.lineText = win::FormatInt(line);
    return display;
}

std::string& DebugSourcePath()
{
    static std::string path;
    return path;
}

DebuggerSession::DebuggerSession(DebuggerServices services) : services_(std::move(services))
{
    slots_.fill(kFreeSlot);
}

void DebuggerSession::ResetRunState()
{
    oneShotRun_ = false;
    pendingCommand_ = 0;
    status_ = kStatusNone;
    statusCode_ = 0;
    currentLine_ = kNoCurrentLine;
    mode_ = -1;
    lv13State_ = -1;
    previousMode_ = -1;
    slots_.fill(kFreeSlot);
    noLineShown_ = false;
    if (services_.updateToolbar)
        services_.updateToolbar(status_);
}

bool DebuggerSession::LoadSource(const std::string& path)
{
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes)
        return false;
    const std::string text = SourceTextOf(*bytes);
    lineCount_ = LineCountOf(text);
    services_.showSource(text, path);
    return true;
}

void DebuggerSession::Open(const std::string& sourcePath)
{
    status_ = kStatusNone;
    sourcePath_ = sourcePath;
    switch (CheckCompiledFile(sourcePath_)) {
    case kCompiledMissing:
        services_.showText(kTextCompiledMissing);
        return;
    case kSourceNewer:
        services_.showText(kTextSourceNewer);
        return;
    default:
        break;
    }
    const std::optional<std::string> uploaded = services_.uploadCompiled();
    if (!uploaded) {
        services_.showText(kTextUploadFailed);
        return;
    }
    const std::optional<std::string> local = ReadWholeFile(CompiledPathOf(sourcePath_));
    const std::optional<std::string> drive = ReadWholeFile(*uploaded);
    if (!local || !drive) {
        services_.showText(kTextUploadFailed);
        return;
    }
    if (!SameCompiledProgram(*local, *drive)) {
        services_.showText(kTextCompiledDiffers);
        return;
    }
    DebugSourcePath() = sourcePath_;
    if (!LoadSource(sourcePath_)) {
        services_.showText(kTextSourceUnreadable);
        return;
    }
    ReadBreakpointList();
}

bool DebuggerSession::Pulse(const char* variable)
{
    return services_.writeVar(variable, "0") && services_.writeVar(variable, "1");
}

void DebuggerSession::Run()
{
    if (pendingCommand_ != 0)
        return;
    status_ = kStatusRunning;
    pendingCommand_ = 1;
    Pulse("LV15");
}

void DebuggerSession::OneShot(int mode)
{
    if (pendingCommand_ != 0 || oneShotRun_)
        return;
    // A mode the drive did not take starts nothing.
    if (mode_ != mode && !services_.writeVar("LV14", win::FormatInt(mode)))
        return;
    status_ = kStatusRunning;
    oneShotRun_ = true;
    previousMode_ = mode_;
    mode_ = mode;
    pendingCommand_ = 1;
    Pulse("LV15");
}

void DebuggerSession::Command(int command)
{
    if (!CommandEnabled(command))
        return;
    switch (command) {
    case kCommandRun:
        Run();
        break;
    case kCommandHalt:
        if (pendingCommand_ == 0) {
            pendingCommand_ = 2;
            Pulse("LV16");
        }
        break;
    case kCommandAbort:
        if (pendingCommand_ == 0) {
            status_ = kStatusStopped;
            pendingCommand_ = 4;
            Pulse("LV18");
        }
        break;
    case kCommandResetProgram:
        if (pendingCommand_ == 0) {
            status_ = kStatusStopped;
            pendingCommand_ = 3;
            Pulse("LV17");
        }
        break;
    case kCommandStepInstruction:
        OneShot(2);
        break;
    case kCommandStepLine:
        OneShot(1);
        break;
    case kCommandRunToCaret:
        status_ = kStatusRunning;
        RequestBreakpoint(BreakpointKind::RunToLine, services_.caretLine());
        break;
    case kCommandToggleBreakpoint:
        if (RequestBreakpoint(BreakpointKind::Toggle, services_.caretLine()) == 0)
            services_.showText(kTextBreakpointNotSet);
        break;
    case kCommandClearBreakpoints:
        for (int slot = 1; slot < kBreakpointSlots; ++slot) {
            const int line = slots_[static_cast<size_t>(slot)];
            if (line != kFreeSlot && RequestBreakpoint(BreakpointKind::Toggle, line) == 0)
                services_.showText(kTextBreakpointNotSet);
        }
        break;
    case kCommandReload:
        Reload();
        break;
    default:
        break;
    }
    if (services_.updateToolbar)
        services_.updateToolbar(status_);
}

void DebuggerSession::Colour(int mode, int line)
{
    const int index = line - 1;
    if (index != kNoCurrentLine - 1 && (index < 0 || index >= lineCount_))
        return;
    if (const std::optional<LineStyle> style = ColorLine(mode, index, currentLine_, slots_))
        services_.styleLine(index, *style);
}

int DebuggerSession::RequestBreakpoint(BreakpointKind kind, int line)
{
    const BreakpointPlan plan = kind == BreakpointKind::Toggle ? PlanToggle(slots_, line) : PlanRunToLine(slots_, line);
    if (plan.kind == BreakpointPlan::NoFreeSlot) {
        services_.showText(kTextNoFreeSlot);
        return 0;
    }
    if (plan.kind == BreakpointPlan::RunInstead) {
        Run();
        return 1;
    }
    const std::optional<std::string> command = BreakpointCommand(plan.request, plan.slot, line);
    if (!command)
        return 1;
    std::string reply;
    if (!services_.writeVar(kBreakpointVariable, *command) || !services_.readVar(kBreakpointVariable, reply))
        return 1;
    const BreakpointReply decoded = DecodeBreakpointReply(win::Trim(reply));
    switch (decoded.kind) {
    case BreakpointReply::Cleared: {
        const int former = slots_[static_cast<size_t>(decoded.slot)];
        slots_[static_cast<size_t>(decoded.slot)] = kFreeSlot;
        if (decoded.slot > 0 && former != kFreeSlot)
            Colour(kColourBreakpointRemoved, former);
        break;
    }
    case BreakpointReply::Set:
        slots_[static_cast<size_t>(decoded.slot)] = decoded.line;
        if (decoded.slot > 0)
            Colour(kColourBreakpointSet, decoded.line);
        else
            Run();
        break;
    case BreakpointReply::Refused:
        services_.showText(decoded.text);
        break;
    case BreakpointReply::Malformed:
        break;
    }
    return 1;
}

void DebuggerSession::ReadBreakpointList()
{
    std::string reply;
    if (!services_.writeVar(kBreakpointVariable, kListRequest) || !services_.readVar(kBreakpointVariable, reply)) {
        status_ = kStatusPollingStopped;
        ShowStatus();
        return;
    }
    const BreakpointList list = DecodeBreakpointList(win::Trim(reply));
    if (list.kind == BreakpointList::Status && list.text >= 0)
        services_.showText(list.text);
    if (list.kind == BreakpointList::Records) {
        for (int slot = 0; slot < kBreakpointSlots; ++slot) {
            const std::optional<int> line = list.lines[static_cast<size_t>(slot)];
            if (!line)
                continue;
            slots_[static_cast<size_t>(slot)] = *line;
            if (*line != kFreeSlot)
                Colour(kColourBreakpointSet, *line);
        }
    }
    polled_ = "LV13";
    services_.pollTimer(true);
}

void DebuggerSession::ShowStatus()
{
    services_.showRunStatus(RunDisplayOf(status_, statusCode_, lv13State_, mode_, currentLine_));
    if (services_.updateToolbar)
        services_.updateToolbar(status_);
}

void DebuggerSession::StopPolling()
{
    services_.pollTimer(false);
    status_ = kStatusPollingStopped;
    ShowStatus();
}

// The program reported stopped: a one-shot run gives its mode back. False
// when that write failed (polling has stopped).
bool DebuggerSession::EndOfStop()
{
    if (oneShotRun_ && mode_ != previousMode_) {
        if (!services_.writeVar("LV14", win::FormatInt(previousMode_))) {
            StopPolling();
            return false;
        }
        mode_ = previousMode_;
    }
    oneShotRun_ = false;
    slots_[0] = kFreeSlot;
    return true;
}

// One value of the cycle; false when the tick has ended already.
bool DebuggerSession::HandleValue(const std::string& value)
{
    const std::optional<int> number = NumberOf(value);
    const std::string variable = polled_;
    if (variable == "LV13") {
        if (number && (*number == 0 || *number == 1))
            lv13State_ = *number;
        polled_ = "LV14";
    } else if (variable == "LV14") {
        if (number && *number >= 0 && *number <= 2)
            mode_ = *number;
        if (previousMode_ == -1)
            previousMode_ = mode_;
        polled_ = "LV27";
    } else if (variable == "LV27") {
        if (number && *number != 0) {
            status_ = kStatusErrorCode;
            statusCode_ = Low16(*number);
            polled_ = "LV13";
        } else {
            polled_ = "LV28";
        }
    } else if (variable == "LV28") {
        if (number && *number != 0) {
            status_ = kStatusProgramError;
            statusCode_ = Low16(*number - kLv28CodeOffset);
            polled_ = "LV31";
        } else {
            polled_ = "LV30";
        }
    } else if (variable == "LV30") {
        const std::string text = win::Trim(value);
        if (text == "1") {
            status_ = kStatusRunning;
            polled_ = "LV30";
        } else if (text == "0") {
            status_ = kStatusStopped;
            if (!EndOfStop())
                return false;
            polled_ = "LV31";
        } else {
            polled_ = "LV30";
        }
    } else {
        polled_ = "LV13";
        if (!number)
            return true;
        if (*number == -1) {
            // Once each time the drive comes to have no line, not every cycle.
            if (!noLineShown_) {
                noLineShown_ = true;
                services_.showText(kTextNoCurrentLine);
            }
            return true;
        }
        noLineShown_ = false;
        if (*number >= 1 && *number != currentLine_) {
            Colour(kColourNoLongerCurrent, currentLine_);
            currentLine_ = *number;
            Colour(kColourBecameCurrent, currentLine_);
        }
    }
    return true;
}

void DebuggerSession::Tick()
{
    if (inTimer_)
        return;
    Reentry guard(inTimer_);
    std::string value;
    if (!services_.readVar(polled_, value)) {
        StopPolling();
        return;
    }
    if (pendingCommand_ != 0) {
        pendingCommand_ = 0;
        polled_ = "LV30";
    } else if (!HandleValue(value)) {
        return;
    }
    ShowStatus();
}

void DebuggerSession::Notify(int code)
{
    if (code == kNotifyCommandStarted) {
        services_.pollTimer(false);
        if (status_ != kStatusNone) {
            status_ = kStatusPollingStopped;
            ShowStatus();
        }
    } else if (code == kNotifyCommandEnded) {
        if (status_ != kStatusNone)
            Reload();
    }
}

void DebuggerSession::Reload()
{
    ResetRunState();
    const std::string path = DebugSourcePath();
    if (path.empty())
        return;
    if (!LoadSource(path))
        return;
    ReadBreakpointList();
}

bool DebuggerSession::StopBeforeClose()
{
    if (status_ != kStatusRunning)
        return false;
    services_.pollTimer(false);
    Pulse("LV18");
    return true;
}
