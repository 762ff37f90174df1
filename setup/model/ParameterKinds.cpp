#include "setup/model/ParameterKinds.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"
#include "setup/model/Helpers.h"

#include <algorithm>

namespace {

DataFields Fixed(DataFields fields, uint16_t dataType)
{
    fields.dataType = dataType;
    fields.scale = 1;
    fields.isSigned = false;
    return fields;
}

// As "%u" reads a text: blanks, an optional sign, then at least one digit.
bool BeginsWithNumber(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size() && win::IsBlank(text[pos]))
        ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    return pos < text.size() && text[pos] >= '0' && text[pos] <= '9';
}

}  // namespace

// ---- CVParameter -----------------------------------------------------------

CVParameter::CVParameter(const DataFields& fields, bool hasSets, bool savedInParTable, const std::string& minText,
                         const std::string& maxText, const std::string& valueText,
                         const std::string& secondValueText)
    : CParametro(fields, hasSets, savedInParTable)
{
    if (IsNoRangePair(minText, maxText)) {
        SetNoRange(true);
    } else {
        m_Minimum = TextToRaw(minText, false);
        m_Maximum = TextToRaw(maxText, false);
    }
    m_Sets.Fill(TextToRaw(valueText, false), TextToRaw(secondValueText, false));
}

std::string CVParameter::ValueText(uint32_t raw, bool has, bool scaled) const
{
    return has ? ValueToText(raw, scaled) : std::string("-");
}

std::string CVParameter::GetValueText(bool scaled, int set) const
{
    const int i = ReadIndex(set);
    return ValueText(m_Sets.Raw(i, false), m_Sets.Has(i, false), scaled);
}

std::string CVParameter::GetSecondValueText(bool scaled, int set) const
{
    const int i = ReadIndex(set);
    return ValueText(m_Sets.Raw(i, true), m_Sets.Has(i, true), scaled);
}

std::string CVParameter::GetMinText() const
{
    return ValueToText(m_Minimum, false);
}

std::string CVParameter::GetMaxText() const
{
    return ValueToText(m_Maximum, false);
}

std::string CVParameter::GetRangeText(const std::string& axisKindText) const
{
    if (HasNoRange())
        return "NOSEN";
    return "[" + ValueToText(m_Minimum, true) + " -> " + ValueToText(m_Maximum, true) + "]  " +
           GetUnitsText(axisKindText);
}

std::string CVParameter::GetExtraText() const
{
    return std::string();
}

void CVParameter::Store(const std::string& text, bool scaled, int set, bool second)
{
    const int i = WriteIndex(set);
    if (i >= 0)
        m_Sets.Store(i, second, text, [&](const std::string& t) { return TextToRaw(t, scaled); });
}

void CVParameter::SetValueText(const std::string& text, bool scaled, int set)
{
    Store(text, scaled, set, false);
}

void CVParameter::SetSecondValueText(const std::string& text, bool scaled, int set)
{
    Store(text, scaled, set, true);
}

int CVParameter::SetNumberOfSets(int count)
{
    const int sets = ClampSetCount(count);
    m_Sets.CopyFirstSet(GetNumberOfSets(), sets);
    SetNumberOfSetsField(sets);
    return sets;
}

bool CVParameter::ValidateText(const std::string& text) const
{
    if (HasEnumeratedValues()) {
        const std::optional<int64_t> value = TextToNumber(text, false);
        if (!value)
            return false;
        return IsListedOrFits(*value);
    }
    const std::optional<int64_t> value = TextToNumber(text, true);
    if (!value)
        return false;
    return WithinLimits(*value);
}

bool CVParameter::ValidateRawText(const std::string& text) const
{
    if (text == "-")
        return true;
    const std::optional<int64_t> value = TextToNumber(text, false);
    if (!value || !FitsLengthAndSign(*value))
        return false;
    return HasEnumeratedValues() ? IsListedOrFits(*value) : WithinLimits(*value);
}

void CVParameter::WriteTableLines(win::TextWriter& file, char groupLetter, bool annotated) const
{
    WriteTableText(file, groupLetter, annotated);
}

std::string CVParameter::TableValue(int set) const
{
    return ValueText(m_Sets.Raw(set, false), m_Sets.Has(set, false), false);
}

std::string CVParameter::TableAnnotation(int set) const
{
    std::string text = " (";
    text += HasEnumeratedValues() ? GetEnumTextOfSet(set) : GetValueText(true, set);
    const std::string units = GetUnits();
    if (!units.empty())
        text += " " + units;
    return text + ")";
}

int CVParameter::FindEnumValue(const std::string& valueText) const
{
    if (!BeginsWithNumber(valueText))
        return -1;
    return m_Listed.Find(win::LeadingUnsigned(valueText));
}

std::string CVParameter::EnumTextOf(uint32_t raw, bool has) const
{
    if (const int index = has ? m_Listed.Find(raw) : -1; index >= 0)
        return m_Listed.TextAt(index);
    return ValueText(raw, has, true);
}

std::string CVParameter::GetEnumTextOfSet(int set) const
{
    const int i = ReadIndex(set);
    return EnumTextOf(m_Sets.Raw(i, false), m_Sets.Has(i, false));
}

// ---- CSParameter -----------------------------------------------------------

CSParameter::CSParameter(const DataFields& fields, bool hasSets, const std::string& valueText,
                         const std::string& secondValueText)
    : CParametro(Fixed(fields, 1), hasSets, false)
{
    m_Values.fill(valueText);
    m_SecondValues.fill(secondValueText);
}

std::string CSParameter::GetValueText(bool, int set) const
{
    return m_Values[ReadIndex(set)];
}

std::string CSParameter::GetSecondValueText(bool, int set) const
{
    return m_SecondValues[ReadIndex(set)];
}

void CSParameter::SetValueText(const std::string& text, bool, int set)
{
    const int i = WriteIndex(set);
    if (i >= 0)
        m_Values[i] = text;
}

void CSParameter::SetSecondValueText(const std::string& text, bool, int set)
{
    const int i = WriteIndex(set);
    if (i >= 0)
        m_SecondValues[i] = text;
}

int CSParameter::SetNumberOfSets(int count)
{
    const int sets = ClampSetCount(count);
    for (int i = GetNumberOfSets(); i < sets; ++i)
        m_Values[i] = m_Values[0];
    SetNumberOfSetsField(sets);
    return sets;
}

bool CSParameter::ValidateText(const std::string&) const
{
    return true;
}

void CSParameter::WriteTableLines(win::TextWriter& file, char groupLetter, bool annotated) const
{
    WriteTableText(file, groupLetter, annotated);
}

std::string CSParameter::TableValue(int set) const
{
    return m_Values[set];
}

// ---- CBParameter -----------------------------------------------------------

CBParameter::CBParameter(const DataFields& fields, bool hasSets, const std::vector<std::string>& bitNames,
                         const std::string& valueText, const std::string& secondValueText)
    : CParametro(Fixed(fields, 2), hasSets, false), m_BitNames(bitNames)
{
    m_Sets.Fill(TextToRaw(valueText, false), TextToRaw(secondValueText, false));
}

std::string CBParameter::ValueText(uint32_t raw, bool has, bool binary) const
{
    if (!has)
        return "-";
    const std::string decimal = win::FormatUnsigned(raw);
    return binary ? FormatBits(decimal, true) : decimal;
}

std::string CBParameter::GetValueText(bool binary, int set) const
{
    const int i = ReadIndex(set);
    return ValueText(m_Sets.Raw(i, false), m_Sets.Has(i, false), binary);
}

std::string CBParameter::GetSecondValueText(bool binary, int set) const
{
    const int i = ReadIndex(set);
    return ValueText(m_Sets.Raw(i, true), m_Sets.Has(i, true), binary);
}

void CBParameter::Store(const std::string& text, bool binary, int set, bool second)
{
    const int i = WriteIndex(set);
    if (i >= 0)
        m_Sets.Store(i, second, text, [&](const std::string& t) {
            return binary ? TextToRaw(FormatBits(t, false), true) : TextToRaw(t, false);
        });
}

void CBParameter::SetValueText(const std::string& text, bool binary, int set)
{
    Store(text, binary, set, false);
}

void CBParameter::SetSecondValueText(const std::string& text, bool binary, int set)
{
    Store(text, binary, set, true);
}

int CBParameter::SetNumberOfSets(int count)
{
    const int sets = ClampSetCount(count);
    m_Sets.CopyFirstSet(GetNumberOfSets(), sets);
    SetNumberOfSetsField(sets);
    return sets;
}

bool CBParameter::ValidateText(const std::string& text) const
{
    return IsBitFieldText(text, GetBitWidth());
}

bool CBParameter::ValidateRawText(const std::string& text) const
{
    return text == "-" || TextToValue(text, nullptr, false) == 0;
}

bool CBParameter::GetBitName(int bit, std::string* out) const
{
    if (bit < 0 || bit >= GetBitNameCount())
        return false;
    if (out != nullptr)
        *out = m_BitNames[static_cast<size_t>(bit)];
    return true;
}

bool CBParameter::GetMaxValue(uint32_t* out) const
{
    const size_t names = m_BitNames.size();
    const uint32_t value = names >= 32 ? UINT32_MAX : (uint32_t{1} << names) - 1;
    if (out != nullptr)
        *out = value;
    return true;
}

std::string CBParameter::FormatBits(const std::string& value, bool fixedWidth) const
{
    if (fixedWidth)
        return NumberToBinaryText(value, GetBitWidth(), 10);
    return ConvertNumberBase(value, 2, 10);
}
