#pragma once
// Ids of the motion-program tools' texts: texts of group 27 (debugger and
// files dialog) and group 37 (cam editor) of the text tables, and the
// resources of the windows.
inline constexpr int kDebuggerTextGroup = 27;
inline constexpr int kCamEditorTextGroup = 37;

// Group 27.
inline constexpr int kTextDebuggerTitle = 0;
inline constexpr int kTextSourceNewer = 1;
inline constexpr int kTextSourceUnreadable = 2;
inline constexpr int kTextBreakpointNotSet = 3;
inline constexpr int kTextUploadFailed = 5;
inline constexpr int kTextCompiledDiffers = 6;
inline constexpr int kTextNoCurrentLine = 7;
inline constexpr int kTextRefused2 = 8;
inline constexpr int kTextRefused3 = 9;
inline constexpr int kTextRefused4 = 10;
inline constexpr int kTextRefusedOther = 11;
inline constexpr int kTextNoFreeSlot = 12;
inline constexpr int kTextManual = 16;      // LV13 0
inline constexpr int kTextAutomatic = 17;   // LV13 1
inline constexpr int kTextRunning = 18;
inline constexpr int kTextStopped = 19;
inline constexpr int kTextErrorCode = 20;   // LV27
inline constexpr int kTextProgramError = 21;  // LV28
inline constexpr int kTextPollingStopped = 22;
inline constexpr int kTextModeContinuous = 23;  // LV14 0
inline constexpr int kTextModeStep = 24;        // LV14 2
inline constexpr int kTextModeLine = 25;        // LV14 1
inline constexpr int kTextCompiledMissing = 26;
// The files dialog's own messages.
inline constexpr int kTextEmptyBaseName = 30;
inline constexpr int kTextOverwriteQuestion = 31;  // followed by the names, one a line
inline constexpr int kTextUploadMissing = 32;      // followed by the names, one a line

// Group 37.
inline constexpr int kTextCamEditorTitle = 0;
inline constexpr int kTextCamFilesTitle = 1;
inline constexpr int kTextCamFilesLabel = 4;
inline constexpr int kTextCamFilesOk = 5;

// Every text of the two groups the windows show; a test checks the three
// languages hold them.
inline constexpr int kDebuggerTextIds[] = {0,  1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 16, 17, 18,
                                           19, 20, 21, 22, 23, 24, 25, 26, 30, 31, 32};
inline constexpr int kCamEditorTextIds[] = {0, 1, 4, 5};

// Resources.
inline constexpr int kDebuggerTemplateId = 132;  // toolbar and template
inline constexpr int kDebuggerMenuId = 341;
inline constexpr int kDebuggerIndicators[] = {113, 118, 119, 120, 121, 116, 117, 114, 115};
inline constexpr int kMcFilesDialogId = 215;
inline constexpr int kCamEditorFormId = 156;
inline constexpr int kCamFilesDialogId = 144;
inline constexpr const char* kCamEditorToolbar = "IDR_CAMEDITOR";
inline constexpr int kIconDownload = 184;
inline constexpr int kIconUpload = 185;
inline constexpr int kIconBrowse = 190;
