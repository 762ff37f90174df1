#include "platform/vcom/ModbusAsciiFrame.h"

#include "platform/vcom/Checksums.h"
#include "platform/win/numbers.h"

namespace vcom::modbus {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;

int Digit(uint8_t c)
{
    return win::HexDigitValue(static_cast<char>(c));
}

void PutHex(std::vector<uint8_t>& out, uint8_t byte)
{
    out.push_back(static_cast<uint8_t>(kHexDigits[byte >> 4]));
    out.push_back(static_cast<uint8_t>(kHexDigits[byte & 0x0F]));
}

}  // namespace

std::vector<uint8_t> EncodeAscii(const ModbusFrame& frame)
{
    if (frame.pdu.empty() || frame.pdu.size() > kMaxPduBytes)
        return {};
    std::vector<uint8_t> bytes;
    bytes.reserve(frame.pdu.size() + 1);
    bytes.push_back(frame.unit);
    bytes.insert(bytes.end(), frame.pdu.begin(), frame.pdu.end());
    uint8_t lrc = Lrc8(bytes);

    std::vector<uint8_t> out;
    out.reserve(1 + 2 * (bytes.size() + 1) + 2);
    out.push_back(kAsciiStart);
    for (uint8_t byte : bytes)
        PutHex(out, byte);
    PutHex(out, lrc);
    out.push_back(kCr);
    out.push_back(kLf);
    return out;
}

void AsciiDecoder::Feed(std::span<const uint8_t> chars)
{
    for (uint8_t c : chars)
        Feed(c);
}

void AsciiDecoder::Feed(uint8_t raw)
{
    // A 7-bit line read as 8 bits brings the parity bit along.
    uint8_t c = static_cast<uint8_t>(raw & 0x7Fu);
    if (c == kAsciiStart) {
        if (state_ != State::Searching)
            Drop(true);
        state_ = State::InFrame;
        return;
    }
    switch (state_) {
    case State::Searching:
        ++counters_.droppedChars;
        return;
    case State::InFrame:
        if (c == kCr) {
            state_ = State::GotCr;
        } else if (Digit(c) < 0 || digits_.size() == 2 * kMaxAsciiBytes) {
            ++counters_.droppedChars;  // this character
            Drop(true);
        } else {
            digits_.push_back(c);
        }
        return;
    case State::GotCr:
        if (c == kLf) {
            Finish();
        } else {
            ++counters_.droppedChars;
            Drop(true);
        }
        return;
    }
}

std::optional<ModbusFrame> AsciiDecoder::Take()
{
    if (frames_.empty())
        return std::nullopt;
    ModbusFrame frame = std::move(frames_.front());
    frames_.pop_front();
    return frame;
}

void AsciiDecoder::Reset()
{
    state_ = State::Searching;
    digits_.clear();
    frames_.clear();
}

void AsciiDecoder::Drop(bool malformed)
{
    counters_.droppedChars += Pending();
    if (malformed)
        ++counters_.malformed;
    state_ = State::Searching;
    digits_.clear();
}

void AsciiDecoder::Finish()
{
    if (digits_.size() % 2 != 0 || digits_.size() < 6) {
        ++counters_.droppedChars;  // the LF
        Drop(true);
        return;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(digits_.size() / 2);
    for (size_t i = 0; i < digits_.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>((Digit(digits_[i]) << 4) | Digit(digits_[i + 1])));
    uint8_t lrc = bytes.back();
    std::span<const uint8_t> covered(bytes.data(), bytes.size() - 1);
    if (Lrc8(covered) != lrc) {
        ++counters_.droppedChars;
        ++counters_.badLrc;
        Drop(false);
        return;
    }
    ModbusFrame frame;
    frame.unit = bytes[0];
    frame.pdu.assign(bytes.begin() + 1, bytes.end() - 1);
    if (frames_.size() == kMaxQueuedFrames) {
        frames_.pop_front();
        ++counters_.overflow;
    }
    frames_.push_back(std::move(frame));
    ++counters_.frames;
    state_ = State::Searching;
    digits_.clear();
}

}  // namespace vcom::modbus
