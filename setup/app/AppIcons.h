#pragma once
// The program's icons by resource id, drawn once as SVG (icons/<id>.svg,
// compiled into the library) and rendered at the size asked for, so they stay
// sharp at any screen scale. An id without a drawing gives a null icon.
#include <QIcon>
#include <QPixmap>

// Every size a QIcon of the program offers, in pixels.
inline constexpr int kIconSizes[] = {16, 20, 24, 32, 48, 64};

QIcon AppIcon(int id);
// One rendering; a null pixmap for an id without a drawing.
QPixmap AppPixmap(int id, int size);
bool HasAppIcon(int id);
