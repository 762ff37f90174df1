#include "platform/vcom/ModbusRtuFrame.h"

#include "platform/vcom/Checksums.h"

#include <algorithm>

namespace vcom::modbus {

std::vector<uint8_t> EncodeRtu(const ModbusFrame& frame)
{
    if (frame.pdu.empty() || frame.pdu.size() > kMaxPduBytes)
        return {};
    std::vector<uint8_t> out;
    out.reserve(frame.pdu.size() + 3);
    out.push_back(frame.unit);
    out.insert(out.end(), frame.pdu.begin(), frame.pdu.end());
    uint16_t crc = Crc16(out);
    out.push_back(static_cast<uint8_t>(crc & 0xFFu));
    out.push_back(static_cast<uint8_t>(crc >> 8));
    return out;
}

std::optional<size_t> ExpectedRtuLength(std::span<const uint8_t> head, RtuDirection direction)
{
    if (head.size() < 2)
        return 0;
    uint8_t function = head[1];
    if (direction == RtuDirection::Request) {
        if (function >= 1 && function <= 6)
            return 8;
        if (function == 15 || function == 16) {
            if (head.size() < 7)
                return 0;
            return 9 + size_t{head[6]};
        }
        return std::nullopt;
    }
    if (function & kExceptionFlag)
        return 5;
    if (function >= 1 && function <= 4) {
        if (head.size() < 3)
            return 0;
        return 5 + size_t{head[2]};
    }
    if (function == 5 || function == 6 || function == 15 || function == 16)
        return 8;
    return std::nullopt;
}

void RtuDecoder::Feed(std::span<const uint8_t> bytes)
{
    while (!bytes.empty()) {
        size_t room = kMaxRtuBytes - std::min(buffer_.size(), kMaxRtuBytes);
        size_t take = std::min(bytes.size(), std::max<size_t>(room, 1));
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
        bytes = bytes.subspan(take);
        Scan();
        // A frame of unknown length cannot grow past the longest RTU frame.
        if (buffer_.size() >= kMaxRtuBytes) {
            ++counters_.droppedBytes;
            buffer_.erase(buffer_.begin());
            Scan();
        }
    }
}

void RtuDecoder::Feed(uint8_t byte)
{
    Feed(std::span<const uint8_t>(&byte, 1));
}

void RtuDecoder::LineIdle()
{
    while (!buffer_.empty()) {
        if (buffer_.size() >= kMinRtuBytes && TakeFrameAt(0, buffer_.size())) {
            buffer_.clear();
            return;
        }
        ++counters_.droppedBytes;
        buffer_.erase(buffer_.begin());
        Scan();
    }
}

std::optional<ModbusFrame> RtuDecoder::Take()
{
    if (frames_.empty())
        return std::nullopt;
    ModbusFrame frame = std::move(frames_.front());
    frames_.pop_front();
    return frame;
}

void RtuDecoder::Reset()
{
    buffer_.clear();
    frames_.clear();
}

bool RtuDecoder::TakeFrameAt(size_t pos, size_t length)
{
    const uint8_t* at = buffer_.data() + pos;
    uint16_t crc = Crc16(std::span<const uint8_t>(at, length - 2));
    uint16_t sent = static_cast<uint16_t>(at[length - 2] | (at[length - 1] << 8));
    if (crc != sent) {
        ++counters_.badCrc;
        return false;
    }
    ModbusFrame frame;
    frame.unit = at[0];
    frame.pdu.assign(at + 1, at + length - 2);
    if (frames_.size() == kMaxQueuedFrames) {
        frames_.pop_front();
        ++counters_.overflow;
    }
    frames_.push_back(std::move(frame));
    ++counters_.frames;
    return true;
}

void RtuDecoder::Scan()
{
    size_t pos = 0;
    while (pos < buffer_.size()) {
        std::span<const uint8_t> head(buffer_.data() + pos, buffer_.size() - pos);
        std::optional<size_t> length = ExpectedRtuLength(head, accepts_);
        if (!length)
            break;  // ends at the next silence
        if (*length == 0)
            break;  // more bytes needed
        if (*length > kMaxRtuBytes || *length < kMinRtuBytes) {
            ++counters_.droppedBytes;
            ++pos;
            continue;
        }
        if (head.size() < *length)
            break;
        if (TakeFrameAt(pos, *length)) {
            pos += *length;
        } else {
            ++counters_.droppedBytes;
            ++pos;
        }
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos));
}

}  // namespace vcom::modbus
