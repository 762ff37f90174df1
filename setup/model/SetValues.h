#pragma once
// The raw value and second value a numeric or bit parameter holds for each
// of its sets, and per set whether each was ever stored: a set never stored
// (or forgotten by a "-" text, a failed read) shows "-", not 0.
#include <array>
#include <cstdint>
#include <string>

template <int Sets>
class SetValues {
public:
    // Every set starts at these values, not yet stored.
    void Fill(uint32_t value, uint32_t secondValue)
    {
        m_Values[0].fill(value);
        m_Values[1].fill(secondValue);
    }
    uint32_t Raw(int set, bool second) const { return m_Values[second][static_cast<size_t>(set)]; }
    bool Has(int set, bool second) const { return m_Has[second][static_cast<size_t>(set)]; }

    // "-" forgets the set's value; any other text is stored as
    // toRaw(text) gives it.
    template <typename ToRaw>
    void Store(int set, bool second, const std::string& text, ToRaw toRaw)
    {
        const auto i = static_cast<size_t>(set);
        if (text == "-") {
            m_Has[second][i] = false;
            return;
        }
        m_Values[second][i] = toRaw(text);
        m_Has[second][i] = true;
    }
    // Sets first..last-1 take set 0's value (not its second value).
    void CopyFirstSet(int first, int last)
    {
        for (int i = first; i < last; ++i) {
            m_Values[0][static_cast<size_t>(i)] = m_Values[0][0];
            m_Has[0][static_cast<size_t>(i)] = m_Has[0][0];
        }
    }

private:
    std::array<std::array<uint32_t, Sets>, 2> m_Values{};  // [0] values, [1] second values
    std::array<std::array<bool, Sets>, 2> m_Has{};
};
