#pragma once
// The shell's own dialogs that the main frame's commands, the core's prompts
// and the windows of every subsystem open, behind one interface, so no caller
// depends on how each dialog is built and tests answer them from a script,
// without a modal loop. The program installs the real dialogs; with none
// installed (or the base class) every dialog answers Cancel and modeless ones
// do not open.
#include "setup/core/CoreServices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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

    // A drive variable chosen by group (CItemSelectionDlg, 263).
    struct ItemChoice {
        std::string item;   // the variable's mnemonic
        bool check = false;  // check box 1404
    };
    struct ItemRequest {
        int x = -1;  // the top-left corner on the screen; -1: the dialog's own place
        int y = -1;
        std::string item;  // preselected
        bool check = false;
        bool selectionEnabled = true;
    };
    virtual std::optional<ItemChoice> SelectItem(QWidget* parent, const ItemRequest& request);
    // The oscilloscope's free time base (NvTByDSelDlg, 360): samples and the
    // sample period in ms.
    struct TimeBase {
        uint32_t samples = 0;
        double period = 0.0;
    };
    virtual std::optional<TimeBase> SelectTimeBase(QWidget* parent, const TimeBase& initial);
    // A name typed in a modeless box (CEditBox, 232) with the given text as
    // its caption. For request code 106 the owner, an EditBoxResultReceiver,
    // gets the result when the box closes. False when it did not open.
    virtual bool OpenEditBox(QWidget* owner, const std::string& text, int requestCode);
    // One value typed (NvSingleInput, 163); the value after OK.
    virtual std::optional<std::string> InputValue(QWidget* parent, const std::string& caption,
                                                  const std::string& value, bool digitsOnly);
    // Two values typed (NvDoubleInput, 363); both after OK.
    virtual std::optional<std::pair<std::string, std::string>> InputTwoValues(QWidget* parent,
                                                                              const std::string& caption,
                                                                              const std::string& firstLabel,
                                                                              const std::string& secondLabel,
                                                                              bool digitsOnly);
    // A service code typed in a masked prompt (CPassDlg, 348); the text
    // after OK.
    virtual std::optional<std::string> AskServiceCode(QWidget* parent, const std::string& caption);
    // The boot level word for a typed access word (CPasswordDialog, 348);
    // the given word after Cancel.
    virtual std::string AskBootLevel(QWidget* parent, const std::string& levelWord);
};

// Not owned; null puts back the base class (every dialog cancelled).
void SetShellDialogs(ShellDialogs* dialogs);
ShellDialogs& CurrentShellDialogs();
