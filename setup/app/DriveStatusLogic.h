#pragma once
// The drive-status bar's polling, without widgets: while the bar is shown it
// reads the drive status word DV31 every kDriveStatusPollMs, shows the drive
// state of its two top bits and asks the core for the operation-status
// window (bit 0x0800) or the error view (bits 0x2000 and 0x1000).
//
// The timer is the host's kDriveStatusTimer on the bar's window; the window
// forwards WM_TIMER and WM_APPNOTIFY to OnMessage and tells it when it is
// shown. The texts it shows are announced through the changed handler.
// User-interface thread only.
#include "platform/win/window.h"

#include <cstdint>
#include <functional>
#include <string>

inline constexpr uintptr_t kDriveStatusTimer = 9;
inline constexpr uint32_t kDriveStatusPollMs = 800;
// Bits of DV31.
inline constexpr uint16_t kStatusOpStatusEvent = 0x0800;
inline constexpr uint16_t kStatusErrorReport = 0x1000;
inline constexpr uint16_t kStatusNewErrorReport = 0x2000;  // reported once until re-armed
inline constexpr uint16_t kStatusStateMask = 0xC000;
// APPN_SHOWSTATUS arguments: the operation-status window, and the low word of
// an error-view request (its high word is the report's mark, 2 or 1).
inline constexpr uint32_t kShowOpStatus = 8;
inline constexpr uint32_t kShowErrorView = 4;

// What one status word asks for.
struct DriveStatusEvaluation {
    bool opStatusEvent = false;  // APPN_SHOWSTATUS with kShowOpStatus
    uint32_t showStatusArgument = 0;  // error view: 0x20004 or 0x10004; 0 none
    bool rearm = false;          // the rearm flag afterwards
    int state = 0;               // drive state 0-3
};
DriveStatusEvaluation EvaluateDriveStatus(uint16_t word, bool rearm);

// The text-table entry of the state field: state -1 (not read yet) gives
// text 2 of table 19, states 0-3 texts 3-6.
int DriveStateTextIndex(int state);

class DriveStatusLogic {
public:
    // window: the bar's window, on which the timer runs.
    explicit DriveStatusLogic(win::WindowId window);
    ~DriveStatusLogic();  // the timer ends
    DriveStatusLogic(const DriveStatusLogic&) = delete;
    DriveStatusLogic& operator=(const DriveStatusLogic&) = delete;

    void SetChangedHandler(std::function<void()> handler);
    // Whether the bar is visible now; a tick that finds it hidden stops the
    // polling. Without one the bar counts as hidden.
    void SetVisibilityQuery(std::function<bool()> query);

    // APPN_SHOWSTATUS starts the polling (state not read yet, the texts
    // loaded), APPN_STOPSTATUS stops it and asks the core to close the
    // operation-status window, APPN_LANGUAGE loads the texts, APPN_DC1DONE
    // re-arms the one-time report of bit 0x2000. 0.
    win::LRESULT OnAppNotify(uint32_t code, win::LPARAM argument);
    void OnTimer(uintptr_t id);
    // Shown: the bar reads the current drive from now on.
    void OnShowWindow(bool shown);
    // WM_TIMER and WM_APPNOTIFY as above; 0 for every message.
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam);

    const std::string& LabelText() const { return labelText_; }
    const std::string& StateText() const { return stateText_; }
    int GetState() const { return state_; }
    uint16_t StatusWord() const { return statusWord_; }
    bool IsPolling() const { return polling_; }
    bool IsRearmed() const { return rearm_; }
    int GetDrive() const { return drive_; }

private:
    void LoadTexts();
    void Changed();
    bool IsVisible() const;

    win::WindowId window_;
    int drive_;
    uint16_t statusWord_ = 0;
    bool polling_ = false;
    int state_ = -1;
    bool rearm_ = true;
    bool busy_ = false;
    std::string labelText_;
    std::string stateText_;
    std::function<void()> changed_;
    std::function<bool()> visible_;
};
