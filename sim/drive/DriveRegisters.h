#pragma once
// The drive's Modbus holding registers over its model. Wire addresses count
// from 0 (register number - 1). What lies where:
//   - the fixed names of the program's name map: GV2 (text, 13 registers at
//     register 61), GV9 (text, 8 at 281), GP5 (1 at 9602), AA1 (2 at 8195),
//     AA6 (2 at 8205), HV5 (1 at 8784);
//   - every item whose descriptor gives a Modbus identifier n (items-file
//     variables of no group too), at register n + 1: (length + 1) / 2
//     registers (at least 1), a text or a number; set s
//     of a parameter kModbusSetStride x s registers further; a command, one
//     register (its status word; 3 starts it, 0 resets it);
//   - the positioning table, block i's twelve words at register
//     24593 + 16 x i;
//   - every other register is plain memory: it reads what was last written,
//     0 at start.
// Texts are two characters a register, high byte first, NUL-padded; numbers
// of two registers have the high word first. A write that covers part of a
// value changes only those registers of it.
#include "platform/vcom/ModbusPdu.h"
#include "sim/drive/DriveModel.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace drivesim {

class DriveRegisters {
public:
    // Builds the map from the model's descriptor; the model must outlive it.
    explicit DriveRegisters(DriveModel& model);

    // The exception to answer with when the request cannot be served:
    // IllegalDataAddress for a name the drive refuses, IllegalDataValue for
    // a value it refuses, ServerDeviceBusy when it cannot do it now.
    std::optional<vcom::modbus::Exception> Read(uint16_t address, uint16_t count, std::vector<uint16_t>& values);
    std::optional<vcom::modbus::Exception> Write(uint16_t address, std::span<const uint16_t> values);

    // The name a register belongs to, "" for plain memory and the table.
    std::string NameAt(uint16_t address) const;

private:
    struct Slot {
        uint16_t address = 0;
        uint16_t count = 0;
        bool text = false;
        bool isSigned = true;
        std::string name;
    };

    void AddSlot(const std::string& name, int registerNumber, int count, bool text, bool isSigned);
    const Slot* SlotAt(uint16_t address) const;
    std::optional<vcom::modbus::Exception> ReadSlot(const Slot& slot, std::vector<uint16_t>& registers);
    std::optional<vcom::modbus::Exception> WriteSlot(const Slot& slot, const std::vector<uint16_t>& registers);
    static std::optional<int> TableWord(uint16_t address, int& block);

    DriveModel& model_;
    std::map<uint16_t, Slot> slots_;  // by first address
    std::vector<uint16_t> memory_;
};

}  // namespace drivesim
