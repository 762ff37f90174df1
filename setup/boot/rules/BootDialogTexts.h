#pragma once
// The texts the firmware-loading dialogs show: texts of text table 28
// (IDIOMA\*.LEN), strings of the language library and the dialogs' control
// texts. A test checks that the three shipped languages hold every one
// listed here.
#include <cstdint>

namespace boot {

inline constexpr int kBootTextTable = 28;

// ---- Texts of table 28 ----------------------------------------------------
inline constexpr int kTextPuxCaption = 0;           // caption of the conversion dialog's boxes
inline constexpr int kTextCodeCaption = 1;          // service-word and logic-boot code prompts
// Operation names: text of the operation at index i of kOperations.
inline constexpr int kTextModuleTableLabel = 13;    // control 1573
inline constexpr int kTextFolderLabel = 14;         // control 1577, and the title of the file choices
inline constexpr int kTextSettingsCaption = 15;     // dialog 347
inline constexpr int kTextPortsLabel = 17;          // 347: 1098; 365: 1035
inline constexpr int kTextOperationLabel = 25;      // control 1578
inline constexpr int kTextSavingTable = 26;         // progress caption of the table save
inline constexpr int kTextLookingAt = 27;           // "... %d bps" of the speed search
inline constexpr int kTextTableSaved = 28;
inline constexpr int kTextConfirmCaption = 29;
inline constexpr int kTextConfirmFirst = 30;        // 30-36: the lines of the confirmation
inline constexpr int kTextCountdownCaption = 37;
inline constexpr int kTextCountdown = 38;           // "... %d [s]"
inline constexpr int kTextBadMemoryRange = 39;
inline constexpr int kTextDriveNotFound = 40;
inline constexpr int kTextTableNotSaved = 41;
inline constexpr int kTextAskTableWrite = 42;
inline constexpr int kTextWritingTable = 43;
inline constexpr int kTextTableWritten = 44;
inline constexpr int kTextNotWritten = 45;          // table or motor file
inline constexpr int kTextBootDone = 46;
inline constexpr int kTextImageTooOld = 55;         // followed by the oldest version taken
inline constexpr int kTextImageVersion = 56;        // followed by the image's version
inline constexpr int kTextWrongFamily = 63;
inline constexpr int kTextWritingMotor = 65;
inline constexpr int kTextMotorWritten = 66;
inline constexpr int kTextAskMotorWrite = 67;
inline constexpr int kTextPuxFileLabel = 68;        // 365: 1034
inline constexpr int kTextNoRestartLink = 69;

// ---- Strings of the language library ---------------------------------------
inline constexpr int kStringSpeedSearch = 50000;
inline constexpr int kStringWrongCode = 50001;
inline constexpr int kStringProgrammerStarted = 50002;
// Ours: a converter that cannot be started ("%s": why), and the
// programmable-logic loading program that cannot be started ("%s": why).
inline constexpr int kStringConverterNotStarted = 50003;
inline constexpr int kStringLogicLoaderNotStarted = 50004;
inline constexpr int kStringNoMotorTable = 50005;
inline constexpr int kStringLoaderNeedsHlox2 = 50006;
inline constexpr int kStringLoaderNotHlox2 = 50007;
inline constexpr int kStringUnknownLoader = 50008;  // followed by ". (0x%x)"
inline constexpr int kStringImageNeedsLoader = 50009;
inline constexpr int kStringImageNeedsHlox2 = 50010;
// Ours: a working folder too long for the run ("%s": the folder), and a
// conversion that failed ("%s": how it ended).
inline constexpr int kStringFolderTooLong = 50011;
inline constexpr int kStringConversionFailed = 50012;
// The shell's: the flash programmer could not be started ("%s": why).
inline constexpr int kStringProgrammerNotStarted = 50153;
inline constexpr int kStringBootTitle = 59394;

// ---- Dialogs and controls ----------------------------------------------------
inline constexpr int kBootDialog = 343;
inline constexpr int kSettingsDialog = 347;
inline constexpr int kPuxDialog = 365;

inline constexpr int kTextRefs[] = {
    kTextPuxCaption, kTextCodeCaption, 4, 5, 6, 7, 8, 9, 10, 11, 12, kTextModuleTableLabel, kTextFolderLabel,
    kTextSettingsCaption, 16, kTextPortsLabel, 18, 19, 20, 21, 22, 23, 24, kTextOperationLabel, kTextSavingTable,
    kTextLookingAt, kTextTableSaved, kTextConfirmCaption, 30, 31, 32, 33, 34, 35, 36, kTextCountdownCaption,
    kTextCountdown, kTextBadMemoryRange, kTextDriveNotFound, kTextTableNotSaved, kTextAskTableWrite,
    kTextWritingTable, kTextTableWritten, kTextNotWritten, kTextBootDone,
    // The engine's progress texts and the analysis' version note.
    47, 48, 49, 50, 51, 52, 53, 54, 58, 59, 60, 61, 62,
    kTextImageTooOld, kTextImageVersion, kTextWrongFamily, 64, kTextWritingMotor, kTextMotorWritten,
    kTextAskMotorWrite, kTextPuxFileLabel, kTextNoRestartLink,
};

inline constexpr int kStringRefs[] = {
    kStringSpeedSearch,      kStringWrongCode,        kStringProgrammerStarted, kStringConverterNotStarted,
    kStringLogicLoaderNotStarted, kStringNoMotorTable, kStringLoaderNeedsHlox2, kStringLoaderNotHlox2,
    kStringUnknownLoader,    kStringImageNeedsLoader, kStringImageNeedsHlox2,   kStringFolderTooLong,
    kStringConversionFailed, kStringProgrammerNotStarted, kStringBootTitle,
};

// Strings with one "%s" field.
inline constexpr int kStringsWithField[] = {
    kStringConverterNotStarted, kStringLogicLoaderNotStarted, kStringFolderTooLong, kStringConversionFailed,
    kStringProgrammerNotStarted,
};

struct DialogTextRef {
    int dialog;
    int control;  // 0: the caption
};
// The button texts (tips of the picture buttons) of the three dialogs; the
// other control texts are texts of table 28.
inline constexpr DialogTextRef kDialogTextRefs[] = {
    {kBootDialog, 1},     {kBootDialog, 2},    {kBootDialog, 4},    {kBootDialog, 1000},
    {kBootDialog, 1604},  {kBootDialog, 1574},
    {kSettingsDialog, 1}, {kSettingsDialog, 2}, {kSettingsDialog, 3},
    {kPuxDialog, 1},      {kPuxDialog, 2},     {kPuxDialog, 1045},  {kPuxDialog, 1046},
    {kPuxDialog, 1048},   {kPuxDialog, 1051},
};

}  // namespace boot
