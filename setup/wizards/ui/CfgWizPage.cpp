#include "setup/wizards/ui/CfgWizPage.h"

#include "setup/grid/GridMessages.h"

CfgWizPage::CfgWizPage(const setup::PageTable& table, int drive) : SetupPage(table, drive), QtWindow(this) {}

win::LRESULT CfgWizPage::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == VN_GRIDPAR_CHANGED || msg == VN_GRIDMOTOR_CHANGED || msg == VN_GRIDOFITEMS_CHANGED ||
        msg == VN_GRIDPARSETASET_CHANGED) {
        OnGridMessage(msg, wParam, lParam);
        return 0;
    }
    return QtWindow::OnMessage(msg, wParam, lParam);
}
