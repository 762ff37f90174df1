#pragma once
// The motion-program files dialog (215): the files of the active extensions
// in a folder, written to the drive one a worker (download) or the drive's
// files read into the folder under one base name (upload), over
// McTransfers. The dialog is disabled while a transfer runs.
#include "platform/win/qt/QtWindow.h"
#include "setup/motion/debugger/McFiles.h"

#include <QDialog>
#include <QTimer>

#include <memory>
#include <string>
#include <thread>
#include <vector>

class NvGridMCFileList;
class QLabel;
class QLineEdit;
class QPushButton;

class NvMCFilesDlg : public QDialog, public win::qt::QtWindow {
public:
    NvMCFilesDlg(QWidget* parent, int direction);
    ~NvMCFilesDlg() override;

    int Direction() const { return direction_; }
    const std::string& Folder() const { return folder_; }
    // 1 when the folder does not exist, else 0.
    int RefreshFileList(const std::string& folder);
    bool Transferring() const;

private:
    void OnInitDialog();
    void ReadFields();
    void ShowFields();
    void OnBrowse();
    void OnTransfer();
    void ShowFolderMissing(const std::string& folder);
    std::vector<std::string> ListedNames() const;

    int direction_;
    std::string folder_;
    std::string baseName_;
    McFileListing listing_;
    std::vector<std::string> extensions_;
    QLabel* baseLabel_ = nullptr;
    QLineEdit* baseEdit_ = nullptr;
    QLineEdit* folderEdit_ = nullptr;
    QPushButton* transfer_ = nullptr;
    QPushButton* browse_ = nullptr;
    NvGridMCFileList* list_ = nullptr;
    QTimer downloadTimer_;
    QTimer uploadTimer_;
    std::vector<std::thread> workers_;
    std::unique_ptr<McTransfers> transfers_;
};
