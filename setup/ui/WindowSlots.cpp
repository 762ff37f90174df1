#include "setup/ui/WindowSlots.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"

win::WindowId DocumentSlotWindow(int drive, int slot)
{
    const NvDriveInfo* record = slot >= 0 ? g_Drives.GetAt(drive) : nullptr;
    return record ? record->GetDocWindow(slot) : 0;
}

win::WindowId ToolSlotWindow(int drive, int slot)
{
    if (slot == kToolSlotBoot)
        return g_hBootWnd.load();
    const NvDriveInfo* record = slot >= 0 ? g_Drives.GetAt(drive) : nullptr;
    return record ? record->GetToolWindow(slot) : 0;
}

WindowSlotGuard::WindowSlotGuard(Kind kind, int drive, int slot, win::WindowId window)
    : kind_(kind), drive_(drive), slot_(slot), window_(window)
{
    if (slot_ < 0 || window_ == 0)
        return;
    if (kind_ == Kind::Document)
        NvTarvikInfo::SetDocWindow(drive_, slot_, window_);
    else
        NvTarvikInfo::SetToolWindow(drive_, slot_, window_);
}

WindowSlotGuard::~WindowSlotGuard()
{
    Leave();
}

bool WindowSlotGuard::Holds() const
{
    if (slot_ < 0 || window_ == 0)
        return false;
    const win::WindowId named = kind_ == Kind::Document ? DocumentSlotWindow(drive_, slot_) : ToolSlotWindow(drive_, slot_);
    return named == window_;
}

void WindowSlotGuard::Leave()
{
    if (Holds()) {
        if (kind_ == Kind::Document)
            NvTarvikInfo::SetDocWindow(drive_, slot_, 0);
        else
            NvTarvikInfo::SetToolWindow(drive_, slot_, 0);
    }
    window_ = 0;
}
