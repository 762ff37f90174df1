#pragma once
// A Modbus master over any transport with this library's codecs: RTU frames
// (ModbusRtuFrame.h) or ASCII frames (ModbusAsciiFrame.h), exchanged by the
// one line exchange (LineExchange.h). It serves Modbus ASCII everywhere,
// and Modbus RTU where libmodbus cannot: on the in-process simulator (no
// device to open) and on a half-duplex line whose adapter echoes the
// request (libmodbus would read the echo as the answer).
//
// An answer counts only when it comes from the unit addressed; frames of
// other units and the echo of the request are skipped without ending the
// wait.
#include "platform/serial/SerialDevice.h"
#include "platform/vcom/FrameCodecs.h"
#include "platform/vcom/LineExchange.h"
#include "platform/vcom/ModbusMaster.h"
#include "platform/vcom/ModbusPdu.h"
#include "platform/vcom/Transport.h"

#include <functional>
#include <memory>

namespace vcom::modbus {

class ModbusLineMaster : public ModbusMaster {
public:
    // transport: not open yet. unit: 1-247. mayEcho: a two-wire line, on
    // which the request may come back before the answer.
    ModbusLineMaster(std::unique_ptr<Transport> transport, LineFraming framing, uint32_t baud,
                     const serial::SerialSettings& settings, uint8_t unit, bool mayEcho = false);
    ~ModbusLineMaster() override;

    int Open() override;
    void Close() override;
    int ReadRegisters(uint16_t wireAddress, std::span<uint16_t> values) override;
    int WriteRegisters(uint16_t wireAddress, std::span<const uint16_t> values) override;

    struct Counters {
        size_t sends = 0;           // frames sent, retries included
        size_t skippedFrames = 0;   // whole frames that were not the answer (other units, echo)
        size_t echoes = 0;          // requests heard back and dropped before they reached the decoder
    };
    Counters Stats() const;

private:
    // The answer's parse: kOk, an exception's code, or kBadFrame.
    using AnswerParser = std::function<AnswerResult(std::span<const uint8_t> pdu)>;

    int Exchange(const Pdu& request, size_t longestAnswerPdu, const AnswerParser& parse, AnswerResult& result);

    std::unique_ptr<Transport> transport_;
    LineFraming framing_;
    uint32_t baud_;
    serial::SerialSettings settings_;
    uint8_t unit_;
    std::unique_ptr<FrameCodec<ModbusFrame>> codec_;
    LineExchange exchange_;
};

}  // namespace vcom::modbus
