#include "setup/ui/ToolWindow.h"

#include "setup/core/NvTarvikInfo.h"

ToolWindow::ToolWindow(QWidget* frame, ToolWindowKind kind)
    : QDialog(frame), QtWindow(this), kind_(kind), slot_(NvTarvikInfo::GetCurrentDrive(), ToolSlotOf(kind), Id())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
}

ToolWindow::~ToolWindow()
{
    slot_.Leave();
    if (kind_ == ToolWindowKind::HardSoft && parentWidget())
        parentWidget()->setEnabled(true);
}
