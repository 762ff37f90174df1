#include "platform/vcom/NativeFrame.h"

#include "platform/vcom/Checksums.h"

#include <algorithm>

namespace vcom::native {

namespace {

constexpr size_t kNodeAt = 1;
constexpr size_t kFunctionAt = 2;
constexpr size_t kSequenceAt = 3;
constexpr size_t kStatusAt = 4;
constexpr size_t kLengthAt = 5;

uint8_t StartOf(FrameKind kind) { return kind == FrameKind::Request ? kRequestStart : kAnswerStart; }

}  // namespace

std::vector<uint8_t> EncodeFrame(const Frame& frame)
{
    if (frame.payload.size() > kMaxPayload)
        return {};
    if (frame.kind == FrameKind::Request && frame.status != 0)
        return {};
    std::vector<uint8_t> out;
    out.reserve(FrameBytes(frame.payload.size()));
    out.push_back(StartOf(frame.kind));
    out.push_back(frame.node);
    out.push_back(frame.function);
    out.push_back(frame.sequence);
    out.push_back(frame.status);
    out.push_back(static_cast<uint8_t>(frame.payload.size() >> 8));
    out.push_back(static_cast<uint8_t>(frame.payload.size() & 0xFFu));
    out.insert(out.end(), frame.payload.begin(), frame.payload.end());
    uint16_t crc = Crc16(out);
    out.push_back(static_cast<uint8_t>(crc & 0xFFu));
    out.push_back(static_cast<uint8_t>(crc >> 8));
    return out;
}

FrameDecoder::FrameDecoder(FrameKind accepts) : accepts_(accepts), start_(StartOf(accepts))
{
    buffer_.reserve(kMaxFrameBytes);
}

void FrameDecoder::Feed(std::span<const uint8_t> bytes)
{
    // Scanning after each frame's worth keeps the buffer within one frame.
    while (!bytes.empty()) {
        size_t room = kMaxFrameBytes - std::min(buffer_.size(), kMaxFrameBytes);
        size_t take = std::min(bytes.size(), std::max<size_t>(room, 1));
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
        bytes = bytes.subspan(take);
        Scan();
    }
}

void FrameDecoder::Feed(uint8_t byte)
{
    Feed(std::span<const uint8_t>(&byte, 1));
}

void FrameDecoder::LineIdle()
{
    // After a scan the buffer is empty or holds one incomplete candidate
    // from its first byte on.
    while (!buffer_.empty()) {
        ++counters_.abandoned;
        ++counters_.droppedBytes;
        buffer_.erase(buffer_.begin());
        Scan();
    }
}

std::optional<Frame> FrameDecoder::Take()
{
    if (frames_.empty())
        return std::nullopt;
    Frame frame = std::move(frames_.front());
    frames_.pop_front();
    return frame;
}

void FrameDecoder::Reset()
{
    buffer_.clear();
    frames_.clear();
}

void FrameDecoder::Scan()
{
    size_t pos = 0;
    const size_t size = buffer_.size();
    while (pos < size) {
        auto found = std::find(buffer_.begin() + static_cast<std::ptrdiff_t>(pos), buffer_.end(), start_);
        size_t at = static_cast<size_t>(found - buffer_.begin());
        counters_.droppedBytes += at - pos;
        pos = at;
        if (size - pos < kHeaderBytes)
            break;
        const uint8_t* head = buffer_.data() + pos;
        size_t length = (size_t{head[kLengthAt]} << 8) | head[kLengthAt + 1];
        if (length > kMaxPayload || (accepts_ == FrameKind::Request && head[kStatusAt] != 0)) {
            ++counters_.badHeader;
            ++counters_.droppedBytes;
            ++pos;
            continue;
        }
        size_t total = FrameBytes(length);
        if (size - pos < total)
            break;
        uint16_t crc = Crc16(std::span<const uint8_t>(head, kHeaderBytes + length));
        uint16_t sent = static_cast<uint16_t>(head[kHeaderBytes + length] | (head[kHeaderBytes + length + 1] << 8));
        if (crc != sent) {
            ++counters_.badCrc;
            ++counters_.droppedBytes;
            ++pos;
            continue;
        }
        Frame frame;
        frame.kind = accepts_;
        frame.node = head[kNodeAt];
        frame.function = head[kFunctionAt];
        frame.sequence = head[kSequenceAt];
        frame.status = head[kStatusAt];
        frame.payload.assign(head + kHeaderBytes, head + kHeaderBytes + length);
        if (frames_.size() == kMaxQueuedFrames) {
            frames_.pop_front();
            ++counters_.overflow;
        }
        frames_.push_back(std::move(frame));
        ++counters_.frames;
        pos += total;
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos));
}

}  // namespace vcom::native
