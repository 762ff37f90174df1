#pragma once
// One open link to a drive, whatever its protocol: the operations behind the
// entry points of VCom.h. A link that cannot do an operation returns
// kNotPossibleOnLink without sending anything.
//
// One thread at a time (the handle table serialises the calls).
#include "platform/vcom/LinkCallbacks.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcom {

enum class LinkKind { Native, ModbusRtu, ModbusAscii };

class DriveLink {
public:
    virtual ~DriveLink() = default;

    virtual LinkKind Kind() const = 0;
    // Opens the line again after it was lost (an adapter plugged back in).
    virtual int Reopen() = 0;
    virtual void Close() = 0;

    virtual int ReadVar(std::string_view name, std::string& value) = 0;
    virtual int WriteVar(std::string_view name, std::string_view value) = 0;
    // Up to wanted bytes of the domain from its start.
    virtual int ReadDomain(std::string_view name, size_t wanted, std::vector<uint8_t>& data) = 0;
    // Registers from a register number (counted from 1), as many as values holds.
    virtual int ReadRegisters(int number, std::span<uint16_t> values) = 0;
    virtual int WriteRegisters(int number, std::span<const uint16_t> values) = 0;
    // A drive file by name or pattern; the content only when whole and checked.
    virtual int ReadFile(std::string_view nameOrPattern, std::vector<uint8_t>& content,
                         const TransferCallback& progress) = 0;
    virtual int WriteFile(std::string_view name, std::span<const uint8_t> content,
                          const TransferCallback& progress) = 0;

    // The callback records, kept until the link closes.
    void SetModbusCallback(ModbusCallback callback) { modbusCallback_ = std::move(callback); }
    const ModbusCallback& GetModbusCallback() const { return modbusCallback_; }
    void SetTransferCallbacks(TransferCallbacks callbacks) { transferCallbacks_ = std::move(callbacks); }
    const TransferCallbacks& GetTransferCallbacks() const { return transferCallbacks_; }

private:
    ModbusCallback modbusCallback_;
    TransferCallbacks transferCallbacks_;
};

}  // namespace vcom
