#pragma once
// The table editor's child frame: toolbar 150 over the view. Its buttons
// follow the view's command states; the edit commands also answer their
// usual keys while the focus is in the view.
#include "setup/ui/DocumentFrames.h"

class QAction;
class QToolBar;
class QTimer;

class NvTableEditorFrm : public CMDIChildWnd {
public:
    // How often the buttons follow states the view does not announce (the
    // connection, the active window).
    static constexpr int kUpdateMs = 250;

    QToolBar* ToolBar() const { return toolbar_; }
    // The buttons' enabled and checked states from the command route.
    void UpdateToolBar();

protected:
    bool OnCreate(QWidget* view) override;

private:
    QToolBar* toolbar_ = nullptr;
    QTimer* updates_ = nullptr;
};
