#pragma once
// The drive's motion controller running its program, as the debugger sees it
// through drive variables. The program is the drive file 1.MCC, one
// instruction a line (an empty line holds none); while the drive holds that
// file these variables are the program's, not the positioning table's:
//   LV14   execution mode: 0 continuous, 1 line by line, 2 instruction by
//          instruction (one line here too)
//   LV15   run (a 0 -> 1 edge): runs from the current line
//   LV16   halt: the running line ends, then the program stops
//   LV17   reset: stops at once, back to line 1, LV27 and LV28 cleared
//   LV18   abort: stops at once
//   LV29   breakpoints: a 12-digit command written, its reply read
//          (PROTOCOL: "0001" set, "0000" clear, "0002" list; slot 0-8; line)
//   LV30   "1" while the program runs, "0" when it stands
//   LV31   the line being executed or next to run; -1 after the last line
//          and when there is no program
// Each line takes kLineRunMs. A running program stops before a line that a
// breakpoint slot holds; reaching the run-to-line slot 0 frees it. After
// its last line the program stands with no line; the next run starts again
// at line 1.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drivesim {

inline constexpr uint32_t kLineRunMs = 150;
inline constexpr std::string_view kMotionProgramFile = "1.MCC";
// Replies to a breakpoint command.
inline constexpr std::string_view kBreakpointNoInstruction = "000200000000";
inline constexpr std::string_view kBreakpointNoProgram = "000300000000";
inline constexpr std::string_view kBreakpointOutside = "000400000000";
inline constexpr std::string_view kBreakpointBadCommand = "000500000000";

class MotionProgram {
public:
    struct Io {
        std::function<int64_t(std::string_view name)> number;
        std::function<void(std::string_view name, int64_t value)> set;
    };
    explicit MotionProgram(Io io) : io_(std::move(io)) { slots_.fill(-1); }

    // The program's text; a new text stops the program, frees the
    // breakpoints and goes back to line 1.
    void SetProgram(std::string_view bytes);
    bool HasProgram() const { return !lines_.empty(); }
    int LineCount() const { return static_cast<int>(lines_.size()); }

    void Update(uint32_t now);
    // A write of LV15-LV18; previous is what the name held.
    void Written(std::string_view name, int64_t previous, int64_t value, uint32_t now);
    // A write of LV29.
    void Command(std::string_view text);
    const std::string& Reply() const { return reply_; }
    bool Running() const { return running_; }
    int Line() const { return line_; }
    const std::array<int, 9>& Slots() const { return slots_; }

private:
    void Stop() { running_ = false; }
    bool HasInstruction(int line) const;

    Io io_;
    std::string text_;
    std::vector<std::string> lines_;
    std::array<int, 9> slots_{};
    bool running_ = false;
    bool halting_ = false;
    bool singleLine_ = false;
    int line_ = -1;
    uint32_t lineStart_ = 0;
    std::string reply_ = std::string(kBreakpointNoProgram);
};

}  // namespace drivesim
