#pragma once
// The oscilloscope's texts: text tables 22 (the window) and 23 (the digital
// channel set-up), the strings of the language library it shows, and the
// dialogs whose control texts it reads. A test checks that the three
// shipped languages hold every one listed here.
#include "setup/core/TextTables.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace scope {

inline constexpr int kScopeTable = 22;
inline constexpr int kDigitalSetupTable = 23;

// Table 22.
inline constexpr TextRef kTextScopeTitle{22, 0};
inline constexpr TextRef kTextFreeTimeBaseLabel{22, 1};  // control 1387
inline constexpr TextRef kTextTriggerLabel{22, 2};       // control 1385
inline constexpr TextRef kTextPositionLabel{22, 3};      // control 1388
inline constexpr TextRef kTextLevelLabel{22, 4};         // control 1389
inline constexpr TextRef kTextSaveCaptureTitle{22, 21};
inline constexpr TextRef kTextLoadCaptureTitle{22, 22};
inline constexpr TextRef kTextSettingsFilter{22, 19};
inline constexpr TextRef kTextSettingsExtension{22, 20};
inline constexpr TextRef kTextSaveSettingsTitle{22, 23};
inline constexpr TextRef kTextLoadSettingsTitle{22, 24};
inline constexpr TextRef kTextDrivePeriodCaption{22, 25};
// "%s" the period the drive offers, "%s" the time per division, "%s" the option.
inline constexpr TextRef kTextDrivePeriodQuestion{22, 26};
inline constexpr TextRef kTextRollNotice{22, 31};
inline constexpr TextRef kTextChannelsTab{22, 38};
inline constexpr TextRef kTextReferencesTab{22, 39};
inline constexpr TextRef kTextParametersTab{22, 40};

// Every text of table 22 the window and its menus show (6 and 27 are none).
inline constexpr int kScopeTableTexts[] = {0,  1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13, 14,
                                           15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28, 29,
                                           30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40};
// Table 23: the set-up dialog's title, then controls 1405, 1403, 1402.
inline constexpr int kDigitalSetupTexts[] = {0, 1, 2, 3};

// Strings of the language library.
inline constexpr int kStringZeroUnitFactor = 50600;   // a capture file's variable has no unit factor
inline constexpr int kStringCaptureNotLoaded = 50602;
inline constexpr int kStringTriggerSourceMissing = 50603;
// "%s" the drive variable, "%s" the value it gave.
inline constexpr int kStringDriveValueOutOfRange = 50604;
// "%s" the value JP5 held.
inline constexpr int kStringChannelWordNotRestored = 50605;
// "%s" the file.
inline constexpr int kStringSettingsNotWritten = 50606;
// "%s" the file, "%s" the system's reason.
inline constexpr int kStringCaptureNotWritten = 50607;
inline constexpr int kStringTraceFileNotWritten = 50608;
// "%s" the file.
inline constexpr int kStringAliasesNotWritten = 50609;

inline constexpr int kScopeStrings[] = {
    kStringZeroUnitFactor,          kStringCaptureNotLoaded,   kStringTriggerSourceMissing,
    kStringDriveValueOutOfRange,    kStringChannelWordNotRestored, kStringSettingsNotWritten,
    kStringCaptureNotWritten,       kStringTraceFileNotWritten, kStringAliasesNotWritten,
};

// Dialogs: the oscilloscope form and the digital channel set-up.
inline constexpr int kScopeForm = 257;
inline constexpr int kDigitalSetupDialog = 278;

// Each "%s" or "%d" of the pattern in turn takes the next argument; "%%"
// is a percent sign. Missing arguments leave nothing.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace scope
