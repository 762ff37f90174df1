#pragma once
// A link that speaks the native protocol (the program's protocols 0 and 1)
// over a transport: the native client's operations; registers are not
// possible on it.
#include "platform/serial/SerialDevice.h"
#include "platform/vcom/DriveLink.h"
#include "platform/vcom/NativeClient.h"
#include "platform/vcom/Transport.h"

#include <memory>

namespace vcom {

// 8 data bits, no parity, 1 stop bit.
inline constexpr serial::SerialSettings kNativeLineSettings{8, 1, serial::Parity::None, serial::FlowControl::None};

class NativeLink : public DriveLink {
public:
    // transport: not open yet. node: 0-254.
    NativeLink(std::unique_ptr<Transport> transport, uint32_t baud, uint8_t node);
    ~NativeLink() override;

    // Opens the transport; the library's code of its failure.
    int Open();

    LinkKind Kind() const override { return LinkKind::Native; }
    int Reopen() override { return Open(); }
    void Close() override;

    int ReadVar(std::string_view name, std::string& value) override;
    int WriteVar(std::string_view name, std::string_view value) override;
    int ReadDomain(std::string_view name, size_t wanted, std::vector<uint8_t>& data) override;
    int ReadRegisters(int number, std::span<uint16_t> values) override;
    int WriteRegisters(int number, std::span<const uint16_t> values) override;
    int ReadFile(std::string_view nameOrPattern, std::vector<uint8_t>& content,
                 const TransferCallback& progress) override;
    int WriteFile(std::string_view name, std::span<const uint8_t> content, const TransferCallback& progress) override;

private:
    std::unique_ptr<Transport> transport_;
    uint32_t baud_;
    native::NativeClient client_;
};

}  // namespace vcom
