#pragma once
// The drive-status bar (dialog bar 247): a label (1252) and the drive state
// (1253, red on black), read from DV31 every 800 ms while the bar is shown.
// The rules live in DriveStatusLogic; this widget lays out, forwards and
// shows.
//
// What the main frame uses:
// - CDriveStatusDialogBar(parent): creates the bar (put it in a toolbar,
//   hidden; the frame shows and hides it with command 32812).
// - OnAppNotify(code, argument): WM_APPNOTIFY forwarded with
//   win::SendMessage(Id(), ...) lands here too. Send APPN_SHOWSTATUS before
//   showing the bar and APPN_STOPSTATUS when hiding it; APPN_LANGUAGE loads
//   the texts, APPN_DC1DONE re-arms the one-time error report. 0.
// - IsPolling(): between APPN_SHOWSTATUS and APPN_STOPSTATUS (or a failed
//   read, or a tick that found the bar hidden).
// - Id(): the bar's window (win::qt::QtWindow); its timer runs on it.
#include "platform/win/qt/QtWindow.h"
#include "setup/app/DriveStatusLogic.h"

#include <QWidget>

class QLabel;
class QShowEvent;

class CDriveStatusDialogBar : public QWidget, public win::qt::QtWindow {
public:
    static constexpr int kDialogId = 247;
    static constexpr int kLabel = 1252;
    static constexpr int kStateText = 1253;

    explicit CDriveStatusDialogBar(QWidget* parent = nullptr);
    ~CDriveStatusDialogBar() override;

    win::LRESULT OnAppNotify(uint32_t code, win::LPARAM argument) { return logic_.OnAppNotify(code, argument); }
    bool IsPolling() const { return logic_.IsPolling(); }

    const DriveStatusLogic& Logic() const { return logic_; }

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Refresh();

    QLabel* label_;
    QLabel* state_;
    DriveStatusLogic logic_;
};
