#pragma once
// The digital channel set-up (dialog 278) over its entry model: the channel
// shown, its source bit, name, shown check and colour. Opened window-modal
// without a nested loop; the owner takes the entries on accepted().
#include "setup/scope/DigitalSetup.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CDigitalChannelSetupDlg : public QDialog {
public:
    explicit CDigitalChannelSetupDlg(QWidget* parent);

    // Filled by the owner before Open.
    scope::DigitalSetup& Setup() { return setup_; }
    void Open();

private:
    void ShowControls();
    void ReadControls();
    void OnChannel(int index);
    void OnSource(int index);
    void OnColour();
    void OnOk();
    void PreviewColour();

    scope::DigitalSetup setup_;
    QComboBox* channels_ = nullptr;
    QComboBox* sources_ = nullptr;
    QLineEdit* name_ = nullptr;
    QCheckBox* shown_ = nullptr;
    QPushButton* colour_ = nullptr;
    QLabel* sourceLabel_ = nullptr;
    bool filling_ = false;
};
