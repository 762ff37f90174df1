#pragma once
// The library's side of the native protocol over one open transport: the
// request/answer exchange (LineExchange.h with the native codec: time-outs,
// retries, skipping stale or foreign answers; PROTOCOL.md 1.4, 1.8, 1.9),
// and the operations built on it: variables, domains, file lists and file
// transfers in chunks (1.6, 1.10).
//
// Results are the library's codes (ErrorCodes.h). One thread at a time.
#include "platform/vcom/FrameCodecs.h"
#include "platform/vcom/LineExchange.h"
#include "platform/vcom/LineTiming.h"
#include "platform/vcom/NativeFrame.h"
#include "platform/vcom/NativeMessages.h"
#include "platform/vcom/Transport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcom::native {

// Largest drive file a transfer takes, so a drive's size field cannot make
// the library reserve without bound.
inline constexpr uint32_t kMaxFileBytes = 64u * 1024u * 1024u;

// Called after each chunk with the bytes done and the total; a result other
// than 0 stops the transfer.
using TransferProgress = std::function<int(int done, int total)>;

class NativeClient {
public:
    // transport: open, at the rate it reports. node: 0 for whichever drive
    // is on the line, 1-254 for one drive of several.
    NativeClient(Transport& transport, uint8_t node);

    struct Exchange {
        int code = 0;   // kOk when an answer came: then see answer.status
        Frame answer;
    };
    // Is a matching answer's payload well-formed? A malformed one counts as
    // a bad frame and the request is sent again.
    using AnswerCheck = std::function<bool(const Frame& answer)>;

    // One request and its answer, with up to kAttempts sends. The answer
    // timeout allows an answer payload of up to longestAnswer bytes.
    Exchange Transact(Function function, std::span<const uint8_t> payload, const AnswerCheck& check = {},
                      size_t longestAnswer = kMaxPayload);

    int ReadVar(std::string_view name, std::string& value);
    int WriteVar(std::string_view name, std::string_view value);
    // Reads up to capacity bytes of the domain from its start; total is the
    // domain's whole size as the drive gives it (may exceed capacity).
    int ReadDomain(std::string_view name, size_t capacity, std::vector<uint8_t>& data, uint32_t& total);
    int ListFiles(std::string_view pattern, std::vector<std::string>& names);
    // Reads the file the name or pattern gives; takenName is the drive's name
    // of it. The content is returned only when whole and its CRC right.
    int ReadFile(std::string_view nameOrPattern, std::vector<uint8_t>& content, std::string& takenName,
                 const TransferProgress& progress);
    int WriteFile(std::string_view name, std::span<const uint8_t> content, const TransferProgress& progress);

    struct Counters {
        size_t requests = 0;  // Transact calls
        size_t sends = 0;     // frames sent, retries included
        size_t skippedAnswers = 0;  // whole answers that were not for the request
    };
    Counters Stats() const;
    uint8_t Node() const { return node_; }

private:
    bool Matches(const Frame& answer, const Frame& request) const;
    // Transact and map a drive status to its code.
    int Call(Function function, std::span<const uint8_t> payload, Frame& answer, const AnswerCheck& check = {},
             size_t longestAnswer = kMaxPayload);
    void CloseTransferQuietly();

    uint8_t node_;
    NativeCodec codec_{FrameKind::Answer};
    // Frames carry their length and start byte, and the input is flushed
    // before each request: no gap is kept. The echo of a two-wire line is
    // dropped, the client cannot know whether the line has one.
    LineExchange exchange_;
    size_t requests_ = 0;
};

}  // namespace vcom::native
