#include "platform/vcom/VCom.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/FileTransfer.h"
#include "platform/vcom/LibmodbusRtuMaster.h"
#include "platform/vcom/LinkTable.h"
#include "platform/vcom/ModbusLineMaster.h"
#include "platform/vcom/ModbusLink.h"
#include "platform/vcom/ModbusValues.h"
#include "platform/vcom/NativeFrame.h"
#include "platform/vcom/NativeLink.h"
#include "platform/vcom/PortTransport.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vcom {

namespace {

bool IsMode(int mode)
{
    return mode == kModeFullDuplex || mode == kModeHalfDuplex;
}

// Keeps a callback record: no line needed.
template <class Op>
int WithHeld(int handle, Op op)
{
    HeldLink held(handle);
    if (held.Code() != kOk)
        return held.Code();
    op(held.Link());
    return kOk;
}

// Runs op on the handle's link, holding it; a lost line is opened again
// first, and a line lost during op is marked for the next call.
template <class Op>
int WithLink(int handle, Op op)
{
    HeldLink held(handle);
    if (held.Code() != kOk)
        return held.Code();
    LinkSlot& slot = held.Slot();
    if (slot.lost) {
        if (int code = slot.link->Reopen(); code != kOk)
            return code;
        slot.lost = false;
    }
    int code = op(*slot.link);
    if (code == kPortLost)
        slot.lost = true;
    return code;
}

int AddLink(std::unique_ptr<DriveLink> link, int* handle)
{
    int added = 0;
    int code = LinkTable::Instance().Add(std::move(link), added);
    if (code == kOk)
        *handle = added;
    return code;
}

std::string HexText(const std::vector<uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * bytes.size());
    for (uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

}  // namespace

int DRIVE_Open(int port, int baud, int mode, int node, int* handle)
{
    if (!handle || baud <= 0 || !IsMode(mode) || node < 0 || node >= native::kReservedNode)
        return kBadArgument;
    PortTransport resolved = TransportForPort(port);
    if (resolved.code != kOk)
        return resolved.code;
    auto link = std::make_unique<NativeLink>(std::move(resolved.transport), static_cast<uint32_t>(baud),
                                             static_cast<uint8_t>(node));
    if (int code = link->Open(); code != kOk)
        return code;
    return AddLink(std::move(link), handle);
}

int DRIVE_OpenMODBUS(int port, int baud, int mode, int rtuFlag, int node, int* handle)
{
    if (!handle || baud <= 0 || !IsMode(mode) || (rtuFlag != kModbusRtuFlag && rtuFlag != kModbusAsciiFlag))
        return kBadArgument;
    std::optional<uint8_t> unit = modbus::UnitOfNode(node);
    if (!unit)
        return kBadArgument;
    PortTransport resolved = TransportForPort(port);
    if (resolved.code != kOk)
        return resolved.code;

    const bool rtu = rtuFlag == kModbusRtuFlag;
    const uint32_t rate = static_cast<uint32_t>(baud);
    std::unique_ptr<modbus::ModbusMaster> master;
    const std::string device = resolved.transport->DevicePath();
    // libmodbus needs a device, and would take the echo of its request on a
    // two-wire line for the answer; our RTU codec serves those cases.
    if (rtu && !device.empty() && mode == kModeFullDuplex) {
        master = std::make_unique<modbus::LibmodbusRtuMaster>(device, rate, modbus::kModbusRtuSettings, *unit);
    } else {
        master = std::make_unique<modbus::ModbusLineMaster>(
            std::move(resolved.transport), rtu ? modbus::LineFraming::Rtu : modbus::LineFraming::Ascii, rate,
            rtu ? modbus::kModbusRtuSettings : modbus::kModbusAsciiSettings, *unit, mode == kModeHalfDuplex);
    }
    auto link = std::make_unique<ModbusLink>(std::move(master), rtu ? LinkKind::ModbusRtu : LinkKind::ModbusAscii);
    if (int code = link->Open(); code != kOk)
        return code;
    return AddLink(std::move(link), handle);
}

int DRIVE_SetCallback(int handle, const ModbusCallback* callback)
{
    if (!callback)
        return kBadArgument;
    ModbusCallback kept = *callback;
    return WithHeld(handle, [&](DriveLink& link) { link.SetModbusCallback(std::move(kept)); });
}

int VCOM_ReadVar(int handle, const char* name, std::string& value)
{
    value.clear();
    if (!name || !*name)
        return kBadArgument;
    std::string read;
    int code = WithLink(handle, [&](DriveLink& link) { return link.ReadVar(name, read); });
    if (code == kOk)
        value = std::move(read);
    return code;
}

int VCOM_WriteVar(int handle, const char* name, const char* value)
{
    if (!name || !*name || !value)
        return kBadArgument;
    return WithLink(handle, [&](DriveLink& link) { return link.WriteVar(name, value); });
}

int DRIVE_ReadMultipleRegisters(int handle, int address, uint16_t* values, int count)
{
    if (!values || count <= 0)
        return kBadArgument;
    return WithLink(handle, [&](DriveLink& link) {
        return link.ReadRegisters(address, std::span<uint16_t>(values, static_cast<size_t>(count)));
    });
}

int DRIVE_WriteMultipleRegisters(int handle, int address, const uint16_t* values, int count)
{
    if (!values || count <= 0)
        return kBadArgument;
    return WithLink(handle, [&](DriveLink& link) {
        return link.WriteRegisters(address, std::span<const uint16_t>(values, static_cast<size_t>(count)));
    });
}

int VCOM_ReadDom(int handle, const char* name, std::string& buffer, int* length)
{
    buffer.clear();
    if (!name || !*name || !length || *length < 0)
        return kBadArgument;
    const size_t wanted = static_cast<size_t>(std::min(*length, kMaxDomainRead));
    *length = 0;
    std::vector<uint8_t> data;
    int code = WithLink(handle, [&](DriveLink& link) { return link.ReadDomain(name, wanted, data); });
    if (code != kOk)
        return code;
    buffer = HexText(data);
    *length = static_cast<int>(data.size());
    return kOk;
}

int VCOM_ReadTab(int handle, const char* localDir, const char* remoteName, const char* localName)
{
    if (!localDir || !remoteName || !localName)
        return kBadArgument;
    return WithLink(handle, [&](DriveLink& link) {
        TransferCallback progress = link.GetTransferCallbacks().progress;
        return ReadTable(link, localDir, remoteName, localName, progress);
    });
}

int VCOM_WriteTab(int handle, const char* localDir, const char* localName, const char* remoteName)
{
    if (!localDir || !localName || !remoteName)
        return kBadArgument;
    return WithLink(handle, [&](DriveLink& link) {
        TransferCallback progress = link.GetTransferCallbacks().progress;
        return WriteTable(link, localDir, localName, remoteName, progress);
    });
}

int Vexnet_SetCallbacks(int handle, const TransferCallbacks* callbacks)
{
    if (!callbacks)
        return kBadArgument;
    TransferCallbacks kept = *callbacks;
    return WithHeld(handle, [&](DriveLink& link) { link.SetTransferCallbacks(std::move(kept)); });
}

int VCOM_IsActive(int handle)
{
    std::shared_ptr<LinkSlot> slot = LinkTable::Instance().Find(handle);
    return slot && !slot->closed && !slot->lost ? 1 : 0;
}

int VCOM_Close(int handle)
{
    return LinkTable::Instance().Close(handle);
}

}  // namespace vcom
