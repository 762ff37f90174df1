#pragma once
// The serial boot dialog (343) without widgets: its settings, its level and
// operation list, its panes and progress display, and its run on a worker
// thread. The window lays the view out, forwards the user's actions and
// shows what the presenter asks through BootDialogUi; everything here runs
// on the user-interface thread except the run, whose every call to the
// window is marshalled there (win::RunOnUiThread) while the worker waits.
//
// While a run goes the run, level, settings and Cancel controls are
// disabled (and their actions ignored); closing the window stops the run
// first and returns once it has ended.
#include "platform/win/window.h"
#include "setup/boot/presenter/BootDriveLink.h"
#include "setup/boot/presenter/BootEngineDriver.h"
#include "setup/boot/presenter/BootRun.h"
#include "setup/boot/presenter/BootWorker.h"
#include "setup/boot/rules/BootDialogRules.h"
#include "setup/boot/rules/BootSettings.h"
#include "setup/boot/rules/CommSettingsRules.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace boot {

// What the presenter asks of its window, on the user-interface thread.
class BootDialogUi {
public:
    virtual ~BootDialogUi() = default;
    // The view changed: show it (texts, lists, enables, progress).
    virtual void ViewChanged() = 0;
    // Text appended to a pane (kEnginePane, kDevicePane); the window keeps
    // the caret as AppendToPane says.
    virtual void PaneAppended(int pane, const std::string& text) = 0;
    virtual void PanesCleared() = 0;
    // A modal box; caption "" for a box without a caption of its own.
    virtual int ShowBox(const std::string& text, const std::string& caption, uint32_t flags) = 0;
    // The code prompt CPassDlg (masked): the text, empty after Cancel.
    virtual std::optional<std::string> AskCode(const std::string& caption) = 0;
    // The level dialog CPasswordDialog: the level word, empty after Cancel.
    virtual std::optional<std::string> AskLevel(const std::string& levelWord) = 0;
    // NvSelListDlg.
    virtual std::optional<int> ChooseFromList(const std::string& caption, const std::vector<std::string>& entries) = 0;
    // NvDoubleInput: two texts.
    virtual std::optional<std::pair<std::string, std::string>> AskTwoTexts(const std::string& caption,
                                                                         const std::string& first,
                                                                         const std::string& second) = 0;
    // NvFileDlg for opening: the chosen path, empty after Cancel.
    virtual std::optional<std::string> ChooseFile(const std::string& title, const std::string& folder,
                                                  const std::string& filterName, const std::string& filterPattern) = 0;
    // The serial settings dialog (CommSettingsForm), modal.
    virtual std::optional<CommSettingsRecord> EditSerialSettings(const CommSettingsRecord& record) = 0;
    // A document opened by the desktop (win::OpenDocument).
    virtual bool OpenDocument(const std::string& path) = 0;
};

// The constructor's arguments of the boot command.
struct BootDialogArgs {
    int linkPort = 1;
    int linkBaud = 9600;
    int hlox2 = 0;  // boot type 7
};

// How a run is made; the defaults are the program's. Tests make the waits
// instant and T short, and may script the engine and the drive link.
struct BootDialogOptions {
    EngineFactory engines = MakeBootEngine;
    std::shared_ptr<BootDriveLink> link;  // CoreBootDriveLink when empty
    // The run's waits: false, at once, when stop is set. The default sleeps
    // in slices that look at stop.
    std::function<bool(uint32_t ms, const std::atomic<bool>& stop)> wait;
    uint32_t timeUnitMs = 1000;
};

struct BootDialogView {
    std::string title;  // string 59394
    std::string levelWord;
    std::vector<std::string> operations;
    int operation = 0;
    bool debugVisible = false;
    bool debugChecked = false;
    std::string workingFolder;
    std::string moduleTableLabel;  // 1573
    std::string folderLabel;       // 1577
    std::string operationLabel;    // 1578
    std::string enginePane;
    std::string devicePane;
    PaneLayout panes;
    ProgressState progress;
    bool running = false;
    // Off while a run goes.
    bool runEnabled = true;
    bool levelEnabled = true;
    bool settingsEnabled = true;
    bool cancelEnabled = true;
};

class BootDialogPresenter {
public:
    BootDialogPresenter(BootDialogUi& ui, BootDialogArgs args, BootDialogOptions options = {});
    // Stops a run that still goes.
    ~BootDialogPresenter();
    BootDialogPresenter(const BootDialogPresenter&) = delete;
    BootDialogPresenter& operator=(const BootDialogPresenter&) = delete;

    // The window exists: the texts, the settings of section BOOT, level
    // BASIC; the window enters the boot slot (tool slot 11) and the
    // connection status becomes 2.
    void Open(win::WindowId window);
    // WM_CLOSE: a run is stopped first (this returns once it has ended);
    // then the settings are written, the progress cleared, the boot slot
    // emptied, the status 0 and APPN_CONNECTION (0) notified. Once only.
    void Close();
    // Cancel: as Close, but ignored (false) while a run goes.
    bool OnCancel();

    // OK: starts a run on the worker; ignored while one goes.
    void OnOK();
    // Button 4 and its key: the service word unless the service mode is on,
    // then the level dialog.
    void OnLevel();
    void OnSerialSettings();
    void OnChooseModuleTable();
    void SelectOperation(int index);
    void SetDebug(bool checked);

    const BootDialogView& View() const { return view_; }
    bool Running() const { return worker_.Busy(); }
    bool Closed() const { return closed_; }
    const BootSettings& Settings() const { return settings_; }
    const CommSettingsRecord& SerialRecord() const { return serial_; }
    int LinkPort() const { return args_.linkPort; }
    // The outcome of the last run that ended (for traces and tests).
    std::optional<BootRunOutcome> LastOutcome() const { return lastOutcome_; }

private:
    class RunHost;

    void FillOperationList(int previousIndex);
    void UpdateEnables();
    void WriteSettings();
    void AppendPane(int pane, const std::string& text);
    // User-interface thread: takes the outcome of the worker's run.
    void FinishRun();
    // Sets the stop flag and waits, pumping, until the worker has ended.
    void StopRun();
    std::string SettingsFile() const;

    BootDialogUi& ui_;
    BootDialogArgs args_;
    BootDialogOptions options_;
    std::unique_ptr<RunHost> host_;
    win::WindowId window_ = 0;
    BootSettings settings_;
    CommSettingsRecord serial_;
    BootDialogView view_;
    bool closed_ = false;
    bool detached_ = false;  // destroying: the window is not called any more

    std::atomic<bool> stop_{false};
    std::mutex outcomeMutex_;
    std::optional<BootRunOutcome> outcome_;  // handed over by the worker
    std::optional<BootRunOutcome> lastOutcome_;
    // Last: destroyed first, so a run still going ends while the rest is here.
    BootWorker worker_;
};

}  // namespace boot
