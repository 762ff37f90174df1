#include "setup/monitor/DigitalIoRules.h"

#include "setup/model/Helpers.h"

#include <cctype>

std::vector<LedBinding> DigitalIoBindings()
{
    return {
        {0, 1338, 0x01},         {0, 1337, 0x02},         {0, 1341, 0x04},         {0, 1339, 0x08},
        {0, 1340, 0x10},         {1, 1325, 0x01},         {1, 1326, 0x02},         {1, 1327, 0x04},
        {1, 1328, 0x08},         {2, 1329, 0x01, 1333},   {2, 1330, 0x02, 1334},   {2, 1331, 0x04, 1335},
        {2, 1332, 0x08, 1336},   {3, 1342, 0x01, 1345, true}, {4, 1350, 0x8000},   {4, 1351, 0x4000},
        {4, 1352, 0x2000},       {5, 1353, 0x01},
    };
}

AssignmentLabel BuildAssignmentLabel(bool input, int number, const std::optional<std::string>& value,
                                     const std::string& freeText, const ItemNameLookup& names)
{
    AssignmentLabel label;
    label.text = std::string(input ? "I" : "O") + std::to_string(number) + " = ";
    if (!value) {
        label.text += "?";
        return label;
    }
    const std::string& text = *value;
    if (text == "XV1") {
        label.text += "1";
    } else if (text == "XV2") {
        label.text += "0";
    } else if (text == "0") {
        label.text += freeText;
        label.free = true;
    } else {
        label.text += text;
        std::optional<std::string> name;
        if (text.size() >= 3 && names) {
            int itemNumber = 0;
            bool digits = true;
            for (size_t i = 2; i < text.size(); ++i) {
                if (!std::isdigit(static_cast<unsigned char>(text[i])) || itemNumber > 99999) {
                    digits = false;
                    break;
                }
                itemNumber = itemNumber * 10 + (text[i] - '0');
            }
            if (digits)
                name = names(text[0], text[1] == 'P', itemNumber);
        }
        if (name) {
            label.text += " (";
            const size_t room = label.text.size() < kMaxLabelLength ? kMaxLabelLength - label.text.size() : 0;
            label.text += name->substr(0, room);
            label.text += ")";
        }
    }
    return label;
}

DigitalIoGates DigitalIoGatesOf(const DigitalIoFacts& facts)
{
    DigitalIoGates gates;
    gates.outputs34 = facts.hv5 != 0;
    gates.ov5 = facts.hv8 == 1 && facts.hasVariable[kPositionOV5];
    gates.bv14Upper = facts.paramReadMode != 2;
    return gates;
}

DigitalIoPresenter::DigitalIoPresenter(DigitalIoFacts facts) : m_Facts(facts), m_Bindings(DigitalIoBindings())
{
    for (LedBinding& binding : m_Bindings) {
        if (binding.variable == kPositionOV5)
            binding.available = DigitalIoGatesOf(m_Facts).ov5;
    }
}

const LedBinding* DigitalIoPresenter::BindingOfLed(int led) const
{
    for (const LedBinding& binding : m_Bindings) {
        if (binding.led == led)
            return &binding;
    }
    return nullptr;
}

const LedBinding* DigitalIoPresenter::BindingOfButton(int button) const
{
    for (const LedBinding& binding : m_Bindings) {
        if (binding.button == button && button != 0)
            return &binding;
    }
    return nullptr;
}

void DigitalIoPresenter::Tick(const ToolDriveIo& io)
{
    if (m_Busy || m_Paused)
        return;
    m_Busy = true;
    for (size_t tries = 0; tries < kDigitalIoVariables.size(); ++tries) {
        if (m_Position > 5)
            m_Position = 0;
        const int position = m_Position++;
        if (!m_Facts.hasVariable[static_cast<size_t>(position)])
            continue;
        std::string answer;
        bool& failing = m_Failing[static_cast<size_t>(position)];
        if (io.read(kDigitalIoVariables[static_cast<size_t>(position)], answer, !failing) == 0) {
            failing = false;
            ShowVariable(position, TextToUShort(answer, 10));
        } else {
            failing = true;
        }
        break;
    }
    m_Busy = false;
}

void DigitalIoPresenter::ShowVariable(int position, uint16_t value)
{
    for (LedBinding& binding : m_Bindings) {
        if (binding.variable != position)
            continue;
        binding.lit = (value & binding.mask) != 0;
        // Every read sets the remembered state, so a press after a failed
        // write asks for what the user means.
        binding.state = binding.lit;
        if (binding.button != 0)
            binding.buttonIcon = binding.lit ? kIconOutputOn : kIconOutputOff;
    }
}

void DigitalIoPresenter::SetOutputFree(int output, bool free)
{
    for (LedBinding& binding : m_Bindings) {
        if (binding.button == 1333 + output && binding.variable == kPositionOV10)
            binding.available = free && (output < 2 || DigitalIoGatesOf(m_Facts).outputs34);
    }
}

void DigitalIoPresenter::ToggleOutput(int output, const ToolDriveIo& io)
{
    uint32_t value = 0;
    for (LedBinding& binding : m_Bindings) {
        if (binding.variable != kPositionOV10 || !binding.available)
            continue;
        if (binding.button == 1333 + output)
            binding.state = !binding.state;
        if (binding.state)
            value |= binding.mask;
    }
    io.write("OV10", ULongToText(value, 10), true);
}

void DigitalIoPresenter::ToggleOV5(const ToolDriveIo& io)
{
    for (LedBinding& binding : m_Bindings) {
        if (binding.variable != kPositionOV5 || !binding.available)
            continue;
        binding.state = !binding.state;
        io.write("OV5", binding.state ? "1" : "0", true);
    }
}

bool DigitalIoPresenter::SwitchEnabled(int button, int accessLevel) const
{
    const LedBinding* binding = BindingOfButton(button);
    return binding && binding->available && accessLevel >= 1;
}
