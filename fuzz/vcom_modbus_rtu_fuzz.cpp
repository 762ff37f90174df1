// The drive side's Modbus RTU decoder on any bytes, requests and answers.
// Besides not crashing or hanging, checks that it stays within one frame and
// that every decoded frame encodes back to itself.
#include "platform/vcom/ModbusPdu.h"
#include "platform/vcom/ModbusRtuFrame.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace vcom::modbus;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (RtuDirection direction : {RtuDirection::Request, RtuDirection::Answer}) {
        RtuDecoder decoder(direction);
        std::vector<ModbusFrame> frames;
        for (size_t i = 0; i < size; ++i) {
            decoder.Feed(data[i]);
            // A byte of the input marks a quiet line now and then.
            if (data[i] == 0xFE)
                decoder.LineIdle();
            if (decoder.Pending() > kMaxRtuBytes)
                std::abort();
            while (auto f = decoder.Take())
                frames.push_back(*f);
        }
        decoder.LineIdle();
        if (decoder.Pending() != 0)
            std::abort();
        while (auto f = decoder.Take())
            frames.push_back(*f);

        for (const ModbusFrame& frame : frames) {
            std::vector<uint8_t> bytes = EncodeRtu(frame);
            RtuDecoder again(direction);
            again.Feed(bytes);
            again.LineIdle();
            std::optional<ModbusFrame> back = again.Take();
            if (!back || !(*back == frame))
                std::abort();
            ParseRequest(frame.pdu);
        }
    }
    return 0;
}
