#include "platform/vcom/LineExchange.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/LineTiming.h"

#include <algorithm>
#include <array>
#include <thread>

namespace vcom {

namespace {

// Whole milliseconds until a moment, rounded up, so that a wait never ends
// before it (a wait of 0 would only look, and the loop would spin).
int MillisecondsUntil(std::chrono::steady_clock::time_point when)
{
    auto left = when - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<long long>(ms, 1'000'000));
}

// The echo filter of one attempt: bytes that begin the stream and equal the
// request are held; a differing byte or a stall gives what was held to the
// codec after all.
class EchoFilter {
public:
    EchoFilter(std::span<const uint8_t> request, bool active) : request_(request), settled_(!active) {}

    // The bytes for the codec; true when a whole echo was dropped.
    bool Take(std::span<const uint8_t> got, FrameReceiver& receiver)
    {
        bool whole = false;
        size_t i = 0;
        while (!settled_ && i < got.size()) {
            if (got[i] != request_[held_]) {
                Settle(receiver);
                break;
            }
            ++i;
            if (++held_ == request_.size()) {
                whole = true;
                held_ = 0;
                settled_ = true;
            }
        }
        receiver.Feed(got.subspan(i));
        return whole;
    }
    // An echo comes in one piece: a stall inside it means it was none.
    void Settle(FrameReceiver& receiver)
    {
        if (!settled_ && held_ > 0)
            receiver.Feed(request_.first(held_));
        held_ = 0;
        settled_ = true;
    }
    bool Holding() const { return held_ > 0; }

private:
    std::span<const uint8_t> request_;
    size_t held_ = 0;
    bool settled_;
};

// Gives up what a stalled line left incomplete, as often as that frees
// bytes (a frame behind a stray start byte comes out).
void IdleLine(FrameReceiver& receiver)
{
    receiver.LineIdle();
    for (size_t held = receiver.Pending(); held > 0; held = receiver.Pending()) {
        receiver.LineIdle();
        if (receiver.Pending() >= held)
            break;
    }
}

}  // namespace

int LineExchange::Run(std::span<const uint8_t> request, size_t longestAnswerBytes, FrameReceiver& receiver,
                      const std::function<AnswerVerdict()>& takeAnswer)
{
    if (request.empty())
        return kBadArgument;
    const uint32_t baud = transport_.Baud();
    const AnswerTimeouts timeouts = AnswerTimeoutsFor(request.size(), longestAnswerBytes, baud);
    const auto stalled = std::chrono::milliseconds(StalledFrameMs(baud));
    const auto gap = std::chrono::microseconds(rules_.gapUs);
    bool answerLike = false;  // an answer began to come in some attempt
    std::array<uint8_t, 1024> buffer{};

    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (gap.count() > 0 && Clock::now() < lastTraffic_ + gap)
            std::this_thread::sleep_until(lastTraffic_ + gap);
        // Whatever came before this request is no answer to it.
        transport_.FlushInput();
        receiver.Reset();
        const size_t brokenBefore = receiver.Broken();

        ++counters_.sends;
        TransportError written = transport_.Write(request, static_cast<int>(WriteTimeoutMs(request.size(), baud)));
        if (written != TransportError::Ok) {
            // A write that cannot finish is a stuck port, not a silent drive.
            return written == TransportError::Timeout ? kPortLost : ResultCodeOfTransport(written);
        }
        const auto sentAt = Clock::now();
        lastTraffic_ = sentAt;
        auto deadline = sentAt + std::chrono::milliseconds(timeouts.firstByteMs);
        bool anyByte = false;
        bool malformed = false;
        // Set once a stall was handled; the next byte clears it.
        bool idleHandled = true;
        EchoFilter echo(request, rules_.dropEcho);

        for (;;) {
            auto now = Clock::now();
            if (now >= deadline)
                break;
            auto wakeAt = deadline;
            if (!idleHandled && (receiver.Pending() > 0 || echo.Holding()))
                wakeAt = std::min(wakeAt, lastTraffic_ + stalled);
            TransportRead got = transport_.Read(buffer, MillisecondsUntil(wakeAt));
            if (got.count > 0) {
                lastTraffic_ = Clock::now();
                idleHandled = false;
                if (!anyByte) {
                    anyByte = true;
                    deadline = sentAt + std::chrono::milliseconds(timeouts.completeMs);
                }
                if (echo.Take(std::span<const uint8_t>(buffer.data(), got.count), receiver))
                    ++counters_.echoes;
            } else if (got.error == TransportError::Timeout) {
                if (!idleHandled && Clock::now() - lastTraffic_ >= stalled) {
                    echo.Settle(receiver);
                    IdleLine(receiver);
                    idleHandled = true;
                }
            } else if (!got.Ok()) {
                return ResultCodeOfTransport(got.error);
            }
            const AnswerVerdict verdict = takeAnswer();
            if (verdict == AnswerVerdict::Answer)
                return kOk;
            if (verdict == AnswerVerdict::Malformed) {
                // The drive answered, but not in the function's layout:
                // waiting longer brings nothing better.
                malformed = true;
                answerLike = true;
                break;
            }
        }
        if (!malformed) {
            // A frame of unknown length ends with the silence after it.
            echo.Settle(receiver);
            IdleLine(receiver);
            const AnswerVerdict verdict = takeAnswer();
            if (verdict == AnswerVerdict::Answer)
                return kOk;
            if (verdict == AnswerVerdict::Malformed)
                answerLike = true;
        }
        if (receiver.Broken() > brokenBefore || receiver.Pending() > 0)
            answerLike = true;
        lastTraffic_ = Clock::now();
    }
    return answerLike ? kBadFrame : kNoAnswer;
}

}  // namespace vcom
