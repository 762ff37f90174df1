// Arbitrary bytes as the drive's block answers of %V28, cut by the watch's
// decoders for a fixed set of resources (a bit, a byte, 16-bit and 32-bit
// PLC words, motion-controller variables), and as a double slot's text.
// Besides not crashing: each member of the block gets one value, "?" or a
// number of its type's range; a word the answer holds whole decodes the same
// whatever follows it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/numbers.h"
#include "setup/monitor/BlockDecoders.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

std::string Record(const char* type, const char* id, const char* low, const char* count, const char* size)
{
    return std::string(type) + id + low + "0000" + count + size;
}

struct Tables {
    Tables()
    {
        const std::string plcWord = "LGC0102 " + Record("01", "01", "1000", "0040", "0002") +
                                    Record("02", "02", "1007", "0010", "0001") +
                                    Record("03", "03", "1010", "0010", "0002") +
                                    Record("04", "04", "1021", "0010", "0004") +
                                    Record("06", "05", "1030", "0004", "0002");
        const int plcEntries[][2] = {{1, 1}, {1, 17}, {2, 1}, {2, 2}, {3, 3}, {4, 1}, {4, 2}, {5, 1}, {1, 64}};
        for (const auto& entry : plcEntries) {
            CMonitorRes resource;
            resource.Parse(plcWord, entry[0], entry[1]);
            plc.Add(resource);
        }
        plc.BuildRequests();
        const std::string mcWord = "MCO0201 " + Record("04", "1E", "8000", "0040", "0004");
        for (int element : {5, 1, 9, 63}) {
            CMonitorRes resource;
            resource.Parse(mcWord, kMcOptionRecordId, element);
            mc.Add(resource);
        }
        mc.BuildRequests();
    }
    CMonitorResPlc plc;
    CMonitorResMc mc;
};

bool IsNumberIn(const std::string& text, int64_t low, int64_t high)
{
    std::optional<int64_t> value = win::ParseInt64(text);
    return value && *value >= low && *value <= high && win::FormatInt64(*value) == text;
}

void CheckValues(const std::vector<BlockValue>& values, const CMonitorResTable& table, int resource, bool mc)
{
    Require(values.size() == table.MembersOf(table.BlockOf(resource)).size());
    for (const BlockValue& value : values) {
        if (value.text == kUnknownValue)
            continue;
        const std::string type = table.GetAt(value.resource).GetType();
        if (mc)
            Require(win::ParseDouble(value.text).has_value() && value.text.size() >= 6 &&
                    value.text[value.text.size() - 5] == '.');
        else if (type == "01")
            Require(value.text == "0" || value.text == "1");
        else if (type == "02")
            Require(IsNumberIn(value.text, 0, 255));
        else if (type == "03")
            Require(IsNumberIn(value.text, -32768, 32767));
        else
            Require(type == "04" && IsNumberIn(value.text, INT32_MIN, INT32_MAX));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Tables tables;
    const std::string answer(reinterpret_cast<const char*>(data), size);
    for (int i = 0; i < tables.plc.GetCount(); ++i)
        if (tables.plc.BlockOf(i) >= 0)
            CheckValues(ShowPlcBlock(tables.plc, i, answer), tables.plc, i, false);
    for (int i = 0; i < tables.mc.GetCount(); ++i)
        if (tables.mc.BlockOf(i) >= 0)
            CheckValues(ShowMcBlock(tables.mc, i, answer), tables.mc, i, true);

    // What the answer holds whole reads the same with more after it.
    const std::vector<BlockValue> whole = ShowPlcBlock(tables.plc, 0, answer);
    const std::vector<BlockValue> longer = ShowPlcBlock(tables.plc, 0, answer + "0000");
    for (size_t i = 0; i < whole.size(); ++i)
        Require(whole[i].text == kUnknownValue || whole[i].text == longer[i].text);

    const std::string slot = DoubleSlotText(answer);
    Require(slot.empty() || slot == "nan" || slot == "inf" || slot == "-inf" || win::ParseDouble(slot).has_value());
    if (std::optional<double> number = win::ParseDouble(answer); number && *number == *number)
        Require(DoubleSlotText(DoubleSlotValue(*number)) == win::FormatDouble(*number, 6));
    return 0;
}
