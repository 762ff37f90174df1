#pragma once
// The scripted host for tests: the test pumps the queue itself, boxes are
// recorded and answered from a script, and timers run on the clock in use
// (platform/win/clock.h). Install it with win::ScopedHost; the thread that
// does so is the user-interface thread.
//
// Time: with a FakeClock in use, the host's waits (WaitPumping and pumping
// lock waits) move that clock forward instead of sleeping, timer by timer,
// so a WaitPumping(1000) with a 200 ms timer gives five ticks at once. With
// any other clock they wait in real time, woken as soon as work is queued.
//
// Modal boxes: a box "stays open" while its hook runs. A hook that pumps
// (WaitPumping, Pump) delivers messages and other timers' ticks while the
// box is open, as a real modal loop does.
#include "platform/win/host.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace win {

struct BoxRecord {
    WindowId owner = 0;
    std::string text;     // Windows-1252 bytes as given
    std::string caption;
    uint32_t flags = 0;
    int answer = 0;       // as the host gave it (0 while the box is open)
};

class HeadlessHost : public Host {
public:
    HeadlessHost() = default;
    ~HeadlessHost() override;  // uninstalls itself when still installed
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Delivers the queued messages, also those queued while it runs (up to a
    // bound, so a window posting to itself cannot hold it forever), then the
    // timer ticks that are due, then what those queued. Returns the number of
    // items delivered. User-interface thread.
    size_t Pump();

    // Answers for the next boxes, in order (appended to what is left).
    void ScriptAnswers(std::vector<int> answers);
    // The answer of a box when the script is empty; 0 (the default) gives the
    // box's default button, as if the user pressed Enter.
    void SetDefaultAnswer(int answer);
    // Runs while a box is open, before the script is consulted; a non-zero
    // result answers the box.
    using BoxHook = std::function<int(const BoxRecord&)>;
    void SetBoxHook(BoxHook hook);

    std::vector<BoxRecord> Boxes() const;  // in the order they were shown
    void ClearBoxes();
    int Beeps() const;
    // The documents opened (OpenDocument), in order; each answered with the
    // result set here (true unless told).
    std::vector<std::string> OpenedDocuments() const;
    void SetOpenDocumentResult(bool result);
    bool HasTimer(WindowId window, uintptr_t id) const;

    void Wake() override;
    void PumpFor(uint32_t ms) override;
    int ShowMessageBox(WindowId owner, std::string_view text, std::string_view caption,
                       uint32_t flags) override;
    void StartTimer(WindowId window, uintptr_t id, uint32_t ms) override;
    void StopTimer(WindowId window, uintptr_t id) override;
    void Beep() override;
    bool OpenDocument(const std::string& path) override;

private:
    struct Timer {
        uint32_t period = 0;
        uint32_t due = 0;  // tick count
    };
    using TimerKey = std::pair<WindowId, uintptr_t>;

    size_t PumpQueue();
    size_t FireDueTimers();
    uint32_t TimeToNextTimer(uint32_t limit) const;
    void WaitForWake(uint32_t ms);

    std::map<TimerKey, Timer> timers_;  // user-interface thread only

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    std::deque<int> script_;
    int defaultAnswer_ = 0;
    BoxHook hook_;
    std::vector<BoxRecord> boxes_;
    int beeps_ = 0;
    std::vector<std::string> documents_;
    bool documentResult_ = true;
};

}  // namespace win
