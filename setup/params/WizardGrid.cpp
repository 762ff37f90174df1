#include "setup/params/WizardGrid.h"

#include "setup/grid/NvGridPar.h"

namespace {

WizardGridFactory& Factory()
{
    static WizardGridFactory factory;
    return factory;
}

// The single-item parameter grid of the grid family.
class GridParWizardGrid : public WizardGrid {
public:
    GridParWizardGrid(QWidget* parent, int controlId) : grid_(new NvGridPar(parent))
    {
        grid_->setObjectName(QString::number(controlId));
        // One row from the start, so the sheet measures its pages right.
        grid_->FitHeightToRows();
        grid_->setMinimumWidth(grid_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 30);
    }
    QWidget* Widget() override { return grid_; }
    void SetStyle(int style) override { grid_->SetStyle(style); }
    void Bind(int drive, const std::string& mnemonic, int set) override { grid_->Bind(drive, mnemonic, set); }
    void Refresh() override { grid_->Refresh(); }
    std::string GetToolTipText() override { return grid_->GetToolTipText(); }

private:
    NvGridPar* grid_;  // owned by its parent widget
};

}  // namespace

void SetWizardGridFactory(WizardGridFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<WizardGrid> MakeWizardGrid(QWidget* parent, int controlId)
{
    if (Factory())
        if (std::unique_ptr<WizardGrid> grid = Factory()(parent, controlId))
            return grid;
    return std::make_unique<GridParWizardGrid>(parent, controlId);
}
