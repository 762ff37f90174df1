#pragma once
// The oscilloscope of one drive (form 257, document slot 2): a thin widget
// over the channel model, the acquisition and the files of setup/scope. It
// hosts the graph page (MakeScopeGraphPage, or a blank one), hands the
// model's graph calls on to it and runs the graph's context menus, commands
// and printing; the controls carry their resource ids.
#include "platform/win/qt/QtWindow.h"
#include "setup/scope/Acquisition.h"
#include "setup/scope/CaptureFiles.h"
#include "setup/scope/CoreScopeDrive.h"
#include "setup/scope/ScopeModel.h"
#include "setup/scope/ScopePlugin.h"
#include "setup/scope/ScopeWindow.h"
#include "setup/scope/ui/ScopeMenus.h"
#include "setup/ui/CommandRouting.h"
#include "setup/ui/WindowSlots.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <string>

class NvGridOfItems;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QContextMenuEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabBar;
class QTimer;
class ScopeGraphPage;

// The window's own commands; the graph's (print, the context menus' and
// the zoom buttons') are those of ScopeMenus.h.
inline constexpr int kCmdSaveCapture = 32818;
inline constexpr int kCmdLoadCapture = 32819;
inline constexpr int kCmdSaveSettingsAs = 32850;
inline constexpr int kCmdLoadSettingsFrom = 32851;
inline constexpr int kCmdRecordTraces = 32934;

// The registry value written on close: section and key.
inline constexpr const char* kScopeRegistrySection = "OSCILLOSCOPE";
inline constexpr const char* kScopeRegistryKey = "Config";

class COsciloWnd : public QWidget, public win::qt::QtWindow, public scope::ScopeWindow, public CommandTarget {
public:
    explicit COsciloWnd(int drive, QWidget* parent = nullptr);
    ~COsciloWnd() override;

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;
    bool OnCommand(int id) override;
    std::optional<CommandUpdate> OnUpdateCommand(int id) override;

    scope::ScopeModel& Model() { return *model_; }
    scope::Acquisition& Acq() { return *acquisition_; }
    scope::TraceRecording& Recording() { return recording_; }
    ScopeGraphPage& Graph() { return *page_; }
    const std::string& SettingsPath() const { return settingsPath_; }
    int TabPage() const { return tabPage_; }
    int ActiveCursor() const { return activeCursor_; }
    bool PluginLoaded() const { return plugin_.IsLoaded(); }

    // The user's actions, as the controls run them.
    void ChooseChannel(int channel);
    void SetUpDigitalChannels(int selected);
    void ChooseFreeTimeBase();
    void SelectTab(int page);
    // The context menu of a screen point: which menu, and the state it shows.
    scope::MenuHit MenuAt(QPoint screenPoint);
    scope::MenuContext CurrentMenuContext();
    std::vector<scope::SampleOptionEntry> SampleOptions();

    // ---- scope::ScopeGraph, handed on to the page ----
    void SetTimeBase(double period, double timePerDivision, int triggerSample) override;
    void SetCursorPosition(int cursor, int sample, bool show) override;
    int GetCursorPosition(int cursor) override;
    void SetTraceData(int index, bool analogue, const scope::TraceData* data) override;
    void ShowTrace(int index, bool show, bool analogue) override;
    void SetTraceOffset(int index, double level) override;
    void RedrawAll() override;
    void ClearGraph() override;
    void SetStatusText(const std::string& text) override;
    std::string GetStatusText() override;
    void LoadColors(const std::string& path) override;
    bool SaveColors(const std::string& path) override;
    uint32_t GetTraceColor(int index, bool analogue) override;
    void SetTraceColor(int index, uint32_t rgb, bool analogue) override;

    // ---- scope::ScopeWindow ----
    void ShowCursorReadout(int cursor, int sample) override;
    void ResetReadouts() override;
    void EnableCursorControls() override;
    void SetUiState(int state) override;
    void RefreshControls() override;
    void SetStepTimer(bool run) override;
    int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) override;
    std::string Text(int table, int index) override;
    std::string String(int id) override;
    std::string GridRowText(int row) override;
    void BindGridRow(int row, const std::string& name, int set) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    void InitialUpdate();
    void SetTexts();
    void SetButtonImages();
    void OnAppNotify(uint32_t code, win::LPARAM lParam);
    void ResetUiFlags();
    void StartReadingOrReady();
    void ShowDigitalLabels();
    void ShowFrameColours();
    void ApplyTypedScale(int channel);
    void OnScaleSpin(int channel, int value);
    void OnShiftSpin(int channel, int value);
    void OnTriggerLevelSpin(int value);
    void OnTimeDivSpin(int value);
    void OnCursorSpin(int value);
    void OnScrollSpin(int value);
    void OnCursorButton(int which);
    void OnCursorsToggle();
    void OnActiveCursor(int cursor);
    void OnTriggerSource(int index);
    void RestartAcquisition();
    void OnStepTimer();
    bool LabelClicksAllowed() const;
    void SaveCaptureFile();
    void LoadCaptureFile();
    void SaveSettingsAs();
    void LoadSettingsFrom();
    void RecordTraces();
    void WriteRegistryValue();
    bool RunGraphCommand(int id);
    void AutoScale();
    void PrintView();

    const int drive_;
    DocumentSlotGuard slot_;
    scope::CoreScopeDrive coreDrive_;
    std::unique_ptr<scope::ScopeDrive> ioDrive_;
    // Notifications that came while a tick waited on the drive, run after it.
    std::vector<std::pair<win::WPARAM, win::LPARAM>> deferred_;
    bool inTick_ = false;
    std::vector<int> heldCommands_;  // commands chosen during a tick
    scope::ScopePlugin plugin_;
    scope::TraceRecording recording_;
    std::unique_ptr<scope::ScopeModel> model_;
    std::unique_ptr<scope::Acquisition> acquisition_;
    ScopeGraphPage* page_ = nullptr;
    QTimer* stepTimer_ = nullptr;
    std::string settingsPath_;
    std::string capturePath_;  // the last file of the capture commands
    int tabPage_ = 0;
    int activeCursor_ = 0;
    int cursorStep_ = 1;
    qint64 lastCursorStep_ = -1;
    int uiState_ = scope::kUiOffline;
    scope::ControlEnables enables_;
    bool filling_ = false;
    bool initialised_ = false;

    QTabBar* tabs_ = nullptr;
    NvGridOfItems* grid_ = nullptr;
    std::array<QFrame*, 2> frames_{};
    QFrame* digitalFrame_ = nullptr;
    QFrame* triggerArea_ = nullptr;
    std::array<QLabel*, 2> names_{};
    std::array<QLineEdit*, 2> scales_{};
    std::array<QLabel*, 2> units_{};
    std::array<QSpinBox*, 2> scaleSpins_{};
    std::array<QSpinBox*, 2> shiftSpins_{};
    std::array<QLabel*, 8> digitalLabels_{};
    QLabel* triggerLabel_ = nullptr;
    QComboBox* triggerSource_ = nullptr;
    QLabel* positionLabel_ = nullptr;
    QLineEdit* position_ = nullptr;
    QSpinBox* positionSpin_ = nullptr;
    QLabel* levelLabel_ = nullptr;
    QLineEdit* level_ = nullptr;
    QSpinBox* levelSpin_ = nullptr;
    std::array<QPushButton*, 3> triggerButtons_{};
    QLabel* timeDivLabel_ = nullptr;
    QLabel* timeDiv_ = nullptr;
    QSpinBox* timeDivSpin_ = nullptr;
    QSpinBox* scrollSpin_ = nullptr;
    QSpinBox* cursorSpin_ = nullptr;
    std::array<QLabel*, 2> readout1_{};  // channel 1 at cursors 1 and 2
    std::array<QLabel*, 2> readout2_{};  // channel 2
    std::array<QLabel*, 2> times_{};
    QLabel* delta_ = nullptr;
    QPushButton* cursorsButton_ = nullptr;
    std::array<QPushButton*, 3> cursorMoves_{};  // start, end, centre
    std::array<QRadioButton*, 2> cursorRadios_{};
    std::array<QRadioButton*, 4> zooms_{};
    QPushButton* continuous_ = nullptr;
    QPushButton* single_ = nullptr;
};
