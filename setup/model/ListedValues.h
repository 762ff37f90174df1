#pragma once
// The listed values of an item with enumerated values and a text for each:
// raw numbers (uint32_t) for numeric parameters and variables, the strings
// themselves (std::string) for text parameters and variables. A numeric
// item's minimum and maximum are its first and last listed value.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "setup/model/CData.h"
#include "setup/model/Helpers.h"

template <typename Value>
class ListedValues {
public:
    int Count() const { return static_cast<int>(m_Values.size()); }
    bool HasIndex(int index) const { return index >= 0 && index < Count(); }
    // A count from a file, held to 0..kMaxListedValues; new entries are
    // empty (0 or "") and keep an empty text.
    void SetCount(int count)
    {
        const auto size = static_cast<size_t>(std::clamp(count, 0, kMaxListedValues));
        m_Values.resize(size);
        m_Texts.resize(size);
    }

    // Index getters give an empty value and text outside the list.
    Value ValueAt(int index) const { return HasIndex(index) ? m_Values[static_cast<size_t>(index)] : Value(); }
    std::string TextAt(int index) const { return HasIndex(index) ? m_Texts[static_cast<size_t>(index)] : std::string(); }
    // False (nothing stored) outside the list.
    bool SetValue(int index, const Value& value)
    {
        if (!HasIndex(index))
            return false;
        m_Values[static_cast<size_t>(index)] = value;
        return true;
    }
    // The index of the first listed value equal to value; -1 when none.
    int Find(const Value& value) const
    {
        const auto it = std::find(m_Values.begin(), m_Values.end(), value);
        return it == m_Values.end() ? -1 : static_cast<int>(it - m_Values.begin());
    }

    // A count field, then that many value fields (missing ones read ""),
    // each handed to store(index, field).
    template <typename Store>
    void ValuesFromLine(const std::string& fields, Store store)
    {
        std::string rest = fields;
        SetCount(TextToInt(GetNextToken(rest, ','), 10));
        for (int i = 0; i < Count(); ++i)
            store(i, GetNextToken(rest, ','));
    }
    // As many values as the list holds, at most kMaxListedValues.
    template <typename Store>
    void ValuesFromList(const std::vector<std::string>& values, Store store)
    {
        SetCount(static_cast<int>(std::min<size_t>(values.size(), kMaxListedValues)));
        for (int i = 0; i < Count(); ++i)
            store(i, values[static_cast<size_t>(i)]);
    }
    // The same, storing each field as the value itself (listed strings).
    void ValuesFromLine(const std::string& fields)
    {
        ValuesFromLine(fields, [this](int i, const std::string& value) { SetValue(i, value); });
    }
    void ValuesFromList(const std::vector<std::string>& values)
    {
        ValuesFromList(values, [this](int i, const std::string& value) { SetValue(i, value); });
    }
    // One comma field per listed value, in order; texts the line lacks become empty.
    void TextsFromLine(const std::string& fields)
    {
        std::string rest = fields;
        for (auto& text : m_Texts)
            text = GetNextToken(rest, ',');
    }
    // The first texts of the list; the others keep theirs.
    void TextsFromList(const std::vector<std::string>& texts)
    {
        std::copy_n(texts.begin(), std::min(texts.size(), m_Texts.size()), m_Texts.begin());
    }

private:
    std::vector<Value> m_Values;
    std::vector<std::string> m_Texts;
};

// The listed values of a numeric item (parameter or variable) with their
// texts and the limits they set: index 0 also sets the minimum, the last
// index the maximum. Item is the CData kind that derives from it; it reads
// and writes the raw values (TextToRaw, ValueToText).
template <typename Item>
class ListedNumbers {
public:
    uint32_t GetMinimum() const { return m_Minimum; }
    uint32_t GetMaximum() const { return m_Maximum; }

    // Index getters give an empty text outside the list.
    int GetEnumCount() const { return m_Listed.Count(); }
    std::string GetEnumValueText(int index) const  // raw, unscaled
    {
        return m_Listed.HasIndex(index) ? Self().ValueToText(m_Listed.ValueAt(index), false) : std::string();
    }
    std::string GetEnumText(int index) const { return m_Listed.TextAt(index); }
    void SetEnumCount(int count) { m_Listed.SetCount(count); }  // held to 0..kMaxListedValues
    void SetEnumValue(int index, const std::string& valueText)
    {
        const uint32_t value = Self().TextToRaw(valueText, false);
        if (!m_Listed.SetValue(index, value))
            return;
        if (index == 0)
            m_Minimum = value;
        if (index == m_Listed.Count() - 1)
            m_Maximum = value;
    }
    // A count field, then that many values (missing ones read 0).
    void SetEnumValuesFromLine(const std::string& fields)
    {
        m_Listed.ValuesFromLine(fields, [this](int i, const std::string& value) { SetEnumValue(i, value); });
    }
    void SetEnumValuesFromList(const std::vector<std::string>& values)
    {
        m_Listed.ValuesFromList(values, [this](int i, const std::string& value) { SetEnumValue(i, value); });
    }
    // One comma field per listed value, in order; missing ones give "".
    void SetEnumTextsFromLine(const std::string& fields) { m_Listed.TextsFromLine(fields); }
    void SetEnumTextsFromList(const std::vector<std::string>& texts) { m_Listed.TextsFromList(texts); }

    // A listed value, or any number that fits the item's length and sign.
    bool IsListedOrFits(int64_t value) const
    {
        return m_Listed.Find(static_cast<uint32_t>(value)) >= 0 || Self().FitsLengthAndSign(value);
    }
    // A number between the limits; without a range any number that fits
    // the length and sign.
    bool WithinLimits(int64_t value) const
    {
        if (Self().HasNoRange())
            return Self().FitsLengthAndSign(value);
        if (Self().IsSigned())
            return value >= static_cast<int32_t>(m_Minimum) && value <= static_cast<int32_t>(m_Maximum);
        return value >= static_cast<int64_t>(m_Minimum) && value <= static_cast<int64_t>(m_Maximum);
    }

protected:
    ListedValues<uint32_t> m_Listed;
    uint32_t m_Minimum = 0;
    uint32_t m_Maximum = 0;

private:
    const Item& Self() const { return static_cast<const Item&>(*this); }
};
