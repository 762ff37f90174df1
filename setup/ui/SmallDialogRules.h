#pragma once
// The rules of the small input and selection dialogs that need no widget:
// the time base's text and limits, the list dialog's prefix search, and the
// groups and rows of the variable selection.
#include <cstdint>
#include <string>
#include <vector>

class CGroupList;

namespace smalldialogs {

// NvTByDSelDlg: samples x period / 10 as "%.3g ms" (period in ms).
std::string TimePerDivisionText(uint32_t samples, double period);
// Samples above 0 and a period in the open range 0 to 2147483647.
bool IsTimeBaseValid(uint32_t samples, double period);

// NvSelListDlg: the first entry that begins with the text (case ignored),
// searching from the second entry on and wrapping to the first, as a list
// box's select-string search does; -1 when none (or the text is empty).
int FindEntryWithPrefix(const std::vector<std::string>& entries, const std::string& prefix);

// CItemSelectionDlg: the group combo's entries. A group enters when it has a
// variable for the drive kind and motor kind at level 3, as "letter) name"
// with its group position; after them, when there is any, "*) " + the
// all-groups text with kAllGroups.
inline constexpr int kAllGroups = 1000;
struct GroupEntry {
    std::string text;
    int group = 0;  // position in the group list, or kAllGroups
};
std::vector<GroupEntry> VariableGroups(const CGroupList& groups, int driveKind, int motorKind,
                                       const std::string& allGroupsText);
// The combo entry the preselected variable selects: the first that begins
// with its first character ('#' when there is none), else 0; -1 when empty.
int GroupEntryOf(const std::vector<GroupEntry>& entries, const std::string& variable);

// The rows of a combo entry: each group's variables at positions 0 to
// GetVariableCount(3, 3) - 1, as ("letter" "V" number, name); for the
// all-groups entry the rows of every other entry in combo order.
struct VariableRow {
    std::string mnemonic;
    std::string name;
};
std::vector<VariableRow> VariableRows(const CGroupList& groups, const std::vector<GroupEntry>& entries,
                                      int entry);

// Leading and trailing blanks removed.
std::string Trimmed(const std::string& text);

}  // namespace smalldialogs
