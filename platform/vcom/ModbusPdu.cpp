#include "platform/vcom/ModbusPdu.h"

#include "platform/vcom/ErrorCodes.h"

namespace vcom::modbus {

namespace {

void PutU16(Pdu& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value & 0xFFu));
}

uint16_t U16At(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

bool FitsAddressSpace(uint16_t address, uint16_t count)
{
    return uint32_t{address} + count <= 0x10000u;
}

// The exception answer to function, if the PDU is one.
std::optional<int> ExceptionOf(std::span<const uint8_t> pdu, uint8_t function)
{
    if (pdu.size() == 2 && pdu[0] == (function | kExceptionFlag))
        return ResultCodeOfException(pdu[1]);
    return std::nullopt;
}

}  // namespace

int ResultCodeOfException(uint8_t code)
{
    switch (static_cast<Exception>(code)) {
    case Exception::IllegalFunction: return kNotPossibleOnLink;
    case Exception::IllegalDataAddress: return kRefusedName;
    case Exception::IllegalDataValue: return kRefusedValue;
    case Exception::ServerDeviceFailure: return kDriveError;
    case Exception::Acknowledge: return kDriveBusy;
    case Exception::ServerDeviceBusy: return kDriveBusy;
    }
    return kDriveError;
}

std::optional<Pdu> ReadRegistersRequest(uint16_t address, uint16_t count)
{
    if (count == 0 || count > kMaxReadRegisters || !FitsAddressSpace(address, count))
        return std::nullopt;
    Pdu out{kReadHoldingRegisters};
    PutU16(out, address);
    PutU16(out, count);
    return out;
}

std::optional<Pdu> WriteRegistersRequest(uint16_t address, std::span<const uint16_t> values)
{
    if (values.empty() || values.size() > kMaxWriteRegisters)
        return std::nullopt;
    uint16_t count = static_cast<uint16_t>(values.size());
    if (!FitsAddressSpace(address, count))
        return std::nullopt;
    Pdu out{kWriteMultipleRegisters};
    PutU16(out, address);
    PutU16(out, count);
    out.push_back(static_cast<uint8_t>(2 * count));
    for (uint16_t value : values)
        PutU16(out, value);
    return out;
}

AnswerResult ParseReadRegistersAnswer(std::span<const uint8_t> pdu, uint16_t count)
{
    AnswerResult result;
    if (auto exception = ExceptionOf(pdu, kReadHoldingRegisters)) {
        result.code = *exception;
        return result;
    }
    if (pdu.size() != 2 + size_t{2} * count || pdu[0] != kReadHoldingRegisters || pdu[1] != 2 * count) {
        result.code = kBadFrame;
        return result;
    }
    for (size_t i = 0; i < count; ++i)
        result.values.push_back(U16At(pdu, 2 + 2 * i));
    result.code = kOk;
    return result;
}

AnswerResult ParseWriteRegistersAnswer(std::span<const uint8_t> pdu, uint16_t address, uint16_t count)
{
    AnswerResult result;
    if (auto exception = ExceptionOf(pdu, kWriteMultipleRegisters)) {
        result.code = *exception;
        return result;
    }
    bool echoes = pdu.size() == 5 && pdu[0] == kWriteMultipleRegisters && U16At(pdu, 1) == address &&
                  U16At(pdu, 3) == count;
    result.code = echoes ? kOk : kBadFrame;
    return result;
}

ParsedRequest ParseRequest(std::span<const uint8_t> pdu)
{
    ParsedRequest parsed;
    if (pdu.empty())
        return parsed;  // IllegalFunction
    RegisterRequest request;
    request.function = pdu[0];
    switch (request.function) {
    case kReadHoldingRegisters:
        if (pdu.size() != 5) {
            parsed.exception = Exception::IllegalDataValue;
            return parsed;
        }
        request.address = U16At(pdu, 1);
        request.count = U16At(pdu, 3);
        if (request.count == 0 || request.count > kMaxReadRegisters) {
            parsed.exception = Exception::IllegalDataValue;
            return parsed;
        }
        break;
    case kWriteSingleRegister:
        if (pdu.size() != 5) {
            parsed.exception = Exception::IllegalDataValue;
            return parsed;
        }
        request.address = U16At(pdu, 1);
        request.count = 1;
        request.values.push_back(U16At(pdu, 3));
        break;
    case kWriteMultipleRegisters: {
        if (pdu.size() < 6) {
            parsed.exception = Exception::IllegalDataValue;
            return parsed;
        }
        request.address = U16At(pdu, 1);
        request.count = U16At(pdu, 3);
        size_t byteCount = pdu[5];
        if (request.count == 0 || request.count > kMaxWriteRegisters || byteCount != size_t{2} * request.count ||
            pdu.size() != 6 + byteCount) {
            parsed.exception = Exception::IllegalDataValue;
            return parsed;
        }
        for (size_t i = 0; i < request.count; ++i)
            request.values.push_back(U16At(pdu, 6 + 2 * i));
        break;
    }
    default:
        return parsed;  // IllegalFunction
    }
    if (!FitsAddressSpace(request.address, request.count)) {
        parsed.exception = Exception::IllegalDataAddress;
        return parsed;
    }
    parsed.request = std::move(request);
    return parsed;
}

std::optional<Pdu> ReadRegistersAnswer(std::span<const uint16_t> values)
{
    if (values.size() > kMaxReadRegisters)
        return std::nullopt;
    Pdu out{kReadHoldingRegisters, static_cast<uint8_t>(2 * values.size())};
    for (uint16_t value : values)
        PutU16(out, value);
    return out;
}

Pdu WriteRegistersAnswer(uint16_t address, uint16_t count)
{
    Pdu out{kWriteMultipleRegisters};
    PutU16(out, address);
    PutU16(out, count);
    return out;
}

Pdu WriteSingleRegisterAnswer(uint16_t address, uint16_t value)
{
    Pdu out{kWriteSingleRegister};
    PutU16(out, address);
    PutU16(out, value);
    return out;
}

Pdu ExceptionAnswer(uint8_t function, Exception exception)
{
    return Pdu{static_cast<uint8_t>((function & 0x7Fu) | kExceptionFlag), static_cast<uint8_t>(exception)};
}

}  // namespace vcom::modbus
