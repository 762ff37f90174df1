#pragma once
// The program's icons and bitmaps by resource id, drawn once as SVG and
// rendered at the size asked for, so they stay sharp at any screen scale.
// Icons (icons/<id>.svg) and bitmaps (bitmaps/<id>.svg) are two id spaces,
// as a program's icon and bitmap resources are: icon 131 (the oscilloscope's
// window) and bitmap 131 (a grid's header check images) are two drawings.
// An id without a drawing gives a null icon or pixmap.
#include <QIcon>
#include <QPixmap>
#include <QString>

// Every size a QIcon of the program offers, in pixels.
inline constexpr int kIconSizes[] = {16, 20, 24, 32, 48, 64};

QIcon AppIcon(int id);
// One rendering; a null pixmap for an id without a drawing.
QPixmap AppPixmap(int id, int size);
bool HasAppIcon(int id);

// A bitmap rendered height pixels high at its drawing's proportions; a null
// pixmap for an id without a drawing.
QPixmap AppBitmap(int id, int height);
bool HasAppBitmap(int id);
// The drawing's resource path, for callers that render parts of it.
QString AppBitmapPath(int id);
