#include "setup/monitor/WatchWrites.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/model/CVariable.h"
#include "setup/monitor/BlockDecoders.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kMaxWide = 2147483647.0;
constexpr double kMaxNarrow = 32767.0;

WatchWritePlan Refused()
{
    WatchWritePlan plan;
    plan.refused = true;
    return plan;
}

// The whole text as a decimal number, within +-limit.
std::optional<double> NumberWithin(const std::string& text, double limit)
{
    std::optional<double> number = win::ParseDouble(text);
    if (!number || !(*number >= -limit && *number <= limit))
        return std::nullopt;
    return number;
}

std::string AddressText(const CMonitorRes& resource)
{
    return win::FormatUnsigned(resource.Address());
}

}  // namespace

std::vector<VariableWrite> ChannelWrites(const MemoryWrite& write)
{
    if (write.width == 0)
        return {{"%V1", write.address}, {"%V5", write.value}};
    return {{"%V3", write.address}, {"%V7", write.value}};
}

WatchWritePlan PlanVariableWrite(const CVariable& variable, const std::string& text)
{
    if (text.empty() || !variable.IsWritable() || !variable.ValidateText(text))
        return Refused();
    WatchWritePlan plan;
    plan.nameValue = variable.GetValueText(text, false);
    return plan;
}

WatchWritePlan PlanTypedNameWrite(const std::string& mnemonic, const std::string& text)
{
    WatchWritePlan plan;
    if (!IsDoubleSlotName(mnemonic)) {
        plan.nameValue = text;
        return plan;
    }
    std::optional<double> number = win::ParseDouble(text);
    if (!number)
        return Refused();
    plan.nameValue = DoubleSlotValue(*number);
    return plan;
}

WatchWritePlan PlanMcWrite(const CMonitorRes& resource, const std::string& text)
{
    std::optional<double> number = win::ParseDouble(text);
    if (!resource.IsFound() || !number)
        return Refused();
    const double scaled = *number * 10000.0;
    if (!(scaled >= -kMaxWide && scaled <= kMaxWide))
        return Refused();
    WatchWritePlan plan;
    plan.memory = MemoryWrite{1, AddressText(resource), win::FormatInt(static_cast<int32_t>(std::trunc(scaled)))};
    return plan;
}

bool IsWritablePlcType(const CMonitorRes& resource)
{
    const std::string type = resource.GetType();
    return resource.IsFound() && (type == "01" || type == "03" || type == "04");
}

WatchWritePlan PlanPlcWrite(const CMonitorRes& resource, const std::string& text)
{
    if (!IsWritablePlcType(resource))
        return {};
    const std::string type = resource.GetType();
    WatchWritePlan plan;
    if (type == "01") {
        std::optional<double> number = win::ParseDouble(text);
        if (!number || (*number != 0.0 && *number != 1.0))
            return Refused();
        plan.bit = *number == 1.0 ? 1 : 0;
        return plan;
    }
    const bool wide = type == "04";
    std::optional<double> number = NumberWithin(text, wide ? kMaxWide : kMaxNarrow);
    if (!number)
        return Refused();
    const int32_t value = static_cast<int32_t>(std::trunc(*number));
    plan.memory = wide ? MemoryWrite{1, AddressText(resource), win::FormatInt(value)}
                       : MemoryWrite{0, AddressText(resource), win::FormatUnsigned(static_cast<uint16_t>(value))};
    return plan;
}

std::optional<MemoryWrite> PlcBitWrite(const CMonitorRes& resource, const std::string& wordAnswer, int bit)
{
    const BlockAnswer answer(win::Trim(wordAnswer));
    std::optional<uint32_t> word = answer.Little(0, 2);
    if (!word)
        return std::nullopt;
    const uint32_t mask = 1u << ((resource.ElementNumber() - 1) % 16);
    const uint32_t written = bit != 0 ? (*word | mask) : (*word & (0xFFFFu & ~mask));
    return MemoryWrite{0, AddressText(resource), win::FormatUnsigned(written)};
}
