#pragma once
// The marks of the source lines: the current line blue, a breakpoint line
// red, a line that is both dark green, every other line black.
#include "setup/motion/debugger/Breakpoints.h"

#include <cstdint>
#include <optional>

inline constexpr uint32_t kRgbBlue = 0x0000FF;
inline constexpr uint32_t kRgbRed = 0xFF0000;
inline constexpr uint32_t kRgbDarkGreen = 0x007F00;
inline constexpr uint32_t kRgbGreen = 0x00FF00;
inline constexpr uint32_t kRgbBlack = 0x000000;
inline constexpr uint32_t kRgbWhite = 0xFFFFFF;
inline constexpr uint32_t kRgbGrey = 0x7F7F7F;

inline constexpr int kColourBreakpointRemoved = 0;
inline constexpr int kColourBreakpointSet = 1;
inline constexpr int kColourNoLongerCurrent = 2;
inline constexpr int kColourBecameCurrent = 3;

// No current line reported yet.
inline constexpr int kNoCurrentLine = -2;

struct LineStyle {
    uint32_t rgb = kRgbBlack;
    bool bold = false;
    bool operator==(const LineStyle&) const = default;
};

// The style of line lineIndex (0-based) for a mode 0-3; no value for the
// index kNoCurrentLine - 1 (there is no line to colour) or an unknown mode.
// currentLine is 1-based; modes 2 and 3 look at the user slots 1-8 only.
std::optional<LineStyle> ColorLine(int mode, int lineIndex, int currentLine, const BreakpointSlots& slots);
