#include "setup/ui/NvTBarParametros.h"

#include "setup/core/NvTarvikInfo.h"

#include <QAction>
#include <QComboBox>
#include <QWidgetAction>

NvTBarParametros::NvTBarParametros(QWidget* parent) : QToolBar(parent), m_Combo(new QComboBox(this))
{
    m_Combo->setObjectName(QString::number(kComboId));
    m_Combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    addWidget(m_Combo);
    // Only the user's choice: the owner's own selection writes nothing.
    connect(m_Combo, &QComboBox::activated, this,
            [](int index) { NvTarvikInfo::SetActiveSet(NvTarvikInfo::GetCurrentDrive(), index); });
}

bool NvTBarParametros::PlaceCombo(int commandId, int width)
{
    // The action that holds the combo, also after a rebuild cleared the bar.
    QWidgetAction* holder = nullptr;
    for (auto* action : findChildren<QWidgetAction*>(Qt::FindDirectChildrenOnly))
        if (action->defaultWidget() == m_Combo)
            holder = action;
    QAction* button = nullptr;
    for (QAction* action : actions())
        if (action != holder && action->objectName() == QString::number(commandId))
            button = action;
    if (holder)
        removeAction(holder);
    if (!button)
        return false;
    if (!holder) {
        holder = new QWidgetAction(this);
        holder->setDefaultWidget(m_Combo);
    }
    // At least width, wider when the entries' texts need it.
    m_Combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_Combo->setMinimumWidth(width);
    insertAction(button, holder);
    removeAction(button);
    m_Combo->show();
    return true;
}
