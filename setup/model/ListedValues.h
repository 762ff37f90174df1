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

// A listed number of a numeric item: index 0 also sets the minimum, the last
// index the maximum.
inline void SetListedNumber(ListedValues<uint32_t>& list, int index, uint32_t value, uint32_t& minimum,
                            uint32_t& maximum)
{
    if (!list.SetValue(index, value))
        return;
    if (index == 0)
        minimum = value;
    if (index == list.Count() - 1)
        maximum = value;
}
