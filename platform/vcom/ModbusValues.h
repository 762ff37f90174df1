#pragma once
// How drive names and values sit in Modbus registers (PROTOCOL.md, 2.1-2.4):
// units, register numbers, set suffixes, numbers and texts. Shared by the
// library's Modbus links and the simulator, so both read the same layout.
#include "platform/serial/SerialDevice.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcom::modbus {

// Line framing. The program has no setting for it, so each kind has one:
// RTU 8N1 (the framing of the Modbus drives this program sets up), ASCII
// the Modbus default 7E1.
inline constexpr serial::SerialSettings kModbusRtuSettings{8, 1, serial::Parity::None, serial::FlowControl::None};
inline constexpr serial::SerialSettings kModbusAsciiSettings{7, 1, serial::Parity::Even, serial::FlowControl::None};

// Node 0, the program's single drive, addresses this unit: Modbus unit 0 is
// a broadcast that no drive answers.
inline constexpr uint8_t kModbusSingleDriveUnit = 1;
inline constexpr int kMaxUnit = 247;
// Set s of a parameter lies this many registers after set 0. No drive's map
// of parameter sets is known; this is our convention.
inline constexpr int kModbusSetStride = 1000;
inline constexpr int kMaxSet = 7;
// Numbers read from registers are shown signed (16 or 32 bits) unless the
// map entry says the item is unsigned: positions are signed.
inline constexpr bool kModbusNumbersSigned = true;
inline constexpr int kMaxTextRegisters = 123;
// The program counts register numbers from 1; the wire from 0.
inline constexpr int kFirstRegisterNumber = 1;
inline constexpr int kLastRegisterNumber = 0x10000;

// Data types of the name callback's entry.
inline constexpr int kNumberType = 0;
inline constexpr int kTextType = 1;

// The unit of a program node; empty for a node outside 0..kMaxUnit.
std::optional<uint8_t> UnitOfNode(int node);

// "PP159.3" is base "PP159", set 3; a name without a set suffix (no point,
// or a point followed by anything but one digit 0-7) has set -1 and is its
// own base.
struct NameAndSet {
    std::string base;
    int set = -1;
};
NameAndSet SplitSetSuffix(std::string_view name);

// The wire address of count registers from a register number (1-based);
// empty when the range is not inside 1..65536.
std::optional<uint16_t> WireAddress(int64_t registerNumber, int count);

// Where a name's value sits, checked: the callback's entry (data type,
// register count, register number) and the set of the name.
struct RegisterSpan {
    uint16_t wireAddress = 0;
    uint16_t count = 0;
    bool text = false;
    bool isSigned = kModbusNumbersSigned;  // how a number is rendered
};
// kOk with the span, or kNotPossibleOnLink when the layout cannot serve the
// entry (a data type other than 0 and 1, a number of other than 1 or 2
// registers, a text of 0 or more than kMaxTextRegisters, a range past
// register 65536 after adding the set).
int ResolveEntry(int dataType, int registers, int registerNumber, int set, RegisterSpan& span);

// Number value text <-> 1 or 2 registers (high word first). Empty when the
// text is no integer in range (-32768..65535, -2^31..2^32-1) or count is
// not 1 or 2.
std::optional<std::vector<uint16_t>> NumberToRegisters(std::string_view text, int count);
// Decimal text of 1 or 2 registers, signed or unsigned; "" for any other count.
std::string RegistersToNumber(std::span<const uint16_t> registers, bool isSigned = kModbusNumbersSigned);

// Text <-> registers: two characters a register, the first in the high
// byte, NUL-padded. Empty when the text is longer than 2 x count or count is
// out of 1..kMaxTextRegisters.
std::optional<std::vector<uint16_t>> TextToRegisters(std::string_view text, int count);
// The text up to the first NUL.
std::string RegistersToText(std::span<const uint16_t> registers);

}  // namespace vcom::modbus
