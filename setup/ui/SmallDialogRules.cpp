#include "setup/ui/SmallDialogRules.h"

#include "platform/win/numbers.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CVariable.h"

#include <cctype>

namespace smalldialogs {

namespace {

// Level 3 and motor kind 3 count every variable.
constexpr int kEveryLevel = 3;
constexpr int kEveryMotorKind = 3;
constexpr double kMaxPeriod = 2147483647.0;

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

}  // namespace

std::string TimePerDivisionText(uint32_t samples, double period)
{
    return win::FormatDouble(static_cast<double>(samples) * period / 10.0, 3) + " ms";
}

bool IsTimeBaseValid(uint32_t samples, double period)
{
    return samples > 0 && period > 0.0 && period < kMaxPeriod;
}

int FindEntryWithPrefix(const std::vector<std::string>& entries, const std::string& prefix)
{
    const size_t count = entries.size();
    if (prefix.empty() || count == 0)
        return -1;
    for (size_t step = 1; step <= count; ++step) {
        const size_t i = step % count;
        if (StartsWithNoCase(entries[i], prefix))
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<GroupEntry> VariableGroups(const CGroupList& groups, int driveKind, int motorKind,
                                       const std::string& allGroupsText)
{
    std::vector<GroupEntry> entries;
    for (int i = 0; i < groups.GetGroupCount(); ++i) {
        const CGrupo* group = groups.GetGroupAt(i);
        if (!group || group->GetVariableCountFor(driveKind, motorKind, kEveryLevel) < 1)
            continue;
        entries.push_back({std::string(1, group->GetLetter()) + ") " + group->GetName(), i});
    }
    if (!entries.empty())
        entries.push_back({"*) " + allGroupsText, kAllGroups});
    return entries;
}

int GroupEntryOf(const std::vector<GroupEntry>& entries, const std::string& variable)
{
    if (entries.empty())
        return -1;
    const char first = variable.empty() ? '#' : variable[0];
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].text.empty() &&
            std::tolower(static_cast<unsigned char>(entries[i].text[0])) == std::tolower(static_cast<unsigned char>(first)))
            return static_cast<int>(i);
    return 0;
}

namespace {

void AddGroupRows(const CGrupo& group, std::vector<VariableRow>& rows)
{
    const int count = group.GetVariableCount(kEveryMotorKind, kEveryLevel);
    for (int i = 0; i < count; ++i) {
        const CVariable* variable = group.GetVariableAt(i);
        if (!variable)
            continue;
        rows.push_back({std::string(1, group.GetLetter()) + "V" + std::to_string(variable->GetNumber()),
                        variable->GetName()});
    }
}

}  // namespace

std::vector<VariableRow> VariableRows(const CGroupList& groups, const std::vector<GroupEntry>& entries, int entry)
{
    std::vector<VariableRow> rows;
    if (entry < 0 || entry >= static_cast<int>(entries.size()))
        return rows;
    const int chosen = entries[static_cast<size_t>(entry)].group;
    for (const GroupEntry& e : entries) {
        if (e.group == kAllGroups || (chosen != kAllGroups && e.group != chosen))
            continue;
        if (const CGrupo* group = groups.GetGroupAt(e.group))
            AddGroupRows(*group, rows);
    }
    return rows;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace smalldialogs
