// The Modbus ASCII decoder on any characters, with the PDU readers of both
// ends behind it and the register layouts of names. Besides not crashing,
// checks that the decoder does not depend on how the characters are cut,
// that every decoded frame encodes back to itself, and that values survive
// the trip through registers.
#include "platform/vcom/ModbusAsciiFrame.h"
#include "platform/vcom/ModbusPdu.h"
#include "platform/vcom/ModbusValues.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vcom::modbus;

// A cut that brings more frames at once than the decoder's queue holds may
// decode fewer (the queue is bounded).
std::vector<ModbusFrame> Decode(const uint8_t* data, size_t size, size_t piece, bool* overflowed = nullptr)
{
    AsciiDecoder decoder;
    std::vector<ModbusFrame> frames;
    for (size_t at = 0; at < size; at += piece) {
        size_t n = size - at < piece ? size - at : piece;
        decoder.Feed(std::span<const uint8_t>(data + at, n));
        while (auto f = decoder.Take())
            frames.push_back(*f);
        if (decoder.Pending() > kMaxAsciiChars)
            std::abort();
    }
    if (overflowed)
        *overflowed = decoder.Stats().overflow > 0;
    return frames;
}

void CheckFrame(const ModbusFrame& frame)
{
    std::vector<uint8_t> chars = EncodeAscii(frame);
    AsciiDecoder decoder;
    decoder.Feed(chars);
    std::optional<ModbusFrame> back = decoder.Take();
    if (!back || !(*back == frame))
        std::abort();

    // Both ends read the PDU.
    ParsedRequest parsed = ParseRequest(frame.pdu);
    if (parsed.request && parsed.request->function == kReadHoldingRegisters) {
        if (ReadRegistersRequest(parsed.request->address, parsed.request->count) != frame.pdu)
            std::abort();
    }
    if (parsed.request && parsed.request->function == kWriteMultipleRegisters) {
        if (WriteRegistersRequest(parsed.request->address, parsed.request->values) != frame.pdu)
            std::abort();
    }
    uint16_t count = frame.pdu.size() > 1 ? frame.pdu[1] / 2 : 1;
    ParseReadRegistersAnswer(frame.pdu, count);
    ParseWriteRegistersAnswer(frame.pdu, 0, count);
}

void CheckValues(std::string_view text)
{
    for (int count : {1, 2}) {
        if (auto regs = NumberToRegisters(text, count)) {
            std::string shown = RegistersToNumber(*regs);
            if (NumberToRegisters(shown, count) != regs)
                std::abort();
        }
    }
    if (text.find('\0') == std::string_view::npos) {
        int count = static_cast<int>((text.size() + 1) / 2);
        if (auto regs = TextToRegisters(text, count == 0 ? 1 : count)) {
            if (RegistersToText(*regs) != text)
                std::abort();
        }
    }
    NameAndSet split = SplitSetSuffix(text);
    if (split.set >= 0 && split.base + "." + std::to_string(split.set) != text)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bool overflowed = false;
    std::vector<ModbusFrame> whole = Decode(data, size, size == 0 ? 1 : size, &overflowed);
    std::vector<ModbusFrame> bytewise = Decode(data, size, 1);
    if (!overflowed && (whole != bytewise || whole != Decode(data, size, 5)))
        std::abort();
    for (const ModbusFrame& frame : bytewise)
        CheckFrame(frame);

    // The input as a frame of its own, behind the input as noise without ':'.
    if (size >= 2) {
        ModbusFrame frame{data[0], std::vector<uint8_t>(data + 1, data + size)};
        if (frame.pdu.size() > kMaxPduBytes)
            frame.pdu.resize(kMaxPduBytes);
        std::vector<uint8_t> stream;
        for (size_t i = 0; i < size; ++i)
            stream.push_back((data[i] & 0x7F) == kAsciiStart ? '#' : data[i]);
        std::vector<uint8_t> chars = EncodeAscii(frame);
        stream.insert(stream.end(), chars.begin(), chars.end());
        std::vector<ModbusFrame> found = Decode(stream.data(), stream.size(), 1);
        if (found.size() != 1 || !(found[0] == frame))
            std::abort();
    }

    CheckValues(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
