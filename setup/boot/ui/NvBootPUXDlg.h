#pragma once
// The conversion dialog (365) of the boot types 5 (PUXi) and 6 (BEXi),
// modeless: a thin window over boot::BootPuxPresenter. The conversion and
// the drive accesses run on the presenter's worker; closing the window
// waits for them, then the presenter clears the boot slot and status.
#include "platform/win/qt/QtWindow.h"
#include "setup/boot/presenter/BootPuxPresenter.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class NvBootPUXDlg : public QDialog, public win::qt::QtWindow, private boot::BootPuxUi {
public:
    static constexpr int kDialogId = 365;

    NvBootPUXDlg(QWidget* parent, int port, int bootType, const std::string& fileText,
                 boot::BootPuxOptions options = {});
    ~NvBootPUXDlg() override;

    boot::BootPuxPresenter& Presenter() { return *presenter_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void ShowView();

    // boot::BootPuxUi
    void ViewChanged() override;
    int ShowBox(const std::string& text, const std::string& caption, uint32_t flags) override;
    std::optional<std::string> AskCode(const std::string& caption) override;
    std::optional<std::string> ChooseFile(const std::string& title, const std::string& folder,
                                          const std::string& filterName, const std::string& filterPattern) override;
    bool OpenDocument(const std::string& path) override;

    QPushButton* convert_;
    QPushButton* close_;
    QPushButton* logicBoot_;
    QPushButton* motorTable_;
    QPushButton* chooseMotorTable_;
    QPushButton* chooseFirmware_;
    QComboBox* ports_;
    QLabel* portsLabel_;
    QLabel* fileLabel_;
    QLabel* hv5_;
    QLineEdit* motorTablePath_;
    QLineEdit* fileToLoad_;
    bool showing_ = false;
    // Last: made when the controls are there, gone before them.
    std::unique_ptr<boot::BootPuxPresenter> presenter_;
};
