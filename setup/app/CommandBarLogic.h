#pragma once
// The command bar's state machine, without widgets: it lists the drive's
// commands, runs one at a time on the drive and tells the program how it
// ended. A command is started by writing 3 to its mnemonic, polled at its
// delay until its status word says finished or failed, and reset by writing
// 0; a progress task shows it in the status bar meanwhile.
//
// The timers are those of the host on the bar's window (win::SetTimer):
// kCommandPollTimer every poll period, kCommandProgressTimer every tenth of
// it. The window forwards WM_TIMER and WM_APPNOTIFY to OnMessage. Changes
// the widget shows (list, selection, icon, colours, enables) are announced
// through the changed handler. User-interface thread only.
//
// Every started command (its start write went through) ends with exactly one
// APPN_COMMANDDONE or APPN_COMMANDERROR (GV11: APPN_COMMANDDONE), then its
// end notice: APPN_GV11DONE after GV11, APPN_GC1DONE after GC1 (which posted
// APPN_GC1STARTED), APPN_DC1DONE after DC1. A command that did not start
// posts nothing and leaves the bar idle.
#include "setup/ui/ShellMessages.h"
#include "platform/win/window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CComando;

inline constexpr uintptr_t kCommandPollTimer = 5;
inline constexpr uintptr_t kCommandProgressTimer = 10;
// The poll period of a command whose delay is 0, which gives none of its own.
inline constexpr uint32_t kMinimumCommandPollMs = 100;
// The progress timer runs at this fraction of the poll period, so the
// progress pane goes from 10 to 100 once per poll.
inline constexpr int kProgressStepsPerPoll = 10;

// The drive status word of a command (its value as decimal text, taken as
// 16 bits): bit 3 failed, else bit 2 still running, else finished.
enum class CommandStatus { Finished, Running, Failed };
CommandStatus DecodeCommandStatus(uint16_t word);


class CommandBarLogic {
public:
    enum State : int {
        kIdle = 0,
        kPolling = 2,     // polled at the command's period
        kRestarting = 3,  // GV11: the drive is not read; it ends one period after the start
    };
    // One entry of the command list.
    struct Entry {
        std::string text;      // description, or the name when it has none (Windows-1252)
        std::string mnemonic;  // canonical (GetMnemonic)
        int position = 0;      // index in the drive's command list
    };

    // window: the bar's window, on which the timers run.
    explicit CommandBarLogic(win::WindowId window);
    // A command still running stops here: both timers end and its task is
    // removed (nothing is written to the drive, nothing is posted).
    ~CommandBarLogic();
    CommandBarLogic(const CommandBarLogic&) = delete;
    CommandBarLogic& operator=(const CommandBarLogic&) = delete;

    void SetChangedHandler(std::function<void()> handler);

    // Runs a command of the bar's drive by mnemonic. False with a box when a
    // command runs already or the drive has no such command, and false when
    // the start write failed (the core has shown its error box; the bar is
    // idle). True when the command started; the bar is then disabled until
    // it ends.
    bool RunCommand(const std::string& mnemonic);
    // The bar's drive becomes the current one and the list is filled again
    // from its commands: every listed one up to the drive's access level, in
    // the drive's order, the first selected. A running command goes on with
    // the drive it was started for.
    void Reload();
    // The run button: starts the selected command (nothing when the list is
    // empty or a command runs).
    void OnRunButton();
    // APPN_CONNECTION with 1 (connected), APPN_ACCESSLEVEL and APPN_LANGUAGE
    // reload; other codes nothing. 0.
    win::LRESULT OnAppNotify(uint32_t code, win::LPARAM argument);
    // Both timers; a tick that arrives while a previous one still runs
    // (inside a box of the core) is dropped.
    void OnTimer(uintptr_t id);
    // WM_TIMER and WM_APPNOTIFY as above; 0 for every message.
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam);

    // The user chose an entry of the list (-1: none).
    void SelectRow(int row);

    int GetState() const { return state_; }
    bool IsBusy() const { return state_ != kIdle; }
    // The bar as a whole, and the run button (enabled while idle).
    bool IsBarEnabled() const { return barEnabled_; }
    bool IsRunButtonEnabled() const { return barEnabled_ && state_ == kIdle; }
    // The running icon shows from the start of a command to its end.
    bool ShowsRunningIcon() const { return runningIcon_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    int SelectedRow() const { return selectedRow_; }
    // Grows with every refill of the list, so the widget refills its own
    // only then (keeping the user's selection otherwise).
    int ListVersion() const { return listVersion_; }
    int GetDrive() const { return drive_; }
    int RunningDrive() const { return runDrive_; }
    const std::string& GetCommand() const { return command_; }
    uint32_t GetPollPeriod() const { return pollPeriod_; }
    uint32_t TaskHandle() const { return taskHandle_; }
    int ProgressCounter() const { return progressCounter_; }

private:
    // 0 when started, else the code of the failed start write.
    int StartCommand(const std::string& mnemonic, const std::string& value);
    void FinishCommand();
    void EndCommand();
    void AddProgressTask(bool autoStep);
    void OnPollTimer();
    void OnProgressTimer();
    // After a failed status read or reset write: the command ends in error.
    void EndInError(const std::string& mnemonic);
    void NotifyEndOf(const std::string& mnemonic);
    void RereadAfterCommand(int drive, const std::string& mnemonic);
    CComando* FindCommand(int drive, const std::string& mnemonic) const;
    void Prepare(const CComando& command);
    void Changed();

    win::WindowId window_;
    int drive_;
    uint32_t taskHandle_ = 0;
    int state_ = kIdle;
    uintptr_t pollTimerId_ = 0;
    std::string command_;
    uint16_t commandDelay_ = 0;
    uint32_t pollPeriod_ = 0;
    int runDrive_ = -1;
    bool busy_ = false;
    int progressCounter_ = 0;
    bool barEnabled_ = true;
    bool runningIcon_ = false;
    std::vector<Entry> entries_;
    int selectedRow_ = -1;
    int listVersion_ = 0;
    std::function<void()> changed_;
};
