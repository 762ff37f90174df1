#pragma once
// What the oscilloscope's plain classes ask of their window: the trace
// graph's operations (ScopeGraph), and the few things only the window can
// do (show a box, run the step timer, refresh its controls from the
// presenter's fields, the read-outs, the parameter grid). The window
// implements it; tests use a recording double.
//
// Indices: analogue traces 0 CH1, 1 CH2, 2 REF1, 3 REF2; digital traces 0-7;
// cursors 0 S, 1 D, 2 the trigger marker. Positions are sample indices.
#include <cstdint>
#include <string>

namespace scope {

// A trace's points, read in place: x and y hold count values and stay
// valid until the trace is set again (to other data or to none).
struct TraceData {
    std::string name;
    const double* x = nullptr;
    const double* y = nullptr;
    int count = 0;
};

// Acquisition states of the window's controls.
enum UiState : int {
    kUiOffline = 0,
    kUiReadingSetup = 1,
    kUiReady = 2,
    kUiStarting = 3,
    kUiAcquiring = 4,
};

// The trace graph: the graph page implements it, the window hands these
// calls on to its page.
class ScopeGraph {
public:
    virtual ~ScopeGraph() = default;

    virtual void SetTimeBase(double period, double timePerDivision, int triggerSample) = 0;
    virtual void SetCursorPosition(int cursor, int sample, bool show) = 0;
    virtual int GetCursorPosition(int cursor) = 0;
    // data null: the trace shows nothing and is hidden.
    virtual void SetTraceData(int index, bool analogue, const TraceData* data) = 0;
    virtual void ShowTrace(int index, bool show, bool analogue) = 0;
    // The zero marker of an analogue trace, in plot units.
    virtual void SetTraceOffset(int index, double level) = 0;
    virtual void RedrawAll() = 0;
    // Live and digital traces lose their data, the cursors are hidden; the
    // references stay.
    virtual void ClearGraph() = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual std::string GetStatusText() = 0;
    virtual void LoadColors(const std::string& path) = 0;
    // False when a colour could not be written.
    virtual bool SaveColors(const std::string& path) = 0;
    virtual uint32_t GetTraceColor(int index, bool analogue) = 0;  // red + 256 green + 65536 blue
    virtual void SetTraceColor(int index, uint32_t rgb, bool analogue) = 0;
};

class ScopeWindow : public ScopeGraph {
public:
    virtual void ShowCursorReadout(int cursor, int sample) = 0;
    virtual void ResetReadouts() = 0;
    virtual void EnableCursorControls() = 0;
    virtual void SetUiState(int state) = 0;
    // Every control shows the presenter's fields again.
    virtual void RefreshControls() = 0;
    // The 200 ms step timer: started anew (its period restarts) or killed.
    virtual void SetStepTimer(bool run) = 0;
    // A box owned by the window; flags and answers as win/messagebox.h.
    virtual int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) = 0;
    // A text of a text table, and a string of the language library; empty
    // when missing.
    virtual std::string Text(int table, int index) = 0;
    virtual std::string String(int id) = 0;
    // The parameter grid's rows 0-14: the name shown in a row (".n" for a
    // set), and binding a row to a parameter of the drive.
    virtual std::string GridRowText(int row) = 0;
    virtual void BindGridRow(int row, const std::string& name, int set) = 0;
};

}  // namespace scope
