#pragma once
// Menus and toolbars from the language library's resources (ShellResources.h)
// as Qt actions. Every command becomes one action: objectName the command id,
// its icon by id (AppIcons.h), its status prompt and tip from the command's
// string ("prompt\ntip"), its menu text from the menu entry. Where the
// actions come from is the caller's: the main frame shares one action per
// command between its menu and toolbar, a context menu makes its own.
//
//     BuildToolBar(toolbar, "IDR_CAMEDITOR", [this](int id) { return Action(id); });
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QToolBar;

// A new action of a command, owned by parent: objectName, icon, status
// prompt, tip; its text is the tip until a menu entry gives its own.
QAction* MakeCommandAction(int id, QObject* parent);

// The action of a command a resource names; null leaves the entry out.
using CommandActionSource = std::function<QAction*(int id)>;
// The source that makes a new action for each entry, owned by parent.
CommandActionSource NewCommandActions(QObject* parent);

// Resources are named by number ("128") or, where a window's resource has
// no number, by a symbol ("IDR_CAMEDITOR").
//
// The bar is cleared and gets one menu per popup of [MENU name]; the menus
// made, none (and the bar left empty) when the library has no such menu.
std::vector<QMenu*> BuildMenuBar(QMenuBar* bar, const std::string& name, const CommandActionSource& source);
// The entries of one popup (0: the first) of [MENU name] added to a menu, as
// a context menu shows them; false when there is no such popup.
bool BuildPopupMenu(QMenu* menu, const std::string& name, int popup, const CommandActionSource& source);
// The toolbar is cleared and gets the buttons of [TOOLBAR name]; false, and
// the toolbar left as it was, when the library has no such toolbar.
bool BuildToolBar(QToolBar* toolbar, const std::string& name, const CommandActionSource& source);
