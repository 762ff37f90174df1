#pragma once
// Strings of the language library the graph page, its print and its menus
// show (data/lang/<language>/scopegraph.txt).
namespace scope {

inline constexpr int kStringEditCaption = 50620;
inline constexpr int kStringEditColor = 50621;
inline constexpr int kStringEditWidth = 50622;
inline constexpr int kStringEditStyle = 50623;
inline constexpr int kStringEditSolid = 50624;
inline constexpr int kStringEditDashed = 50625;
inline constexpr int kStringEditDotted = 50626;
inline constexpr int kStringEditOk = 50627;
inline constexpr int kStringEditCancel = 50628;

inline constexpr int kScopeGraphStrings[] = {
    kStringEditCaption, kStringEditColor,  kStringEditWidth, kStringEditStyle,  kStringEditSolid,
    kStringEditDashed,  kStringEditDotted, kStringEditOk,    kStringEditCancel,
};

}  // namespace scope
