#pragma once
// What a boot run asks of the dialog that runs it, besides what the engine
// asks (BootReport): captioned boxes, the device pane, the prompts, the
// language library's strings, opening a document and the run's waits. The
// boot dialog's presenter implements it for a run on its worker thread,
// marshalling every call to the user-interface thread; tests answer it
// from a script.
#include "setup/boot/engine/BootReport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace boot {

class BootRunHost : public BootReport {
public:
    // A box with a caption of its own ("Boot"); win::MB_* flags.
    virtual int ShowCaptionedBox(const std::string& text, const std::string& caption, uint32_t flags) = 0;
    virtual void AppendDevicePane(const std::string& text) = 0;
    // Both panes emptied.
    virtual void ClearPanes() = 0;
    virtual std::string LibraryString(int id) = 0;
    // The code prompt (its field masked): the text typed, empty after Cancel.
    virtual std::optional<std::string> AskCode(const std::string& caption) = 0;
    // A list to pick one entry from; the index, empty after Cancel.
    virtual std::optional<int> ChooseFromList(const std::string& caption, const std::vector<std::string>& entries) = 0;
    // Two texts (the memory range); empty after Cancel.
    virtual std::optional<std::pair<std::string, std::string>> AskTwoTexts(const std::string& caption,
                                                                         const std::string& first,
                                                                         const std::string& second) = 0;
    // A document (the change log) opened by the desktop; false when it was not.
    virtual bool OpenDocument(const std::string& path) = 0;
    // Waits ms on the run's clock; false, at once, when a stop was asked.
    virtual bool Wait(uint32_t ms) = 0;
};

}  // namespace boot
