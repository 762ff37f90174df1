#pragma once
// Modbus protocol data units of the functions this program uses (PROTOCOL.md,
// 2.2), both directions: requests the library sends and answers it reads
// (where libmodbus does not do it), and requests a drive (the
// simulator) reads and answers it sends. Addresses here are wire addresses,
// counted from 0.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vcom::modbus {

using Pdu = std::vector<uint8_t>;  // function code first

// One frame of a serial line: unit address and PDU.
struct ModbusFrame {
    uint8_t unit = 0;
    Pdu pdu;

    bool operator==(const ModbusFrame&) const = default;
};

inline constexpr uint8_t kReadHoldingRegisters = 3;
inline constexpr uint8_t kWriteSingleRegister = 6;
inline constexpr uint8_t kWriteMultipleRegisters = 16;
inline constexpr uint8_t kExceptionFlag = 0x80;
inline constexpr uint16_t kMaxReadRegisters = 125;
inline constexpr uint16_t kMaxWriteRegisters = 123;
inline constexpr size_t kMaxPduBytes = 253;

enum class Exception : uint8_t {
    IllegalFunction = 1,
    IllegalDataAddress = 2,
    IllegalDataValue = 3,
    ServerDeviceFailure = 4,
    Acknowledge = 5,
    ServerDeviceBusy = 6,
};
// The library's result code for an exception code (ErrorCodes.h).
int ResultCodeOfException(uint8_t code);

// --- Client side. Empty when the count is out of range or the registers
// would run past address 65535.
std::optional<Pdu> ReadRegistersRequest(uint16_t address, uint16_t count);
std::optional<Pdu> WriteRegistersRequest(uint16_t address, std::span<const uint16_t> values);

// An answer as the library reads it: code kOk with the values (reads), the
// code of the exception the drive sent, or kBadFrame for an answer that
// does not fit the request.
struct AnswerResult {
    int code = 0;
    std::vector<uint16_t> values;
};
AnswerResult ParseReadRegistersAnswer(std::span<const uint8_t> pdu, uint16_t count);
AnswerResult ParseWriteRegistersAnswer(std::span<const uint8_t> pdu, uint16_t address, uint16_t count);

// --- Drive side.
struct RegisterRequest {
    uint8_t function = 0;
    uint16_t address = 0;
    uint16_t count = 0;             // registers read or written
    std::vector<uint16_t> values;   // written values
};
// A request, or the exception to answer it with: IllegalFunction for a
// function other than 3, 6 and 16, IllegalDataValue for a malformed layout or
// a count out of range, IllegalDataAddress for registers past 65535.
struct ParsedRequest {
    std::optional<RegisterRequest> request;
    Exception exception = Exception::IllegalFunction;
};
ParsedRequest ParseRequest(std::span<const uint8_t> pdu);

// Empty for more than kMaxReadRegisters values.
std::optional<Pdu> ReadRegistersAnswer(std::span<const uint16_t> values);
Pdu WriteRegistersAnswer(uint16_t address, uint16_t count);
Pdu WriteSingleRegisterAnswer(uint16_t address, uint16_t value);
Pdu ExceptionAnswer(uint8_t function, Exception exception);

}  // namespace vcom::modbus
