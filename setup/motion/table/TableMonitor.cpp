#include "setup/motion/table/TableMonitor.h"

#include "platform/win/numbers.h"

#include <initializer_list>

namespace {

constexpr MonitorStep kSteps[kMonitorSteps] = {
    {"RG3", 0, 1},   {"LV35", 1, 1}, {"LV36", 2, 1}, {"PV51", 3, 1}, {"LV158", 0, 3},
    {"LV159", 1, 3}, {"PV189", 2, 3}, {"RG2", 3, 3}, {"PV53", 4, 1},
};

constexpr const char* kLabels[kMonitorRows][2] = {
    {"Execution block(RG3):", "Target position(LV158)"},
    {"Block travel distance(LV35)", "Positioning velocity(LV159)"},
    {"Block covered distance(LV36)", "Following error(PV189)"},
    {"Absolute position(PV51)", "Piezas fabricadas (RG2)"},
    {"Absolute position FB2(PV53)", ""},
};

// Indexes of the panel values.
constexpr int kOverride = 0;  // LP22
constexpr int kCycles = 1;    // LP23
constexpr int kStartBlock = 2;  // RG4
constexpr int kPieces = 3;    // RG1

// The edits and the variables they write.
struct PanelEdit {
    int id;
    const char* variable;
    int value;  // index of panelValues_
};
constexpr PanelEdit kEdits[] = {
    {kIdPiecesEdit, "RG1", kPieces},
    {kIdStartBlockEdit, "RG4", kStartBlock},
    {kIdOverrideEdit, "LP22", kOverride},
    {kIdCyclesEdit, "LP23", kCycles},
};

constexpr int kButtons[] = {kIdStartButton, kIdStopButton,     kIdResetButton,   kIdHomingButton,
                            kIdCycleButton, kIdJogPlusButton, kIdJogMinusButton};
constexpr int kPanel0Only[] = {kIdContinuousRadio, kIdBlockByBlockRadio, kIdStartBlockEdit,
                               kIdStartBlockLabel, kIdPiecesEdit,        kIdPiecesLabel};
constexpr int kPanel1Only[] = {kIdHoldRadio, kIdStepRadio, kIdOverrideEdit, kIdOverrideLabel, kIdCyclesEdit,
                               kIdCyclesLabel};

bool Bit(int32_t word, int bit)
{
    return (word >> bit & 1) != 0;
}

bool IsOneOf(int id, std::initializer_list<int> ids)
{
    for (int candidate : ids)
        if (candidate == id)
            return true;
    return false;
}

// Enabled with bit 0 set (bit 1 clear); with bit 1 set only by bit n.
bool ByBit(int32_t word, int bit)
{
    if (Bit(word, 1))
        return Bit(word, bit);
    return Bit(word, 0);
}

// Enabled without bit 1; with bit 1 only by bit n.
bool UnlessBit1(int32_t word, int bit)
{
    return Bit(word, 1) ? Bit(word, bit) : true;
}

}  // namespace

std::string MonitorHeading(int column)
{
    if (column < 0 || column >= kMonitorColumns)
        return {};
    return column % 2 == 0 ? "Item" : "Valor";
}

std::string MonitorLabel(int row, int column)
{
    if (row < 0 || row >= kMonitorRows || (column != 0 && column != 2))
        return {};
    return kLabels[row][column / 2];
}

MonitorStep MonitorStepAt(int step)
{
    if (step < 0 || step >= kMonitorSteps)
        return {"", -1, -1};
    return kSteps[step];
}

bool PanelControlEnabled(int id, int32_t word, int panel, bool pc150Allowed)
{
    if (IsOneOf(id, {kIdManualRadio, kIdAutomaticRadio, kIdContinuousRadio, kIdBlockByBlockRadio, kIdHoldRadio,
                     kIdStepRadio}))
        return ByBit(word, 5);
    if (IsOneOf(id, {kIdOverrideEdit, kIdCyclesEdit, kIdOverrideLabel, kIdCyclesLabel}))
        return UnlessBit1(word, 5);
    if (IsOneOf(id, {kIdPiecesEdit, kIdPiecesLabel}))
        return true;
    if (IsOneOf(id, {kIdStartBlockEdit, kIdStartBlockLabel}))
        return ByBit(word, 2);
    if (id == kIdStopButton)
        return ByBit(word, 3);
    if (id == kIdStartButton)
        return panel == 0 && ByBit(word, 3);
    if (id == kIdResetButton)
        return panel == 0 && ByBit(word, 4);
    if (IsOneOf(id, {kIdJogPlusButton, kIdJogMinusButton}))
        return panel == 1 && ByBit(word, 6);
    if (id == kIdHomingButton)
        return ByBit(word, 7);
    if (id == kIdCycleButton)
        return pc150Allowed;
    return true;
}

bool IsPc150Allowed(int32_t word, int32_t ip14, int32_t ap1)
{
    if (ap1 != 5)
        return false;
    const bool bit0 = Bit(word, 0);
    const bool bit1 = Bit(word, 1);
    return (!bit0 && !bit1 && ip14 != 0) || (!bit1 && bit0) || (bit1 && Bit(word, 8));
}

TableMonitor::TableMonitor(TableMonitorServices services) : services_(std::move(services)) {}

bool TableMonitor::Read(const std::string& name, std::string& value) const
{
    return services_.readVar && services_.readVar(name, value) == 0;
}

bool TableMonitor::Write(const std::string& name, const std::string& value) const
{
    return services_.writeVar && services_.writeVar(name, value) == 0;
}

void TableMonitor::Changed() const
{
    if (services_.panelChanged)
        services_.panelChanged();
}

bool& TableMonitor::Checked(int id)
{
    return checked_[id];
}

void TableMonitor::Toggle()
{
    paused_ = false;
    if (running_)
        SwitchOff();
    else
        Start();
}

void TableMonitor::SwitchOff()
{
    running_ = false;
    if (services_.timer)
        services_.timer(false);
    Changed();
}

void TableMonitor::Start()
{
    running_ = true;
    step_ = 0;
    std::string text;
    const auto fail = [this] {
        running_ = false;
        Changed();
    };
    if (!Read("LP48", text))
        return fail();
    if (const std::optional<int32_t> word = win::ScanInt(text))
        ruleWord_ = *word;
    if (!Read("LV13", text))
        return fail();
    if (text == "0" || text == "1")
        panel_ = text == "1";
    if (!Read("LV14", text))
        return fail();
    if (text == "0" || text == "1" || text == "2")
        lv14_ = text[0] - '0';
    if (!Read("LV19", text))
        return fail();
    if (text == "0" || text == "1")
        lv19_ = text == "1";
    for (const auto& [name, index] : {std::pair{"LP22", kOverride}, std::pair{"LP23", kCycles},
                                      std::pair{"RG4", kStartBlock}, std::pair{"RG1", kPieces}}) {
        if (!Read(name, text))
            return fail();
        const std::optional<int32_t> value = win::ScanInt(text);
        if (!value)
            return fail();
        panelValues_[static_cast<size_t>(index)] = *value;
    }
    if (services_.timer)
        services_.timer(true);
    ShowPanelValues();
}

void TableMonitor::ShowPanelValues()
{
    Checked(kIdManualRadio) = panel_ == 0;
    Checked(kIdAutomaticRadio) = panel_ == 1;
    if (lv14_ == 0 || lv14_ == 1) {
        Checked(kIdContinuousRadio) = lv14_ == 0;
        Checked(kIdBlockByBlockRadio) = lv14_ == 1;
    }
    Checked(kIdHoldRadio) = lv19_ == 0;
    Checked(kIdStepRadio) = lv19_ == 1;
    for (const PanelEdit& edit : kEdits)
        editTexts_[edit.id] = win::FormatInt(panelValues_[static_cast<size_t>(edit.value)]);
    Changed();
}

void TableMonitor::Tick()
{
    if (!running_ || inTick_)
        return;
    inTick_ = true;
    const MonitorStep step = kSteps[step_];
    step_ = (step_ + 1) % kMonitorSteps;
    std::string text;
    if (Read(step.variable, text)) {
        values_[static_cast<size_t>(step.row)][static_cast<size_t>(step.column)] = text;
        if (services_.monitorCell)
            services_.monitorCell(step.row, step.column, text);
        if (step.row == 0 && step.column == 1)
            FollowExecutingBlock(text);
    } else {
        SwitchOff();
    }
    inTick_ = false;
}

void TableMonitor::FollowExecutingBlock(const std::string& text)
{
    const std::optional<int32_t> number = win::ScanInt(text);
    if (!number)
        return;
    const int64_t row = static_cast<int64_t>(*number) - 1;
    if (row == executingRow_)
        return;
    const auto alarm = [this](int64_t target, bool on) {
        if (target >= 0 && target < 128 && services_.rowAlarm)
            services_.rowAlarm(static_cast<int>(target), on);
    };
    if (executingRow_ >= 0)
        alarm(executingRow_, false);
    if (*number >= 1) {
        alarm(row, true);
        executingRow_ = static_cast<int>(row);
    } else {
        executingRow_ = -1;
    }
}

void TableMonitor::OnGv11Started()
{
    if (!running_)
        return;
    paused_ = true;
    SwitchOff();
}

void TableMonitor::OnGv11Done()
{
    if (!paused_)
        return;
    paused_ = false;
    if (!running_)
        Start();
}

void TableMonitor::Stop()
{
    if (running_ && services_.timer)
        services_.timer(false);
    running_ = false;
    paused_ = false;
}

void TableMonitor::OnValuesRead(const PanelRuleInput& input)
{
    if (!input.hasGroups || !input.hasRuleWord)
        return;
    if (input.ruleWord)
        ruleWord_ = *input.ruleWord;
    pc150Allowed_ = IsPc150Allowed(ruleWord_, input.ip14, input.ap1);
    Changed();
}

void TableMonitor::PulseButton(int id)
{
    const char* variable = id == kIdStartButton  ? "LV15"
                           : id == kIdStopButton ? "LV16"
                           : id == kIdResetButton ? "LV17"
                                                  : nullptr;
    if (!variable || !Write(variable, "1"))
        return;
    if (services_.wait)
        services_.wait(kPulseMs);
    Write(variable, "0");
}

void TableMonitor::RadioClicked(int id)
{
    struct Pair {
        int zero, one;
        const char* variable;
        int* state;
    };
    const Pair pairs[] = {{kIdManualRadio, kIdAutomaticRadio, "LV13", &panel_},
                          {kIdContinuousRadio, kIdBlockByBlockRadio, "LV14", &lv14_},
                          {kIdHoldRadio, kIdStepRadio, "LV19", &lv19_}};
    for (const Pair& pair : pairs) {
        if (id != pair.zero && id != pair.one)
            continue;
        const int value = id == pair.one ? 1 : 0;
        const bool wasZero = Checked(pair.zero);
        const bool wasOne = Checked(pair.one);
        Checked(pair.zero) = value == 0;
        Checked(pair.one) = value == 1;
        if (Write(pair.variable, value ? "1" : "0")) {
            *pair.state = value;
        } else {
            // Back to what the drive still has.
            Checked(pair.zero) = wasZero;
            Checked(pair.one) = wasOne;
        }
        Changed();
        return;
    }
}

void TableMonitor::HoldClicked(int id, bool checked)
{
    if (id != kIdJogPlusButton && id != kIdJogMinusButton)
        return;
    const bool plus = id == kIdJogPlusButton;
    const char* own = plus ? "LV20" : "LV21";
    const char* other = plus ? "LV21" : "LV20";
    const int otherId = plus ? kIdJogMinusButton : kIdJogPlusButton;
    Checked(id) = checked;
    if (lv19_ == 0) {
        if (checked) {
            if (Write(other, "0")) {
                Checked(otherId) = false;
                if (!Write(own, "1"))
                    Checked(id) = false;
            }
        } else if (!Write(own, "0")) {
            Checked(id) = true;
        }
    } else if (lv19_ == 1 && checked) {
        if (Write(own, "1")) {
            Checked(id) = true;
            if (Write(own, "0"))
                Checked(id) = false;
        }
    }
    Changed();
}

void TableMonitor::CommandButton(int id)
{
    if (id == kIdHomingButton) {
        if (services_.runCommand)
            services_.runCommand("PC148");
        return;
    }
    if (id != kIdCycleButton)
        return;
    std::string state;
    if (!Read("PC150", state))
        return;
    if (state == "0")
        Write("PC150", "3");
    else if (state == "3")
        Write("PC150", "0");
}

void TableMonitor::EnterPressed(int focusId, const std::map<int, std::string>& texts)
{
    for (const PanelEdit& edit : kEdits) {
        if (edit.id != focusId)
            continue;
        const auto text = texts.find(edit.id);
        if (Write(edit.variable, text != texts.end() ? text->second : std::string())) {
            for (const PanelEdit& each : kEdits) {
                const auto shown = texts.find(each.id);
                boundTexts_[each.id] = shown != texts.end() ? shown->second : std::string();
            }
            editTexts_ = boundTexts_;
        } else {
            for (const PanelEdit& each : kEdits)
                editTexts_[each.id] = boundTexts_[each.id];
        }
        Changed();
        return;
    }
}

void TableMonitor::PiecesEdited(const std::string& text)
{
    Write("RG2", text);
}

PanelView TableMonitor::Panel() const
{
    PanelView view;
    const auto checked = [this](int id) {
        const auto found = checked_.find(id);
        return found != checked_.end() && found->second;
    };
    const auto put = [&](int id, bool visible) {
        view.controls[id] = {visible, PanelControlEnabled(id, ruleWord_, panel_, pc150Allowed_), checked(id)};
    };
    for (int id : {kIdManualRadio, kIdAutomaticRadio, kIdPanelFrame, kIdModeFrame})
        put(id, running_);
    for (int id : kButtons)
        put(id, running_);
    for (int id : kPanel0Only)
        put(id, running_ && panel_ == 0);
    for (int id : kPanel1Only)
        put(id, running_ && panel_ == 1);
    view.editTexts = editTexts_;
    return view;
}

const std::string& TableMonitor::MonitorValue(int row, int column) const
{
    static const std::string empty;
    if (row < 0 || row >= kMonitorRows || column < 0 || column >= kMonitorColumns)
        return empty;
    return values_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}
