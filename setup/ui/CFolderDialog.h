#pragma once
// A modal folder chooser with an initial folder, through the installed
// file-dialog service (FileDialogs.h).
#include "setup/ui/FileDialogs.h"

#include <QWidget>

#include <string>

class CFolderDialog {
public:
    static constexpr int kOk = 1;        // IDOK
    static constexpr int kCancel = 2;    // IDCANCEL
    static constexpr int kNoFolder = -1;  // chosen, but no folder of the file system

    // initialFolder may be null. flags: BIF_ flags (BIF_RETURNONLYFSDIRS:
    // folders of the file system only).
    CFolderDialog(const std::string& title, const char* initialFolder, QWidget* parent, uint32_t flags);

    int DoModal();
    // The chosen folder after kOk.
    const std::string& GetFolderPath() const { return m_Folder; }

private:
    FolderDialogRequest m_Request;
    QWidget* m_Parent;
    std::string m_Folder;
};
