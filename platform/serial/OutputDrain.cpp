#include "platform/serial/OutputDrain.h"

#include <algorithm>
#include <cstdint>

namespace serial {

SerialError WaitForEmptyQueue(OutputQueue& queue, std::chrono::nanoseconds characterTime,
                              OutputQueue::Clock::time_point deadline)
{
    const auto step = std::max(characterTime, std::chrono::nanoseconds(1000));
    for (;;) {
        const OutputQueue::Level level = queue.Queued();
        if (level.error != SerialError::Ok)
            return level.error;
        if (!level.known || level.bytes == 0)
            return SerialError::Ok;
        const auto now = queue.Now();
        if (now >= deadline)
            return SerialError::Timeout;
        // The bytes still queued need their line time at least; a last
        // byte in the shift register is seen again one character later.
        const auto wake = now + std::max<std::chrono::nanoseconds>(step, characterTime * static_cast<int64_t>(level.bytes));
        queue.SleepUntil(std::min<OutputQueue::Clock::time_point>(wake, deadline));
    }
}

std::chrono::nanoseconds CharacterTime(uint32_t baud, int dataBits, bool parity, int stopBits)
{
    if (baud == 0)
        return std::chrono::nanoseconds(0);
    const int64_t bits = 1 + dataBits + (parity ? 1 : 0) + stopBits;
    return std::chrono::nanoseconds((bits * 1'000'000'000 + baud - 1) / baud);
}

}  // namespace serial
