#pragma once
// The serial boot dialog (343), modeless: a thin window over
// boot::BootDialogPresenter. It lays the view out, forwards the user's
// actions and answers the presenter's requests with the shell's dialogs.
// The run goes on the presenter's worker; every call of the run to this
// window arrives on the user-interface thread, so the window stays alive
// while it goes. Closing the window (its close button, Cancel, WM_CLOSE
// from the boot command) stops a run first and returns once it has ended;
// the presenter then clears the boot slot and the boot status.
#include "platform/win/qt/QtWindow.h"
#include "setup/boot/presenter/BootDialogPresenter.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class CBootDlg : public QDialog, public win::qt::QtWindow, private boot::BootDialogUi {
public:
    static constexpr int kDialogId = 343;

    // mode 1: the HLox2 boot type (7).
    CBootDlg(QWidget* parent, int linkPort, int linkBaud, int mode, boot::BootDialogOptions options = {});
    ~CBootDlg() override;

    boot::BootDialogPresenter& Presenter() { return *presenter_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowView();
    void ShowPanes();

    // boot::BootDialogUi
    void ViewChanged() override;
    void PaneAppended(int pane, const std::string& text) override;
    void PanesCleared() override;
    int ShowBox(const std::string& text, const std::string& caption, uint32_t flags) override;
    std::optional<std::string> AskCode(const std::string& caption) override;
    std::optional<std::string> AskLevel(const std::string& levelWord) override;
    std::optional<int> ChooseFromList(const std::string& caption, const std::vector<std::string>& entries) override;
    std::optional<std::pair<std::string, std::string>> AskTwoTexts(const std::string& caption,
                                                                 const std::string& first,
                                                                 const std::string& second) override;
    std::optional<std::string> ChooseFile(const std::string& title, const std::string& folder,
                                          const std::string& filterName, const std::string& filterPattern) override;
    std::optional<boot::CommSettingsRecord> EditSerialSettings(const boot::CommSettingsRecord& record) override;
    bool OpenDocument(const std::string& path) override;

    QPushButton* run_;
    QPushButton* cancel_;
    QPushButton* level_;
    QPushButton* settings_;
    QPushButton* moduleTable_;
    QComboBox* operations_;
    QCheckBox* debug_;
    QLabel* levelWord_;
    QLabel* operationLabel_;
    QLabel* moduleTableLabel_;
    QLabel* folderLabel_;
    QLineEdit* folder_;
    QGroupBox* progress_;
    QLabel* progressText_;
    QProgressBar* progressBar_;
    QPlainTextEdit* enginePane_;
    QPlainTextEdit* devicePane_;
    bool showing_ = false;
    // Last: made when the controls are there, gone before them.
    std::unique_ptr<boot::BootDialogPresenter> presenter_;
};
