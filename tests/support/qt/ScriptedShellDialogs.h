#pragma once
// The shell's dialogs answered from a script, for window tests: each request
// is recorded (the ShellDialogs function's name and what it was asked with)
// and answered with the next answer queued for that function; one with no
// answer queued is cancelled (a modeless one does not open). No dialog is
// shown, so no test needs a modal loop.
//
//     shell.dialogs.Answer("InputValue", {"42"});     // ShellFixture installs one
//     view->OnTypedAddress();                          // asks InputValue, gets "42"
//     EXPECT_EQ(shell.dialogs.requests.back().dialog, "InputValue");
#include "setup/ui/ShellDialogs.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

class ScriptedShellDialogs : public ShellDialogs {
public:
    struct Request {
        std::string dialog;                   // "InputValue"
        std::vector<std::string> arguments;   // as texts, in the function's order
    };

    // The answer to the next request of a function, as texts:
    //   OpenPreferences, OpenAccessLevel, AskQuestion: {} (opened, OK);
    //   ChooseFromList: {index}; SelectDevice: {folder, kind, family};
    //   SelectVersionFolder: {folder}; SelectItem: {mnemonic, check 0/1};
    //   SelectTimeBase: {samples, period}; OpenEditBox: {text}, given to the
    //   owner (an EditBoxResultReceiver) as if OK was pressed, once control
    //   is back in the event loop; InputValue: {value}; InputTwoValues:
    //   {first, second}; AskServiceCode: {text}; AskBootLevel: {level word}.
    void Answer(const std::string& dialog, std::vector<std::string> answer);
    // The requests of one function, in order.
    std::vector<Request> RequestsOf(const std::string& dialog) const;

    std::vector<Request> requests;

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

private:
    // Records the request and takes its answer, if one is queued.
    std::optional<std::vector<std::string>> Take(const std::string& dialog, std::vector<std::string> arguments);

    std::map<std::string, std::deque<std::vector<std::string>>> answers_;
};

}  // namespace testsupport
