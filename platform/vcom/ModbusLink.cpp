#include "platform/vcom/ModbusLink.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/ModbusPdu.h"
#include "platform/vcom/ModbusValues.h"

#include <string>

namespace vcom {

namespace {

// The special variables (%V1, %V28, ...) have no registers of their own.
bool IsSpecialVariable(std::string_view name)
{
    return name.size() >= 2 && name[0] == '%' && (name[1] == 'V' || name[1] == 'v');
}

}  // namespace

ModbusLink::ModbusLink(std::unique_ptr<modbus::ModbusMaster> master, LinkKind kind)
    : master_(std::move(master)), kind_(kind)
{
}

ModbusLink::~ModbusLink()
{
    Close();
}

void ModbusLink::Close()
{
    master_->Close();
}

int ModbusLink::Place(std::string_view name, modbus::RegisterSpan& span) const
{
    if (name.empty())
        return kBadArgument;
    const ModbusCallback& callback = GetModbusCallback();
    if (!callback.mapName)
        return kNotPossibleOnLink;
    modbus::NameAndSet split = modbus::SplitSetSuffix(name);
    ModbusMapEntry entry;
    if (callback.mapName(callback.drive, split.base.c_str(), &entry) != 0)
        return IsSpecialVariable(split.base) ? kNotPossibleOnLink : kRefusedName;
    span.isSigned = entry.isSigned;
    return modbus::ResolveEntry(entry.dataType, entry.registers, entry.address, split.set, span);
}

int ModbusLink::ReadVar(std::string_view name, std::string& value)
{
    modbus::RegisterSpan span;
    if (int code = Place(name, span); code != kOk)
        return code;
    std::vector<uint16_t> registers(span.count);
    if (int code = master_->ReadRegisters(span.wireAddress, registers); code != kOk)
        return code;
    value = span.text ? modbus::RegistersToText(registers) : modbus::RegistersToNumber(registers, span.isSigned);
    return kOk;
}

int ModbusLink::WriteVar(std::string_view name, std::string_view value)
{
    modbus::RegisterSpan span;
    if (int code = Place(name, span); code != kOk)
        return code;
    std::optional<std::vector<uint16_t>> registers =
        span.text ? modbus::TextToRegisters(value, span.count)
                            : modbus::NumberToRegisters(value, span.count);
    if (!registers)
        return kRefusedValue;
    return master_->WriteRegisters(span.wireAddress, *registers);
}

int ModbusLink::ReadDomain(std::string_view, size_t, std::vector<uint8_t>&)
{
    return kNotPossibleOnLink;
}

int ModbusLink::ReadRegisters(int number, std::span<uint16_t> values)
{
    if (values.empty() || values.size() > modbus::kMaxReadRegisters)
        return kBadArgument;
    std::optional<uint16_t> address = modbus::WireAddress(number, static_cast<int>(values.size()));
    if (!address)
        return kBadArgument;
    return master_->ReadRegisters(*address, values);
}

int ModbusLink::WriteRegisters(int number, std::span<const uint16_t> values)
{
    if (values.empty() || values.size() > modbus::kMaxWriteRegisters)
        return kBadArgument;
    std::optional<uint16_t> address = modbus::WireAddress(number, static_cast<int>(values.size()));
    if (!address)
        return kBadArgument;
    return master_->WriteRegisters(*address, values);
}

int ModbusLink::ReadFile(std::string_view, std::vector<uint8_t>&, const TransferCallback&)
{
    return kNotPossibleOnLink;
}

int ModbusLink::WriteFile(std::string_view, std::span<const uint8_t>, const TransferCallback&)
{
    return kNotPossibleOnLink;
}

}  // namespace vcom
