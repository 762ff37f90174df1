#pragma once
// The base of the modeless tool windows of the current drive: a dialog over
// the main frame that frees itself when it closes (its close button, Escape,
// WM_CLOSE), and holds the tool slot of its kind while it lives. The
// hardware and software dialog takes no slot; it enables the frame that
// disabled itself for it when it goes.
#include "platform/win/qt/QtWindow.h"
#include "setup/ui/WindowFactories.h"
#include "setup/ui/WindowSlots.h"

#include <QDialog>

class ToolWindow : public QDialog, public win::qt::QtWindow {
public:
    ToolWindow(QWidget* frame, ToolWindowKind kind);
    ~ToolWindow() override;

    ToolWindowKind Kind() const { return kind_; }
    // The drive that was current when the window was made.
    int Drive() const { return slot_.Drive(); }

private:
    ToolWindowKind kind_;
    ToolSlotGuard slot_;
};
