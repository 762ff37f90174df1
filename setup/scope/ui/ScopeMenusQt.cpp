#include "setup/scope/ui/ScopeMenusQt.h"

#include "platform/win/text.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/ui/MenuBuilder.h"
#include "setup/ui/ShellResources.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace scope {

namespace {

QString FromCp1252(const std::string& text)
{
    return QString::fromStdString(win::Cp1252ToUtf8(text));
}

void Apply(QMenu& menu, const MenuState& state, const ScopeTextSource& texts)
{
    for (const MenuItemState& item : state.items) {
        auto* action = menu.findChild<QAction*>(QString::number(item.command));
        if (!action)
            continue;
        if (item.text >= 0) {
            const std::string text = texts ? texts(item.text) : NvTarvikInfo::GetText(item.text, 22);
            if (!text.empty())
                action->setText(FromCp1252(text));
        }
        action->setEnabled(item.enabled);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

}  // namespace

bool BuildScopeMenu(QMenu& menu, int id, const MenuContext& context, const ScopeTextSource& texts)
{
    menu.clear();
    const std::shared_ptr<const LanguageLibrary> library = CurrentLanguageLibrary();
    if (!library)
        return false;
    const std::vector<MenuPopup> popups = LoadMenuResource(*library, id);
    const std::string name = std::to_string(id);
    if (popups.empty() || !BuildPopupMenu(&menu, name, 0, NewCommandActions(&menu)))
        return false;
    const MenuState state = PrepareMenu(id, context);
    if (popups.size() > 1) {
        auto* sub = new QMenu(FromCp1252(popups[1].text), &menu);
        sub->setObjectName(QStringLiteral("submenu"));
        BuildPopupMenu(sub, name, 1, NewCommandActions(sub));
        const bool radio = id != kMenuGraph;
        if (radio) {
            auto* group = new QActionGroup(sub);
            for (QAction* action : sub->actions()) {
                action->setCheckable(true);
                group->addAction(action);
            }
        }
        const int position = id == kMenuGraph ? kGraphSubmenuPosition : kChannelSubmenuPosition;
        const QList<QAction*> actions = menu.actions();
        QAction* before = position < actions.size() ? actions[position] : nullptr;
        if (before)
            menu.insertMenu(before, sub);
        else
            menu.addMenu(sub);
        if (id == kMenuGraph) {
            const std::string title = texts ? texts(8) : NvTarvikInfo::GetText(8, 22);
            if (!title.empty())
                sub->setTitle(FromCp1252(title));
        }
        sub->setEnabled(state.submenuEnabled);
        sub->menuAction()->setEnabled(state.submenuEnabled);
    }
    Apply(menu, state, texts);
    return true;
}

void BuildSampleOptionMenu(QMenu& menu, const std::vector<SampleOptionEntry>& entries)
{
    menu.clear();
    for (const SampleOptionEntry& entry : entries) {
        QAction* action = menu.addAction(FromCp1252(entry.text));
        action->setObjectName(QString::number(entry.command));
        action->setCheckable(true);
        action->setChecked(entry.checked);
    }
}

int ShowScopeContextMenu(QWidget* window, QPoint screenPoint, int menuId, const MenuContext& context,
                         const std::vector<SampleOptionEntry>& sampleOptions)
{
    QMenu menu(window);
    menu.setObjectName(QString::number(menuId));
    if (menuId == kMenuSampleOptions)
        BuildSampleOptionMenu(menu, sampleOptions);
    else if (menuId == kMenuNone || !BuildScopeMenu(menu, menuId, context))
        return 0;
    if (menu.isEmpty())
        return 0;
    QAction* chosen = menu.exec(screenPoint);
    return chosen ? chosen->objectName().toInt() : 0;
}

}  // namespace scope
