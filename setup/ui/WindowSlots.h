#pragma once
// The window slots of a drive record that the program's windows enter and
// leave, and the guard that does it: a window's slot names it from the
// moment the window is made until it is destroyed, and a window never clears
// a slot that another window has taken meanwhile.
//
//     class NvSomeView : public QWidget, public win::qt::QtWindow {
//         ...
//         DocumentSlotGuard slot_{drive, 4, Id()};   // entered here, left in ~NvSomeView
//     };
#include "platform/win/window.h"

// Sent with WM_APPNOTIFY to a document window: close your frame (the
// framework's ID_FILE_CLOSE).
inline constexpr int ID_FILE_CLOSE = 57602;

// Tool slots of the tool windows (document slots are the template indices,
// WindowFactories.h).
enum ToolSlot : int {
    kToolSlotGenerator = 2,
    kToolSlotAnalogOutputs = 3,
    kToolSlotDirectAccess = 5,
    kToolSlotWatch = 6,
    kToolSlotDigitalIO = 7,
    kToolSlotOpStatus = 8,
    kToolSlotBoot = 11,  // the firmware-loading dialog (g_hBootWnd)
};

// The window a slot of a drive names now; 0 for none, for a slot below 0 and
// for a drive that is not there.
win::WindowId DocumentSlotWindow(int drive, int slot);
win::WindowId ToolSlotWindow(int drive, int slot);

class WindowSlotGuard {
public:
    enum class Kind { Document, Tool };

    // Enters the slot (NvTarvikInfo::SetDocWindow or SetToolWindow); a slot
    // below 0 is no slot and the guard does nothing.
    WindowSlotGuard(Kind kind, int drive, int slot, win::WindowId window);
    ~WindowSlotGuard();
    WindowSlotGuard(const WindowSlotGuard&) = delete;
    WindowSlotGuard& operator=(const WindowSlotGuard&) = delete;

    // Whether the slot still names the window.
    bool Holds() const;
    // Clears the slot when it still names the window; the destructor then
    // does nothing more.
    void Leave();

    int Drive() const { return drive_; }
    int Slot() const { return slot_; }

private:
    Kind kind_;
    int drive_;
    int slot_;
    win::WindowId window_;
};

class DocumentSlotGuard : public WindowSlotGuard {
public:
    DocumentSlotGuard(int drive, int slot, win::WindowId window) : WindowSlotGuard(Kind::Document, drive, slot, window) {}
};

class ToolSlotGuard : public WindowSlotGuard {
public:
    ToolSlotGuard(int drive, int slot, win::WindowId window) : WindowSlotGuard(Kind::Tool, drive, slot, window) {}
};
