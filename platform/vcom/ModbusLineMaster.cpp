#include "platform/vcom/ModbusLineMaster.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/LineTiming.h"

#include <algorithm>

namespace vcom::modbus {

ModbusLineMaster::ModbusLineMaster(std::unique_ptr<Transport> transport, LineFraming framing, uint32_t baud,
                                   const serial::SerialSettings& settings, uint8_t unit, bool mayEcho)
    : transport_(std::move(transport)), framing_(framing), baud_(baud), settings_(settings), unit_(unit),
      codec_(MakeModbusCodec(framing, RtuDirection::Answer)),
      // t3.5 before every RTU request; ASCII frames have their own start
      // character, but the same silence does no harm on a shared line.
      exchange_(*transport_, LineExchange::Rules{ModbusGapUs(baud), mayEcho})
{
}

ModbusLineMaster::~ModbusLineMaster()
{
    Close();
}

int ModbusLineMaster::Open()
{
    codec_->Reset();
    return ResultCodeOfTransport(transport_->Open(baud_, settings_));
}

void ModbusLineMaster::Close()
{
    transport_->Close();
}

ModbusLineMaster::Counters ModbusLineMaster::Stats() const
{
    Counters c;
    c.sends = exchange_.Stats().sends;
    c.skippedFrames = exchange_.Stats().skipped;
    c.echoes = exchange_.Stats().echoes;
    return c;
}

int ModbusLineMaster::Exchange(const Pdu& request, size_t longestAnswerPdu, const AnswerParser& parse,
                               AnswerResult& result)
{
    const ModbusFrame requestFrame{unit_, request};
    std::optional<ModbusFrame> answer;
    int code = exchange_.Run(
        requestFrame, ModbusFrameBytes(framing_, longestAnswerPdu), *codec_,
        [&](const ModbusFrame& frame) {
            // Another unit's frame, or the request itself heard back.
            if (frame.unit != unit_ || frame == requestFrame)
                return AnswerVerdict::Skip;
            AnswerResult parsed = parse(frame.pdu);
            if (parsed.code == kBadFrame)
                return AnswerVerdict::Malformed;
            result = std::move(parsed);
            return AnswerVerdict::Answer;
        },
        answer);
    return code == kOk ? result.code : code;
}

int ModbusLineMaster::ReadRegisters(uint16_t wireAddress, std::span<uint16_t> values)
{
    if (values.empty() || values.size() > kMaxReadRegisters)
        return kBadArgument;
    const uint16_t count = static_cast<uint16_t>(values.size());
    std::optional<Pdu> request = ReadRegistersRequest(wireAddress, count);
    if (!request)
        return kBadArgument;
    AnswerResult result;
    int code = Exchange(*request, 2 + size_t{2} * count,
                        [count](std::span<const uint8_t> pdu) { return ParseReadRegistersAnswer(pdu, count); }, result);
    if (code == kOk)
        std::copy(result.values.begin(), result.values.end(), values.begin());
    return code;
}

int ModbusLineMaster::WriteRegisters(uint16_t wireAddress, std::span<const uint16_t> values)
{
    if (values.empty() || values.size() > kMaxWriteRegisters)
        return kBadArgument;
    std::optional<Pdu> request = WriteRegistersRequest(wireAddress, values);
    if (!request)
        return kBadArgument;
    const uint16_t count = static_cast<uint16_t>(values.size());
    AnswerResult result;
    return Exchange(*request, 5,
                    [wireAddress, count](std::span<const uint8_t> pdu) {
                        return ParseWriteRegistersAnswer(pdu, wireAddress, count);
                    },
                    result);
}

}  // namespace vcom::modbus
