#pragma once
// The Window popup's list of the open document windows, as a multiple-
// document frame keeps it: after the popup's own commands, a separator and
// one entry per window in the area's creation order ("&1 title", ...), the
// active window's entry checked. Choosing an entry activates its window.
// Entry i is named AFX_IDM_FIRST_MDICHILD + i, so tests find it by id.
class QMdiArea;
class QMenu;

inline constexpr int AFX_IDM_FIRST_MDICHILD = 0xFF00;

// True for the popup that holds the window commands (cascade or tile).
bool IsWindowPopup(const QMenu& popup);
// Replaces the list the popup showed before with the windows open now.
void FillWindowList(QMenu& popup, QMdiArea& area);
