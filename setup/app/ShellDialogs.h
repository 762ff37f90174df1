#pragma once
// The shell's own dialogs that the main frame's commands and the core's
// prompts open, behind one interface, so the frame never depends on how each
// dialog is built and tests answer them from a script. The program installs
// the real dialogs; with none installed (or the base class) every dialog
// answers Cancel and modeless ones do not open.
#include "setup/core/CoreServices.h"

#include <optional>
#include <string>
#include <vector>

class QWidget;

class ShellDialogs {
public:
    virtual ~ShellDialogs() = default;

    // The preferences sheet, modeless, over copies of the settings in force;
    // OK applies them (NvTarvikInfo::ApplyPreferences). One sheet at a time:
    // an open one is brought forward. False when it did not open.
    virtual bool OpenPreferences(QWidget* frame);
    // The access-level dialog, modeless. The caller has disabled the frame;
    // the dialog enables it again when it closes. False when it did not open
    // (the caller then enables the frame itself).
    virtual bool OpenAccessLevel(QWidget* frame, bool applyAtOnce, const std::string& password);
    // A modal question with its own caption and button texts; true for OK.
    virtual bool AskQuestion(QWidget* parent, const std::string& caption, const std::string& question,
                             const std::string& okText, const std::string& cancelText);
    // A modal list to choose one entry from; the chosen index, or no value
    // after Cancel.
    virtual std::optional<int> ChooseFromList(QWidget* parent, const std::string& caption,
                                              const std::vector<std::string>& entries, int preselected);
    // The device dialog and the version dialog the core asks for
    // (ShellServices::SelectDevice, ShellServices::SelectVersionFolder).
    virtual std::optional<ShellServices::DeviceChoice> SelectDevice(QWidget* frame,
                                                                   const ShellServices::DeviceChoice& initial);
    virtual std::optional<std::string> SelectVersionFolder(QWidget* frame, int driveKind,
                                                           const std::string& sought);
};

// Not owned; null puts back the base class (every dialog cancelled).
void SetShellDialogs(ShellDialogs* dialogs);
ShellDialogs& CurrentShellDialogs();
