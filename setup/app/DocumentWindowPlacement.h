#pragma once
// Keeps the document windows of the main frame's MDI area usable:
// - a new window opens inside the area's visible part: moved in, and shrunk
//   to it when it is larger (its view scrolls or lays out smaller);
// - every window keeps a useful minimum, the smaller of the size it opened
//   at and kUsefulWindowSize, so Cascade and Tile never squeeze it to its
//   title bar;
// - the area shows scroll bars when tiled windows need more room than it
//   has, rather than growing the main window past the screen.
#include <QSize>

class QMdiArea;
class QMdiSubWindow;

inline constexpr QSize kUsefulWindowSize{360, 240};

// Scroll bars as needed: QMdiArea grows its top-level window for the tiles'
// minimum sizes only while its scroll bars are off.
void PrepareDocumentArea(QMdiArea& area);
// Places the window once it has been shown and its view has fitted it.
void PlaceWhenShown(QMdiArea& area, QMdiSubWindow& window);
// Places it now: its minimum, then inside the area.
void PlaceInArea(QMdiArea& area, QMdiSubWindow& window);
