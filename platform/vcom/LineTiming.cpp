#include "platform/vcom/LineTiming.h"

#include <algorithm>
#include <limits>

namespace vcom {

namespace {

uint32_t Saturate(uint64_t value)
{
    return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
}

uint64_t CeilDiv(uint64_t numerator, uint64_t denominator)
{
    return (numerator + denominator - 1) / denominator;
}

}  // namespace

uint32_t LineTimeMs(size_t bytes, uint32_t baud)
{
    uint64_t rate = std::max<uint32_t>(baud, 1);
    return Saturate(CeilDiv(static_cast<uint64_t>(bytes) * kBitsPerByte * 1000u, rate));
}

uint64_t LineTimeUs(size_t bytes, uint32_t baud)
{
    uint64_t rate = std::max<uint32_t>(baud, 1);
    return CeilDiv(static_cast<uint64_t>(bytes) * kBitsPerByte * 1'000'000u, rate);
}

AnswerTimeouts AnswerTimeoutsFor(size_t requestBytes, size_t longestAnswerBytes, uint32_t baud)
{
    AnswerTimeouts t;
    t.firstByteMs = Saturate(uint64_t{kTurnaroundMs} + LineTimeMs(requestBytes, baud));
    t.completeMs = Saturate(uint64_t{t.firstByteMs} + LineTimeMs(longestAnswerBytes, baud));
    return t;
}

uint32_t ModbusGapUs(uint32_t baud)
{
    if (baud > kModbusFixedGapAboveBaud)
        return kModbusFixedGapUs;
    uint64_t rate = std::max<uint32_t>(baud, 1);
    // 3.5 bytes = 7 half-byte times.
    return Saturate(CeilDiv(uint64_t{7} * kBitsPerByte * 1'000'000u, rate * 2));
}

uint32_t InterFrameGapMs(uint32_t baud)
{
    return static_cast<uint32_t>(CeilDiv(ModbusGapUs(baud), 1000));
}

uint32_t StalledFrameMs(uint32_t baud)
{
    return std::max(InterFrameGapMs(baud), kStalledFrameMs);
}

uint32_t RepeatWindowMs(size_t longestFrameBytes, uint32_t baud)
{
    AnswerTimeouts t = AnswerTimeoutsFor(longestFrameBytes, longestFrameBytes, baud);
    return Saturate(uint64_t{kAttempts} * (uint64_t{t.completeMs} + InterFrameGapMs(baud)));
}

uint32_t WriteTimeoutMs(size_t bytes, uint32_t baud)
{
    return Saturate(uint64_t{2} * LineTimeMs(bytes, baud) + kWriteSlackMs);
}

}  // namespace vcom
