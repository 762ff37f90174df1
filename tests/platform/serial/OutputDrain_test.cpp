#include "platform/serial/OutputDrain.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using serial::OutputQueue;
using serial::SerialError;

// A UART on a virtual clock: n bytes queued at time 0 leave one character
// time each; the last one still sits in the shift register until its stop
// bit is out. Sleeping moves the clock.
class PlayedUart : public OutputQueue {
public:
    PlayedUart(size_t bytes, std::chrono::nanoseconds character) : bytes_(bytes), character_(character) {}

    Level Queued() override
    {
        Level level;
        const auto sent = static_cast<size_t>((now_ - start_) / character_);
        level.bytes = sent >= bytes_ ? 0 : bytes_ - sent;
        return level;
    }
    Clock::time_point Now() override { return now_; }
    void SleepUntil(Clock::time_point when) override
    {
        ++wakeUps;
        now_ = std::max(now_, when);
    }
    std::chrono::nanoseconds Elapsed() const { return now_ - start_; }

    int wakeUps = 0;

private:
    size_t bytes_;
    std::chrono::nanoseconds character_;
    Clock::time_point start_{};
    Clock::time_point now_{};
};

TEST(OutputDrain, ReturnsWithinOneCharacterOfTheLineTimeAndNeverBefore)
{
    struct Case {
        uint32_t baud;
        size_t bytes;
    };
    const Case cases[] = {{115200, 16}, {115200, 1}, {9600, 1033}, {19200, 8}, {4000000, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.baud) + " baud, " + std::to_string(c.bytes) + " bytes");
        const auto character = serial::CharacterTime(c.baud, 8, false, 1);
        PlayedUart uart(c.bytes, character);
        EXPECT_EQ(serial::WaitForEmptyQueue(uart, character, OutputQueue::Clock::time_point{} + 10s), SerialError::Ok);
        const auto lineTime = character * static_cast<int64_t>(c.bytes);
        EXPECT_GE(uart.Elapsed(), lineTime);
        EXPECT_LE(uart.Elapsed(), lineTime + character);
        // One sleep for the queue's line time, and at most a check or two after it.
        EXPECT_LE(uart.wakeUps, 3);
    }
}

TEST(OutputDrain, KeepsItsDeadlineAndTakesAnEmptyOrUnknownQueueAtOnce)
{
    const auto character = serial::CharacterTime(9600, 8, false, 1);
    PlayedUart held(1000, character);  // about 1 s of line time
    const auto deadline = OutputQueue::Clock::time_point{} + 100ms;
    EXPECT_EQ(serial::WaitForEmptyQueue(held, character, deadline), SerialError::Timeout);
    EXPECT_EQ(held.Elapsed(), 100ms);

    PlayedUart empty(0, character);
    EXPECT_EQ(serial::WaitForEmptyQueue(empty, character, OutputQueue::Clock::time_point{}), SerialError::Ok);
    EXPECT_EQ(empty.wakeUps, 0);

    struct Unknown : PlayedUart {
        Unknown() : PlayedUart(50, 1ms) {}
        Level Queued() override { return Level{SerialError::Ok, false, 0}; }
    } unknown;
    EXPECT_EQ(serial::WaitForEmptyQueue(unknown, character, OutputQueue::Clock::time_point{} + 1s), SerialError::Ok);
    EXPECT_EQ(unknown.wakeUps, 0);

    struct Failing : PlayedUart {
        Failing() : PlayedUart(50, 1ms) {}
        Level Queued() override { return Level{SerialError::Closed, true, 0}; }
    } failing;
    EXPECT_EQ(serial::WaitForEmptyQueue(failing, character, OutputQueue::Clock::time_point{} + 1s), SerialError::Closed);
}

TEST(OutputDrain, CharacterTimeCountsEveryBit)
{
    EXPECT_EQ(serial::CharacterTime(115200, 8, false, 1).count(), 86806);  // 10 bits
    EXPECT_EQ(serial::CharacterTime(9600, 7, true, 1).count(), 1041667);   // 10 bits
    EXPECT_EQ(serial::CharacterTime(9600, 8, true, 2).count(), 1250000);   // 12 bits
    EXPECT_EQ(serial::CharacterTime(0, 8, false, 1).count(), 0);
}

}  // namespace
