#pragma once
// The shell's dialogs as the program shows them (the real ShellDialogs):
// the preferences sheet (one at a time), the access-level dialog, the
// question box, the list choice, the device and version dialogs, and the
// small dialogs the other subsystems' windows ask for (item and time-base
// selection, the edit box, one and two values, the service-code and boot
// level prompts). The program installs it with SetShellDialogs; the main
// frame's commands, the core's prompts and the windows then open these.
#include "setup/app/CPasswordDlg.h"
#include "setup/app/CPrefSheet.h"
#include "setup/ui/ShellDialogs.h"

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
    std::optional<ItemChoice> SelectItem(QWidget* parent, const ItemRequest& request) override;
    std::optional<TimeBase> SelectTimeBase(QWidget* parent, const TimeBase& initial) override;
    bool OpenEditBox(QWidget* owner, const std::string& text, int requestCode) override;
    std::optional<std::string> InputValue(QWidget* parent, const std::string& caption, const std::string& value,
                                          bool digitsOnly) override;
    std::optional<std::pair<std::string, std::string>> InputTwoValues(QWidget* parent, const std::string& caption,
                                                                      const std::string& firstLabel,
                                                                      const std::string& secondLabel,
                                                                      bool digitsOnly) override;
    std::optional<std::string> AskServiceCode(QWidget* parent, const std::string& caption) override;
    std::string AskBootLevel(QWidget* parent, const std::string& levelWord) override;

    // The open sheet or access dialog, or null.
    CPrefSheet* OpenSheet() const { return sheet_; }
    CPasswordDlg* OpenAccessDialog() const { return access_; }

private:
    QPointer<CPrefSheet> sheet_;
    QPointer<CPasswordDlg> access_;
};
