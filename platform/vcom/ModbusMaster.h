#pragma once
// The master's side of one Modbus line: read and write holding registers of
// one unit, with the time-outs, gap and retries of the link (PROTOCOL.md,
// 2.1). Two kinds: our RTU and ASCII codecs over a transport
// (ModbusLineMaster.h), and libmodbus on a serial device
// (LibmodbusRtuMaster.h).
//
// Addresses are wire addresses (register number - 1). Results are the
// library's codes: a Modbus exception gives its code at once (ModbusPdu.h,
// ResultCodeOfException), no answer kNoAnswer, answers that never came whole
// and right kBadFrame. One thread at a time.
#include <cstdint>
#include <span>

namespace vcom::modbus {

class ModbusMaster {
public:
    virtual ~ModbusMaster() = default;

    // Opens the line (again); the library's code of its failure.
    virtual int Open() = 0;
    // Safe to repeat.
    virtual void Close() = 0;

    // 1-125 registers; values receives them.
    virtual int ReadRegisters(uint16_t wireAddress, std::span<uint16_t> values) = 0;
    // 1-123 registers.
    virtual int WriteRegisters(uint16_t wireAddress, std::span<const uint16_t> values) = 0;
};

}  // namespace vcom::modbus
