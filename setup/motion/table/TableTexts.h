#pragma once
// The text forms of a block's mode, event and successor, shared by the
// block grid and the table file, and the position units of the editor.
#include <string>

// Block modes (m_PosMode).
inline constexpr int kModeUnused = -1;
inline constexpr int kModeAbsolute = 1;
inline constexpr int kModeIncremental = 2;
inline constexpr int kModePlusInfinite = 3;
inline constexpr int kModeMinusInfinite = 4;
inline constexpr int kModeStop = 5;

// Successor kinds (m_NextKind).
inline constexpr int kNextNumbered = 1;
inline constexpr int kNextFollowing = 2;
inline constexpr int kNextEnd = 3;

// -1 gives "", 1-5 the mode's text; 1. Any other mode gives "" and 0.
int ModeToText(int mode, std::string* out);
// The five texts exactly (case matters), or "" for -1; 1. Any other text
// gives 0 and leaves out as it was.
int TextToMode(const std::string& text, int* out);
// 0-5 give "NONE" ... "NEXTSPEED"; 1. Any other event gives "" and 0.
int EventToText(int event, std::string* out);
int TextToEvent(const std::string& text, int* out);
// 2 "NEXT", 3 "END", 1 "" (the caller shows the number); 1. Others "" and 0.
int NextKindToText(int kind, std::string* out);

// Internal position units per shown unit: 1000 when PP76 says rotary
// (level 2), else 10000.
double PositionFactor(bool pp76Level2);
// m_PosVal as the editor shows it: "%.3lf" or "%.4lf" of the shown value.
std::string FormatPosition(double internal, bool pp76Level2);
// printf's "%.<decimals>f" in the "C" locale.
std::string FormatFixed(double value, int decimals);
