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

inline constexpr int kAppStringIds[] = {
    kStringPrintCaption,        kStringPrintNoWindowSystem, kStringPrintFileUnreadable, kStringPrinterNotStarted,
    kStringPrintingFailed,      kStringPdfFolderNotCreated, kStringPdfNotWritten,       kStringPdfNotLaidOut,
    kStringPdfSavedNoPrinter,   kStringPdfSaved,
};

// Ids the resources name for a given use (some are the core's too).
inline constexpr int kAppNamedStringIds[] = {
    0,  // placeholder so the list is never empty; skipped by the checks
};

// Entries of the text tables (IDIOMA\*.LEN) the shell shows.
inline constexpr TextRef kAppTextRefs[] = {
    {2, 1},  // connection pane: connected
};
