#pragma once
// The texts and resource ids of the watch sheet: table 18 of the text tables
// (IDIOMA\*.LEN), string 50500, menu 353 and the dialogs 311, 316, 318, 319
// of the language library (lang\*\monitor.txt). A test checks that the
// three shipped languages hold every one listed here.
#include "setup/core/TextTables.h"

#include <string>

inline constexpr int kWatchTable = 18;

inline constexpr TextRef kTextWatchCaption{18, 0};  // caption of the sheet's boxes
inline constexpr TextRef kTextDrivePageTitle{18, 1};
inline constexpr TextRef kTextPlcPageTitle{18, 2};
inline constexpr TextRef kTextMcPageTitle{18, 3};
inline constexpr TextRef kTextWatchPageTitle{18, 4};
inline constexpr TextRef kTextTypedNameStart{18, 7};  // first text of the name dialog
inline constexpr TextRef kTextSaveTitle{18, 8};
inline constexpr TextRef kTextLoadTitle{18, 9};
inline constexpr TextRef kTextFileDone{18, 11};
inline constexpr TextRef kTextFileFailed{18, 12};
inline constexpr TextRef kTextAvailableLabel{18, 13};  // 1463, 1472, 1522
inline constexpr TextRef kTextChosenLabel{18, 14};     // 1464, 1479, 1519
inline constexpr TextRef kTextFileFilter{18, 15};      // '|'-separated
inline constexpr TextRef kTextAxisLabel{18, 16};       // 1628
// Lines of a loaded watch list that were left out: "%s" their numbers.
inline constexpr TextRef kTextLinesLeftOut{18, 17};
// The value of an entry the drive does not describe (never read).
inline constexpr TextRef kTextUnavailable{18, 18};
// The word that holds a bit did not read: nothing was written.
inline constexpr TextRef kTextBitWordUnread{18, 19};

inline constexpr TextRef kMonitorTextRefs[] = {
    kTextWatchCaption,   kTextDrivePageTitle, kTextPlcPageTitle, kTextMcPageTitle,    kTextWatchPageTitle,
    kTextTypedNameStart, kTextSaveTitle,      kTextLoadTitle,    kTextFileDone,       kTextFileFailed,
    kTextAvailableLabel, kTextChosenLabel,    kTextFileFilter,   kTextAxisLabel,      kTextLinesLeftOut,
    kTextUnavailable,    kTextBitWordUnread,
};

// A value refused by a watch row.
inline constexpr int kStringWatchValueRefused = 50500;
inline constexpr int kMonitorStringIds[] = {kStringWatchValueRefused};

// The sheet's title, as given.
inline constexpr const char* kWatchSheetTitle = "Watch";
inline constexpr const char* kWatchFileName = "qtl.dwf";
// The texts of the line-check entry of menu 353, as given.
inline constexpr const char* kLineCheckStart = "Iniciar chequeo 422";
inline constexpr const char* kLineCheckEnd = "Finalizar chequeo 422";

// Dialogs, menus, commands, controls and icons.
inline constexpr int kWatchPageDialog = 311;
inline constexpr int kDrivePageDialog = 316;
inline constexpr int kPlcPageDialog = 318;
inline constexpr int kMcPageDialog = 319;
inline constexpr int kWatchMenu = 353;
inline constexpr int kCommandLoadWatchList = 32937;
inline constexpr int kCommandSaveWatchList = 32938;
inline constexpr int kCommandLineCheck = 32940;
inline constexpr int kEditBoxRequestCode = 106;
inline constexpr int kWatchTimer = 113;
inline constexpr int kWatchPeriodMs = 200;
inline constexpr int kWatchToolSlot = 6;

inline constexpr int kIconMoveAdd = 228;
inline constexpr int kIconTypeName = 229;
inline constexpr int kIconMoveRemove = 230;
inline constexpr int kIconClear = 231;
inline constexpr int kIconStartStop = 192;

struct MonitorDialogText {
    int dialog;
    int control;  // 0: the caption
};
inline constexpr MonitorDialogText kMonitorDialogTexts[] = {
    // Watch page: the start box's tip.
    {311, 0}, {311, 1210},
    // Drive page: move, clear and type-a-name buttons' tips.
    {316, 0}, {316, 1465}, {316, 1471}, {316, 1468},
    // PLC page.
    {318, 0}, {318, 1474}, {318, 1478},
    // Motion-controller page.
    {319, 0}, {319, 1514}, {319, 1518},
};

// The watch menu's entries (menu 353, first pop-up).
inline constexpr int kMonitorMenuCommands[] = {kCommandLoadWatchList, kCommandSaveWatchList, kCommandLineCheck};

std::string MonitorText(TextRef ref);
std::string MonitorString(int id);
