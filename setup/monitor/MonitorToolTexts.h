#pragma once
// The texts and resource ids of the monitoring tool windows: direct access
// (table 14, dialog 190), operation status (21, 248), identification (15,
// 212), the signal generators (13, 104/285/364), the analogue outputs (12,
// 109) and the digital inputs and outputs (20, 253). The tables are in the
// text tables (IDIOMA\*.LEN), the buttons' tips in the language library
// (lang\*\monitor-tools.txt). A test checks the three shipped languages hold
// every one listed here.
#include "setup/core/TextTables.h"

#include <string>
#include <vector>

inline constexpr int kAnalogTable = 12;
inline constexpr int kGeneratorTable = 13;
inline constexpr int kDirectAccessTable = 14;
inline constexpr int kHardSoftTable = 15;
inline constexpr int kDigitalIoTable = 20;
inline constexpr int kOpStatusTable = 21;

// Direct access: a %V60-%V69 value that is not a number.
inline constexpr TextRef kTextDoubleRefused{14, 3};

struct ToolTableTexts {
    int table;
    std::vector<int> indexes;
};
// Every table text the windows show.
const std::vector<ToolTableTexts>& MonitorToolTableTexts();

struct ToolDialogTips {
    int dialog;
    std::vector<int> controls;  // buttons that show only an icon
};
const std::vector<ToolDialogTips>& MonitorToolDialogTips();

// Dialogs and icons.
inline constexpr int kDialogGeneratorClassic = 104;
inline constexpr int kDialogAnalogOutputs = 109;
inline constexpr int kDialogDirectAccess = 190;
inline constexpr int kDialogHardSoft = 212;
inline constexpr int kDialogOpStatus = 248;
inline constexpr int kDialogDigitalIo = 253;
inline constexpr int kDialogGeneratorV4 = 285;
inline constexpr int kDialogGeneratorV5 = 364;

inline constexpr int kIconWrite = 184;
inline constexpr int kIconRead = 185;
inline constexpr int kIconStop = 205;
inline constexpr int kIconStart = 206;

std::string ToolText(int table, int index);
