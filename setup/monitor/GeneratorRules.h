#pragma once
// The signal generator's three dialogs (364 for motion controllers, 104 for
// versions below V04.01, 285 from it on) over one presenter: the fields of
// WV1-WV9, their checks and writes, and each dialog's run control.
//
// Option lists carry the listed value as item data: reading selects the
// option of the value read, writing sends the selected option's value,
// never its position.
#include "setup/monitor/MonitorToolDrive.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

enum class GeneratorVariant {
    V5,       // dialog 364
    Classic,  // dialog 104: apply, stop and read buttons
    V4,       // dialog 285: started and stopped through WV8
};

struct GeneratorOption {
    std::string text;
    int value = 0;
};

// What the descriptor says of one generator variable.
struct GeneratorVariable {
    bool present = false;
    std::function<bool(const std::string&)> validate;  // the variable's range check
    std::string extraText;
    std::vector<GeneratorOption> options;  // option-list variables
};
using GeneratorVariables = std::map<std::string, GeneratorVariable>;

// One field of a dialog: its control, its variable and, for a number, the
// code of its check (the index of its message in table 13).
struct GeneratorField {
    int control;
    const char* mnemonic;
    bool optionList;
    int code;  // 0 for option lists
};
const std::vector<GeneratorField>& GeneratorFields(GeneratorVariant kind);

inline constexpr int kGeneratorValid = 1;
inline constexpr int kGeneratorToolSlot = 2;
// The signal type (WV1) whose WV2 is not range-checked, and the one that
// enables WV6.
inline constexpr int kSignalTypeFree = 3;
inline constexpr int kSignalTypeWithWidth = 1;

struct GeneratorEffects {
    std::function<void(const std::string& message)> showMessage;  // captioned text 0 of table 13
    std::function<void(int control)> selectAll;                   // the whole text of an edit selected
};

struct GeneratorView {
    std::map<int, int> selections;       // combo control: selected position, -1 none
    std::map<int, std::string> numbers;  // edit control: text
    std::map<int, bool> enabled;         // control (and label): enabled
    int runIcon = 0;        // V4 OK button, 205 running, 206 stopped; Classic apply button 184/206
    bool stopShown = true;  // Classic button 1177
    int runValue = 0;       // V4: the last WV8 value
};

enum class GeneratorNotice { None, Close, ReadAgain, TextsAgain };

class GeneratorPresenter {
public:
    // text gives the texts of table 13 by index.
    GeneratorPresenter(GeneratorVariant kind, GeneratorVariables variables, std::function<std::string(int)> text,
                       GeneratorEffects effects);

    GeneratorVariant Kind() const { return m_Kind; }
    const GeneratorView& View() const { return m_View; }
    const GeneratorVariables& Variables() const { return m_Variables; }

    // The fields as the user left them.
    void SetSelection(int control, int position);
    void SetNumber(int control, const std::string& text);

    // The first reading (and, Classic, its read button): reads in the
    // dialog's order, stopping at the first failure.
    void ReadValues(const ToolDriveIo& io);
    // V5 and V4: a field loses the focus. A combo writes its value; an edit
    // is checked against its own variable and written only when valid.
    void LeaveField(int control, const ToolDriveIo& io);
    // A selection change of combo 1025.
    void SelectSignal(int position);

    // V4: the OK button (start or stop), after the field left was written.
    void PressRun(const ToolDriveIo& io);
    // V5 button 1045 and Classic button 1177.
    void Stop(const ToolDriveIo& io);
    // Classic button 1178: checks WV3 and WV2, then writes the fields that
    // differ from their values last applied, in the order WV4, WV1, WV2, WV3,
    // stopping at the first failure.
    void Apply(const ToolDriveIo& io);

    GeneratorNotice Notify(int code, bool commandClassEnabled) const;

    // The whole chain of checks (V5 and V4: WV3, WV2, WV9, WV7, WV6);
    // kGeneratorValid or the code of the first field that fails.
    int Validate(bool signalException) const;
    std::string MessageOf(int code) const;

private:
    const GeneratorField* FieldOf(int control) const;
    const GeneratorField* FieldOfMnemonic(const std::string& mnemonic) const;
    std::optional<int> CurrentValue(const GeneratorField& field) const;
    bool FieldValid(const GeneratorField& field, bool signalException) const;
    int SignalValue() const;
    void SetFieldValue(const GeneratorField& field, int value);
    bool WriteField(const GeneratorField& field, const ToolDriveIo& io);
    void SignalTypeRule();
    void SetRunState(int value);
    void ClassicRunLook();

    GeneratorVariant m_Kind;
    GeneratorVariables m_Variables;
    std::function<std::string(int)> m_Text;
    GeneratorEffects m_Effects;
    GeneratorView m_View;
    std::map<std::string, int> m_Applied;  // Classic
};
