#include "platform/vcom/FrameCodecs.h"

namespace vcom {

size_t NativeCodec::Broken() const
{
    const native::FrameDecoder::Counters& c = decoder_.Stats();
    return c.badCrc + c.badHeader + c.abandoned;
}

std::unique_ptr<FrameCodec<modbus::ModbusFrame>> MakeModbusCodec(modbus::LineFraming framing, modbus::RtuDirection accepts)
{
    if (framing == modbus::LineFraming::Ascii)
        return std::make_unique<AsciiCodec>();
    return std::make_unique<RtuCodec>(accepts);
}

size_t ModbusFrameBytes(modbus::LineFraming framing, size_t pduBytes)
{
    return framing == modbus::LineFraming::Ascii ? 1 + 2 * (1 + pduBytes + 1) + 2 : 1 + pduBytes + 2;
}

}  // namespace vcom
