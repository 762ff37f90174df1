#pragma once
// The texts and resource ids of the error view and the memory view: tables
// 6 (active errors), 25 (error mask) and 30 (memory view) of the text tables
// (IDIOMA\*.LEN), strings 50200-50204, menus 352 and 356 and the dialogs 286
// and 355 of the language library (lang\*\monitor-errors.txt). A test checks
// that the three shipped languages hold every one listed here.
#include "setup/core/TextTables.h"

#include <string>

inline constexpr int kActiveErrorTable = 6;
inline constexpr int kErrorMaskTable = 25;
inline constexpr int kMemoryTable = 30;

inline constexpr TextRef kTextErrorTitle{6, 0};      // the page's tab and the view's title
inline constexpr TextRef kTextErrorSection{6, 1};    // title of the error bits
inline constexpr TextRef kTextWarningSection{6, 2};  // title of the warning bits
inline constexpr TextRef kTextErrorKind{6, 3};
inline constexpr TextRef kTextWarningKind{6, 4};
inline constexpr TextRef kTextNoErrors{6, 7};
inline constexpr TextRef kTextErrorCount{6, 8};
inline constexpr TextRef kTextErrorsWithoutText{6, 9};
inline constexpr TextRef kTextUnknownError{6, 10};
inline constexpr TextRef kTextNoWarnings{6, 11};
inline constexpr TextRef kTextWarningCount{6, 12};
inline constexpr TextRef kTextWarningsWithoutText{6, 13};
inline constexpr TextRef kTextControllerStatus{6, 15};
inline constexpr TextRef kTextMoreErrors{6, 16};
// The group chain came back to a group already shown.
inline constexpr TextRef kTextMalformedChain{6, 17};
inline constexpr TextRef kTextSetWord{9, 3};

inline constexpr TextRef kTextMaskTitle{25, 0};
inline constexpr TextRef kTextMaskNote{25, 1};        // static 1425
inline constexpr TextRef kTextMaskGroupBox{25, 2};    // group box 1424
inline constexpr TextRef kTextNotMaskable{25, 3};     // mark of an error whose bit is shared
inline constexpr TextRef kTextMaskUnreadable{25, 4};  // DP1 holds a digit that is not hexadecimal

inline constexpr TextRef kTextMemoryTitle{30, 0};
inline constexpr TextRef kTextMemoryBytes{30, 1};
inline constexpr TextRef kTextMemoryWords{30, 2};
inline constexpr TextRef kTextMemoryLongs{30, 3};
inline constexpr TextRef kTextMemoryHex{30, 4};
inline constexpr TextRef kTextMemoryGoTo{30, 5};
inline constexpr TextRef kTextMemoryFirstSymbols{30, 6};
inline constexpr TextRef kTextMemorySecondSymbols{30, 7};
// An edit refused because the block shown was not read at its address.
inline constexpr TextRef kTextMemoryNotRead{30, 8};

inline constexpr TextRef kErrorTextRefs[] = {
    kTextErrorTitle,        kTextErrorSection,       kTextWarningSection,  kTextErrorKind,
    kTextWarningKind,       kTextNoErrors,           kTextErrorCount,      kTextErrorsWithoutText,
    kTextUnknownError,      kTextNoWarnings,         kTextWarningCount,    kTextWarningsWithoutText,
    kTextControllerStatus,  kTextMoreErrors,         kTextMalformedChain,  kTextSetWord,
    kTextMaskTitle,         kTextMaskNote,           kTextMaskGroupBox,    kTextNotMaskable,
    kTextMaskUnreadable,    kTextMemoryTitle,        kTextMemoryBytes,     kTextMemoryWords,
    kTextMemoryLongs,       kTextMemoryHex,          kTextMemoryGoTo,      kTextMemoryFirstSymbols,
    kTextMemorySecondSymbols, kTextMemoryNotRead,
};

// Message boxes of the detail lines.
inline constexpr int kStringBadList502 = 50200;
inline constexpr int kStringUnknownModbusId = 50201;
inline constexpr int kStringBadList504 = 50202;
inline constexpr int kStringBadList508 = 50204;
inline constexpr int kErrorStringIds[] = {kStringBadList502, kStringUnknownModbusId, kStringBadList504,
                                          kStringBadList508};

// Windows, controls, menus and commands.
inline constexpr int kErrorViewForm = 134;
inline constexpr int kActiveErrorDialog = 355;
inline constexpr int kErrorMaskDialog = 286;
inline constexpr int kMemoryViewForm = 138;
inline constexpr int kErrorDocSlot = 4;
inline constexpr int kActiveErrorList = 1008;
inline constexpr int kMaskCheckList = 119;
inline constexpr int kMaskNote = 1425;
inline constexpr int kMaskWriteButton = 1621;
inline constexpr int kMaskGroupBox = 1424;
inline constexpr int kMaskGroupCombo = 1422;
inline constexpr int kMaskWriteIcon = 141;
inline constexpr int kMemoryList = 1029;
inline constexpr int kMemoryDataMenu = 352;
inline constexpr int kMemoryAddressMenu = 356;
inline constexpr int kMemoryTimer = 125;
inline constexpr int kMemoryPeriodMs = 1000;

inline constexpr int kCommandMemoryBytes = 32786;
inline constexpr int kCommandMemoryWords = 32787;
inline constexpr int kCommandMemoryLongs = 32788;
inline constexpr int kCommandMemoryAddressFormat = 32789;
inline constexpr int kCommandMemoryGoTo = 32790;
inline constexpr int kCommandMemoryFirstSymbols = 32791;
inline constexpr int kCommandMemorySecondSymbols = 32792;
inline constexpr int kCommandMemoryDataFormat = 32793;

// The menus' entries (first pop-up) in order.
inline constexpr int kMemoryDataMenuCommands[] = {kCommandMemoryBytes, kCommandMemoryWords, kCommandMemoryLongs,
                                                  kCommandMemoryDataFormat};
inline constexpr int kMemoryAddressMenuCommands[] = {kCommandMemoryAddressFormat, kCommandMemoryGoTo,
                                                     kCommandMemoryFirstSymbols, kCommandMemorySecondSymbols};

struct ErrorDialogText {
    int dialog;
    int control;  // 0: the caption
};
inline constexpr ErrorDialogText kErrorDialogTexts[] = {
    {355, 0},
    {286, 0},
    {286, 1621},  // the write button's tip
};

std::string ErrorText(TextRef ref);
std::string ErrorString(int id);
