#pragma once
// The digital inputs and outputs (dialog 253): eighteen LEDs over six drive
// variables read one per 200 ms tick, the assignment labels of inputs and
// outputs 1-4, and the switches of the free outputs.
#include "setup/monitor/MonitorToolDrive.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kDigitalIoTimer = 7;
inline constexpr int kDigitalIoPeriodMs = 200;
inline constexpr int kDigitalIoToolSlot = 7;
inline constexpr int kIconOutputOff = 255;
inline constexpr int kIconOutputOn = 256;
// The longest assignment label, name included.
inline constexpr size_t kMaxLabelLength = 31;

inline constexpr std::array<const char*, 6> kDigitalIoVariables = {"BV14", "IV10", "OV10", "OV5", "DV32", "TV100"};
inline constexpr int kPositionOV10 = 2;
inline constexpr int kPositionOV5 = 3;

struct LedBinding {
    int variable;  // read position
    int led;
    uint16_t mask;
    int button = 0;  // the switch of an output, 0 for none
    bool available = false;
    bool state = false;  // an output's remembered state
    bool lit = false;    // the LED
    int buttonIcon = kIconOutputOff;
};
std::vector<LedBinding> DigitalIoBindings();

// An assignment's drive-side text of set 0, none when the parameter is
// missing; the name of an item by group letter, kind (parameter or not) and
// number, none when it does not exist.
using ItemNameLookup = std::function<std::optional<std::string>(char group, bool parameter, int number)>;
struct AssignmentLabel {
    std::string text;
    bool free = false;
};
AssignmentLabel BuildAssignmentLabel(bool input, int number, const std::optional<std::string>& value,
                                     const std::string& freeText, const ItemNameLookup& names);

struct DigitalIoFacts {
    std::array<bool, 6> hasVariable{true, true, true, true, true, true};
    uint32_t hv5 = 1;  // 0: no outputs 3 and 4
    uint32_t hv8 = 1;  // 1: OV5 on its controls
    int paramReadMode = 0;
};

struct DigitalIoGates {
    bool outputs34 = true;  // buttons 1335/1336, LEDs 1331/1332, labels 1317/1318
    bool ov5 = true;        // button 1345, LED 1342, static 1324
    bool bv14Upper = true;  // LEDs 1339/1340, statics 1321/1322
};
DigitalIoGates DigitalIoGatesOf(const DigitalIoFacts& facts);

class DigitalIoPresenter {
public:
    explicit DigitalIoPresenter(DigitalIoFacts facts);

    const std::vector<LedBinding>& Bindings() const { return m_Bindings; }
    const LedBinding* BindingOfLed(int led) const;
    const LedBinding* BindingOfButton(int button) const;
    int ReadPosition() const { return m_Position; }
    bool Paused() const { return m_Paused; }

    // One tick: reads the variable at the read position (passing over those
    // the descriptor lacks) and shows it. A failure is reported once while
    // it lasts on that variable.
    void Tick(const ToolDriveIo& io);
    void Pause() { m_Paused = true; }    // 35013
    void Resume() { m_Paused = false; }  // 35014

    // The assignments of outputs 1-4: free (value "0") outputs may switch.
    void SetOutputFree(int output, bool free);
    // Writes OV10 with the remembered states of the free outputs, output's
    // toggled.
    void ToggleOutput(int output, const ToolDriveIo& io);
    void ToggleOV5(const ToolDriveIo& io);
    // Whether a switch button is enabled at this access level.
    bool SwitchEnabled(int button, int accessLevel) const;

private:
    void ShowVariable(int position, uint16_t value);

    DigitalIoFacts m_Facts;
    std::vector<LedBinding> m_Bindings;
    std::array<bool, 6> m_Failing{};
    int m_Position = 0;
    bool m_Busy = false;
    bool m_Paused = false;
};
