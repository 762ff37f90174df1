#pragma once
// One request and its answer over a transport, for every link of the
// library (the native client, our Modbus RTU and ASCII master): the gap
// before the request, the flush, the write, the echo filter, the first-byte
// and whole-answer deadlines, the stall inside a frame and the retries
// (PROTOCOL.md 1.8, 1.9, 2.8). The frames themselves are the codec's.
//
// Waits block on the transport until the next real deadline (the answer's,
// or a stall while bytes are held), never in fixed slices.
#include "platform/vcom/FrameCodec.h"
#include "platform/vcom/Transport.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace vcom {

// What the link makes of a frame it received.
enum class AnswerVerdict {
    Skip,       // not the answer (another node or unit, a stale sequence, the echo): wait on
    Answer,     // the answer: done
    Malformed,  // the answer, but not in its function's layout: this attempt ends
};

class LineExchange {
public:
    struct Rules {
        uint32_t gapUs = 0;  // silence kept before each request
        // The request heard back (a two-wire line's adapter): bytes that
        // begin the stream and equal it are dropped before the codec.
        bool dropEcho = false;
    };
    struct Counters {
        size_t sends = 0;    // requests written, retries included
        size_t skipped = 0;  // whole frames that were not the answer
        size_t echoes = 0;   // requests heard back whole and dropped
    };

    LineExchange(Transport& transport, Rules rules) : transport_(transport), rules_(rules) {}

    // Sends request up to kAttempts times. After bytes arrive, takeAnswer
    // takes the codec's frames and says what came. kOk once it gives
    // Answer; kNoAnswer or kBadFrame after the last attempt; a port's
    // failure at once. longestAnswerBytes: the longest frame the answer can
    // be, for its deadline.
    int Run(std::span<const uint8_t> request, size_t longestAnswerBytes, FrameReceiver& receiver,
            const std::function<AnswerVerdict()>& takeAnswer);

    // Run over a typed codec: judge looks at each frame; the answer is left
    // in answer.
    template <typename FrameT, typename Judge>
    int Run(const FrameT& request, size_t longestAnswerBytes, FrameCodec<FrameT>& codec, Judge judge,
            std::optional<FrameT>& answer)
    {
        const std::vector<uint8_t> bytes = codec.Encode(request);
        return Run(bytes, longestAnswerBytes, codec, [&]() {
            while (std::optional<FrameT> frame = codec.Take()) {
                const AnswerVerdict verdict = judge(*frame);
                if (verdict == AnswerVerdict::Skip) {
                    ++counters_.skipped;
                    continue;
                }
                if (verdict == AnswerVerdict::Answer)
                    answer = std::move(frame);
                return verdict;
            }
            return AnswerVerdict::Skip;
        });
    }

    const Counters& Stats() const { return counters_; }

private:
    using Clock = std::chrono::steady_clock;

    Transport& transport_;
    Rules rules_;
    Clock::time_point lastTraffic_{};
    Counters counters_;
};

}  // namespace vcom
