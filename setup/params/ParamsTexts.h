#pragma once
// The texts of the parameter views and the wizard: entries of the text
// tables (IDIOMA\*.LEN) and the dialog texts of the language library. A
// test checks that the three shipped languages hold every one listed here.
#include "setup/core/TextTables.h"

#include <string>

// Table 9: the parameter view.
inline constexpr int kParameterTable = 9;
// Table 11: the variable view.
inline constexpr int kVariableTable = 11;

// Work file and parameter file failures: "%s" the path, "%s" the reason.
inline constexpr TextRef kTextWorkFileNotWritten{9, 28};
inline constexpr TextRef kTextParameterFileNotWritten{9, 29};
// A parameter file that cannot be loaded (text 24 of the table is the
// transfers' work-folder message).
inline constexpr TextRef kTextParameterFileNotLoaded{9, 30};
// Filter of the parameter file dialogs ('|'-separated).
inline constexpr TextRef kTextParameterFileFilter{4, 2};

inline constexpr TextRef kParamsTextRefs[] = {
    // Parameter view: captions, titles, columns, labels, hints, messages.
    {9, 0}, {9, 1}, {9, 2}, {9, 3}, {9, 4}, {9, 5}, {9, 6}, {9, 7}, {9, 8}, {9, 9}, {9, 10}, {9, 11},
    {9, 13}, {9, 14}, {9, 15}, {9, 16}, {9, 17}, {9, 19}, {9, 20}, {9, 22}, {9, 23}, kTextParameterFileNotLoaded, {9, 26},
    {9, 27}, kTextWorkFileNotWritten, kTextParameterFileNotWritten, kTextParameterFileFilter,
    // The tips of the value columns: 7, 9, 26, 27 in order.
    {9, 31}, {9, 32}, {9, 33}, {9, 34},
    // Access levels 0-3 (the parameter view writes level 3 itself).
    {2, 4}, {2, 5}, {2, 6}, {2, 7},
    // Variable view.
    {11, 0}, {11, 1}, {11, 2}, {11, 3}, {11, 4}, {11, 5}, {11, 6}, {11, 8}, {11, 9}, {11, 10}, {11, 11},
    {11, 12},
    // Wizard tab titles.
    {43, 0}, {44, 0}, {45, 0}, {46, 0}, {47, 0}, {48, 0},
};

// Forms and dialogs: [DIALOG id] with CAPTION and the control texts below.
inline constexpr int kParameterForm = 111;
inline constexpr int kVariableForm = 157;
inline constexpr int kWizardForm = 134;

struct DialogTextRef {
    int dialog;
    int control;  // 0: the caption
};
inline constexpr DialogTextRef kParamsDialogTexts[] = {
    // Parameter view: the tips of its buttons and the labels of its lists.
    {111, 0}, {111, 1012}, {111, 1014}, {111, 1015}, {111, 1016}, {111, 1017}, {111, 1029}, {111, 1033},
    {111, 1048}, {111, 1076}, {111, 1077}, {111, 1088}, {111, 1155},
    // Variable view.
    {157, 0}, {157, 1034}, {157, 1038}, {157, 1155},
    // Wizard pages: their captions and refresh buttons, the check boxes.
    {384, 0}, {384, 1101}, {384, 1357}, {383, 0}, {383, 1375}, {161, 0}, {161, 1377}, {161, 1394},
    {385, 0}, {386, 0}, {386, 1412}, {387, 0}, {387, 1416},
};

// A text of a table; empty when missing. The dialog texts are the shell's
// DialogText (setup/app/DialogSupport.h).
std::string ParamsText(int table, int index);
