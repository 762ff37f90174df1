#include "setup/app/WindowMenu.h"

#include "setup/app/MainFrameCommands.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace {

// Marks the actions the list added, so the next fill removes them alone.
constexpr char kListProperty[] = "windowListEntry";

}  // namespace

bool IsWindowPopup(const QMenu& popup)
{
    for (const QAction* action : popup.actions()) {
        const int id = action->objectName().toInt();
        if (id == ID_WINDOW_CASCADE || id == ID_WINDOW_TILE_HORZ)
            return true;
    }
    return false;
}

void FillWindowList(QMenu& popup, QMdiArea& area)
{
    for (QAction* action : popup.actions()) {
        if (action->property(kListProperty).toBool()) {
            popup.removeAction(action);
            action->deleteLater();
        }
    }
    const QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    QAction* separator = popup.addSeparator();
    separator->setProperty(kListProperty, true);
    const QMdiSubWindow* active = area.activeSubWindow();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        // The number is the entry's mnemonic; a '&' of the title is no mnemonic.
        QString title = window->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QString::number(i + 1);
        QAction* entry = popup.addAction(QStringLiteral("%1 %2").arg(number, title));
        entry->setObjectName(QString::number(AFX_IDM_FIRST_MDICHILD + i));
        entry->setProperty(kListProperty, true);
        entry->setCheckable(true);
        entry->setChecked(window == active);
        QPointer<QMdiSubWindow> target(window);
        QObject::connect(entry, &QAction::triggered, &area, [&area, target] {
            if (target)
                area.setActiveSubWindow(target);
        });
    }
}
