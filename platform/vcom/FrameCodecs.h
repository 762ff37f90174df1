#pragma once
// The three frame codecs (FrameCodec.h) over the decoders of each format:
// native frames (NativeFrame.h), Modbus RTU (ModbusRtuFrame.h) and Modbus
// ASCII (ModbusAsciiFrame.h). Each takes the frames of one direction: the
// library decodes answers, the simulator requests.
#include "platform/vcom/FrameCodec.h"
#include "platform/vcom/ModbusAsciiFrame.h"
#include "platform/vcom/ModbusRtuFrame.h"
#include "platform/vcom/NativeFrame.h"

#include <memory>

namespace vcom {

namespace modbus {
enum class LineFraming { Rtu, Ascii };
}

class NativeCodec : public FrameCodec<native::Frame> {
public:
    explicit NativeCodec(native::FrameKind accepts) : decoder_(accepts) {}

    std::vector<uint8_t> Encode(const native::Frame& frame) const override { return native::EncodeFrame(frame); }
    void Feed(std::span<const uint8_t> bytes) override { decoder_.Feed(bytes); }
    void LineIdle() override { decoder_.LineIdle(); }
    std::optional<native::Frame> Take() override { return decoder_.Take(); }
    size_t Pending() const override { return decoder_.Pending(); }
    size_t Broken() const override;
    void Reset() override { decoder_.Reset(); }

private:
    native::FrameDecoder decoder_;
};

class RtuCodec : public FrameCodec<modbus::ModbusFrame> {
public:
    explicit RtuCodec(modbus::RtuDirection accepts) : decoder_(accepts) {}

    std::vector<uint8_t> Encode(const modbus::ModbusFrame& frame) const override { return modbus::EncodeRtu(frame); }
    void Feed(std::span<const uint8_t> bytes) override { decoder_.Feed(bytes); }
    void LineIdle() override { decoder_.LineIdle(); }
    std::optional<modbus::ModbusFrame> Take() override { return decoder_.Take(); }
    size_t Pending() const override { return decoder_.Pending(); }
    size_t Broken() const override { return decoder_.Stats().badCrc; }
    void Reset() override { decoder_.Reset(); }

private:
    modbus::RtuDecoder decoder_;
};

// ASCII frames look the same both ways; they end with CR LF, never with
// silence.
class AsciiCodec : public FrameCodec<modbus::ModbusFrame> {
public:
    std::vector<uint8_t> Encode(const modbus::ModbusFrame& frame) const override { return modbus::EncodeAscii(frame); }
    void Feed(std::span<const uint8_t> bytes) override { decoder_.Feed(bytes); }
    void LineIdle() override {}
    std::optional<modbus::ModbusFrame> Take() override { return decoder_.Take(); }
    size_t Pending() const override { return decoder_.Pending(); }
    size_t Broken() const override { return decoder_.Stats().badLrc + decoder_.Stats().malformed; }
    void Reset() override { decoder_.Reset(); }

private:
    modbus::AsciiDecoder decoder_;
};


// The codec of a Modbus framing for frames of one direction.
std::unique_ptr<FrameCodec<modbus::ModbusFrame>> MakeModbusCodec(modbus::LineFraming framing, modbus::RtuDirection accepts);

// Bytes on the line of a Modbus frame with a PDU of that length: unit, PDU
// and check (CRC 2 bytes; LRC one byte as two digits, with ':' and CR LF).
size_t ModbusFrameBytes(modbus::LineFraming framing, size_t pduBytes);

}  // namespace vcom
