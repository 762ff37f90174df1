#pragma once
// Colours as the status bars keep them: COLORREF words (0x00BBGGRR) and the
// system colours, which come from the application's palette.
#include <QColor>

#include <cstdint>

using COLORREF = uint32_t;

// "No colour given": the callee picks its default.
inline constexpr COLORREF kColorDefault = 0xFFFFFFFFu;

constexpr COLORREF ColorRef(int red, int green, int blue)
{
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

// Each of red, green and blue divided by two (integer division).
constexpr COLORREF HalfIntensity(COLORREF c)
{
    return ColorRef(RedOf(c) / 2, GreenOf(c) / 2, BlueOf(c) / 2);
}

// The system colour indexes the bars use (Windows' numbers).
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;

// The palette colour of a system colour index (active group of the
// application palette): button face Button, menu Window, menu and window
// text WindowText, shadow Dark, highlight Light. Other indexes give black.
COLORREF GetSysColor(int index);

QColor ToQColor(COLORREF c);
COLORREF FromQColor(const QColor& c);
