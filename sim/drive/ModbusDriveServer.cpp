#include "sim/drive/ModbusDriveServer.h"

#include "platform/win/numbers.h"

#include <algorithm>

namespace drivesim {

using namespace vcom::modbus;

namespace {

constexpr size_t kMaxQueuedRequests = 16;
constexpr uint8_t kBroadcastUnit = 0;

const char* ExceptionName(Exception exception)
{
    switch (exception) {
    case Exception::IllegalFunction: return "illegal function";
    case Exception::IllegalDataAddress: return "illegal data address";
    case Exception::IllegalDataValue: return "illegal data value";
    case Exception::ServerDeviceFailure: return "device failure";
    case Exception::Acknowledge: return "acknowledge";
    case Exception::ServerDeviceBusy: return "busy";
    }
    return "exception?";
}

}  // namespace

ModbusDriveServer::ModbusDriveServer(DriveRegisters& registers, uint8_t unit, bool ascii)
    : registers_(registers), unit_(unit), ascii_(ascii),
      codec_(vcom::MakeModbusCodec(ascii ? LineFraming::Ascii : LineFraming::Rtu, RtuDirection::Request))
{
}

void ModbusDriveServer::TakeFrames()
{
    for (;;) {
        std::optional<ModbusFrame> frame = codec_->Take();
        if (!frame)
            return;
        if (requests_.size() >= kMaxQueuedRequests)
            requests_.pop_front();
        requests_.push_back(std::move(*frame));
    }
}

void ModbusDriveServer::Feed(std::span<const uint8_t> bytes)
{
    codec_->Feed(bytes);
    TakeFrames();
}

void ModbusDriveServer::LineIdle()
{
    // An RTU frame whose length its function does not tell ends at the
    // silence; ASCII frames end with their CR LF.
    codec_->LineIdle();
    TakeFrames();
}

size_t ModbusDriveServer::Pending() const
{
    return codec_->Pending();
}

PendingRequest ModbusDriveServer::Peek() const
{
    PendingRequest pending;
    if (requests_.empty())
        return pending;
    const ModbusFrame& frame = requests_.front();
    pending.addressed = frame.unit == unit_ || frame.unit == kBroadcastUnit;
    pending.answered = frame.unit != kBroadcastUnit;
    pending.identity.resize(frame.pdu.size() + 1);
    pending.identity[0] = frame.unit;
    std::copy(frame.pdu.begin(), frame.pdu.end(), pending.identity.begin() + 1);
    return pending;
}

void ModbusDriveServer::Drop()
{
    if (!requests_.empty())
        requests_.pop_front();
}

ServedAnswer ModbusDriveServer::Serve()
{
    ServedAnswer served;
    if (requests_.empty())
        return served;
    ModbusFrame request = std::move(requests_.front());
    requests_.pop_front();
    const bool broadcast = request.unit == kBroadcastUnit;
    if (!broadcast && request.unit != unit_)
        return served;

    ModbusFrame answer;
    answer.unit = unit_;
    const uint8_t function = request.pdu.empty() ? 0 : request.pdu[0];
    served.log = std::string(ascii_ ? "ascii" : "rtu") + " unit " + win::FormatInt(request.unit) + " function " +
                 win::FormatInt(function);
    ParsedRequest parsed = ParseRequest(request.pdu);
    std::optional<Exception> failed;
    if (!parsed.request) {
        failed = parsed.exception;
    } else {
        const RegisterRequest& r = *parsed.request;
        served.log += " at " + win::FormatInt(r.address) + " x" + win::FormatInt(r.count);
        const std::string name = registers_.NameAt(r.address);
        if (!name.empty())
            served.log += " (" + name + ")";
        if (r.function == kReadHoldingRegisters) {
            std::vector<uint16_t> values;
            failed = registers_.Read(r.address, r.count, values);
            if (!failed) {
                if (std::optional<Pdu> pdu = ReadRegistersAnswer(values))
                    answer.pdu = std::move(*pdu);
                else
                    failed = Exception::IllegalDataValue;
            }
        } else {
            failed = registers_.Write(r.address, r.values);
            if (!failed)
                answer.pdu = r.function == kWriteSingleRegister ? WriteSingleRegisterAnswer(r.address, r.values[0])
                                                                : WriteRegistersAnswer(r.address, r.count);
        }
    }
    if (failed) {
        answer.pdu = ExceptionAnswer(function, *failed);
        served.log += std::string(" -> ") + ExceptionName(*failed);
    } else {
        served.log += " -> done";
    }
    // A broadcast is executed, never answered.
    if (!broadcast)
        served.bytes = codec_->Encode(answer);
    return served;
}

void ModbusDriveServer::Reset()
{
    codec_->Reset();
    requests_.clear();
}

}  // namespace drivesim
