#pragma once
// The debugger view without widgets: opening a source against the drive's
// compiled program, the run-control commands, the breakpoint requests, the
// polling of the drive on a 300 ms timer (one variable a tick) and the run
// status with its display. Every drive access and every effect on the
// window goes through DebuggerServices; drive accesses report their own
// failures before they return false.
#include "setup/motion/debugger/Breakpoints.h"
#include "setup/motion/debugger/LineColours.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

inline constexpr int kPollTimerId = 120;
inline constexpr int kPollPeriodMs = 300;
inline constexpr int kLv28CodeOffset = 1404;

// Commands of the view.
inline constexpr int kCommandOpenSource = 32880;
inline constexpr int kCommandRun = 32881;           // pulse LV15
inline constexpr int kCommandHalt = 32882;          // pulse LV16
inline constexpr int kCommandAbort = 32883;         // pulse LV18
inline constexpr int kCommandResetProgram = 32885;  // pulse LV17
inline constexpr int kCommandStepInstruction = 32886;  // one run in mode 2
inline constexpr int kCommandStepLine = 32887;         // one run in mode 1
inline constexpr int kCommandRunToCaret = 32888;
inline constexpr int kCommandToggleBreakpoint = 32889;
inline constexpr int kCommandClearBreakpoints = 32890;
inline constexpr int kCommandFont = 32928;
inline constexpr int kCommandReload = 32935;
inline constexpr int kDebuggerCommands[] = {kCommandOpenSource, kCommandRun, kCommandHalt, kCommandAbort,
                                            kCommandResetProgram, kCommandStepInstruction, kCommandStepLine,
                                            kCommandRunToCaret, kCommandToggleBreakpoint,
                                            kCommandClearBreakpoints, kCommandFont, kCommandReload};

// Notifications of the command bar.
inline constexpr int kNotifyCommandStarted = 35013;  // GV11 started: a pause
inline constexpr int kNotifyCommandEnded = 35014;

// Run status.
inline constexpr int kStatusNone = 0;
inline constexpr int kStatusStopped = 1;
inline constexpr int kStatusRunning = 2;
inline constexpr int kStatusErrorCode = 3;     // LV27
inline constexpr int kStatusProgramError = 4;  // LV28
inline constexpr int kStatusPollingStopped = 6;

// Whether a command is enabled in a run status.
bool DebuggerCommandEnabled(int command, int status);

struct PaneColours {
    uint32_t text = 0;
    uint32_t background = 0;
    bool operator==(const PaneColours&) const = default;
};

// What the status bar and the control show.
struct RunDisplay {
    int status = kStatusNone;
    int statusText = -1;        // pane 0: a text of group 27, -1 empty
    std::string statusSuffix;   // ":<code>" after it
    std::optional<PaneColours> statusColours;  // no value: unchanged
    int stateText = -1;         // pane 2
    int modeText = -1;          // pane 4
    std::string lineText;       // pane 6
    bool greyBackground = false;
    bool operator==(const RunDisplay&) const = default;
};
RunDisplay RunDisplayOf(int status, int code, int lv13State, int mode, int line);

struct DebuggerServices {
    // The drive's variable; false on a failure (already reported).
    std::function<bool(const std::string& name, std::string& value)> readVar;
    std::function<bool(const std::string& name, const std::string& value)> writeVar;
    // The drive's "1.MCC" uploaded; the path of the copy, or no value (the
    // failure was reported).
    std::function<std::optional<std::string>()> uploadCompiled;
    // A box with a text of group 27.
    std::function<void(int text)> showText;
    // The whole source text (UTF-8, a line feed after each line) and its
    // path, for the title.
    std::function<void(const std::string& text, const std::string& path)> showSource;
    std::function<void(int lineIndex, LineStyle style)> styleLine;
    std::function<void(bool running)> pollTimer;
    std::function<void(const RunDisplay& display)> showRunStatus;
    std::function<void(int status)> updateToolbar;
    // The 1-based line of the selection's end.
    std::function<int()> caretLine;
};

// The path of the source a debugger view loaded; the reload takes it from
// here. Emptied when a debugger view is destroyed.
std::string& DebugSourcePath();

class DebuggerSession {
public:
    explicit DebuggerSession(DebuggerServices services);

    void ResetRunState();
    // The open sequence after the file dialog.
    void Open(const std::string& sourcePath);
    // A command of the view; nothing when it is not enabled in the status.
    void Command(int command);
    bool CommandEnabled(int command) const { return DebuggerCommandEnabled(command, status_); }
    void Tick();
    void Notify(int code);
    void Reload();
    // The window closes: a program the debugger sees running is aborted
    // first (LV18), whatever command is pending. True when it pulsed.
    bool StopBeforeClose();

    enum class BreakpointKind { Toggle, RunToLine };
    int RequestBreakpoint(BreakpointKind kind, int line);
    void ReadBreakpointList();

    int Status() const { return status_; }
    int StatusCode() const { return statusCode_; }
    int Mode() const { return mode_; }
    int PreviousMode() const { return previousMode_; }
    int Lv13State() const { return lv13State_; }
    int CurrentLine() const { return currentLine_; }
    bool OneShotRun() const { return oneShotRun_; }
    int PendingCommand() const { return pendingCommand_; }
    const std::string& PolledVariable() const { return polled_; }
    const BreakpointSlots& Slots() const { return slots_; }
    const std::string& SourcePath() const { return sourcePath_; }
    int LineCount() const { return lineCount_; }

private:
    bool LoadSource(const std::string& path);
    bool Pulse(const char* variable);
    void Run();
    void OneShot(int mode);
    void Colour(int mode, int line);
    void ShowStatus();
    void StopPolling();
    bool HandleValue(const std::string& value);
    bool EndOfStop();

    DebuggerServices services_;
    bool inTimer_ = false;
    bool oneShotRun_ = false;
    int pendingCommand_ = 0;
    int lv13State_ = -1;
    int mode_ = -1;
    int previousMode_ = -1;
    std::string sourcePath_;
    int status_ = kStatusNone;
    int statusCode_ = 0;
    std::string polled_;
    int currentLine_ = kNoCurrentLine;
    BreakpointSlots slots_{};
    int lineCount_ = 0;
    bool noLineShown_ = false;
};
