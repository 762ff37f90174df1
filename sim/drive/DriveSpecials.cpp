// DriveModel: the special variables (memory cells and blocks, the 64-bit
// slots, the parameter stream) and the memory domains.
#include "sim/drive/DriveModel.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "sim/drive/ScopeRecorder.h"

#include <algorithm>

namespace drivesim {

namespace {

bool IsHexDigit(char c)
{
    return win::HexDigitValue(c) >= 0;
}

// The number of a %V<n> name written with digits only; empty otherwise.
std::optional<int> SpecialNumber(std::string_view name)
{
    if (!name.starts_with("%V") || name.size() < 3 || name.size() > 7)
        return std::nullopt;
    int number = 0;
    for (char c : name.substr(2)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

bool IsFloatSpecial(std::optional<int> number)
{
    return number && *number >= 60 && *number <= 69;
}

}  // namespace

// ---- Special variables ----------------------------------------------------------

Status DriveModel::ReadSpecial(std::string_view name, std::string& value)
{
    if (name == "%V1" || name == "%V3") {
        value = win::FormatUnsigned(name == "%V1" ? address16_ : address32_);
        return Status::Done;
    }
    if (name == "%V5") {
        value = win::FormatUnsigned(memory_.ReadLittle(address16_, 2));
        return Status::Done;
    }
    if (name == "%V7") {
        value = win::FormatInt(static_cast<int32_t>(memory_.ReadLittle(address32_, 4)));
        return Status::Done;
    }
    if (name == "%V28") {
        value.clear();
        if (!memoryRequest_)
            return Status::Done;
        const auto& request = *memoryRequest_;
        uint32_t address = uint32_t{request[0]} | (uint32_t{request[1]} << 16);
        const uint32_t length = uint32_t{request[2]} * request[3];
        for (uint32_t offset = 0; offset < length; offset += 2)
            value += win::FormatHex(memory_.ReadLittle(address + offset, 2), true, 4);
        return Status::Done;
    }
    if (name == "%V30") {
        value = NextStreamText();
        return Status::Done;
    }
    if (std::optional<int> number = SpecialNumber(name); IsFloatSpecial(number)) {
        value = float64_[static_cast<size_t>(*number - 60)];
        return Status::Done;
    }
    return Status::UnknownName;
}

Status DriveModel::WriteSpecial(std::string_view name, std::string_view text)
{
    std::string value = win::Trim(text);
    if (name == "%V1" || name == "%V3") {
        std::optional<uint32_t> address = win::ParseUnsigned(value);
        if (!address)
            return Status::ValueRefused;
        (name == "%V1" ? address16_ : address32_) = *address;
        return Status::Done;
    }
    if (name == "%V5" || name == "%V7") {
        const bool wide = name == "%V7";
        std::optional<int64_t> number = win::ParseInt64(value);
        if (!number || *number < (wide ? INT32_MIN : -32768) || *number > (wide ? int64_t{UINT32_MAX} : 65535))
            return Status::ValueRefused;
        bool written =
            memory_.WriteLittle(wide ? address32_ : address16_, static_cast<uint32_t>(*number), wide ? 4 : 2);
        return written ? Status::Done : Status::ValueRefused;
    }
    if (name == "%V28") {
        // Five fields of four hexadecimal digits: address low and high word,
        // a count of elements, the element size in bytes, and a word of the
        // program's own that the drive does not use. The memory view asks
        // for 1 element of its block's length, the watch for its blocks'
        // 32-bit words or one element of a resource.
        if (value.size() != 20)
            return Status::ValueRefused;
        std::array<uint16_t, 5> fields{};
        for (size_t i = 0; i < fields.size(); ++i) {
            std::string_view field = std::string_view(value).substr(4 * i, 4);
            if (!std::all_of(field.begin(), field.end(), IsHexDigit))
                return Status::ValueRefused;
            fields[i] = static_cast<uint16_t>(*win::ParseUnsigned(field, 16));
        }
        const uint32_t length = uint32_t{fields[2]} * fields[3];
        if (length == 0 || length > kMaxMemoryBlockBytes)
            return Status::ValueRefused;
        memoryRequest_ = fields;
        return Status::Done;
    }
    if (name == "%V30") {
        // Writing 0 starts the stream again from its first text.
        if (value != "0")
            return Status::ValueRefused;
        streamTexts_.clear();
        streamNext_ = 0;
        return Status::Done;
    }
    if (std::optional<int> number = SpecialNumber(name); IsFloatSpecial(number)) {
        if (value.size() != 16 || !std::all_of(value.begin(), value.end(), IsHexDigit))
            return Status::ValueRefused;
        float64_[static_cast<size_t>(*number - 60)] = win::AsciiUpper(value);
        return Status::Done;
    }
    return Status::UnknownName;
}

Status DriveModel::ReadDomain(std::string_view name, std::vector<uint8_t>& bytes, uint32_t offset)
{
    UpdateCommands();
    if (IsRefused(name))
        return Status::UnknownName;
    std::optional<Name> parsed = ParseName(name);
    if (!parsed || parsed->set >= 0)
        return Status::UnknownName;
    if (std::optional<Status> status = recorder_->ReadDomain(parsed->key, offset, bytes))
        return *status;
    if (parsed->key == "DV14" && ErrorWordsAreDomain()) {
        const std::string text = ErrorWordsText(true);
        bytes.assign(text.begin(), text.end());
        bytes.push_back(0);
        return Status::Done;
    }
    auto it = domains_.find(parsed->key);
    if (it == domains_.end())
        return Status::UnknownName;
    bytes = memory_.Read(it->second.address, std::min(it->second.size, kMaxDomainBytes));
    return Status::Done;
}

// ---- The parameter stream ------------------------------------------------------

std::string DriveModel::NextStreamText()
{
    if (streamTexts_.empty()) {
        // A fresh copy of the values at the start of each pass.
        std::string text;
        for (const std::string& line : StreamLines()) {
            if (line.empty() || line.size() + 1 > kStreamTextBytes)
                continue;
            if (text.size() + line.size() + 1 > kStreamTextBytes) {
                streamTexts_.push_back(std::move(text));
                text.clear();
            }
            text += line + "\n";
        }
        if (!text.empty())
            streamTexts_.push_back(std::move(text));
        streamNext_ = 0;
    }
    if (streamNext_ >= streamTexts_.size()) {
        // The pass ends with one empty text; the next read starts over.
        streamTexts_.clear();
        streamNext_ = 0;
        return {};
    }
    return streamTexts_[streamNext_++];
}

}  // namespace drivesim
