#include "platform/vcom/NativeMessages.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/NativeFrame.h"

#include <algorithm>

namespace vcom::native {

namespace {

void PutU16(Bytes& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value & 0xFFu));
}

void PutU32(Bytes& out, uint32_t value)
{
    PutU16(out, static_cast<uint16_t>(value >> 16));
    PutU16(out, static_cast<uint16_t>(value & 0xFFFFu));
}

void PutText(Bytes& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// Reads numbers off the front of a payload; every read checks the length.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool U16(uint16_t& value)
    {
        if (bytes_.size() < 2)
            return false;
        value = static_cast<uint16_t>((bytes_[0] << 8) | bytes_[1]);
        bytes_ = bytes_.subspan(2);
        return true;
    }

    bool U32(uint32_t& value)
    {
        uint16_t high = 0;
        uint16_t low = 0;
        if (bytes_.size() < 4 || !U16(high) || !U16(low))
            return false;
        value = (uint32_t{high} << 16) | low;
        return true;
    }

    std::span<const uint8_t> Rest() const { return bytes_; }
    std::string RestText() const { return std::string(bytes_.begin(), bytes_.end()); }

private:
    std::span<const uint8_t> bytes_;
};

bool HasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool IsValidValue(std::string_view value) { return value.size() <= kMaxValueBytes && !HasNul(value); }

}  // namespace

bool IsKnownFunction(uint8_t code)
{
    switch (static_cast<Function>(code)) {
    case Function::ReadVar:
    case Function::WriteVar:
    case Function::ReadDomain:
    case Function::FileList:
    case Function::FileReadBegin:
    case Function::FileReadChunk:
    case Function::FileWriteBegin:
    case Function::FileWriteChunk:
    case Function::FileWriteEnd:
    case Function::FileClose:
        return true;
    }
    return false;
}

int ResultCodeOfStatus(uint8_t status)
{
    switch (static_cast<DriveStatus>(status)) {
    case DriveStatus::Done: return kOk;
    case DriveStatus::UnknownName: return kRefusedName;
    case DriveStatus::ValueRefused: return kRefusedValue;
    case DriveStatus::NotNow: return kDriveBusy;
    case DriveStatus::BadRequest: return kDriveError;
    case DriveStatus::NoSuchFile: return kFileNotFound;
    case DriveStatus::FileRefused: return kTransferFailed;
    case DriveStatus::OutOfOrder: return kTransferFailed;
    }
    return kDriveError;
}

bool IsValidName(std::string_view name)
{
    return !name.empty() && name.size() <= kMaxNameBytes && !HasNul(name);
}

std::optional<Bytes> ReadVarRequest(std::string_view name)
{
    if (!IsValidName(name))
        return std::nullopt;
    Bytes out;
    PutText(out, name);
    return out;
}

std::optional<Bytes> WriteVarRequest(std::string_view name, std::string_view value)
{
    if (!IsValidName(name) || !IsValidValue(value))
        return std::nullopt;
    Bytes out;
    PutText(out, name);
    out.push_back(0);
    PutText(out, value);
    return out;
}

std::optional<Bytes> ReadDomainRequest(std::string_view name, uint32_t offset, uint16_t count)
{
    if (!IsValidName(name) || count == 0 || count > kMaxDomainCount)
        return std::nullopt;
    Bytes out;
    PutU32(out, offset);
    PutU16(out, count);
    PutText(out, name);
    return out;
}

std::optional<Bytes> FileListRequest(std::string_view pattern, uint16_t firstIndex)
{
    if (!IsValidName(pattern))
        return std::nullopt;
    Bytes out;
    PutU16(out, firstIndex);
    PutText(out, pattern);
    return out;
}

std::optional<Bytes> FileReadBeginRequest(std::string_view nameOrPattern)
{
    if (!IsValidName(nameOrPattern))
        return std::nullopt;
    Bytes out;
    PutText(out, nameOrPattern);
    return out;
}

std::optional<Bytes> FileReadChunkRequest(uint32_t offset, uint16_t count)
{
    if (count == 0 || count > kChunkBytes)
        return std::nullopt;
    Bytes out;
    PutU32(out, offset);
    PutU16(out, count);
    return out;
}

std::optional<Bytes> FileWriteBeginRequest(std::string_view name, uint32_t size)
{
    if (!IsValidName(name) || HasWildcard(name))
        return std::nullopt;
    Bytes out;
    PutU32(out, size);
    PutText(out, name);
    return out;
}

std::optional<Bytes> FileWriteChunkRequest(uint32_t offset, std::span<const uint8_t> data)
{
    if (data.empty() || data.size() > kChunkBytes)
        return std::nullopt;
    Bytes out;
    PutU32(out, offset);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes FileWriteEndRequest(uint16_t contentCrc)
{
    Bytes out;
    PutU16(out, contentCrc);
    return out;
}

std::optional<DriveRequest> ParseRequest(uint8_t function, std::span<const uint8_t> payload)
{
    if (!IsKnownFunction(function) || payload.size() > kMaxPayload)
        return std::nullopt;
    DriveRequest request;
    request.function = static_cast<Function>(function);
    Reader reader(payload);
    switch (request.function) {
    case Function::ReadVar:
    case Function::FileReadBegin:
        request.name = reader.RestText();
        if (!IsValidName(request.name))
            return std::nullopt;
        return request;
    case Function::WriteVar: {
        auto nul = std::find(payload.begin(), payload.end(), uint8_t{0});
        if (nul == payload.end())
            return std::nullopt;
        request.name.assign(payload.begin(), nul);
        request.value.assign(nul + 1, payload.end());
        if (!IsValidName(request.name) || !IsValidValue(request.value))
            return std::nullopt;
        return request;
    }
    case Function::ReadDomain:
        if (!reader.U32(request.offset) || !reader.U16(request.count))
            return std::nullopt;
        request.name = reader.RestText();
        if (!IsValidName(request.name) || request.count == 0 || request.count > kMaxDomainCount)
            return std::nullopt;
        return request;
    case Function::FileList:
        if (!reader.U16(request.firstIndex))
            return std::nullopt;
        request.name = reader.RestText();
        if (!IsValidName(request.name))
            return std::nullopt;
        return request;
    case Function::FileReadChunk:
        if (!reader.U32(request.offset) || !reader.U16(request.count) || !reader.Rest().empty())
            return std::nullopt;
        if (request.count == 0 || request.count > kChunkBytes)
            return std::nullopt;
        return request;
    case Function::FileWriteBegin:
        if (!reader.U32(request.size))
            return std::nullopt;
        request.name = reader.RestText();
        if (!IsValidName(request.name))
            return std::nullopt;
        return request;
    case Function::FileWriteChunk:
        if (!reader.U32(request.offset))
            return std::nullopt;
        request.data.assign(reader.Rest().begin(), reader.Rest().end());
        if (request.data.empty() || request.data.size() > kChunkBytes)
            return std::nullopt;
        return request;
    case Function::FileWriteEnd:
        if (!reader.U16(request.crc) || !reader.Rest().empty())
            return std::nullopt;
        return request;
    case Function::FileClose:
        if (!payload.empty())
            return std::nullopt;
        return request;
    }
    return std::nullopt;
}

std::optional<Bytes> ReadVarAnswer(std::string_view value)
{
    if (!IsValidValue(value))
        return std::nullopt;
    Bytes out;
    PutText(out, value);
    return out;
}

std::optional<Bytes> ReadDomainAnswer(uint32_t totalSize, std::span<const uint8_t> data)
{
    if (data.size() > kMaxDomainCount)
        return std::nullopt;
    Bytes out;
    PutU32(out, totalSize);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes FileListAnswer(const std::vector<std::string>& matches, uint16_t firstIndex)
{
    Bytes out;
    PutU16(out, static_cast<uint16_t>(std::min<size_t>(matches.size(), 0xFFFF)));
    for (size_t i = firstIndex; i < matches.size() && i <= 0xFFFF; ++i) {
        const std::string& name = matches[i];
        if (!IsValidName(name) || out.size() + name.size() + 1 > kMaxPayload)
            break;
        PutText(out, name);
        out.push_back(0);
    }
    return out;
}

std::optional<Bytes> FileReadBeginAnswer(uint32_t size, uint16_t contentCrc, std::string_view name)
{
    if (!IsValidName(name))
        return std::nullopt;
    Bytes out;
    PutU32(out, size);
    PutU16(out, contentCrc);
    PutText(out, name);
    return out;
}

std::optional<Bytes> FileReadChunkAnswer(std::span<const uint8_t> data)
{
    if (data.size() > kChunkBytes)
        return std::nullopt;
    return Bytes(data.begin(), data.end());
}

std::optional<std::string> ParseReadVarAnswer(std::span<const uint8_t> payload)
{
    auto end = std::find(payload.begin(), payload.end(), uint8_t{0});
    std::string value(payload.begin(), end);
    if (value.size() > kMaxValueBytes)
        return std::nullopt;
    return value;
}

std::optional<DomainPart> ParseReadDomainAnswer(std::span<const uint8_t> payload, uint16_t maxCount)
{
    Reader reader(payload);
    DomainPart part;
    if (!reader.U32(part.totalSize) || reader.Rest().size() > maxCount)
        return std::nullopt;
    part.data.assign(reader.Rest().begin(), reader.Rest().end());
    return part;
}

std::optional<FileListPart> ParseFileListAnswer(std::span<const uint8_t> payload)
{
    Reader reader(payload);
    FileListPart part;
    if (!reader.U16(part.total))
        return std::nullopt;
    std::span<const uint8_t> rest = reader.Rest();
    while (!rest.empty()) {
        auto nul = std::find(rest.begin(), rest.end(), uint8_t{0});
        if (nul == rest.end() || nul == rest.begin())
            return std::nullopt;
        part.names.emplace_back(rest.begin(), nul);
        rest = rest.subspan(static_cast<size_t>(nul - rest.begin()) + 1);
    }
    if (part.names.size() > part.total)
        return std::nullopt;
    return part;
}

std::optional<FileInfo> ParseFileReadBeginAnswer(std::span<const uint8_t> payload)
{
    Reader reader(payload);
    FileInfo info;
    if (!reader.U32(info.size) || !reader.U16(info.crc))
        return std::nullopt;
    info.name = reader.RestText();
    if (!IsValidName(info.name))
        return std::nullopt;
    return info;
}

}  // namespace vcom::native
