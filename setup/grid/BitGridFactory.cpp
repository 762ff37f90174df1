#include "setup/grid/BitGridFactory.h"

#include "setup/grid/NvGridParBitABit.h"

namespace bitgridfactory {

QWidget* Create(QWidget* parent, win::WindowId notifyWindow)
{
    auto* grid = new NvGridParBitABit(parent);
    grid->setObjectName(QStringLiteral("1390"));
    grid->setShowGrid(true);
    grid->SetNotifyWindow(notifyWindow);
    return grid;
}

int Bind(QWidget* grid, int drive, const std::string& mnemonic, int set, uint32_t mask)
{
    auto* bits = qobject_cast<NvGridParBitABit*>(grid);
    return bits ? bits->Bind(drive, mnemonic, set, &mask) : -1;
}

void Refresh(QWidget* grid)
{
    if (auto* bits = qobject_cast<NvGridParBitABit*>(grid))
        bits->Refresh();
}

}  // namespace bitgridfactory
