#pragma once
// The analogue outputs (dialog 109): the sources OP1/OP2 and the numbers
// OP3/OP4 of the shown parameter set, what Apply writes and what Read stores.
#include "setup/monitor/MonitorToolDrive.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kAnalogOutputsToolSlot = 3;
inline constexpr int kAnalogOutputsBroadcast = 103;  // argument of its own 35002

struct AnalogOption {
    std::string value;  // the listed value text, the item's data
    std::string text;   // value, two blanks and the listed text
};

// What the descriptor says of one of OP1-OP4.
struct AnalogParameter {
    bool present = false;
    bool hasSets = false;
    std::vector<AnalogOption> options;  // sources on motion-controller drives
    // The value text of a set in the descriptor copy, scaled.
    std::function<std::string(int set)> valueOfSet;
    // Stores a value text as the set's value in the descriptor copy.
    std::function<void(const std::string& text, int set)> store;
    // Numbers: the range check, the extra text of its message, and the
    // reading of a text by the item's sign and length (none when it is no
    // number of the item).
    std::function<bool(const std::string&)> validate;
    std::string extraText;
    std::function<std::optional<long>(const std::string&)> parseNumber;
};

struct AnalogOutputsView {
    std::array<int, 2> sourceSelection{-1, -1};  // combos 1048, 1047
    std::array<std::string, 2> sourceText{" ", " "};  // edits 1084, 1082
    std::array<long, 2> number{1, 1};            // edits 1035, 1037
    int set = 0;
    bool setComboShown = false;
};

struct AnalogOutputsEffects {
    std::function<void(const std::string& message, int focusControl)> refuse;  // a number out of range
    std::function<void()> broadcast;                                           // 35002 with 103
};

enum class AnalogNotice { None, Close, ShowAll, TextsAgain };

class AnalogOutputsPresenter {
public:
    // text gives table 12 by index.
    AnalogOutputsPresenter(bool motionController, std::array<AnalogParameter, 4> parameters,
                           std::function<std::string(int)> text, AnalogOutputsEffects effects);

    const AnalogOutputsView& View() const { return m_View; }
    const std::array<std::string, 4>& Applied() const { return m_Applied; }
    bool MotionController() const { return m_Mc; }

    void SetSource(int output, int selection, const std::string& text);
    void SetNumber(int output, long number);

    // The shown set's values of the descriptor copy, made the applied texts.
    void ShowAll();
    void ChooseSet(int set);
    // Writes the fields whose text differs from the applied one; a failed
    // write leaves that field's applied text and does not stop the others.
    void Apply(const ToolDriveIo& io);
    // Reads OP1-OP4 of the shown set into the fields and stores them,
    // stopping at the first failure.
    void Read(const ToolDriveIo& io);
    AnalogNotice Notify(int code, int argument, bool commandClassEnabled) const;

    // The text a field holds for parameter index (0-3); none when a source
    // has no option chosen.
    std::optional<std::string> FieldText(int index) const;
    // The mnemonic written or read for index: ".<set>" added when it has sets.
    std::string AccessName(int index) const;

private:
    bool ValidateNumbers();
    bool PutText(int index, const std::string& text);
    void Store(int index, const std::string& text);

    bool m_Mc;
    std::array<AnalogParameter, 4> m_Parameters;
    std::function<std::string(int)> m_Text;
    AnalogOutputsEffects m_Effects;
    AnalogOutputsView m_View;
    std::array<std::string, 4> m_Applied;
};
