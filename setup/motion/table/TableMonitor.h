#pragma once
// The table editor's execution monitor and control panel without widgets.
// While the monitor runs, a 200 ms timer reads one of nine drive variables
// per tick into the monitor grid and colours the row of the executing
// block; the panel beside it writes the drive's run and jog variables.
// Which panel controls are usable follows the rule word LP48. Every drive
// access goes through TableMonitorServices, which report their failures.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

// Controls of form 145.
inline constexpr int kIdBlockGrid = 1053;
inline constexpr int kIdMonitorGrid = 1056;
inline constexpr int kIdStartButton = 1054;      // pulse LV15
inline constexpr int kIdStopButton = 1055;       // pulse LV16
inline constexpr int kIdResetButton = 1057;      // pulse LV17
inline constexpr int kIdHomingButton = 1058;     // command PC148
inline constexpr int kIdCycleButton = 1059;      // PC150 0 <-> 3
inline constexpr int kIdJogPlusButton = 1060;    // hold or step LV20
inline constexpr int kIdJogMinusButton = 1061;   // hold or step LV21
inline constexpr int kIdManualRadio = 1089;      // LV13 = 0
inline constexpr int kIdAutomaticRadio = 1090;   // LV13 = 1
inline constexpr int kIdContinuousRadio = 1078;  // LV14 = 0
inline constexpr int kIdBlockByBlockRadio = 1077;  // LV14 = 1
inline constexpr int kIdHoldRadio = 1092;        // LV19 = 0
inline constexpr int kIdStepRadio = 1093;        // LV19 = 1
inline constexpr int kIdStartBlockEdit = 1079;   // RG4
inline constexpr int kIdStartBlockLabel = 1080;
inline constexpr int kIdPiecesEdit = 1083;       // RG1
inline constexpr int kIdPiecesLabel = 1082;
inline constexpr int kIdOverrideEdit = 1084;     // LP22
inline constexpr int kIdOverrideLabel = 1088;
inline constexpr int kIdCyclesEdit = 1086;       // LP23
inline constexpr int kIdCyclesLabel = 1087;
inline constexpr int kIdPanelFrame = 1081;
inline constexpr int kIdModeFrame = 1091;

inline constexpr int kMonitorTimerId = 129;
inline constexpr uint32_t kMonitorTickMs = 200;
// Between the 1 and the 0 of a pulse button.
inline constexpr uint32_t kPulseMs = 10;

// The monitor grid: 5 rows of label, value, label, value.
inline constexpr int kMonitorRows = 5;
inline constexpr int kMonitorColumns = 4;
// Heading of a column; fixed label of a cell of column 0 or 2 ("" none).
std::string MonitorHeading(int column);
std::string MonitorLabel(int row, int column);
// Row 3, column 3 (RG2, the pieces made) is the only cell the user edits.
inline constexpr int kPiecesRow = 3;
inline constexpr int kPiecesColumn = 3;

// The variable read at step 0-8 of the cycle, and its cell.
struct MonitorStep {
    const char* variable;
    int row;
    int column;
};
inline constexpr int kMonitorSteps = 9;
MonitorStep MonitorStepAt(int step);

// How the panel of controls ids shows: visible, enabled, checked.
struct PanelControl {
    bool visible = false;
    bool enabled = false;
    bool checked = false;
};
struct PanelView {
    std::map<int, PanelControl> controls;
    // The texts of the edits 1079, 1083, 1084, 1086.
    std::map<int, std::string> editTexts;
};

// The enable rule of one control, by the rule word, the panel shown (LV13)
// and whether PC150 may be used.
bool PanelControlEnabled(int id, int32_t ruleWord, int panel, bool pc150Allowed);
// PC150 may be used when AP1 is 5 and LP48 allows it.
bool IsPc150Allowed(int32_t ruleWord, int32_t ip14, int32_t ap1);

struct TableMonitorServices {
    // 0 when done; failures are reported to the user by the service.
    std::function<int(const std::string& name, std::string& value)> readVar;
    std::function<int(const std::string& name, const std::string& value)> writeVar;
    std::function<bool(const std::string& command)> runCommand;
    std::function<void(uint32_t ms)> wait;
    // Timer 129 every kMonitorTickMs (true) or killed (false).
    std::function<void(bool run)> timer;
    // The block grid's alarm colouring of a row 0-127.
    std::function<void(int row, bool alarm)> rowAlarm;
    // A value cell of the monitor grid got a new text.
    std::function<void(int row, int column, const std::string& text)> monitorCell;
    // Panel() changed: show it and arrange the controls again.
    std::function<void()> panelChanged;
};

// What the descriptor copy gives at APPN_VALUESREAD.
struct PanelRuleInput {
    bool hasGroups = false;
    // LP48 read by its data type (base-2 digits for a bit field); empty when
    // the descriptor lacks it or its text is no number.
    std::optional<int32_t> ruleWord;
    bool hasRuleWord = false;  // the descriptor holds LP48
    int32_t ip14 = 0;          // 0 when missing
    int32_t ap1 = 0;
};

class TableMonitor {
public:
    explicit TableMonitor(TableMonitorServices services);

    bool Running() const { return running_; }
    bool Paused() const { return paused_; }
    int ExecutingRow() const { return executingRow_; }
    int Step() const { return step_; }
    int32_t RuleWord() const { return ruleWord_; }
    int PanelIndex() const { return panel_; }
    bool Pc150Allowed() const { return pc150Allowed_; }

    // Command 32958: on or off. On reads the panel's variables first; a
    // failed read leaves it off.
    void Toggle();
    // Timer 129. A tick while one runs (inside a box) does nothing. A failed
    // read stops the monitor, so a lost link shows one box, not one a tick.
    void Tick();
    void OnGv11Started();
    void OnGv11Done();
    // The view is destroyed: the timer goes.
    void Stop();
    // APPN_VALUESREAD; the caller then shows every block row again.
    void OnValuesRead(const PanelRuleInput& input);

    void PulseButton(int id);
    void RadioClicked(int id);
    // checked: the button's state after the click.
    void HoldClicked(int id, bool checked);
    void CommandButton(int id);
    // Enter with the focus in a control; texts: the four edits as they are.
    // Only the four edits write.
    void EnterPressed(int focusId, const std::map<int, std::string>& texts);
    // The user changed the pieces cell of the monitor grid.
    void PiecesEdited(const std::string& text);

    PanelView Panel() const;
    // The value cells last shown (row, column), "" before the first read.
    const std::string& MonitorValue(int row, int column) const;

private:
    bool Read(const std::string& name, std::string& value) const;
    bool Write(const std::string& name, const std::string& value) const;
    void Start();
    void SwitchOff();
    void ShowPanelValues();
    void Changed() const;
    void FollowExecutingBlock(const std::string& text);
    bool& Checked(int id);

    TableMonitorServices services_;
    bool running_ = false;
    bool paused_ = false;
    bool inTick_ = false;
    int step_ = 0;
    int executingRow_ = -1;
    int32_t ruleWord_ = 0;
    int panel_ = 0;
    int lv14_ = 0;
    int lv19_ = 0;
    // LP22, LP23, RG4, RG1.
    std::array<int32_t, 4> panelValues_{};
    bool pc150Allowed_ = false;
    std::map<int, bool> checked_;
    std::map<int, std::string> editTexts_;
    std::map<int, std::string> boundTexts_;
    std::array<std::array<std::string, kMonitorColumns>, kMonitorRows> values_{};
};
