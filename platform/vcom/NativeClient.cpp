#include "platform/vcom/NativeClient.h"

#include "platform/vcom/Checksums.h"
#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/LineTiming.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace vcom::native {

namespace {

// One sequence for every link of the process, starting at a value of the
// moment: a link opened again (the speed scan, a reconnect) never begins with
// the sequence its previous session ended on, which a drive would take for a
// retry of that request.
std::atomic<unsigned> g_sequence{static_cast<unsigned>(
    std::chrono::system_clock::now().time_since_epoch().count() ^
    std::chrono::steady_clock::now().time_since_epoch().count())};

uint8_t TakeSequence() { return static_cast<uint8_t>(g_sequence.fetch_add(1, std::memory_order_relaxed)); }

}  // namespace

NativeClient::NativeClient(Transport& transport, uint8_t node)
    : node_(node), exchange_(transport, LineExchange::Rules{kNativeGapUs, true})
{
}

NativeClient::Counters NativeClient::Stats() const
{
    Counters c;
    c.requests = requests_;
    c.sends = exchange_.Stats().sends;
    c.skippedAnswers = exchange_.Stats().skipped;
    return c;
}

bool NativeClient::Matches(const Frame& answer, const Frame& request) const
{
    return answer.function == request.function && answer.sequence == request.sequence &&
           (node_ == kAnyNode || answer.node == node_);
}

NativeClient::Exchange NativeClient::Transact(Function function, std::span<const uint8_t> payload,
                                              const AnswerCheck& check, size_t longestAnswer)
{
    Exchange result;
    ++requests_;
    Frame request;
    request.kind = FrameKind::Request;
    request.node = node_;
    request.function = static_cast<uint8_t>(function);
    request.sequence = TakeSequence();
    request.payload.assign(payload.begin(), payload.end());
    if (payload.size() > kMaxPayload) {
        result.code = kBadArgument;
        return result;
    }
    std::optional<Frame> answer;
    result.code = exchange_.Run(
        request, FrameBytes(std::min(longestAnswer, kMaxPayload)), codec_,
        [&](const Frame& frame) {
            if (!Matches(frame, request))
                return AnswerVerdict::Skip;
            if (check && frame.status == 0 && !check(frame))
                return AnswerVerdict::Malformed;
            return AnswerVerdict::Answer;
        },
        answer);
    if (result.code == kOk)
        result.answer = std::move(*answer);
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
        // Parts of one domain name one size; parts of two sizes are not one
        // domain's bytes.
        if (offset > 0 && part.totalSize != total)
            return kBadFrame;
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
