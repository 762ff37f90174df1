#pragma once
#include "setup/core/TextTables.h"

// The string ids of the texts the application shell shows, taken from the
// language library in use (LoadResourceString). Every id is listed in
// kAppStringIds; a test checks that the shipped files of all three languages
// hold each of them with the same "%s" fields. Code that needs a new text
// adds it here. The texts the shell words itself have ids 50140-50199
// (kAppStringIds); ids that the program's resources name for a given use
// (command prompts, tips, progress texts) are listed in kAppNamedStringIds,
// and the text-table entries the shell shows in kAppTextRefs.
//
// A comment names a text's "%s" fields in the order they are filled
// (FillTextFields, setup/core/LanguageLibrary.h).

// Printing (QtPrintService).
inline constexpr int kStringPrintCaption = 50140;           // box caption when the document has no title
inline constexpr int kStringPrintNoWindowSystem = 50141;
inline constexpr int kStringPrintFileUnreadable = 50142;    // the file to print
inline constexpr int kStringPrinterNotStarted = 50143;      // the printer's name
inline constexpr int kStringPrintingFailed = 50144;         // the printer's name
inline constexpr int kStringPdfFolderNotCreated = 50145;    // the PDF file
inline constexpr int kStringPdfNotWritten = 50146;          // the PDF file, the system's reason
inline constexpr int kStringPdfNotLaidOut = 50147;          // the PDF file
inline constexpr int kStringPdfSavedNoPrinter = 50148;      // the PDF file
inline constexpr int kStringPdfSaved = 50149;               // the PDF file

// The shell's windows.
inline constexpr int kStringMcFilesToDrive = 50190;    // motion-controller files, PC to drive
inline constexpr int kStringMcFilesFromDrive = 50191;  // motion-controller files, drive to PC

// File transfers (MainFrameTransfers) and the boot command (BootCommand).
inline constexpr int kStringTransferFileUnreadable = 50150;   // the file chosen
inline constexpr int kStringTransferFileNotWritten = 50151;   // the file chosen
inline constexpr int kStringTransferNotConverted = 50152;     // the identifier file
inline constexpr int kStringProgrammerNotStarted = 50153;     // the system's reason

// The access-level dialog (CPasswordDlg); caption text 0 of table 8.
inline constexpr int kStringAccessLineBusy = 50180;
inline constexpr int kStringAccessBadGV8 = 50181;           // the drive's answer
inline constexpr int kStringAccessPasswordRefused = 50182;
// After a restart the drive granted less than before: the level granted,
// the level before.
inline constexpr int kStringAccessLevelNotRestored = 50175;

// The application object: another instance holds the program folder.
inline constexpr int kStringFolderInUse = 50195;  // the program folder

inline constexpr int kAppStringIds[] = {
    kStringPrintCaption,        kStringPrintNoWindowSystem, kStringPrintFileUnreadable, kStringPrinterNotStarted,
    kStringPrintingFailed,      kStringPdfFolderNotCreated, kStringPdfNotWritten,       kStringPdfNotLaidOut,
    kStringPdfSavedNoPrinter,   kStringPdfSaved,
    kStringMcFilesToDrive,      kStringMcFilesFromDrive,
    kStringTransferFileUnreadable, kStringTransferFileNotWritten, kStringTransferNotConverted,
    kStringProgrammerNotStarted,
    kStringAccessLineBusy,      kStringAccessBadGV8,        kStringAccessPasswordRefused,
    kStringAccessLevelNotRestored,
    kStringFolderInUse,
};

// Ids the resources name for a given use (some are the core's too).
inline constexpr int kStringCommandProgress = 50109;  // progress task of a drive command (its text id)
// NvSelListDlg: the preselected text matches no entry.
inline constexpr int kStringNoSuchEntry = 50300;

inline constexpr int kAppNamedStringIds[] = {
    // The main frame's commands: "status prompt\ntip".
    32771, 32773, 32776, 32777, 32778, 32779, 32780, 32781, 32783, 32784, 32788, 32795, 32796, 32799, 32800,
    32812, 32813, 32814, 32815, 32816, 32876, 32878, 32930, 32955, 32961, 32976, 32977, 32978, 33002, 33003,
    57650, 57651, 57664, 57665,
    // The document templates: "\n<window title>".
    129, 130, 131, 132, 133, 135, 136, 137, 138, 139, 155,
    // The command bar's progress task.
    kStringCommandProgress,
    // File transfers: the progress text of a file written to the drive.
    50110,
    // Main status bar: tip labels (NvXStatusBar.h, kStringTip...).
    59200, 59203, 59204, 59205, 59206, 59207,
    // Main status bar: each pane's own text (StatusTexts.h), shown until the
    // frame gives it one and while that is empty.
    59143, 59144, 59145, 59146, 59147, 59148, 59150,
    // NvSelListDlg.
    kStringNoSuchEntry,
};

// Entries of the text tables (IDIOMA\*.LEN) the shell shows.
// Command bar.
inline constexpr TextRef kTextUnknownCommand{17, 4};  // followed directly by the mnemonic
inline constexpr TextRef kTextCommandBusy{17, 5};
inline constexpr TextRef kTextCommandCaption{5, 17};  // caption of both boxes
// Drive-status bar: the label, then the state field's texts 2-6 of table 19:
// "not read yet" and the drive states 0-3 (DriveStateTextIndex).
inline constexpr TextRef kTextDriveStatusLabel{19, 1};
inline constexpr TextRef kTextDriveStateFirst{19, 2};
inline constexpr int kDriveStateTexts = 5;

inline constexpr TextRef kAppTextRefs[] = {
    // Status panes: connection states, access levels, motor and hardware.
    {2, 1}, {2, 2}, {2, 4}, {2, 5}, {2, 6}, {2, 8}, {2, 9}, {2, 10}, {2, 11},
    // The print question: caption, question, OK and Cancel texts.
    {29, 0}, {29, 1}, {29, 2}, {29, 3},
    // Command bar and drive-status bar.
    kTextUnknownCommand, kTextCommandBusy, kTextCommandCaption,
    kTextDriveStatusLabel, {19, 2}, {19, 3}, {19, 4}, {19, 5}, {19, 6},
    // File transfers (MainFrameTransfers): dialog titles, the end boxes, the
    // work-folder box.
    {4, 0}, {4, 1}, {4, 3}, {4, 4}, {5, 17}, {9, 24},
    // Boot command (BootCommand): the programmer's confirmation box.
    {28, 29}, {28, 30}, {28, 33}, {28, 34}, {28, 35}, {28, 36},
    // Preferences (CPrefSheet and its pages).
    {7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}, {7, 8}, {7, 9},
    {7, 10}, {7, 11}, {7, 12}, {7, 13}, {7, 14}, {7, 15}, {7, 16}, {7, 17},
    // Access level (CPasswordDlg).
    {8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 6},
    // Variable selection (CItemSelectionDlg).
    {11, 1}, {11, 2}, {11, 6}, {24, 0}, {24, 3},
    // Device and version selection.
    {16, 0}, {16, 1}, {16, 2}, {16, 3}, {16, 4}, {16, 5}, {16, 6}, {16, 7}, {16, 8},
};
