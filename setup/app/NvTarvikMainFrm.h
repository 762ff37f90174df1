#pragma once
// The main window: the MDI area of the document windows, the one toolbar
// (on the left, replaced per drive family), the family's menu, the main
// status bar and the two dialog bars (command bar 191, drive-status bar 247,
// hidden until their commands or the connection show them). It is the first
// receiver of every application notification and runs the thirty commands of
// MainFrameCommands.h through the current drive's window slots.
#include "platform/win/qt/QtWindow.h"
#include "setup/ui/CommandRouting.h"
#include "setup/app/MainFrameCommands.h"
#include "setup/app/StatusTexts.h"

#include <QMainWindow>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class CMDIChildWnd;
class CCommandDialogBar;
class CDriveStatusDialogBar;
class NvXStatusBar;
class MainFrameTransfers;
class BootCommand;
class BootWindows;

class NvTarvikMainFrm : public QMainWindow, public win::qt::QtWindow {
public:
    NvTarvikMainFrm();
    ~NvTarvikMainFrm() override;

    // The creation steps: toolbar 128, status bar, the two dialog bars,
    // the first pane texts. False when a part could not be made.
    bool OnCreate();

    // The first action after start: every window loads its texts, then a
    // connection with the saved settings (ConnectOnStart) or the offline
    // device selection. The connection's result, or 1.
    int ConnectOrSelectDevice();

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;
    int OnAppNotify(uint32_t code, win::LPARAM argument);

    // Runs a command by id as its menu entry or button does: the active
    // document window first (CommandRouting.h), then the frame.
    void OnCommand(int id);
    // Re-runs the update rules of every command, asked along the same route.
    void UpdateCommandStates();
    // Re-runs them when what they read from the core changed since the last
    // run: the connection status, the reload flag, the current drive. Called
    // at idle time (kRuleWatchMs) and on every task notice, as the connect
    // worker changes the status and reloads without a notice of its own.
    void UpdateCommandStatesIfChanged();
    static constexpr int kRuleWatchMs = 100;
    int UpdateStatusTexts();
    void OnToggleCommandBar();
    void OnToggleDriveStatusBar();
    // The command bar runs the drive's command; true when it started.
    bool RunDriveCommand(std::string mnemonic);

    // Puts a new document window (MakeDocumentWindow) into the MDI area.
    void AddDocumentWindow(CMDIChildWnd* window);

    // For tests and the shell's services.
    QAction* Action(int id) const;
    QToolBar* Toolbar() const { return toolbar_; }
    QToolBar* CommandBarHolder() const { return commandBarHolder_; }
    QToolBar* DriveStatusBarHolder() const { return driveStatusHolder_; }
    CCommandDialogBar* CommandBar() const { return commandBar_; }
    CDriveStatusDialogBar* DriveStatusBar() const { return driveStatusBar_; }
    NvXStatusBar* MainStatusBar() const { return statusBar_; }
    QMdiArea* MdiArea() const { return mdi_; }
    int FamilyResource() const { return familyResource_; }
    // The menu the bar shows: the active document window's template menu
    // when the language library has one, else the family's.
    int ShownMenu() const { return shownMenu_; }
    bool IsCommandBarVisible() const;
    bool IsDriveStatusBarVisible() const;
    const StatusTexts& ShownStatusTexts() const { return shown_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void KeepDialogBarRow();
    // The frame's action of a command; a command the frame does not know
    // (a template menu's own) gets an action that only routes it.
    QAction* CommandAction(int id);
    void LoadFamilyResources(int resourceId);
    void ShowMenu(bool rebuild);
    // The frame's own handling, the end of every route; false when the
    // command is not the frame's.
    bool RunFrameCommand(int id);
    std::optional<CommandUpdate> FrameCommandUpdate(int id, const CommandContext& context) const;
    void CloseActiveDocumentWindow();
    void OnTasksChanged();
    void ApplyStatusTexts(const StatusTexts& texts);
    void SetPaneText(unsigned paneId, const std::string& text);
    void SetTaskMode(bool on);
    void SetTaskProgress(int minimum, int maximum, int position);
    win::WindowId CommandBarWindow() const;
    win::WindowId DriveStatusBarWindow() const;

    void ToggleDocWindow(int templateIndex);
    void ToggleToolWindow(int slot, int commandClass, int kind);
    void CreateGeneratorDialog();
    void OnConnect();
    void OnAccessLevel();
    void OnHardSoft();
    void OnPrintParameters();
    void OnConfiguration();
    void OnAppAbout();

    QMdiArea* mdi_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QToolBar* commandBarHolder_ = nullptr;
    QToolBar* driveStatusHolder_ = nullptr;
    CCommandDialogBar* commandBar_ = nullptr;
    CDriveStatusDialogBar* driveStatusBar_ = nullptr;
    QAction* commandBarShown_ = nullptr;      // the bars' places in their holders
    QAction* driveStatusBarShown_ = nullptr;
    NvXStatusBar* statusBar_ = nullptr;
    std::map<int, QAction*> actions_;
    struct RuleInputs {
        int status = -1;
        int reloading = -1;
        int drive = -2;
        bool operator==(const RuleInputs&) const = default;
    };
    static RuleInputs CurrentRuleInputs();
    RuleInputs ruleInputs_;
    int familyResource_ = 128;
    int shownMenu_ = 0;
    std::unique_ptr<CommandTarget> frameTarget_;
    bool taskMode_ = false;
    StatusTexts shown_;
    std::unique_ptr<BootWindows> bootWindows_;
    std::unique_ptr<MainFrameTransfers> transfers_;
    std::unique_ptr<BootCommand> boot_;
};
