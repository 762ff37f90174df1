#pragma once
// The command bar (dialog bar 191): the drive's commands in a list (combo
// 1071), the run button (1072, icon 160) and the state icon (1244: icon 240
// idle, 239 while a command runs). The list is white with blue text while
// idle and blue with white text while a command runs. The rules live in
// CommandBarLogic; this widget lays out, forwards and shows.
//
// What the main frame uses:
// - CCommandDialogBar(parent): creates the bar (put it in a toolbar; the
//   frame shows and hides it). Its list is empty until the first Reload.
// - RunCommand(mnemonic): NvTarvikMainFrm::RunDriveCommand. True when the
//   command started; false (with a box) when one runs already or the drive
//   has no such command, and false when its start write failed.
// - OnAppNotify(code, argument): WM_APPNOTIFY forwarded with
//   win::SendMessage(Id(), ...) lands here too; APPN_CONNECTION with 1,
//   APPN_ACCESSLEVEL and APPN_LANGUAGE reload the list. 0.
// - Reload(): the list from the current drive's commands at its level.
// - IsBusy(): a command runs (the frame may refuse what would disturb it).
// - Id(): the bar's window (win::qt::QtWindow); its timers run on it.
#include "platform/win/qt/QtWindow.h"
#include "setup/app/CommandBarLogic.h"

#include <QWidget>

#include <string>

class QComboBox;
class QLabel;
class QToolButton;

class CCommandDialogBar : public QWidget, public win::qt::QtWindow {
public:
    static constexpr int kDialogId = 191;
    static constexpr int kCommandList = 1071;
    static constexpr int kRunButton = 1072;
    static constexpr int kStateIcon = 1244;
    static constexpr int kRunIcon = 160;
    static constexpr int kIdleIcon = 240;
    static constexpr int kRunningIcon = 239;

    explicit CCommandDialogBar(QWidget* parent = nullptr);
    ~CCommandDialogBar() override;

    bool RunCommand(const std::string& mnemonic) { return logic_.RunCommand(mnemonic); }
    void Reload() { logic_.Reload(); }
    win::LRESULT OnAppNotify(uint32_t code, win::LPARAM argument) { return logic_.OnAppNotify(code, argument); }
    bool IsBusy() const { return logic_.IsBusy(); }

    const CommandBarLogic& Logic() const { return logic_; }

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;

private:
    void Refresh();

    QComboBox* list_;
    QToolButton* run_;
    QLabel* stateIcon_;
    CommandBarLogic logic_;
    int shownListVersion_ = -1;
};
