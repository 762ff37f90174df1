#pragma once
// The listed values and texts of an item with enumerated values, shared by
// numeric parameters and numeric variables. A numeric item's minimum and
// maximum are its first and last listed value.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "setup/model/CData.h"
#include "setup/model/Helpers.h"

namespace listed {

// A count from a file, held to 0..kMaxListedValues.
inline size_t ListSize(int count)
{
    return static_cast<size_t>(std::clamp(count, 0, kMaxListedValues));
}

template <typename Value>
void SetCount(std::vector<Value>& values, std::vector<std::string>& texts, int count)
{
    values.resize(ListSize(count));
    texts.resize(ListSize(count));
}

inline void SetNumericValue(std::vector<uint32_t>& values, int index, uint32_t value, uint32_t& minimum,
                            uint32_t& maximum)
{
    if (index < 0 || index >= static_cast<int>(values.size()))
        return;
    values[static_cast<size_t>(index)] = value;
    if (index == 0)
        minimum = value;
    if (index == static_cast<int>(values.size()) - 1)
        maximum = value;
}

// One text per listed value, comma separated; texts the line lacks become empty.
inline void TextsFromLine(std::vector<std::string>& texts, const std::string& fields)
{
    std::string rest = fields;
    for (auto& text : texts)
        text = GetNextToken(rest, ',');
}

inline void TextsFromList(std::vector<std::string>& texts, const std::vector<std::string>& list)
{
    std::copy_n(list.begin(), std::min(list.size(), texts.size()), texts.begin());
}

}  // namespace listed
