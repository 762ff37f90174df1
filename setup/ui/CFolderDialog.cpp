#include "setup/ui/CFolderDialog.h"

CFolderDialog::CFolderDialog(const std::string& title, const char* initialFolder, QWidget* parent, uint32_t flags)
    : m_Request{title, initialFolder ? initialFolder : "", flags}, m_Parent(parent)
{
}

int CFolderDialog::DoModal()
{
    const auto chosen = RunFolderDialog(m_Request);
    if (!chosen)
        return kCancel;
    if (chosen->empty())
        return kNoFolder;
    m_Folder = *chosen;
    return kOk;
}
