#pragma once
// The access-level dialog (template 110), modeless. Online it writes the
// typed code to GV7 and takes the level the drive grants (GV8 minus one where
// the drive has GV8, else the level of the code); offline it compares the
// typed word with the two offline words. A granted level is stored for the
// drive (NvTarvikInfo::SetAccessLevel), and the dialog beeps, disables itself
// and closes kCloseDelayMs later. In apply-at-once mode (after GV11) it sends
// the code it was given as soon as it opens; when the drive then grants less
// than the level held before, a box says so and the dialog waits for the
// password. After a refused code the edit has the focus again and OK waits
// for another code to be typed.
//
// Its opener disables the frame; the dialog enables it again when it closes
// and deletes itself. The typed text is a password: the edit masks it, and
// it is never logged or shown.
#include <QDialog>
#include <QPointer>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class CPasswordDlg : public QDialog {
public:
    static constexpr int kDialogId = 110;
    static constexpr int kCloseDelayMs = 500;

    CPasswordDlg(QWidget* parent, bool applyAtOnce, const std::string& password);
    ~CPasswordDlg() override;

    int Level() const { return level_; }
    bool IsClosing() const;
    // Another access dialog takes this one's place: it goes without enabling
    // the frame, once control is back in the event loop (it may be in the
    // middle of sending a code).
    void Supersede();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnOk();
    void OnSetPassword();
    void SendPassword(const std::string& variable, const std::string& code);
    void SendFailed();
    void LevelNotRestored(int granted);
    // The edit takes the keys again (after a box, a refused code).
    void TakeInput();
    void Granted();
    void ShowLevel(int level);
    void SetLevel(int level);
    void CheckOfflineWord();
    void CloseDialog();

    int drive_;
    int level_ = 0;
    int levelBefore_ = 0;  // the record's level when the dialog opened
    bool applyAtOnce_;
    QPointer<QWidget> parent_;
    std::string password_;
    QComboBox* combo_;
    QLabel* levelName_;
    QLineEdit* edit_;
    QPushButton* ok_;
    QTimer* closeTimer_;
    bool closing_ = false;
};
