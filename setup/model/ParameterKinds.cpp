#include "setup/model/ParameterKinds.h"
#include "setup/model/ListedValues.h"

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
    m_Values.fill(TextToRaw(valueText, false));
    m_SecondValues.fill(TextToRaw(secondValueText, false));
}

std::string CVParameter::ValueText(uint32_t raw, bool has, bool scaled) const
{
    return has ? ValueToText(raw, scaled) : std::string("-");
}

std::string CVParameter::GetValueText(bool scaled, int set) const
{
    const int i = ReadIndex(set);
    return ValueText(m_Values[i], m_HasValue[i], scaled);
}

std::string CVParameter::GetSecondValueText(bool scaled, int set) const
{
    const int i = ReadIndex(set);
    return ValueText(m_SecondValues[i], m_HasSecondValue[i], scaled);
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
    if (i < 0)
        return;
    // "-" is a value not known (a failed read): the set shows "-" again
    // rather than an older value.
    if (text == "-") {
        (second ? m_HasSecondValue : m_HasValue)[i] = false;
        return;
    }
    (second ? m_SecondValues : m_Values)[i] = TextToRaw(text, scaled);
    (second ? m_HasSecondValue : m_HasValue)[i] = true;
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
    for (int i = GetNumberOfSets(); i < sets; ++i) {
        m_Values[i] = m_Values[0];
        m_HasValue[i] = m_HasValue[0];
    }
    SetNumberOfSetsField(sets);
    return sets;
}

bool CVParameter::ValidateText(const std::string& text) const
{
    if (HasEnumeratedValues()) {
        const std::optional<int64_t> value = TextToNumber(text, false);
        if (!value)
            return false;
        const auto raw = static_cast<uint32_t>(*value);
        const bool listed = std::find(m_EnumValues.begin(), m_EnumValues.end(), raw) != m_EnumValues.end();
        return listed || FitsLengthAndSign(*value);
    }
    const std::optional<int64_t> value = TextToNumber(text, true);
    if (!value)
        return false;
    if (HasNoRange())
        return FitsLengthAndSign(*value);
    if (IsSigned())
        return *value >= static_cast<int32_t>(m_Minimum) && *value <= static_cast<int32_t>(m_Maximum);
    return *value >= static_cast<int64_t>(m_Minimum) && *value <= static_cast<int64_t>(m_Maximum);
}

void CVParameter::WriteTableLines(win::TextWriter& file, char groupLetter, bool annotated) const
{
    WriteTableText(file, groupLetter, annotated);
}

std::string CVParameter::TableValue(int set) const
{
    return ValueText(m_Values[set], m_HasValue[set], false);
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

std::string CVParameter::GetEnumValueText(int index) const
{
    if (index < 0 || index >= GetEnumCount())
        return std::string();
    return ValueToText(m_EnumValues[static_cast<size_t>(index)], false);
}

std::string CVParameter::GetEnumText(int index) const
{
    if (index < 0 || index >= GetEnumCount())
        return std::string();
    return m_EnumTexts[static_cast<size_t>(index)];
}

int CVParameter::FindEnumValue(const std::string& valueText) const
{
    if (!BeginsWithNumber(valueText))
        return -1;
    const uint32_t value = win::LeadingUnsigned(valueText);
    const auto it = std::find(m_EnumValues.begin(), m_EnumValues.end(), value);
    return it == m_EnumValues.end() ? -1 : static_cast<int>(it - m_EnumValues.begin());
}

std::string CVParameter::EnumTextOf(uint32_t raw, bool has) const
{
    if (has) {
        const auto it = std::find(m_EnumValues.begin(), m_EnumValues.end(), raw);
        if (it != m_EnumValues.end())
            return m_EnumTexts[static_cast<size_t>(it - m_EnumValues.begin())];
    }
    return ValueText(raw, has, true);
}

std::string CVParameter::GetEnumTextOfSet(int set) const
{
    const int i = ReadIndex(set);
    return EnumTextOf(m_Values[i], m_HasValue[i]);
}

void CVParameter::SetEnumCount(int count)
{
    listed::SetCount(m_EnumValues, m_EnumTexts, count);
}

void CVParameter::SetEnumValue(int index, const std::string& valueText)
{
    listed::SetNumericValue(m_EnumValues, index, TextToRaw(valueText, false), m_Minimum, m_Maximum);
}

void CVParameter::SetEnumValuesFromLine(const std::string& fields)
{
    std::string rest = fields;
    SetEnumCount(TextToInt(GetNextToken(rest, ','), 10));
    for (int i = 0; i < GetEnumCount(); ++i)
        SetEnumValue(i, GetNextToken(rest, ','));
}

void CVParameter::SetEnumValues(const std::vector<std::string>& values)
{
    SetEnumCount(static_cast<int>(std::min<size_t>(values.size(), kMaxListedValues)));
    for (int i = 0; i < GetEnumCount(); ++i)
        SetEnumValue(i, values[static_cast<size_t>(i)]);
}

void CVParameter::SetEnumTextsFromLine(const std::string& fields)
{
    listed::TextsFromLine(m_EnumTexts, fields);
}

void CVParameter::SetEnumTexts(const std::vector<std::string>& texts)
{
    listed::TextsFromList(m_EnumTexts, texts);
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

void CSParameter::SetListedTextsFromLine(const std::string& fields)
{
    listed::TextsFromLine(m_ListTexts, fields);
}

std::string CSParameter::GetListValue(int index) const
{
    if (index < 0 || index >= GetListCount())
        return std::string();
    return m_ListValues[static_cast<size_t>(index)];
}

std::string CSParameter::GetListText(int index) const
{
    if (index < 0 || index >= GetListCount())
        return std::string();
    return m_ListTexts[static_cast<size_t>(index)];
}

void CSParameter::SetListCount(int count)
{
    listed::SetCount(m_ListValues, m_ListTexts, count);
}

void CSParameter::SetListValue(int index, const std::string& text)
{
    if (index >= 0 && index < GetListCount())
        m_ListValues[static_cast<size_t>(index)] = text;
}

void CSParameter::SetListFromLine(const std::string& fields)
{
    std::string rest = fields;
    SetListCount(TextToInt(GetNextToken(rest, ','), 10));
    for (auto& value : m_ListValues)
        value = GetNextToken(rest, ',');
}

void CSParameter::SetListValues(const std::vector<std::string>& values)
{
    SetListCount(static_cast<int>(std::min<size_t>(values.size(), kMaxListedValues)));
    std::copy_n(values.begin(), m_ListValues.size(), m_ListValues.begin());
}

void CSParameter::SetListTexts(const std::vector<std::string>& texts)
{
    listed::TextsFromList(m_ListTexts, texts);
}

// ---- CBParameter -----------------------------------------------------------

CBParameter::CBParameter(const DataFields& fields, bool hasSets, const std::vector<std::string>& bitNames,
                         const std::string& valueText, const std::string& secondValueText)
    : CParametro(Fixed(fields, 2), hasSets, false), m_BitNames(bitNames)
{
    m_Values.fill(TextToRaw(valueText, false));
    m_SecondValues.fill(TextToRaw(secondValueText, false));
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
    return ValueText(m_Values[i], m_HasValue[i], binary);
}

std::string CBParameter::GetSecondValueText(bool binary, int set) const
{
    const int i = ReadIndex(set);
    return ValueText(m_SecondValues[i], m_HasSecondValue[i], binary);
}

void CBParameter::Store(const std::string& text, bool binary, int set, bool second)
{
    const int i = WriteIndex(set);
    if (i < 0)
        return;
    // "-" is a value not known (a failed read): the set shows "-" again
    // rather than an older value.
    if (text == "-") {
        (second ? m_HasSecondValue : m_HasValue)[i] = false;
        return;
    }
    const uint32_t raw = binary ? TextToRaw(FormatBits(text, false), true) : TextToRaw(text, false);
    (second ? m_SecondValues : m_Values)[i] = raw;
    (second ? m_HasSecondValue : m_HasValue)[i] = true;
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
    for (int i = GetNumberOfSets(); i < sets; ++i) {
        m_Values[i] = m_Values[0];
        m_HasValue[i] = m_HasValue[0];
    }
    SetNumberOfSetsField(sets);
    return sets;
}

bool CBParameter::ValidateText(const std::string& text) const
{
    return IsBitFieldText(text, GetBitWidth());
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
