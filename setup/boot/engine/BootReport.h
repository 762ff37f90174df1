#pragma once
// What the serial boot engine needs of the window that runs it: the engine
// pane, message boxes, the progress display, the application's text groups
// and a stop request. The boot dialog implements it; tests use
// RecordingBootReport below, which keeps every call and answers boxes from a
// script.
//
// The engine calls it from the thread that runs the engine. An
// implementation that shows windows from a worker thread marshals the call to
// the user-interface thread and waits (platform/win/messagebox.h).
#include "platform/win/messagebox.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace boot {

class BootReport {
public:
    virtual ~BootReport() = default;

    // Appends text (Windows-1252, "\r\n" line ends as the engine writes them)
    // to the engine pane.
    virtual void AppendEnginePane(const std::string& text) = 0;
    // A modal box; flags are win::MB_* (an icon and MB_OK or MB_OKCANCEL).
    // Returns win::IDOK or win::IDCANCEL.
    virtual int ShowBox(const std::string& text, uint32_t flags) = 0;

    // The progress display: a caption and a bar of `steps` steps (always at
    // least 1); each StepProgress advances the bar by one step and shows its
    // text; ShowProgressText changes the text only.
    virtual void StartProgress(const std::string& caption, int steps) = 0;
    virtual void StepProgress(const std::string& text) = 0;
    virtual void ShowProgressText(const std::string& text) = 0;
    virtual void ClearProgress() = 0;
    // Repaints the window after a long step (nothing to do for most hosts).
    virtual void Repaint() {}

    // Text `index` of the application's text group `group`; "" when absent.
    virtual std::string GroupText(int group, int index) = 0;

    // True once the user asked to stop the run (closing the window); the
    // engine ends the run with a fatal report at its next wait or send.
    virtual bool StopRequested() { return false; }
};

// A report that records everything, for tests and headless runs.
class RecordingBootReport : public BootReport {
public:
    struct Box {
        std::string text;
        uint32_t flags = 0;
        int answer = 0;
    };
    struct ProgressEvent {
        enum Kind { Start, Step, Text, Clear } kind;
        std::string text;  // caption for Start
        int steps = 0;     // Start only
    };

    void AppendEnginePane(const std::string& text) override { pane += text; }
    int ShowBox(const std::string& text, uint32_t flags) override {
        int answer = win::IDOK;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        boxes.push_back({text, flags, answer});
        return answer;
    }
    void StartProgress(const std::string& caption, int steps) override {
        progress.push_back({ProgressEvent::Start, caption, steps});
    }
    void StepProgress(const std::string& text) override {
        progress.push_back({ProgressEvent::Step, text, 0});
    }
    void ShowProgressText(const std::string& text) override {
        progress.push_back({ProgressEvent::Text, text, 0});
    }
    void ClearProgress() override { progress.push_back({ProgressEvent::Clear, {}, 0}); }
    std::string GroupText(int group, int index) override {
        auto it = groupTexts.find({group, index});
        return it == groupTexts.end() ? std::string() : it->second;
    }
    bool StopRequested() override { return stop; }

    // Boxes of one icon (win::MB_ICONERROR, MB_ICONWARNING, MB_ICONINFORMATION).
    std::vector<Box> BoxesWithIcon(uint32_t icon) const {
        std::vector<Box> found;
        for (const Box& box : boxes)
            if ((box.flags & win::MB_ICONMASK) == icon)
                found.push_back(box);
        return found;
    }
    int StepCount() const {
        int n = 0;
        for (const ProgressEvent& e : progress)
            n += e.kind == ProgressEvent::Step ? 1 : 0;
        return n;
    }

    std::string pane;
    std::vector<Box> boxes;
    std::vector<ProgressEvent> progress;
    std::deque<int> answers;                           // answers to the next boxes; IDOK when empty
    std::map<std::pair<int, int>, std::string> groupTexts;  // (group, index) -> text
    bool stop = false;
};

}  // namespace boot
