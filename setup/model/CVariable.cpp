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
        return IsListedOrFits(*value);
    }
    if (*value < INT64_C(-2147483648) || *value > INT64_C(4294967295))
        return false;
    return WithinLimits(*value);
}

std::string CVVariable::GetEnumTextOfValue(const std::string& valueText) const
{
    return m_Listed.TextAt(m_Listed.Find(TextToRaw(valueText, false)));
}

// ---- CSVariable ------------------------------------------------------------

CSVariable::CSVariable(const DataFields& fields) : CVariable(Fixed(fields, 1)) {}

std::string CSVariable::GetValueText(const std::string& value, bool) const
{
    return value;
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
