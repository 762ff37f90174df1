#pragma once
// The oscilloscope's context menus on screen. The window calls
// ShowScopeContextMenu from its context-menu handler with the menu
// HitTestMenu chose and gets the command picked (0: none), which it runs
// like any command of its own.
#include "setup/scope/ui/ScopeMenus.h"

#include <QPoint>

#include <functional>
#include <string>

class QMenu;
class QWidget;

namespace scope {

// A text of table 22 (Windows-1252); by default the program's text tables.
using ScopeTextSource = std::function<std::string(int index)>;

// Fills menu with the resource's entries, the submenu at its position,
// PrepareMenu's texts, states and checks. False (menu left empty) when the
// language library has no such menu.
bool BuildScopeMenu(QMenu& menu, int id, const MenuContext& context, const ScopeTextSource& texts = {});
// One checkable entry per option, command 32845 + option.
void BuildSampleOptionMenu(QMenu& menu, const std::vector<SampleOptionEntry>& entries);

// Builds the menu (the sample-option entries for kMenuSampleOptions), runs
// it at the screen point, owned by window, and returns the command chosen;
// 0 when nothing was chosen, the menu is empty or there is no such menu.
int ShowScopeContextMenu(QWidget* window, QPoint screenPoint, int menu, const MenuContext& context,
                         const std::vector<SampleOptionEntry>& sampleOptions = {});

}  // namespace scope
