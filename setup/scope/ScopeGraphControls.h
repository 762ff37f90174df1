#pragma once
// The trace graph as the oscilloscope window's controls use it: besides what
// the plain classes call (ScopeGraph), the view's zoom and scroll, the
// cursor steps and the colour and object edits. The graph page implements
// it; the window's tests use a recording double.
//
// Indices as ScopeGraph: analogue traces 0-3, digital 0-7, cursors 0 S,
// 1 D, 2 the trigger marker; positions are sample indices.
#include "setup/scope/ScopeWindow.h"

#include <cstdint>

namespace scope {

class ScopeGraphControls : public ScopeGraph {
public:
    virtual int GetZoom() = 0;
    virtual void SetZoom(int factor) = 0;
    // False when the view is already at that end.
    virtual bool Scroll(bool left) = 0;
    // Time of the view's left edge, in milliseconds.
    virtual double GetViewStart() = 0;
    virtual void SetTriggerPosition(int sample) = 0;
    virtual void ShowCursorMarker(int cursor, bool show) = 0;
    // These return the cursor's new position.
    virtual int MoveCursor(int cursor, bool left, int samples) = 0;
    virtual int StepCursor(int cursor, bool left) = 0;
    virtual int CursorToViewStart(int cursor, bool show) = 0;
    virtual int CursorToViewEnd(int cursor, bool show) = 0;
    virtual int CursorToViewCentre(int cursor, bool show) = 0;
    virtual uint32_t GetCursorColor(int cursor) = 0;  // red + 256 green + 65536 blue
    // The trace keeps showing its points but no longer reads the caller's arrays.
    virtual void DetachTraceData(int index, bool analogue) = 0;
    virtual void EditObject(int index, int kind, bool analogue) = 0;
    virtual void ChooseObjectColor(int objectId) = 0;
};

}  // namespace scope
