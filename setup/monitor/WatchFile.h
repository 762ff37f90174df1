#pragma once
// Watch list files (.dwf): one entry per line, in list order.
//
// Name form (drives whose parameter read mode is not 2): a drive item's
// mnemonic; motion-controller and PLC entries write nothing.
// Number form (read mode 2): "code number 0 axis", decimal:
//   code 0  drive item, number = the item's SERCOS identifier
//   code 1  PLC resource, number = (kind << 16) + element
//   code 3  motion-controller variable, number = (type << 16) + its line
//           in the page's list (element - 1); the upper bits are not used
// Reading stops at the first empty line. A line that begins with a letter
// is a name (on every drive); one that begins with a digit a number line
// (read-mode-2 drives only) whose four fields must all be decimal numbers;
// every other line is left out.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kWatchCodeDriveItem = 0;
inline constexpr int kWatchCodePlc = 1;
inline constexpr int kWatchCodeMc = 3;

struct WatchFileLine {
    int lineNumber = 0;  // 1-based, in the file
    bool isName = true;
    std::string name;  // a name line as it stands
    int code = 0;
    uint32_t number = 0;
    int axis = 0;
};

struct WatchFileContent {
    std::vector<WatchFileLine> lines;  // the usable lines, in order
    std::vector<int> leftOut;          // numbers of the lines that were not
};

WatchFileContent ReadWatchFileLines(const std::vector<std::string>& lines, bool numberForm);
// "%d %s %d %d": code, number text, 0, axis.
std::string WatchNumberLine(int code, const std::string& number, int axis);
