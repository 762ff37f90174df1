#include "setup/ui/NvTBarParametros.h"

#include "setup/core/NvTarvikInfo.h"

#include <QComboBox>

NvTBarParametros::NvTBarParametros(QWidget* parent) : QToolBar(parent), m_Combo(new QComboBox(this))
{
    m_Combo->setObjectName(QString::number(kComboId));
    m_Combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    addWidget(m_Combo);
    // Only the user's choice: the owner's own selection writes nothing.
    connect(m_Combo, &QComboBox::activated, this,
            [](int index) { NvTarvikInfo::SetActiveSet(NvTarvikInfo::GetCurrentDrive(), index); });
}
