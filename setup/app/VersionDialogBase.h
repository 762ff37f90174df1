#pragma once
// What the device dialog (374) and the version dialog (169) share: the
// texts of table 16, the kind buttons (1041 axis, 1042 spindle) with their
// text (1044) and pictures (1230, 1232), the version list (1045) filled from
// a folder pattern with the stored folder preselected, OK and Cancel.
// Connected or connecting, the kind is the drive's: the kind buttons are
// disabled and a note below them (kKindNoteId, text 4 of table 16) says so.
#include "platform/win/qt/QtWindow.h"

#include <QDialog>

#include <string>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;

class VersionDialogBase : public QDialog, public win::qt::QtWindow {
public:
    static constexpr int kKindNoteId = 1049;

    // The folder chosen (the text of list 1045).
    std::string GetVersionFolder() const { return folder_; }
    // 1 for the first kind button (axis), 2 for the second (spindle).
    int GetDriveKind() const { return kindChoice_ == 0 ? 1 : 2; }

protected:
    // driveKind 1 chooses the first button, any other value the second.
    VersionDialogBase(QWidget* parent, int dialogId, int driveKind, const std::string& folder);

    // Lays the dialog out; familyRow (may be null) goes above the versions.
    void BuildLayout(QWidget* familyLabel, QWidget* familyList);
    // Lists the folders of the pattern and preselects the stored one; with
    // none the list and OK are disabled.
    void ListFolders(const std::string& pattern);
    // A motion controller is never a spindle: the second button is disabled
    // and the first chosen.
    void SetMotionController(bool motionController);
    // Connected or connecting: the kind cannot change; the note says so.
    void DisableKindWhenConnected();
    void ShowKind();
    // Once on screen: the kind buttons by the connection and the
    // motion-controller flag.
    void showEvent(QShowEvent* event) override;

    std::string folder_;
    int kindChoice_ = 0;
    bool motionController_ = false;
    QComboBox* versions_;
    QRadioButton* axis_;
    QRadioButton* spindle_;
    QPushButton* ok_;
    QLabel* intro_ = nullptr;  // 1043

private:
    void OnOk();

    int dialogId_;
    bool shown_ = false;
    QLabel* kindText_;
    QLabel* kindNote_ = nullptr;
    QLabel* axisPicture_;
    QLabel* spindlePicture_;
};
