#include "sim/boot/BootFaults.h"

#include <array>
#include <charconv>
#include <utility>

namespace bootsim {

namespace {

constexpr std::array<std::pair<Exchange, const char*>, 28> kExchangeNames{{
    {Exchange::Capture, "Capture"},
    {Exchange::RamTest, "RamTest"},
    {Exchange::SyncA, "SyncA"},
    {Exchange::SyncAA, "SyncAA"},
    {Exchange::Identification, "Identification"},
    {Exchange::Boot4Record, "Boot4Record"},
    {Exchange::ProtocolQuery, "ProtocolQuery"},
    {Exchange::LoadCommand, "LoadCommand"},
    {Exchange::RegionHandshake, "RegionHandshake"},
    {Exchange::RegionTable, "RegionTable"},
    {Exchange::SegmentRequest, "SegmentRequest"},
    {Exchange::ImageLine, "ImageLine"},
    {Exchange::EndOfSegment, "EndOfSegment"},
    {Exchange::BurnCommand, "BurnCommand"},
    {Exchange::Burn, "Burn"},
    {Exchange::ChecksumRequest, "ChecksumRequest"},
    {Exchange::EraseRequest, "EraseRequest"},
    {Exchange::Erase, "Erase"},
    {Exchange::MemoryRecord, "MemoryRecord"},
    {Exchange::ModuleStart, "ModuleStart"},
    {Exchange::ModuleClose, "ModuleClose"},
    {Exchange::WindowOpen, "WindowOpen"},
    {Exchange::WindowErase, "WindowErase"},
    {Exchange::DataRecord, "DataRecord"},
    {Exchange::ChunkEnd, "ChunkEnd"},
    {Exchange::ChunkCommit, "ChunkCommit"},
    {Exchange::Closing, "Closing"},
    {Exchange::Recapture, "Recapture"},
}};

constexpr std::array<std::pair<Fault, const char*>, 8> kFaultNames{{
    {Fault::NoAnswer, "NoAnswer"},
    {Fault::Refuse, "Refuse"},
    {Fault::WrongAnswer, "WrongAnswer"},
    {Fault::WrongChecksum, "WrongChecksum"},
    {Fault::ErrorReport, "ErrorReport"},
    {Fault::Noise, "Noise"},
    {Fault::Late, "Late"},
    {Fault::DropLink, "DropLink"},
}};

std::optional<int> ParseInt(std::string_view text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

const char* ExchangeName(Exchange exchange)
{
    for (const auto& [e, name] : kExchangeNames)
        if (e == exchange)
            return name;
    return "?";
}

const char* FaultName(Fault fault)
{
    for (const auto& [f, name] : kFaultNames)
        if (f == fault)
            return name;
    return "?";
}

std::optional<Exchange> ExchangeByName(std::string_view name)
{
    for (const auto& [e, n] : kExchangeNames)
        if (name == n)
            return e;
    return std::nullopt;
}

std::optional<Fault> FaultByName(std::string_view name)
{
    for (const auto& [f, n] : kFaultNames)
        if (name == n)
            return f;
    return std::nullopt;
}

bool FaultApplies(Exchange exchange, Fault fault)
{
    if (fault == Fault::Late || fault == Fault::DropLink || fault == Fault::NoAnswer)
        return true;
    switch (exchange) {
    case Exchange::RamTest:
        return fault == Fault::Refuse || fault == Fault::ErrorReport || fault == Fault::WrongAnswer;
    case Exchange::SyncA:
    case Exchange::SyncAA:
        return fault == Fault::WrongAnswer;
    case Exchange::Identification:
        return fault == Fault::WrongAnswer || fault == Fault::ErrorReport || fault == Fault::Refuse;
    case Exchange::Boot4Record:
        return fault == Fault::ErrorReport || fault == Fault::WrongAnswer;
    case Exchange::ProtocolQuery:
    case Exchange::RegionHandshake:
    case Exchange::RegionTable:
    case Exchange::ImageLine:
    case Exchange::EndOfSegment:
    case Exchange::ModuleClose:
    case Exchange::WindowOpen:
    case Exchange::DataRecord:
    case Exchange::ChunkEnd:
        return fault == Fault::Refuse;
    case Exchange::LoadCommand:
    case Exchange::SegmentRequest:
    case Exchange::BurnCommand:
    case Exchange::EraseRequest:
    case Exchange::ModuleStart:
        return fault == Fault::Refuse || fault == Fault::WrongAnswer;
    case Exchange::Burn:
        return fault == Fault::ErrorReport || fault == Fault::WrongAnswer || fault == Fault::Refuse;
    case Exchange::ChecksumRequest:
        return fault == Fault::Refuse || fault == Fault::ErrorReport;
    case Exchange::Erase:
        return fault == Fault::ErrorReport || fault == Fault::WrongAnswer;
    case Exchange::MemoryRecord:
        return fault == Fault::WrongChecksum || fault == Fault::Noise;
    case Exchange::WindowErase:
    case Exchange::ChunkCommit:
        return fault == Fault::ErrorReport;
    case Exchange::Capture:
    case Exchange::Closing:
    case Exchange::Recapture:
        return false;
    }
    return false;
}

std::optional<FaultRule> ParseFaultRule(std::string_view text)
{
    std::vector<std::string_view> fields;
    while (true) {
        size_t colon = text.find(':');
        fields.push_back(text.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        text.remove_prefix(colon + 1);
    }
    if (fields.size() < 2 || fields.size() > 5)
        return std::nullopt;
    std::optional<Exchange> exchange = ExchangeByName(fields[0]);
    std::optional<Fault> fault = FaultByName(fields[1]);
    if (!exchange || !fault || !FaultApplies(*exchange, *fault))
        return std::nullopt;
    FaultRule rule{*exchange, *fault};
    if (fields.size() > 2) {
        std::optional<int> skip = ParseInt(fields[2]);
        if (!skip || *skip < 0)
            return std::nullopt;
        rule.skip = *skip;
    }
    if (fields.size() > 3) {
        std::optional<int> times = ParseInt(fields[3]);
        if (!times || (*times < 0 && *times != kForever))
            return std::nullopt;
        rule.times = *times;
    }
    if (fields.size() > 4) {
        std::optional<int> value = ParseInt(fields[4]);
        if (!value || *value < 0)
            return std::nullopt;
        rule.value = static_cast<uint32_t>(*value);
    }
    return rule;
}

std::string DescribeFaultRule(const FaultRule& rule)
{
    std::string text = ExchangeName(rule.at);
    text += ':';
    text += FaultName(rule.fault);
    char buffer[16];
    for (long long v : {static_cast<long long>(rule.skip), static_cast<long long>(rule.times),
                        static_cast<long long>(rule.value)}) {
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
        (void)error;
        text += ':';
        text.append(buffer, end);
    }
    return text;
}

bool FaultBook::Add(const FaultRule& rule)
{
    if (!FaultApplies(rule.at, rule.fault) || rule.skip < 0 || (rule.times < 0 && rule.times != kForever))
        return false;
    entries_.push_back({rule});
    return true;
}

std::optional<FaultRule> FaultBook::Strike(Exchange exchange)
{
    std::optional<FaultRule> struck;
    for (Entry& entry : entries_) {
        if (entry.rule.at != exchange)
            continue;
        int occurrence = entry.seen++;
        bool due = occurrence >= entry.rule.skip &&
                   (entry.rule.times == kForever || occurrence < entry.rule.skip + entry.rule.times);
        if (due && !struck) {
            ++entry.struck;
            struck = entry.rule;
        }
    }
    return struck;
}

int FaultBook::Struck(size_t index) const
{
    return index < entries_.size() ? entries_[index].struck : 0;
}

}  // namespace bootsim
