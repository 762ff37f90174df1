#pragma once
// The available lines of the motion-controller and PLC pages.
//
// Motion controller: the drive's name lists LV33 and LV34, pairs "name
// number" separated by blanks. A plain name goes to line number; a name
// base[count] puts base at line number - 1 and base[i] at line number + i
// for i = 0 .. count - 1. Line x is element x + 1 of the option record 0x1E,
// so each name sits at the index its number gives; a line no name takes
// shows kGapLine and cannot be chosen.
//
// PLC: one line per element of each resource kind 1-13 of the option word,
// its kind's prefix and the element number ("I1", "(valor)C2").
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Lines 0..65535: a line's number is saved in 16 bits of a watch file.
inline constexpr int kMaxNameLines = 65536;
// The elements one base[count] name adds at most.
inline constexpr int kMaxArrayNames = 1024;
// A line of the name list that no name takes (an em dash, Windows-1252).
inline constexpr std::string_view kGapLine = "\x97";

// Parses one name list into lines (grown as needed, gaps kGapLine). Pairs
// whose number is not wholly decimal digits, or whose line would pass
// kMaxNameLines, are skipped; a later name takes a line an earlier one had.
void ParseNames(std::string_view text, std::vector<std::string>& lines);
bool IsGapLine(std::string_view line);

inline constexpr int kPlcKindCount = 13;
// Prefixes of the lines of PLC kinds 1-13 (index kind - 1).
inline constexpr std::array<std::string_view, kPlcKindCount> kPlcKindPrefixes = {
    "I", "iI", "O", "iO", "M", "iM", "R", "(valor)C", "(estado)C", "CEN", "(estado)T", "TEN", "REG16_"};

class PlcKindCounts {
public:
    // The element count of each kind 1 .. the number of records of the
    // word, at most 13; a kind without a record has none.
    static PlcKindCounts FromOptionWord(std::string_view plcOptionText);

    int CountOf(int kind) const;  // 0 outside 1-13
    void SetCount(int kind, int count);
    int Total() const;
    // The kind and element (1-based) of available line x; none beyond.
    std::optional<std::pair<int, int>> KindOfLine(int line) const;
    // The line of element (1-based) of kind; none when the kind is outside
    // 1-13 or the element outside its count.
    std::optional<int> LineOf(int kind, int element) const;
    std::vector<std::string> Lines() const;

private:
    std::array<int, kPlcKindCount> m_Counts{};
};
