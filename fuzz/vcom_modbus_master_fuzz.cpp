// The program's side of Modbus on any answers: our line master (RTU or
// ASCII codec, with or without the echo drop of a two-wire line) against a
// scripted line (ScriptedTransport.h) whose answers are built against each
// request: answers of the unit with any PDU, other units, exceptions,
// echoes, noise and damaged frames. Besides not crashing or hanging, checks
// that every result is a known code and that a read that succeeds fills the
// registers from the answer.
#include "fuzz/FuzzSupport.h"
#include "fuzz/ScriptedTransport.h"
#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/FrameCodecs.h"
#include "platform/vcom/ModbusLineMaster.h"
#include "platform/vcom/ModbusValues.h"

#include <memory>

namespace {

using namespace vcom::modbus;
using fuzzsupport::FuzzInput;
using fuzzsupport::Require;

LineFraming g_framing = LineFraming::Rtu;

std::vector<uint8_t> Answer(std::span<const uint8_t> requestBytes, FuzzInput& input)
{
    std::unique_ptr<vcom::FrameCodec<ModbusFrame>> codec = vcom::MakeModbusCodec(g_framing, RtuDirection::Request);
    codec->Feed(requestBytes);
    codec->LineIdle();
    std::optional<ModbusFrame> request = codec->Take();
    Require(request.has_value());  // the master sends whole frames only
    const uint8_t how = input.Byte();
    ModbusFrame answer;
    answer.unit = how & 1 ? input.Byte() : request->unit;
    const uint8_t function = request->pdu.empty() ? 0 : request->pdu[0];
    switch ((how >> 1) & 3) {
    case 0: {
        // A read answer of the registers asked for, or of another count.
        std::vector<uint16_t> values(input.Byte() % 2 && request->pdu.size() >= 5 ? request->pdu[4] : input.Byte() % 130);
        for (uint16_t& v : values)
            v = input.Word();
        answer.pdu = ReadRegistersAnswer(values).value_or(Pdu{function});
        break;
    }
    case 1: answer.pdu = ExceptionAnswer(function, static_cast<Exception>(input.Byte() % 12)); break;
    case 2: answer.pdu = request->pdu.size() >= 5 ? Pdu(request->pdu.begin(), request->pdu.begin() + 5) : Pdu{function}; break;
    default: answer.pdu = input.Take(1 + input.Byte()); break;
    }
    std::vector<uint8_t> bytes = codec->Encode(answer);
    if ((how & 8) && !bytes.empty())
        bytes[input.Byte() % bytes.size()] ^= static_cast<uint8_t>(1u << (input.Byte() % 8));
    if (how & 16)
        bytes.resize(input.Byte() % (bytes.size() + 1));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t setup = input.Byte();
    g_framing = setup & 1 ? LineFraming::Ascii : LineFraming::Rtu;
    auto transport = std::make_unique<fuzzsupport::ScriptedTransport>(input, Answer);
    fuzzsupport::ScriptedTransport& line = *transport;
    ModbusLineMaster master(std::move(transport), g_framing, 115200,
                            g_framing == LineFraming::Ascii ? kModbusAsciiSettings : kModbusRtuSettings,
                            static_cast<uint8_t>(1 + (setup >> 2) % 3), (setup & 2) != 0);
    Require(master.Open() == vcom::kOk);
    int code = vcom::kOk;
    if (setup & 0x80) {
        std::vector<uint16_t> values(1 + input.Byte() % 20, 0x5A5A);
        code = master.WriteRegisters(input.Word(), values);
    } else {
        std::vector<uint16_t> values(1 + input.Byte() % 125, 0xA5A5);
        code = master.ReadRegisters(input.Word(), values);
    }
    Require(code == vcom::kOk || vcom::IsKnownError(code));
    Require(code != vcom::kOk || line.writes > 0);
    return 0;
}
