// Arbitrary bytes as the drive's option words (GV35, GV36): the first line
// is the word, each further line "id element". Besides not crashing: a
// found resource lies at its record's base plus its offset; the blocks hold
// every found resource in key order, each request is five 4-digit words
// whose count covers its members and stays within one answer; the PLC
// kinds stop at 13 and their lines map back to themselves.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/numbers.h"
#include "setup/monitor/MonitorResources.h"
#include "setup/monitor/ResourceLines.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

bool IsHexText(std::string_view text)
{
    for (char c : text)
        if (win::HexDigitValue(c) < 0)
            return false;
    return true;
}

template <typename Table>
void CheckBlocks(const Table& table, uint64_t elementBytes)
{
    std::vector<int> seen(static_cast<size_t>(table.GetCount()), 0);
    for (size_t block = 0; block < table.Requests().size(); ++block) {
        const std::string& request = table.Requests()[block];
        Require(request.size() == 20 && IsHexText(request));
        const uint32_t count = *win::ParseUnsigned(request.substr(8, 4), 16);
        Require(count >= 1 && count * 4 <= kMaxBlockAnswerBytes);
        const std::vector<int> members = table.MembersOf(static_cast<int>(block));
        Require(!members.empty());
        const CMonitorRes first = table.GetAt(members.front());
        Require(request.substr(0, 8) == first.GetRequestAddress());
        for (int i : members) {
            ++seen[static_cast<size_t>(i)];
            const CMonitorRes member = table.GetAt(i);
            if (elementBytes != 0) {
                const uint64_t elements = static_cast<uint64_t>(member.ElementNumber() - first.ElementNumber());
                Require(member.ElementNumber() >= first.ElementNumber() && elements < count);
            } else {
                const uint64_t end = static_cast<uint32_t>(member.Address() - first.Address()) +
                                     uint64_t{member.MemberBytes()};
                Require(end <= uint64_t{count} * 4);
            }
        }
    }
    for (int i = 0; i < table.GetCount(); ++i)
        Require(seen[static_cast<size_t>(i)] == (table.GetAt(i).IsFound() ? 1 : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> lines =
        fuzzsupport::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    if (lines.empty())
        return 0;
    const std::string& word = lines[0];
    CMonitorResMc mc;
    CMonitorResPlc plc;
    for (size_t n = 1; n < lines.size() && n < 64; ++n) {
        const std::string& line = lines[n];
        const size_t blank = line.find(' ');
        const int id = win::LeadingInt(line.substr(0, blank), 16);
        const int element = blank == std::string::npos ? 1 : win::LeadingInt(line.substr(blank + 1));
        CMonitorRes resource;
        const bool found = resource.Parse(word, id, element);
        Require(found == resource.IsFound());
        if (found) {
            const std::optional<OptionRecord> record = FindOptionRecord(word, id);
            Require(record && element >= 1 && static_cast<uint32_t>(element) <= record->Count());
            const uint64_t index = static_cast<uint64_t>(element) - 1;
            const uint64_t offset = record->type == "01" ? index / 16 * 2 : index * record->Size();
            Require(resource.Address() == static_cast<uint32_t>(record->Address() + offset));
            Require(resource.GetAddress().size() == 8 && resource.GetElement().size() == 4);
        }
        (id == kMcOptionRecordId ? static_cast<CMonitorResTable&>(mc) : plc).Add(resource);
    }
    mc.BuildRequests();
    plc.BuildRequests();
    CheckBlocks(mc, CMonitorResMc::kElementBytes);
    CheckBlocks(plc, 0);

    const PlcKindCounts counts = PlcKindCounts::FromOptionWord(word);
    Require(counts.CountOf(14) == 0 && counts.CountOf(0) == 0);
    if (counts.Total() <= 100000) {
        const std::vector<std::string> plcLines = counts.Lines();
        Require(static_cast<int>(plcLines.size()) == counts.Total());
        for (int line = 0; line < counts.Total(); line += 1 + counts.Total() / 50) {
            const auto at = counts.KindOfLine(line);
            Require(at && counts.LineOf(at->first, at->second) == line);
        }
    }
    Require(!counts.KindOfLine(counts.Total()));
    return 0;
}
