#include "platform/vcom/NativeLink.h"

#include "platform/vcom/ErrorCodes.h"

namespace vcom {

NativeLink::NativeLink(std::unique_ptr<Transport> transport, uint32_t baud, uint8_t node)
    : transport_(std::move(transport)), baud_(baud), client_(*transport_, node)
{
}

NativeLink::~NativeLink()
{
    Close();
}

int NativeLink::Open()
{
    return ResultCodeOfTransport(transport_->Open(baud_, kNativeLineSettings));
}

void NativeLink::Close()
{
    transport_->Close();
}

int NativeLink::ReadVar(std::string_view name, std::string& value)
{
    return client_.ReadVar(name, value);
}

int NativeLink::WriteVar(std::string_view name, std::string_view value)
{
    return client_.WriteVar(name, value);
}

int NativeLink::ReadDomain(std::string_view name, size_t wanted, std::vector<uint8_t>& data)
{
    uint32_t total = 0;
    return client_.ReadDomain(name, wanted, data, total);
}

int NativeLink::ReadRegisters(int, std::span<uint16_t>)
{
    return kNotPossibleOnLink;
}

int NativeLink::WriteRegisters(int, std::span<const uint16_t>)
{
    return kNotPossibleOnLink;
}

int NativeLink::ReadFile(std::string_view nameOrPattern, std::vector<uint8_t>& content,
                         const TransferCallback& progress)
{
    std::string takenName;
    return client_.ReadFile(nameOrPattern, content, takenName, progress);
}

int NativeLink::WriteFile(std::string_view name, std::span<const uint8_t> content, const TransferCallback& progress)
{
    return client_.WriteFile(name, content, progress);
}

}  // namespace vcom
