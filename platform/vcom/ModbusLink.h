#pragma once
// A link that speaks Modbus (the program's protocols 2 and 3): registers
// directly, names through the program's name callback (PROTOCOL.md, 2.3 and
// 2.4). Domains and file transfers are not possible on it.
#include "platform/vcom/DriveLink.h"
#include "platform/vcom/ModbusMaster.h"
#include "platform/vcom/ModbusValues.h"

#include <memory>

namespace vcom {

class ModbusLink : public DriveLink {
public:
    ModbusLink(std::unique_ptr<modbus::ModbusMaster> master, LinkKind kind);
    ~ModbusLink() override;

    int Open() { return master_->Open(); }

    LinkKind Kind() const override { return kind_; }
    int Reopen() override { return master_->Open(); }
    void Close() override;

    // The callback is asked for every name, at every call: the program's
    // items may change between calls (a new descriptor folder).
    int ReadVar(std::string_view name, std::string& value) override;
    int WriteVar(std::string_view name, std::string_view value) override;
    int ReadDomain(std::string_view name, size_t wanted, std::vector<uint8_t>& data) override;
    int ReadRegisters(int number, std::span<uint16_t> values) override;
    int WriteRegisters(int number, std::span<const uint16_t> values) override;
    int ReadFile(std::string_view nameOrPattern, std::vector<uint8_t>& content,
                 const TransferCallback& progress) override;
    int WriteFile(std::string_view name, std::span<const uint8_t> content, const TransferCallback& progress) override;

private:
    // Where the name's value sits, from the callback's entry and the name's set.
    int Place(std::string_view name, modbus::RegisterSpan& span) const;

    std::unique_ptr<modbus::ModbusMaster> master_;
    LinkKind kind_;
};

}  // namespace vcom
