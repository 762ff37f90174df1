#include "setup/model/CHardware.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"

#include <string_view>

namespace {

// Index of HVn.
constexpr int HV(int n)
{
    return n - 1;
}

// Drops the text up to and including its next '-'; a text without one stays.
void NextField(std::string_view& text)
{
    size_t at = text.find('-');
    if (at != std::string_view::npos)
        text.remove_prefix(at + 1);
}

char CharAt(std::string_view text, size_t index)
{
    return index < text.size() ? text[index] : '\0';
}

uint32_t DigitValue(char c)
{
    return c >= '0' && c <= '9' ? static_cast<uint32_t>(c - '0') : 0;
}

}  // namespace

void CHardware::Reset()
{
    m_Values.fill(0);
    m_Values[9] = 2;
}

uint32_t CHardware::GetValue(int index) const
{
    if (index < 0 || index >= kValueCount)
        return 0;
    return m_Values[static_cast<size_t>(index)];
}

std::string CHardware::GetName(int index) const
{
    if (index < 0 || index >= kNamedValueCount)
        return {};
    return "HV" + win::FormatInt(index + 1);
}

void CHardware::SetReference(const std::string& reference)
{
    m_Reference = reference;
    Reset();
    Decode(reference);
}

void CHardware::Decode(const std::string& reference)
{
    std::string trimmed = win::TrimLeft(reference);
    std::string_view r = trimmed;
    std::string_view prefix = r.substr(0, 3);
    auto& v = m_Values;

    if (prefix == "KEL" || prefix == "MRK" || prefix == "HOP")
        v[HV(9)] = 0;
    else if (prefix == "FEP" || prefix == "GAW" || prefix == "WUN")
        v[HV(9)] = 1;
    else
        return;

    if (prefix == "HOP" || prefix == "WUN") {
        NextField(r);
        switch (CharAt(r, 0)) {
        case 'S': v[HV(8)] = 1; v[HV(4)] = 1; break;
        case 'R': v[HV(8)] = 2; v[HV(4)] = 0; break;
        default:  v[HV(8)] = 0; v[HV(4)] = 1; break;
        }
        NextField(r);
        NextField(r);
        std::string_view option = r.substr(0, 2);
        if (option == "A1") {
            v[HV(5)] = 1; v[HV(6)] = 0;
        } else if (option == "D1") {
            v[HV(5)] = 2; v[HV(6)] = 1;
        } else if (option == "D2") {
            v[HV(5)] = 2; v[HV(6)] = 2;
        } else {
            v[HV(5)] = 0;
        }
        NextField(r);
    } else {
        NextField(r);
        char kind = CharAt(r, 0);
        if (kind == 'S') {
            v[HV(8)] = 1;
            if (CharAt(r, 1) == '0') {
                v[HV(5)] = 0;
            } else if (CharAt(r, 1) == 'I') {
                v[HV(5)] = 1; v[HV(6)] = 0;
            }
        } else if (kind == 'A') {
            v[HV(8)] = 0; v[HV(5)] = 1; v[HV(6)] = 0;
        } else {
            v[HV(8)] = 0;
        }
        v[HV(4)] = 1;
        NextField(r);
    }
    v[HV(2)] = DigitValue(CharAt(r, 0));
    v[HV(3)] = 1;
}

float CHardware::GetRatedCurrent(int mode) const
{
    double hv1 = m_Values[HV(1)];
    return static_cast<float>(mode == 1 ? hv1 * 5.0 : hv1 / 0.18384769);
}
