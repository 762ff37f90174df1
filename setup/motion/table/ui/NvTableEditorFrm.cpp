#include "setup/motion/table/ui/NvTableEditorFrm.h"

#include "setup/motion/table/TableEditor.h"
#include "setup/motion/table/TableStrings.h"
#include "setup/motion/table/ui/NvTableEditorView.h"
#include "setup/ui/CommandRouting.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QTimer>
#include <QToolBar>

#include <string>

namespace {

struct EditKey {
    int command;
    QKeySequence::StandardKey key;
};
constexpr EditKey kEditKeys[] = {
    {kCommandEditCut, QKeySequence::Cut},     {kCommandEditCopy, QKeySequence::Copy},
    {kCommandEditPaste, QKeySequence::Paste}, {kCommandEditClear, QKeySequence::Delete},
    {kCommandEditUndo, QKeySequence::Undo},
};

}  // namespace

bool NvTableEditorFrm::OnCreate(QWidget* view)
{
    QMainWindow* bars = HostWithBars(view);
    toolbar_ = AddResourceToolBar(bars, std::to_string(kTableToolbarId));
    if (!toolbar_)
        return false;
    for (QAction* action : toolbar_->actions()) {
        const int id = action->objectName().toInt();
        if (id == kCommandMonitor)
            action->setCheckable(true);
        for (const EditKey& key : kEditKeys)
            if (key.command == id) {
                // Scoped to the view, so a key in another window stays that
                // window's.
                action->setShortcut(QKeySequence(key.key));
                action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
                view->addAction(action);
            }
    }
    if (auto* editor = dynamic_cast<NvTableEditorView*>(view))
        QObject::connect(editor, &NvTableEditorView::CommandStatesChanged, this, [this] { UpdateToolBar(); });
    updates_ = new QTimer(this);
    QObject::connect(updates_, &QTimer::timeout, this, [this] { UpdateToolBar(); });
    updates_->start(kUpdateMs);
    UpdateToolBar();
    return true;
}

void NvTableEditorFrm::UpdateToolBar()
{
    UpdateToolBarStates(toolbar_);
}
