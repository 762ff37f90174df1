#include "setup/motion/debugger/LineColours.h"

std::optional<LineStyle> ColorLine(int mode, int lineIndex, int currentLine, const BreakpointSlots& slots)
{
    if (lineIndex == kNoCurrentLine - 1)
        return std::nullopt;
    const int line = lineIndex + 1;
    const bool current = line == currentLine;
    const bool breakpoint = UserSlotHolding(slots, line) > 0;
    switch (mode) {
    case kColourBreakpointRemoved:
        return current ? LineStyle{kRgbBlue, true} : LineStyle{kRgbBlack, false};
    case kColourBreakpointSet:
        return current ? LineStyle{kRgbDarkGreen, true} : LineStyle{kRgbRed, true};
    case kColourNoLongerCurrent:
        return breakpoint ? LineStyle{kRgbRed, true} : LineStyle{kRgbBlack, false};
    case kColourBecameCurrent:
        return breakpoint ? LineStyle{kRgbDarkGreen, true} : LineStyle{kRgbBlue, true};
    default:
        return std::nullopt;
    }
}
