#include "setup/monitor/GeneratorRules.h"

#include "platform/win/numbers.h"
#include "setup/model/Helpers.h"

namespace {

constexpr int kComboType = 1025;
constexpr int kComboOutput = 1161;
constexpr int kEditWidth = 1030;
constexpr int kLabelWidth = 1117;

}  // namespace

const std::vector<GeneratorField>& GeneratorFields(GeneratorVariant kind)
{
    static const std::vector<GeneratorField> v5 = {
        {kComboOutput, "WV4", true, 0}, {kComboType, "WV1", true, 0}, {1026, "WV3", false, 5},
        {1027, "WV2", false, 6},        {1028, "WV9", false, 10},     {kEditWidth, "WV6", false, 12},
    };
    static const std::vector<GeneratorField> v4 = {
        {kComboType, "WV1", true, 0}, {1026, "WV3", false, 5},  {1027, "WV2", false, 6},
        {1028, "WV9", false, 10},     {1031, "WV7", false, 11}, {kEditWidth, "WV6", false, 12},
    };
    static const std::vector<GeneratorField> classic = {
        {kComboOutput, "WV4", true, 0},
        {kComboType, "WV1", true, 0},
        {1026, "WV3", false, 5},
        {1027, "WV2", false, 6},
    };
    switch (kind) {
    case GeneratorVariant::V5:
        return v5;
    case GeneratorVariant::V4:
        return v4;
    case GeneratorVariant::Classic:
        break;
    }
    return classic;
}

GeneratorPresenter::GeneratorPresenter(GeneratorVariant kind, GeneratorVariables variables,
                                       std::function<std::string(int)> text, GeneratorEffects effects)
    : m_Kind(kind), m_Variables(std::move(variables)), m_Text(std::move(text)), m_Effects(std::move(effects))
{
    for (const GeneratorField& field : GeneratorFields(m_Kind)) {
        if (field.optionList)
            m_View.selections[field.control] = -1;
        else
            m_View.numbers[field.control] = "0";
        m_View.enabled[field.control] = true;
        m_Applied[field.mnemonic] = 0;
    }
    if (m_Kind == GeneratorVariant::V4) {
        for (int control : {1113, 1115, 1118, kLabelWidth})
            m_View.enabled[control] = true;
        SetRunState(0);
    }
    if (m_Kind == GeneratorVariant::Classic)
        ClassicRunLook();
    if (m_Kind != GeneratorVariant::Classic)
        SignalTypeRule();
}

const GeneratorField* GeneratorPresenter::FieldOf(int control) const
{
    for (const GeneratorField& field : GeneratorFields(m_Kind)) {
        if (field.control == control)
            return &field;
    }
    return nullptr;
}

const GeneratorField* GeneratorPresenter::FieldOfMnemonic(const std::string& mnemonic) const
{
    for (const GeneratorField& field : GeneratorFields(m_Kind)) {
        if (mnemonic == field.mnemonic)
            return &field;
    }
    return nullptr;
}

void GeneratorPresenter::SetSelection(int control, int position)
{
    if (m_View.selections.contains(control))
        m_View.selections[control] = position;
}

void GeneratorPresenter::SetNumber(int control, const std::string& text)
{
    if (m_View.numbers.contains(control))
        m_View.numbers[control] = text;
}

std::optional<int> GeneratorPresenter::CurrentValue(const GeneratorField& field) const
{
    if (field.optionList) {
        const int position = m_View.selections.at(field.control);
        auto found = m_Variables.find(field.mnemonic);
        if (position < 0 || found == m_Variables.end() ||
            position >= static_cast<int>(found->second.options.size()))
            return std::nullopt;
        return found->second.options[static_cast<size_t>(position)].value;
    }
    return win::ParseInt(m_View.numbers.at(field.control));
}

int GeneratorPresenter::SignalValue() const
{
    const GeneratorField* type = FieldOf(kComboType);
    if (!type)
        return -1;
    return CurrentValue(*type).value_or(-1);
}

void GeneratorPresenter::SetFieldValue(const GeneratorField& field, int value)
{
    if (!field.optionList) {
        m_View.numbers[field.control] = std::to_string(value);
        return;
    }
    int position = -1;
    auto found = m_Variables.find(field.mnemonic);
    if (found != m_Variables.end()) {
        const std::vector<GeneratorOption>& options = found->second.options;
        for (size_t i = 0; i < options.size(); ++i) {
            if (options[i].value == value) {
                position = static_cast<int>(i);
                break;
            }
        }
    }
    m_View.selections[field.control] = position;
}

bool GeneratorPresenter::FieldValid(const GeneratorField& field, bool signalException) const
{
    if (signalException && std::string(field.mnemonic) == "WV2" && SignalValue() == kSignalTypeFree)
        return true;
    auto found = m_Variables.find(field.mnemonic);
    const std::optional<int> value = CurrentValue(field);
    if (found == m_Variables.end() || !found->second.present || !value)
        return false;
    return !found->second.validate || found->second.validate(std::to_string(*value));
}

int GeneratorPresenter::Validate(bool signalException) const
{
    for (const GeneratorField& field : GeneratorFields(m_Kind)) {
        if (!field.optionList && !FieldValid(field, signalException))
            return field.code;
    }
    return kGeneratorValid;
}

std::string GeneratorPresenter::MessageOf(int code) const
{
    std::string message = m_Text ? m_Text(code) : std::string();
    for (const GeneratorField& field : GeneratorFields(m_Kind)) {
        if (field.code == code) {
            auto found = m_Variables.find(field.mnemonic);
            if (found != m_Variables.end())
                message += found->second.extraText;
        }
    }
    return message;
}

bool GeneratorPresenter::WriteField(const GeneratorField& field, const ToolDriveIo& io)
{
    auto found = m_Variables.find(field.mnemonic);
    const std::optional<int> value = CurrentValue(field);
    if (found == m_Variables.end() || !found->second.present || !value)
        return false;
    return io.write(field.mnemonic, std::to_string(*value), true) == 0;
}

void GeneratorPresenter::ReadValues(const ToolDriveIo& io)
{
    std::vector<std::string> order;
    for (const GeneratorField& field : GeneratorFields(m_Kind))
        order.push_back(field.mnemonic);
    if (m_Kind == GeneratorVariant::Classic)
        order = {"WV4", "WV1", "WV3", "WV2"};
    if (m_Kind == GeneratorVariant::V4)
        order.push_back("WV8");
    for (const std::string& mnemonic : order) {
        auto found = m_Variables.find(mnemonic);
        if (found == m_Variables.end() || !found->second.present)
            continue;  // the drive lacks it: nothing to ask
        std::string answer;
        if (io.read(mnemonic, answer, true) != 0)
            break;
        const int value = TextToInt(answer, 10);
        if (mnemonic == "WV8") {
            SetRunState(value);
            continue;
        }
        const GeneratorField* field = FieldOfMnemonic(mnemonic);
        SetFieldValue(*field, value);
        m_Applied[mnemonic] = value;
        if (mnemonic == "WV1" && m_Kind != GeneratorVariant::Classic)
            SignalTypeRule();
    }
}

void GeneratorPresenter::LeaveField(int control, const ToolDriveIo& io)
{
    const GeneratorField* field = FieldOf(control);
    if (!field || m_Kind == GeneratorVariant::Classic)
        return;
    if (field->optionList) {
        if (control == kComboType)
            SignalTypeRule();
        WriteField(*field, io);
        return;
    }
    if (!FieldValid(*field, true)) {
        // Leaving a field shows the message of the two fields that stay
        // editable while the generator runs; the others only refuse.
        if ((control == 1026 || control == 1028) && m_Effects.showMessage)
            m_Effects.showMessage(MessageOf(field->code));
        if (m_Effects.selectAll)
            m_Effects.selectAll(control);
        return;
    }
    WriteField(*field, io);
}

void GeneratorPresenter::SelectSignal(int position)
{
    SetSelection(kComboType, position);
    if (m_Kind != GeneratorVariant::Classic)
        SignalTypeRule();
}

void GeneratorPresenter::SignalTypeRule()
{
    if (!m_View.numbers.contains(kEditWidth))
        return;
    const bool on = SignalValue() == kSignalTypeWithWidth && (m_Kind != GeneratorVariant::V4 || m_View.runValue == 0);
    m_View.enabled[kEditWidth] = on;
    m_View.enabled[kLabelWidth] = on;
}

void GeneratorPresenter::SetRunState(int value)
{
    m_View.runValue = value;
    m_View.runIcon = value == 0 ? 206 : 205;
    const bool stopped = value == 0;
    for (int control : {kComboType, 1113, 1027, 1115, 1031, 1118})
        m_View.enabled[control] = stopped;
    const bool width = stopped && SignalValue() == kSignalTypeWithWidth;
    m_View.enabled[kEditWidth] = width;
    m_View.enabled[kLabelWidth] = width;
}

void GeneratorPresenter::PressRun(const ToolDriveIo& io)
{
    if (m_Kind != GeneratorVariant::V4)
        return;
    const int run = m_View.runValue;
    if (run == 1) {
        SetRunState(0);
        io.write("WV8", "0", true);
        return;
    }
    const int code = Validate(true);
    if (code != kGeneratorValid) {
        if (m_Effects.showMessage)
            m_Effects.showMessage(MessageOf(code));
        if (m_Effects.selectAll) {
            for (const GeneratorField& field : GeneratorFields(m_Kind)) {
                if (field.code == code)
                    m_Effects.selectAll(field.control);
            }
        }
        return;
    }
    const int next = run == 0 ? 1 : 0;
    SetRunState(next);
    io.write("WV8", std::to_string(next), true);
}

void GeneratorPresenter::Stop(const ToolDriveIo& io)
{
    const GeneratorField* output = FieldOf(kComboOutput);
    if (!output)
        return;
    if (m_Kind == GeneratorVariant::V5) {
        SetFieldValue(*output, 0);
        io.write("WV4", "0", true);
        return;
    }
    if (m_Kind != GeneratorVariant::Classic)
        return;
    if (io.write("WV4", "0", true) != 0)
        return;
    SetFieldValue(*output, 0);
    m_View.numbers[1026] = "0";
    m_Applied["WV4"] = 0;
    m_Applied["WV3"] = 0;
    ClassicRunLook();
}

void GeneratorPresenter::Apply(const ToolDriveIo& io)
{
    if (m_Kind != GeneratorVariant::Classic)
        return;
    const int code = Validate(false);
    if (code != kGeneratorValid) {
        if (m_Effects.showMessage)
            m_Effects.showMessage(MessageOf(code));
        return;
    }
    for (const char* mnemonic : {"WV4", "WV1", "WV2", "WV3"}) {
        const GeneratorField* field = FieldOfMnemonic(mnemonic);
        const std::optional<int> value = CurrentValue(*field);
        if (!value || *value == m_Applied[mnemonic])
            continue;
        if (!WriteField(*field, io))
            break;
        m_Applied[mnemonic] = *value;
    }
    ClassicRunLook();
}

void GeneratorPresenter::ClassicRunLook()
{
    const bool stopped = win::ParseInt(m_View.numbers[1026]).value_or(0) == 0;
    m_View.stopShown = !stopped;
    m_View.runIcon = stopped ? 206 : 184;
}

GeneratorNotice GeneratorPresenter::Notify(int code, bool commandClassEnabled) const
{
    switch (code) {
    case 35000:
    case 35001:
        return commandClassEnabled ? GeneratorNotice::None : GeneratorNotice::Close;
    case 35002:
        return m_Kind == GeneratorVariant::Classic ? GeneratorNotice::None : GeneratorNotice::ReadAgain;
    case 35003:
        return GeneratorNotice::TextsAgain;
    default:
        return GeneratorNotice::None;
    }
}
