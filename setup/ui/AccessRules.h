#pragma once
// The rules of the access-level dialogs that need no widget. The access
// words compared here are the core's settings (CAccessWords); none of these
// functions logs, shows or keeps them.
#include "setup/core/Settings.h"

#include <string>

namespace accessrules {

// Levels 0-3.
inline constexpr int kLevelCount = 4;
// Level 3 has a fixed name; the others are texts 4-6 of table 8.
inline constexpr const char* kTopLevelName = "KORED";
// The code a drive without GV8 gets for a text that is none of its codes.
inline constexpr const char* kFallbackCode = "5817";

// The code written to GV7: as typed where the drive reports its level in
// GV8; otherwise one of the four drive codes, any other text being the
// level-0 code.
std::string CodeToSend(bool driveHasGV8, const std::string& typed);

// The level an offline word grants: the level-2 word, then the level-1 word,
// both compared with the typed text in upper case; anything else level 0.
int OfflineLevel(const std::string& typed, const CAccessWords& words);

// The boot dialog's level word of a typed word: "VELTO" for the maker-level
// word, "KORED" for the top-level word, "BASIC" for anything else (case
// matters).
std::string BootLevelWord(const std::string& typed, const CAccessWords& words);

// The set-password button changes the password of a level (1 or 2) only for
// a user already at that level or above.
bool MaySetPassword(int userLevel, int level);

// Whether GV7 may be written now: only while connected (status 1). During
// connecting the connect worker owns the line, in boot mode the boot engine.
bool MaySendCode(int connectionStatus);

}  // namespace accessrules
