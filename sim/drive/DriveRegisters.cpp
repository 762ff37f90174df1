#include "sim/drive/DriveRegisters.h"

#include "platform/vcom/ModbusDriveMap.h"
#include "platform/vcom/ModbusValues.h"
#include "platform/win/numbers.h"
#include "platform/win/text.h"

namespace drivesim {

using vcom::modbus::Exception;

namespace {

constexpr size_t kRegisterCount = 0x10000;

std::optional<Exception> ExceptionOf(Status status)
{
    switch (status) {
    case Status::Done: return std::nullopt;
    case Status::UnknownName: return Exception::IllegalDataAddress;
    case Status::ValueRefused: return Exception::IllegalDataValue;
    case Status::NotNow: return Exception::ServerDeviceBusy;
    default: return Exception::ServerDeviceFailure;
    }
}

}  // namespace

DriveRegisters::DriveRegisters(DriveModel& model) : model_(model), memory_(kRegisterCount, 0)
{
    for (const vcom::modbus::FixedModbusName& fixed : vcom::modbus::kFixedModbusNames)
        AddSlot(fixed.name, fixed.registerNumber, fixed.registers, fixed.text, true);

    const NvDriveInfo& drive = model.Descriptor();
    auto identifier = [](const CItemRegulador& item) -> std::optional<int> {
        std::optional<uint32_t> id = win::ParseUnsigned(win::Trim(item.GetIDModbus()));
        if (!id || *id >= kRegisterCount)
            return std::nullopt;
        return static_cast<int>(*id);
    };
    auto add = [&](const std::string& name, const CData& item, bool hasSets) {
        std::optional<int> id = identifier(item);
        if (!id)
            return;
        // As the program sizes them: a one-byte item takes a register, an
        // odd-length text the register its last character starts.
        int count = std::max(1, (item.GetLength() + 1) / 2);
        bool text = item.GetDataType() == 1;
        AddSlot(name, *id + 1, count, text, item.IsSigned());
        if (hasSets)
            for (int set = 1; set <= vcom::modbus::kMaxSet; ++set)
                AddSlot(name + "." + win::FormatInt(set), *id + 1 + set * vcom::modbus::kModbusSetStride, count, text,
                        item.IsSigned());
    };
    for (int g = 0; g < drive.m_Groups.GetGroupCount(); ++g) {
        const CGrupo* group = drive.m_Groups.GetGroupAt(g);
        auto nameOf = [&](const CData& item) {
            return std::string{group->GetLetter(), item.GetKindLetter()} + win::FormatUnsigned(item.GetNumber());
        };
        for (int i = 0; const CParametro* p = group->GetParameterAt(i); ++i)
            add(nameOf(*p), *p, p->HasSets());
        for (int i = 0; const CVariable* v = group->GetVariableAt(i); ++i)
            if (v->GetDataType() != 3)
                add(nameOf(*v), *v, false);
    }
    // Items-file variables of no group go by their mnemonic.
    for (int i = 0; const CVariable* v = drive.m_Variables.GetAt(i); ++i)
        if (v->GetDataType() != 3)
            add(v->GetName(), *v, false);
    for (int i = 0; i < drive.m_Commands.GetCount(); ++i) {
        const CComando* command = drive.m_Commands.GetAt(i);
        if (std::optional<int> id = identifier(*command))
            AddSlot(command->GetMnemonic(), *id + 1, 1, false, false);
    }
}

void DriveRegisters::AddSlot(const std::string& name, int registerNumber, int count, bool text, bool isSigned)
{
    std::optional<uint16_t> address = vcom::modbus::WireAddress(registerNumber, count);
    if (!address)
        return;
    // The first name of a register keeps it; a later one that overlaps is left out.
    for (uint16_t a = *address; a < *address + count; ++a) {
        int block = 0;
        if (SlotAt(a) != nullptr || TableWord(a, block))
            return;
    }
    auto next = slots_.lower_bound(*address);
    if (next != slots_.end() && next->first < *address + count)
        return;
    slots_.emplace(*address, Slot{*address, static_cast<uint16_t>(count), text, isSigned, name});
}

const DriveRegisters::Slot* DriveRegisters::SlotAt(uint16_t address) const
{
    auto it = slots_.upper_bound(address);
    if (it == slots_.begin())
        return nullptr;
    --it;
    const Slot& slot = it->second;
    return address < slot.address + slot.count ? &slot : nullptr;
}

std::optional<int> DriveRegisters::TableWord(uint16_t address, int& block)
{
    const int first = kTableFirstRegister - 1;
    const int offset = int{address} - first;
    if (offset < 0 || offset >= kTableBlocks * kTableBlockStride)
        return std::nullopt;
    block = offset / kTableBlockStride;
    int word = offset % kTableBlockStride;
    if (word >= kTableBlockWords)
        return std::nullopt;
    return word;
}

std::string DriveRegisters::NameAt(uint16_t address) const
{
    const Slot* slot = SlotAt(address);
    return slot ? slot->name : std::string();
}

std::optional<Exception> DriveRegisters::ReadSlot(const Slot& slot, std::vector<uint16_t>& registers)
{
    std::string value;
    if (std::optional<Exception> failed = ExceptionOf(model_.Read(slot.name, value)))
        return failed;
    registers.assign(slot.count, 0);
    if (slot.text) {
        // A text longer than its registers is served cut to them.
        value.resize(std::min<size_t>(value.size(), size_t{slot.count} * 2));
        if (std::optional<std::vector<uint16_t>> words = vcom::modbus::TextToRegisters(value, slot.count))
            registers = *words;
        return std::nullopt;
    }
    int64_t number = win::ParseInt64(win::Trim(value)).value_or(0);
    uint32_t word = static_cast<uint32_t>(number);
    if (slot.count == 1) {
        registers[0] = static_cast<uint16_t>(word);
    } else {
        uint16_t fill = number < 0 ? 0xFFFF : 0;
        std::fill(registers.begin(), registers.end(), fill);
        registers[slot.count - 2] = static_cast<uint16_t>(word >> 16);
        registers[slot.count - 1] = static_cast<uint16_t>(word);
    }
    return std::nullopt;
}

std::optional<Exception> DriveRegisters::WriteSlot(const Slot& slot, const std::vector<uint16_t>& registers)
{
    std::string value;
    if (slot.text) {
        value = vcom::modbus::RegistersToText(registers);
    } else if (slot.count == 1) {
        value = slot.isSigned ? win::FormatInt(static_cast<int16_t>(registers[0])) : win::FormatUnsigned(registers[0]);
    } else {
        uint32_t word = (uint32_t{registers[slot.count - 2]} << 16) | registers[slot.count - 1];
        value = slot.isSigned ? win::FormatInt(static_cast<int32_t>(word)) : win::FormatUnsigned(word);
    }
    return ExceptionOf(model_.Write(slot.name, value));
}

std::optional<Exception> DriveRegisters::Read(uint16_t address, uint16_t count, std::vector<uint16_t>& values)
{
    values.clear();
    if (size_t{address} + count > kRegisterCount)
        return Exception::IllegalDataAddress;
    for (size_t a = address; a < size_t{address} + count;) {
        const uint16_t here = static_cast<uint16_t>(a);
        int block = 0;
        if (const Slot* slot = SlotAt(here)) {
            std::vector<uint16_t> registers;
            if (std::optional<Exception> failed = ReadSlot(*slot, registers))
                return failed;
            for (size_t i = here - slot->address; i < slot->count && a < size_t{address} + count; ++i, ++a)
                values.push_back(registers[i]);
        } else if (std::optional<int> word = TableWord(here, block)) {
            values.push_back(model_.GetTableBlock(block)[static_cast<size_t>(*word)]);
            ++a;
        } else {
            values.push_back(memory_[a]);
            ++a;
        }
    }
    return std::nullopt;
}

std::optional<Exception> DriveRegisters::Write(uint16_t address, std::span<const uint16_t> values)
{
    if (size_t{address} + values.size() > kRegisterCount)
        return Exception::IllegalDataAddress;
    for (size_t i = 0; i < values.size();) {
        const uint16_t here = static_cast<uint16_t>(address + i);
        int block = 0;
        if (const Slot* slot = SlotAt(here)) {
            std::vector<uint16_t> registers;
            if (std::optional<Exception> failed = ReadSlot(*slot, registers))
                return failed;
            for (size_t r = here - slot->address; r < slot->count && i < values.size(); ++r, ++i)
                registers[r] = values[i];
            if (std::optional<Exception> failed = WriteSlot(*slot, registers))
                return failed;
        } else if (std::optional<int> word = TableWord(here, block)) {
            BlockWords words = model_.GetTableBlock(block);
            words[static_cast<size_t>(*word)] = values[i];
            model_.SetTableBlock(block, words);
            ++i;
        } else {
            memory_[here] = values[i];
            ++i;
        }
    }
    return std::nullopt;
}

}  // namespace drivesim
