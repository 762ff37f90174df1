#include "platform/vcom/NativeClient.h"

#include "platform/vcom/Checksums.h"
#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/LineTiming.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

namespace vcom::native {

namespace {

int MillisecondsUntil(std::chrono::steady_clock::time_point when)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - std::chrono::steady_clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1'000'000));
}

// The candidates an answer decoder gave up: something answer-like came.
size_t BrokenCandidates(const FrameDecoder::Counters& c) { return c.badCrc + c.badHeader + c.abandoned; }

// One sequence for every link of the process, starting at a value of the
// moment: a link opened again (the speed scan, a reconnect) never begins with
// the sequence its previous session ended on, which a drive would take for a
// retry of that request.
std::atomic<unsigned> g_sequence{static_cast<unsigned>(
    std::chrono::system_clock::now().time_since_epoch().count() ^
    std::chrono::steady_clock::now().time_since_epoch().count())};

uint8_t TakeSequence() { return static_cast<uint8_t>(g_sequence.fetch_add(1, std::memory_order_relaxed)); }

}  // namespace

NativeClient::NativeClient(Transport& transport, uint8_t node) : transport_(transport), node_(node) {}

bool NativeClient::Matches(const Frame& answer, const Frame& request) const
{
    return answer.function == request.function && answer.sequence == request.sequence &&
           (node_ == kAnyNode || answer.node == node_);
}

void NativeClient::WaitGap()
{
    auto gap = std::chrono::milliseconds(InterFrameGapMs(transport_.Baud()));
    auto readyAt = lastTraffic_ + gap;
    if (SteadyClock::now() < readyAt)
        std::this_thread::sleep_until(readyAt);
}

NativeClient::Exchange NativeClient::Transact(Function function, std::span<const uint8_t> payload,
                                              const AnswerCheck& check, size_t longestAnswer)
{
    Exchange result;
    ++counters_.requests;
    Frame request;
    request.kind = FrameKind::Request;
    request.node = node_;
    request.function = static_cast<uint8_t>(function);
    request.sequence = TakeSequence();
    request.payload.assign(payload.begin(), payload.end());
    std::vector<uint8_t> bytes = EncodeFrame(request);
    if (bytes.empty()) {
        result.code = kBadArgument;
        return result;
    }

    const uint32_t baud = transport_.Baud();
    const AnswerTimeouts timeouts = AnswerTimeoutsFor(bytes.size(), FrameBytes(std::min(longestAnswer, kMaxPayload)), baud);
    const int gapMs = static_cast<int>(InterFrameGapMs(baud));
    const auto stalled = std::chrono::milliseconds(StalledFrameMs(baud));
    bool answerLike = false;  // an answer began to come in some attempt
    std::array<uint8_t, 256> buffer{};

    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        WaitGap();
        // Whatever came before this request is no answer to it.
        transport_.FlushInput();
        decoder_.Reset();
        size_t brokenBefore = BrokenCandidates(decoder_.Stats());

        ++counters_.sends;
        TransportError written = transport_.Write(bytes, static_cast<int>(WriteTimeoutMs(bytes.size(), baud)));
        if (written != TransportError::Ok) {
            // A write that cannot finish is a stuck port, not a silent drive.
            result.code = written == TransportError::Timeout ? kPortLost : ResultCodeOfTransport(written);
            return result;
        }
        auto sentAt = SteadyClock::now();
        auto deadline = sentAt + std::chrono::milliseconds(timeouts.firstByteMs);
        bool anyByte = false;
        bool malformed = false;
        // The request heard back (an RS-485 adapter's echo) is dropped before
        // the decoder: an answer start byte inside it would read as a broken
        // answer. Only bytes that begin the stream and equal the request.
        size_t echoHeld = 0;
        bool echoSettled = false;
        auto feed = [&](std::span<const uint8_t> got) {
            size_t i = 0;
            while (!echoSettled && i < got.size()) {
                if (got[i] != bytes[echoHeld]) {
                    decoder_.Feed(std::span<const uint8_t>(bytes.data(), echoHeld));
                    echoSettled = true;
                    break;
                }
                ++i;
                if (++echoHeld == bytes.size())
                    echoSettled = true;
            }
            decoder_.Feed(got.subspan(i));
        };

        while (!malformed && SteadyClock::now() < deadline) {
            int wait = std::min(MillisecondsUntil(deadline), gapMs);
            TransportRead got = transport_.Read(buffer, wait);
            if (got.count > 0) {
                lastTraffic_ = SteadyClock::now();
                if (!anyByte) {
                    anyByte = true;
                    deadline = sentAt + std::chrono::milliseconds(timeouts.completeMs);
                }
                feed(std::span<const uint8_t>(buffer.data(), got.count));
            } else if (got.error == TransportError::Timeout) {
                // A frame still incomplete after a stall will not be finished.
                if (decoder_.Pending() > 0 && SteadyClock::now() - lastTraffic_ >= stalled)
                    decoder_.LineIdle();
            } else if (!got.Ok()) {
                result.code = ResultCodeOfTransport(got.error);
                return result;
            }
            while (std::optional<Frame> answer = decoder_.Take()) {
                if (!Matches(*answer, request)) {
                    ++counters_.skippedAnswers;
                    continue;
                }
                if (check && answer->status == 0 && !check(*answer)) {
                    // The drive answered, but not in the function's layout:
                    // waiting longer brings nothing better.
                    answerLike = true;
                    malformed = true;
                    break;
                }
                result.code = kOk;
                result.answer = std::move(*answer);
                return result;
            }
        }
        decoder_.LineIdle();
        if (BrokenCandidates(decoder_.Stats()) > brokenBefore)
            answerLike = true;
        lastTraffic_ = SteadyClock::now();
    }
    result.code = answerLike ? kBadFrame : kNoAnswer;
    return result;
}

int NativeClient::Call(Function function, std::span<const uint8_t> payload, Frame& answer, const AnswerCheck& check,
                       size_t longestAnswer)
{
    Exchange exchange = Transact(function, payload, check, longestAnswer);
    if (exchange.code != kOk)
        return exchange.code;
    answer = std::move(exchange.answer);
    return ResultCodeOfStatus(answer.status);
}

int NativeClient::ReadVar(std::string_view name, std::string& value)
{
    std::optional<Bytes> payload = ReadVarRequest(name);
    if (!payload)
        return kBadArgument;
    Frame answer;
    int code = Call(Function::ReadVar, *payload, answer,
                    [](const Frame& a) { return ParseReadVarAnswer(a.payload).has_value(); });
    if (code != kOk)
        return code;
    value = *ParseReadVarAnswer(answer.payload);
    return kOk;
}

int NativeClient::WriteVar(std::string_view name, std::string_view value)
{
    if (!IsValidName(name))
        return kBadArgument;
    std::optional<Bytes> payload = WriteVarRequest(name, value);
    if (!payload)
        return kRefusedValue;
    Frame answer;
    return Call(Function::WriteVar, *payload, answer, {}, 0);
}

int NativeClient::ReadDomain(std::string_view name, size_t capacity, std::vector<uint8_t>& data, uint32_t& total)
{
    data.clear();
    total = 0;
    if (!IsValidName(name))
        return kBadArgument;
    capacity = std::min<size_t>(capacity, UINT32_MAX);  // offsets are 32 bits
    // Every round brings at least one byte or ends, so capacity bounds it.
    for (;;) {
        size_t offset = data.size();
        // With no room at all, one byte is asked to learn the size.
        uint16_t asked = static_cast<uint16_t>(std::clamp<size_t>(capacity - offset, 1, kMaxDomainCount));
        std::optional<Bytes> payload = ReadDomainRequest(name, static_cast<uint32_t>(offset), asked);
        if (!payload)
            return kBadArgument;
        Frame answer;
        int code = Call(Function::ReadDomain, *payload, answer,
                        [asked](const Frame& a) { return ParseReadDomainAnswer(a.payload, asked).has_value(); });
        if (code != kOk)
            return code;
        DomainPart part = *ParseReadDomainAnswer(answer.payload, asked);
        total = part.totalSize;
        size_t wanted = std::min<size_t>(total, capacity);
        size_t room = wanted > offset ? wanted - offset : 0;
        data.insert(data.end(), part.data.begin(), part.data.begin() + static_cast<std::ptrdiff_t>(std::min(room, part.data.size())));
        if (data.size() >= wanted)
            return kOk;
        if (part.data.empty())
            return kBadFrame;  // short of the size it gave, and nothing more
    }
}

int NativeClient::ListFiles(std::string_view pattern, std::vector<std::string>& names)
{
    names.clear();
    if (!IsValidName(pattern))
        return kBadArgument;
    for (;;) {
        std::optional<Bytes> payload = FileListRequest(pattern, static_cast<uint16_t>(names.size()));
        if (!payload)
            return kBadArgument;
        Frame answer;
        int code = Call(Function::FileList, *payload, answer,
                        [](const Frame& a) { return ParseFileListAnswer(a.payload).has_value(); });
        if (code != kOk)
            return code;
        FileListPart part = *ParseFileListAnswer(answer.payload);
        size_t room = part.total > names.size() ? part.total - names.size() : 0;
        size_t take = std::min(room, part.names.size());
        names.insert(names.end(), part.names.begin(), part.names.begin() + static_cast<std::ptrdiff_t>(take));
        if (names.size() >= part.total)
            return kOk;
        if (take == 0)
            return kBadFrame;  // fewer names than it counted
    }
}

void NativeClient::CloseTransferQuietly()
{
    Frame answer;
    Call(Function::FileClose, FileCloseRequest(), answer, {}, 0);
}

int NativeClient::ReadFile(std::string_view nameOrPattern, std::vector<uint8_t>& content, std::string& takenName,
                           const TransferProgress& progress)
{
    content.clear();
    takenName.clear();
    std::optional<Bytes> begin = FileReadBeginRequest(nameOrPattern);
    if (!begin)
        return kBadArgument;
    Frame answer;
    int code = Call(Function::FileReadBegin, *begin, answer,
                    [](const Frame& a) { return ParseFileReadBeginAnswer(a.payload).has_value(); });
    if (code != kOk)
        return code;
    FileInfo info = *ParseFileReadBeginAnswer(answer.payload);
    if (info.size > kMaxFileBytes) {
        CloseTransferQuietly();
        return kTransferFailed;
    }

    std::vector<uint8_t> received;
    received.reserve(info.size);
    const int total = static_cast<int>(info.size);
    while (received.size() < info.size) {
        uint32_t offset = static_cast<uint32_t>(received.size());
        uint16_t count = static_cast<uint16_t>(std::min<size_t>(kChunkBytes, info.size - offset));
        std::optional<Bytes> chunk = FileReadChunkRequest(offset, count);
        code = chunk ? Call(Function::FileReadChunk, *chunk, answer,
                            [count](const Frame& a) { return a.payload.size() == count; }, count)
                     : kBadArgument;
        if (code != kOk) {
            CloseTransferQuietly();
            return code;
        }
        received.insert(received.end(), answer.payload.begin(), answer.payload.end());
        if (progress && progress(static_cast<int>(received.size()), total) != 0) {
            CloseTransferQuietly();
            return kTransferStopped;
        }
    }
    if (info.size == 0 && progress && progress(0, 0) != 0) {
        CloseTransferQuietly();
        return kTransferStopped;
    }
    // The content is whole; a lost close only leaves the drive's transfer
    // open until the next one begins.
    CloseTransferQuietly();
    if (Crc16(received) != info.crc)
        return kTransferFailed;
    content = std::move(received);
    takenName = std::move(info.name);
    return kOk;
}

int NativeClient::WriteFile(std::string_view name, std::span<const uint8_t> content, const TransferProgress& progress)
{
    if (content.size() > kMaxFileBytes)
        return kTransferFailed;
    std::optional<Bytes> begin = FileWriteBeginRequest(name, static_cast<uint32_t>(content.size()));
    if (!begin)
        return kBadArgument;
    Frame answer;
    int code = Call(Function::FileWriteBegin, *begin, answer, {}, 0);
    if (code != kOk)
        return code;

    const int total = static_cast<int>(content.size());
    size_t offset = 0;
    while (offset < content.size()) {
        std::span<const uint8_t> part = content.subspan(offset, std::min(kChunkBytes, content.size() - offset));
        std::optional<Bytes> chunk = FileWriteChunkRequest(static_cast<uint32_t>(offset), part);
        code = chunk ? Call(Function::FileWriteChunk, *chunk, answer, {}, 0) : kBadArgument;
        if (code != kOk) {
            CloseTransferQuietly();
            return code;
        }
        offset += part.size();
        if (progress && progress(static_cast<int>(offset), total) != 0) {
            CloseTransferQuietly();
            return kTransferStopped;
        }
    }
    if (content.empty() && progress && progress(0, 0) != 0) {
        CloseTransferQuietly();
        return kTransferStopped;
    }
    code = Call(Function::FileWriteEnd, FileWriteEndRequest(Crc16(content)), answer, {}, 0);
    if (code != kOk)
        CloseTransferQuietly();
    return code;
}

}  // namespace vcom::native
