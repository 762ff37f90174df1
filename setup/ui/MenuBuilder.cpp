#include "setup/ui/MenuBuilder.h"

#include "platform/win/qt/QtHost.h"
#include "setup/ui/AppIcons.h"
#include "setup/ui/ShellResources.h"
#include "setup/core/LanguageLibrary.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

using win::qt::ToQString;

void AddEntries(QMenu* menu, const MenuPopup& popup, const CommandActionSource& source)
{
    for (const MenuEntry& entry : popup.entries) {
        if (entry.command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = source ? source(entry.command) : nullptr;
        if (!action)
            continue;
        action->setText(ToQString(entry.text));
        menu->addAction(action);
    }
}

std::vector<MenuPopup> Menu(const std::string& name)
{
    const auto library = CurrentLanguageLibrary();
    return library ? LoadMenuResource(*library, name) : std::vector<MenuPopup>();
}

}  // namespace

QAction* MakeCommandAction(int id, QObject* parent)
{
    auto* action = new QAction(parent);
    action->setObjectName(QString::number(id));
    action->setIcon(AppIcon(id));
    const CommandPrompt prompt = SplitCommandString(LoadResourceString(id));
    action->setStatusTip(ToQString(prompt.prompt));
    action->setToolTip(ToQString(prompt.tip));
    action->setText(ToQString(prompt.tip));
    return action;
}

CommandActionSource NewCommandActions(QObject* parent)
{
    return [parent](int id) { return MakeCommandAction(id, parent); };
}

std::vector<QMenu*> BuildMenuBar(QMenuBar* bar, const std::string& name, const CommandActionSource& source)
{
    bar->clear();
    std::vector<QMenu*> menus;
    for (const MenuPopup& popup : Menu(name)) {
        QMenu* menu = bar->addMenu(ToQString(popup.text));
        AddEntries(menu, popup, source);
        menus.push_back(menu);
    }
    return menus;
}

bool BuildPopupMenu(QMenu* menu, const std::string& name, int popup, const CommandActionSource& source)
{
    const std::vector<MenuPopup> popups = Menu(name);
    if (popup < 0 || popup >= static_cast<int>(popups.size()))
        return false;
    AddEntries(menu, popups[static_cast<size_t>(popup)], source);
    return true;
}

bool BuildToolBar(QToolBar* toolbar, const std::string& name, const CommandActionSource& source)
{
    const auto library = CurrentLanguageLibrary();
    const std::vector<int> buttons = library ? LoadToolbarResource(*library, name) : std::vector<int>();
    if (buttons.empty())
        return false;
    toolbar->clear();
    for (int id : buttons) {
        if (id == 0)
            toolbar->addSeparator();
        else if (QAction* action = source ? source(id) : nullptr)
            toolbar->addAction(action);
    }
    return true;
}
