#include "setup/ui/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

COLORREF GetSysColor(int index)
{
    QPalette::ColorRole role;
    switch (index) {
    case COLOR_BTNFACE: role = QPalette::Button; break;
    case COLOR_MENU: role = QPalette::Window; break;
    case COLOR_MENUTEXT:
    case COLOR_WINDOWTEXT: role = QPalette::WindowText; break;
    case COLOR_BTNSHADOW: role = QPalette::Dark; break;
    case COLOR_BTNHIGHLIGHT: role = QPalette::Light; break;
    default: return ColorRef(0, 0, 0);
    }
    return FromQColor(QGuiApplication::palette().color(QPalette::Active, role));
}

QColor ToQColor(COLORREF c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

COLORREF FromQColor(const QColor& c)
{
    return ColorRef(c.red(), c.green(), c.blue());
}
