#include "setup/monitor/AnalogOutputsRules.h"

#include "platform/win/numbers.h"

namespace {

constexpr const char* kNames[4] = {"OP1", "OP2", "OP3", "OP4"};
constexpr int kNumberEdits[2] = {1035, 1037};

}  // namespace

AnalogOutputsPresenter::AnalogOutputsPresenter(bool motionController, std::array<AnalogParameter, 4> parameters,
                                               std::function<std::string(int)> text, AnalogOutputsEffects effects)
    : m_Mc(motionController), m_Parameters(std::move(parameters)), m_Text(std::move(text)),
      m_Effects(std::move(effects))
{
    for (const AnalogParameter& parameter : m_Parameters)
        m_View.setComboShown = m_View.setComboShown || (parameter.present && parameter.hasSets);
}

void AnalogOutputsPresenter::SetSource(int output, int selection, const std::string& text)
{
    m_View.sourceSelection[static_cast<size_t>(output)] = selection;
    m_View.sourceText[static_cast<size_t>(output)] = text;
}

void AnalogOutputsPresenter::SetNumber(int output, long number)
{
    m_View.number[static_cast<size_t>(output)] = number;
}

std::string AnalogOutputsPresenter::AccessName(int index) const
{
    std::string name = kNames[index];
    if (m_Parameters[static_cast<size_t>(index)].hasSets)
        name += "." + std::to_string(m_View.set);
    return name;
}

std::optional<std::string> AnalogOutputsPresenter::FieldText(int index) const
{
    const size_t output = static_cast<size_t>(index % 2);
    if (index >= 2)
        return std::to_string(m_View.number[output]);
    if (!m_Mc)
        return m_View.sourceText[output];
    const int selection = m_View.sourceSelection[output];
    const std::vector<AnalogOption>& options = m_Parameters[static_cast<size_t>(index)].options;
    if (selection < 0 || selection >= static_cast<int>(options.size()))
        return std::nullopt;
    return options[static_cast<size_t>(selection)].value;
}

bool AnalogOutputsPresenter::PutText(int index, const std::string& text)
{
    const AnalogParameter& parameter = m_Parameters[static_cast<size_t>(index)];
    const size_t output = static_cast<size_t>(index % 2);
    if (index >= 2) {
        std::optional<long> number;
        if (parameter.parseNumber)
            number = parameter.parseNumber(text);
        else if (std::optional<int32_t> plain = win::ParseInt(text))
            number = *plain;
        if (!number)
            return false;
        m_View.number[output] = *number;
        return true;
    }
    if (!m_Mc) {
        m_View.sourceText[output] = text;
        return true;
    }
    int selection = -1;
    for (size_t i = 0; i < parameter.options.size(); ++i) {
        if (parameter.options[i].value == text) {
            selection = static_cast<int>(i);
            break;
        }
    }
    m_View.sourceSelection[output] = selection;
    return selection >= 0;
}

void AnalogOutputsPresenter::ShowAll()
{
    for (int index = 0; index < 4; ++index) {
        const AnalogParameter& parameter = m_Parameters[static_cast<size_t>(index)];
        if (parameter.present && parameter.valueOfSet)
            PutText(index, parameter.valueOfSet(m_View.set));
    }
    for (int index = 0; index < 4; ++index)
        m_Applied[static_cast<size_t>(index)] = FieldText(index).value_or(std::string());
}

void AnalogOutputsPresenter::ChooseSet(int set)
{
    m_View.set = set;
    ShowAll();
}

bool AnalogOutputsPresenter::ValidateNumbers()
{
    for (int output = 0; output < 2; ++output) {
        const AnalogParameter& parameter = m_Parameters[static_cast<size_t>(output + 2)];
        const std::string text = std::to_string(m_View.number[static_cast<size_t>(output)]);
        if (!parameter.present || !parameter.validate || parameter.validate(text))
            continue;
        const std::string message = (m_Text ? m_Text(2) : std::string()) + " " + std::to_string(output + 1) +
                                    " : " + (m_Text ? m_Text(5) : std::string()) + parameter.extraText;
        if (m_Effects.refuse)
            m_Effects.refuse(message, kNumberEdits[output]);
        return false;
    }
    return true;
}

void AnalogOutputsPresenter::Store(int index, const std::string& text)
{
    const AnalogParameter& parameter = m_Parameters[static_cast<size_t>(index)];
    if (parameter.store)
        parameter.store(text, m_View.set);
    m_Applied[static_cast<size_t>(index)] = text;
    if (m_Effects.broadcast)
        m_Effects.broadcast();
}

void AnalogOutputsPresenter::Apply(const ToolDriveIo& io)
{
    if (!m_Mc && !ValidateNumbers())
        return;
    for (int index = 0; index < 4; ++index) {
        if (!m_Parameters[static_cast<size_t>(index)].present)
            continue;
        const std::optional<std::string> text = FieldText(index);
        if (!text || *text == m_Applied[static_cast<size_t>(index)])
            continue;
        if (io.write(AccessName(index), *text, true) == 0)
            Store(index, *text);
    }
}

void AnalogOutputsPresenter::Read(const ToolDriveIo& io)
{
    for (int index = 0; index < 4; ++index) {
        if (!m_Parameters[static_cast<size_t>(index)].present)
            continue;
        std::string answer;
        if (io.read(AccessName(index), answer, true) != 0)
            break;
        // An answer the field cannot hold is not stored.
        if (!PutText(index, answer))
            continue;
        if (const std::optional<std::string> text = FieldText(index))
            Store(index, *text);
    }
}

AnalogNotice AnalogOutputsPresenter::Notify(int code, int argument, bool commandClassEnabled) const
{
    switch (code) {
    case 35000:
    case 35001:
        return commandClassEnabled ? AnalogNotice::None : AnalogNotice::Close;
    case 35002:
        return argument == kAnalogOutputsBroadcast ? AnalogNotice::None : AnalogNotice::ShowAll;
    case 35003:
        return AnalogNotice::TextsAgain;
    default:
        return AnalogNotice::None;
    }
}
