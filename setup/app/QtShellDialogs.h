#pragma once
// The shell's dialogs as the program shows them (the real ShellDialogs):
// the preferences sheet (one at a time), the access-level dialog, the
// question box, the list choice and the device and version dialogs. The
// program installs it with SetShellDialogs; the main frame's commands and
// the core's prompts then open these.
#include "setup/app/CPasswordDlg.h"
#include "setup/app/CPrefSheet.h"
#include "setup/app/ShellDialogs.h"

#include <QPointer>

class QtShellDialogs : public ShellDialogs {
public:
    bool OpenPreferences(QWidget* frame) override;
    bool OpenAccessLevel(QWidget* frame, bool applyAtOnce, const std::string& password) override;
    bool AskQuestion(QWidget* parent, const std::string& caption, const std::string& question,
                     const std::string& okText, const std::string& cancelText) override;
    std::optional<int> ChooseFromList(QWidget* parent, const std::string& caption,
                                      const std::vector<std::string>& entries, int preselected) override;
    std::optional<ShellServices::DeviceChoice> SelectDevice(QWidget* frame,
                                                           const ShellServices::DeviceChoice& initial) override;
    std::optional<std::string> SelectVersionFolder(QWidget* frame, int driveKind,
                                                   const std::string& sought) override;

    // The open sheet or access dialog, or null.
    CPrefSheet* OpenSheet() const { return sheet_; }
    CPasswordDlg* OpenAccessDialog() const { return access_; }

private:
    QPointer<CPrefSheet> sheet_;
    QPointer<CPasswordDlg> access_;
};
