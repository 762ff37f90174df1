#pragma once
// The drive's recorder driven through its variables, one step per tick of
// the window's 200 ms timer:
//   phase 0  read the set-up the drive holds (JP1 ... JP19), then wait for
//            the capture it produces;
//   phase 1  write the set-up and start (JP1 ... JP9, JP15, JV10), with a
//            silent test of whether the drive takes 32-bit samples;
//   phase 2  poll the status (JV11), read the buffer start (JV16) and the
//            buffers (JV5, JV6), and process the capture.
// A failed access, a value out of its bounds or status 2 ends the phase;
// the next tick puts the window back to ready.
#include "setup/scope/CaptureFiles.h"
#include "setup/scope/ScopeModel.h"

#include <array>
#include <string>

namespace scope {

// JV11 as a word: the status (bit 14 cleared) and whether the samples are
// 32 bits wide.
struct RecorderStatus {
    int status = 0;  // 0 waiting, 1 triggered, 2 stopped, 3 roll data
    bool wide = false;
};
RecorderStatus DecodeStatus(const std::string& jv11Text);

// The trigger-mode buttons (Up 1360, Down 1361, Auto 1362) as a JP15 value.
// Class 1: the first checked of the three, Auto when none; class 2: the edge
// code 0 Up, 1 Down, 4 both, 2 neither, plus 8 while Auto is checked.
int TriggerModeOf(const std::array<bool, 3>& buttons, int jp15Class);

// What each control group may do in a state of the window.
struct ControlEnables {
    bool trigger = false;     // 1360-1362, 1386, 1356, 1358
    bool timeBase = false;    // 1367, 1368
    bool single = false;      // 1256
    bool continuous = false;  // 1253
    bool grid = false;        // 1021
    bool cursors = false;     // per EnableCursorControls
};
struct EnableInputs {
    bool referenceEnabled = false;
    bool liveEnabled = false;
    bool single = false;
    bool continuous = false;
};
// previous: the enables before, which states 3 and 4 may leave as they are.
ControlEnables EnablesFor(int state, const EnableInputs& inputs, const ControlEnables& previous);
// The icons of the check buttons 1253 and 1256 in a state.
struct AcquisitionIcons {
    int continuous = 269;
    int single = 283;
};
AcquisitionIcons IconsFor(int state, bool single, bool continuous);

class Acquisition {
public:
    // Not owned; recording may be null (no multi-trace files).
    Acquisition(ScopeModel& model, TraceRecording* recording = nullptr);

    // The timer's tick: one step of the current phase, or the tidy-up of an
    // ended one. A tick that comes while an earlier one waits in a box does
    // nothing.
    void OnTimer();
    // The check buttons: starts when idle, else stops.
    void OnSingleAcquisition(bool checked);
    void OnContinuousAcquisition(bool checked);
    // Reads the drive's set-up (phase 0), as opening and reconnecting do.
    void StartReadingSetup();
    // A trigger control changed: while the recorder runs the set-up is
    // written again from the start.
    void Restart();
    bool IsRunning() const { return phase == 1 || phase == 2; }

    // The trigger-mode buttons, after a click: index 0 Up, 1 Down, 2 Auto,
    // checked the state the click left it in.
    void OnTriggerButton(int index, bool checked);
    void OnTriggerLevelChange(const std::string& text);
    void OnTriggerPositionChange(const std::string& text);
    // ReadTriggerMode: the mode of the buttons (class 1 checks Auto when
    // none is checked).
    int ReadTriggerMode();
    // Checks the buttons that stand for a mode.
    void ShowTriggerMode(int mode);

    // Roll mode is possible: software V03.03 or later, a trigger mode other
    // than Up and Down, and 500 ms per division or more.
    bool CanRoll();
    // The bytes a domain read of one buffer asks for.
    int GetBufferLength();

    int phase = -1;
    int step = -1;
    bool single = false;
    bool continuous = false;
    std::array<bool, 3> triggerButtons{false, false, true};
    bool wideCapable = false;  // the drive took bit 14 in JP5 at the last test
    bool wideRequest = false;  // 16384 went to JP5 or JP6 at the last start
    bool rollData = false;
    std::array<std::string, kLiveChannels> rawBuffers;
    std::array<int, kLiveChannels> rawLengths{};

private:
    void ReadScopeSetup();
    void WriteScopeSetup();
    void ReadCapture();
    void ProcessReadCapture();
    bool ApplyDriveSetup();
    bool MatchDrivePeriod(const std::string& jp12Text);
    void ProbeWideSamples();
    bool ReadBuffer(int channel);
    void StartStop();
    void EndRun();
    // Reports a drive value the recorder cannot use and ends the phase.
    void RefuseValue(const std::string& name, const std::string& value);
    int ReadVar(const std::string& name, std::string& value, bool report = true);
    int WriteVar(const std::string& name, const std::string& value, bool report = true);
    bool ReadsBuffersAsVariables();

    ScopeModel& model_;
    ScopeDrive& drive_;
    ScopeWindow& window_;
    TraceRecording* recording_;
    bool inTick_ = false;
    int failedCode_ = 0;
};

}  // namespace scope
