#include "setup/model/CVariable.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/model/Helpers.h"

#include <algorithm>

namespace {

DataFields AsVariable(DataFields fields)
{
    if (fields.kindLetter == 0)
        fields.kindLetter = 'V';
    fields.isIdnValue = false;
    return fields;
}

// The fields a kind's class fixes: data type, unsigned, scale 1, no units.
DataFields Fixed(DataFields fields, uint16_t dataType)
{
    fields.dataType = dataType;
    fields.isSigned = false;
    fields.scale = 1;
    fields.units.clear();
    return fields;
}

}  // namespace

// ---- CVariable -------------------------------------------------------------

CVariable::CVariable(const DataFields& fields) : CData(AsVariable(fields)) {}

std::string CVariable::GetValueText(const std::string&, bool) const
{
    return std::string();
}

std::string CVariable::GetMinText() const
{
    return std::string();
}

std::string CVariable::GetMaxText() const
{
    return std::string();
}

std::string CVariable::GetRangeText(const std::string&) const
{
    return std::string();
}

std::string CVariable::GetExtraText() const
{
    return std::string();
}

bool CVariable::ValidateText(const std::string&) const
{
    return true;
}

void CVariable::SetListedTextsFromLine(const std::string&) {}

void CVariable::SetListedTexts(const std::vector<std::string>&) {}

// ---- CVVariable ------------------------------------------------------------

CVVariable::CVVariable(const DataFields& fields, const std::string& minText, const std::string& maxText)
    : CVariable([&] {
          DataFields f = fields;
          f.dataType = 0;
          return f;
      }())
{
    if (IsNoRangePair(minText, maxText)) {
        SetNoRange(true);
    } else {
        m_Minimum = TextToRaw(minText, false);
        m_Maximum = TextToRaw(maxText, false);
    }
}

std::string CVVariable::GetValueText(const std::string& value, bool toDisplay) const
{
    return ValueToText(TextToRaw(value, !toDisplay), toDisplay);
}

std::string CVVariable::GetMinText() const
{
    return HasNoRange() ? std::string("NOSEN") : ValueToText(m_Minimum, false);
}

std::string CVVariable::GetMaxText() const
{
    return HasNoRange() ? std::string("NOSEN") : ValueToText(m_Maximum, false);
}

std::string CVVariable::GetRangeText(const std::string& axisKindText) const
{
    if (HasNoRange())
        return "NOSEN";
    return "[" + ValueToText(m_Minimum, true) + " -> " + ValueToText(m_Maximum, true) + "]  " +
           GetUnitsText(axisKindText);
}

bool CVVariable::ValidateText(const std::string& text) const
{
    const std::optional<int64_t> value = TextToNumber(text, true);
    if (!value)
        return false;
    // A minus sign must give a negative value on a signed variable.
    const std::string trimmed = win::Trim(text);
    if (IsSigned() && !trimmed.empty() && trimmed[0] == '-' && *value >= 0)
        return false;

    if (HasEnumeratedValues()) {
        const bool listed = m_Listed.Find(static_cast<uint32_t>(*value)) >= 0;
        return listed || FitsLengthAndSign(*value);
    }
    if (*value < INT64_C(-2147483648) || *value > INT64_C(4294967295))
        return false;
    if (HasNoRange())
        return FitsLengthAndSign(*value);
    if (IsSigned())
        return *value >= static_cast<int32_t>(m_Minimum) && *value <= static_cast<int32_t>(m_Maximum);
    return *value >= static_cast<int64_t>(m_Minimum) && *value <= static_cast<int64_t>(m_Maximum);
}

std::string CVVariable::GetEnumValueText(int index) const
{
    return m_Listed.HasIndex(index) ? ValueToText(m_Listed.ValueAt(index), false) : std::string();
}

std::string CVVariable::GetEnumText(int index) const
{
    return m_Listed.TextAt(index);
}

std::string CVVariable::GetEnumTextOfValue(const std::string& valueText) const
{
    return m_Listed.TextAt(m_Listed.Find(TextToRaw(valueText, false)));
}

void CVVariable::SetEnumCount(int count)
{
    m_Listed.SetCount(count);
}

void CVVariable::SetEnumValue(int index, const std::string& valueText)
{
    SetListedNumber(m_Listed, index, TextToRaw(valueText, false), m_Minimum, m_Maximum);
}

void CVVariable::SetEnumValuesFromLine(const std::string& fields)
{
    m_Listed.ValuesFromLine(fields, [this](int i, const std::string& value) { SetEnumValue(i, value); });
}

void CVVariable::SetEnumValuesFromList(const std::vector<std::string>& values)
{
    m_Listed.ValuesFromList(values, [this](int i, const std::string& value) { SetEnumValue(i, value); });
}

void CVVariable::SetEnumTextsFromLine(const std::string& fields)
{
    m_Listed.TextsFromLine(fields);
}

void CVVariable::SetEnumTextsFromList(const std::vector<std::string>& texts)
{
    m_Listed.TextsFromList(texts);
}

// ---- CSVariable ------------------------------------------------------------

CSVariable::CSVariable(const DataFields& fields) : CVariable(Fixed(fields, 1)) {}

std::string CSVariable::GetValueText(const std::string& value, bool) const
{
    return value;
}

std::string CSVariable::GetEnumValueText(int index) const
{
    return m_Listed.ValueAt(index);
}

std::string CSVariable::GetEnumText(int index) const
{
    return m_Listed.TextAt(index);
}

void CSVariable::SetEnumCount(int count)
{
    m_Listed.SetCount(count);
}

void CSVariable::SetEnumValue(int index, const std::string& text)
{
    m_Listed.SetValue(index, text);
}

void CSVariable::SetEnumValuesFromLine(const std::string& fields)
{
    m_Listed.ValuesFromLine(fields, [this](int i, const std::string& value) { m_Listed.SetValue(i, value); });
}

void CSVariable::SetEnumValuesFromList(const std::vector<std::string>& values)
{
    m_Listed.ValuesFromList(values, [this](int i, const std::string& value) { m_Listed.SetValue(i, value); });
}

void CSVariable::SetEnumTextsFromLine(const std::string& fields)
{
    m_Listed.TextsFromLine(fields);
}

void CSVariable::SetEnumTextsFromList(const std::vector<std::string>& texts)
{
    m_Listed.TextsFromList(texts);
}

// ---- CBVariable ------------------------------------------------------------

CBVariable::CBVariable(const DataFields& fields)
    : CVariable([&] {
          DataFields f = Fixed(fields, 2);
          f.hasEnumeratedValues = false;
          return f;
      }())
{
}

std::string CBVariable::GetValueText(const std::string& value, bool toDisplay) const
{
    if (toDisplay)
        return NumberToBinaryText(value, GetBitWidth(), 10);
    return ConvertNumberBase(value, 2, 10);
}

bool CBVariable::ValidateText(const std::string& text) const
{
    return IsBitFieldText(text, GetBitWidth());
}

// ---- CDVariable ------------------------------------------------------------

CDVariable::CDVariable(const DataFields& fields, uint32_t firstNumber, uint32_t secondNumber)
    : CVariable([&] {
          DataFields f = Fixed(fields, 3);
          f.length = 0;
          f.hasEnumeratedValues = false;
          return f;
      }()),
      m_FirstNumber(firstNumber),
      m_SecondNumber(secondNumber)
{
}

std::string CDVariable::GetValueText(const std::string& value, bool) const
{
    return value;
}
