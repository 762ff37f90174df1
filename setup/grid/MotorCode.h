#pragma once
// The motor reference code field by field, without widgets: the row layout
// of each series, the tree of catalogued codes, the fixed option lists
// (read from DESCRIP\MOTOROPT.TXT) and the walk that gives every row its
// options and selection.
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Series codes, in the order of the series table; codes of other series are
// not catalogued.
inline const std::vector<std::string> kMotorSeries = {"MQA", "MQB", "LHT", "DQ3"};
// A code is padded with this to at least kMotorCodePad characters before its
// fields are taken.
inline constexpr char kMotorCodeFill = '-';
inline constexpr size_t kMotorCodePad = 20;

enum class MotorFieldKind { Series, Level, Fixed, Separator };

struct MotorField {
    std::string label;
    size_t start = 0;
    size_t length = 1;
    MotorFieldKind kind = MotorFieldKind::Separator;
    int index = 0;          // Level: 1 ...; Fixed: the row number of the series table
    std::string separator;  // Separator: its text
};

// The rows of a series for a code (LHT fields follow the first "." after
// the model; without one the model takes the whole rest). Row 0 is the
// series. Empty for an unknown series.
std::vector<MotorField> MotorLayout(const std::string& series, const std::string& code);
// The code padded for its layout: every field lies inside it.
std::string PaddedMotorCode(const std::string& code, const std::vector<MotorField>& layout);

// The catalogue as a tree; children keep the catalogue's order.
struct MotorCodeNode_st {
    std::string label;
    std::vector<std::pair<std::string, std::unique_ptr<MotorCodeNode_st>>> children;
    MotorCodeNode_st* Child(const std::string& key) const;
    std::vector<std::string> Keys() const;
};

// Enters every code of a known series along its catalogue levels.
void BuildMotorTree(MotorCodeNode_st& root, const std::vector<std::string>& codes);

// Fixed option lists: per series, per row number of its table.
struct MotorOptionLists {
    struct Entry {
        std::string series;
        int row = 0;
        std::vector<std::string> options;
    };
    std::vector<Entry> entries;
    const std::vector<std::string>* Find(const std::string& series, int row) const;
};
// Lines "SERIES,row,option,option,...", ';' comments, blank lines skipped.
// False with the line's number and what is wrong in *error; the lists read
// before it are kept.
bool ReadMotorOptionLists(const std::string& text, MotorOptionLists* lists, std::string* error);

// One row as shown.
struct MotorRow {
    std::string label;
    MotorFieldKind kind = MotorFieldKind::Separator;
    std::vector<std::string> options;  // none for a separator
    int selection = 0;
    std::string text;     // the option chosen, the code's own characters when unmatched and kept, the separator
    bool matched = true;  // the code's characters are one of the options
};

// The rows for a code: the series found under the root (the first series
// when it is not); each catalogue row offers the children of the node its
// upper rows chose; the walk goes on with option 0's branch where the code
// is not catalogued. keepUnmatched: an unmatched field shows the code's own
// characters (and is marked), else option 0. Empty when the tree is.
std::vector<MotorRow> WalkMotorCode(const MotorCodeNode_st& root, const MotorOptionLists& fixed,
                                    const std::string& code, bool keepUnmatched);
// The index of the first option equal to text, 0 when none is.
int FindMotorOption(const std::vector<std::string>& options, const std::string& text);
