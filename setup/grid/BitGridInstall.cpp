#include "setup/grid/BitGridInstall.h"

#include "setup/ui/BitGrid.h"
#include "setup/ui/NvBitABitDlg.h"
#include "setup/grid/BitGridFactory.h"
#include "setup/grid/BitGridRunner.h"

#include <QPointer>
#include <QWidget>

namespace {

class RealBitGrid : public BitGrid {
public:
    RealBitGrid(QWidget* parent, win::WindowId parentWindow) : m_Grid(bitgridfactory::Create(parent, parentWindow)) {}
    QWidget* Widget() override { return m_Grid; }
    int Bind(int drive, const std::string& parameter, int set, uint32_t mask) override
    {
        return m_Grid ? bitgridfactory::Bind(m_Grid, drive, parameter, set, mask) : -1;
    }
    void Refresh() override
    {
        if (m_Grid)
            bitgridfactory::Refresh(m_Grid);
    }

private:
    QPointer<QWidget> m_Grid;  // owned by its parent
};

BitABitDialogRunner& Runner()
{
    static BitABitDialogRunner runner;
    return runner;
}

}  // namespace

void SetBitABitDialogRunner(BitABitDialogRunner runner)
{
    Runner() = std::move(runner);
}

void RunBitABitDialog(int drive, const std::string& mnemonic)
{
    if (Runner()) {
        Runner()(drive, mnemonic);
        return;
    }
    NvBitABitDlg dialog(nullptr);
    dialog.m_Drive = drive;
    dialog.m_Parameter = mnemonic;
    dialog.exec();
}

void InstallBitABitGrid()
{
    SetBitGridFactory([](QWidget* parent, win::WindowId parentWindow) -> std::unique_ptr<BitGrid> {
        return std::make_unique<RealBitGrid>(parent, parentWindow);
    });
}

void UninstallBitABitGrid()
{
    SetBitGridFactory({});
}
