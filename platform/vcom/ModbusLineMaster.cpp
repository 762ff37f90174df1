#include "platform/vcom/ModbusLineMaster.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/LineTiming.h"

#include <algorithm>
#include <array>
#include <thread>

namespace vcom::modbus {

namespace {

int MillisecondsUntil(std::chrono::steady_clock::time_point when)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - std::chrono::steady_clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1'000'000));
}

}  // namespace

ModbusLineMaster::ModbusLineMaster(std::unique_ptr<Transport> transport, LineFraming framing, uint32_t baud,
                                   const serial::SerialSettings& settings, uint8_t unit, bool mayEcho)
    : transport_(std::move(transport)), framing_(framing), baud_(baud), settings_(settings), unit_(unit),
      mayEcho_(mayEcho)
{
}

ModbusLineMaster::~ModbusLineMaster()
{
    Close();
}

int ModbusLineMaster::Open()
{
    ResetDecoder();
    return ResultCodeOfTransport(transport_->Open(baud_, settings_));
}

void ModbusLineMaster::Close()
{
    transport_->Close();
}

std::vector<uint8_t> ModbusLineMaster::Encode(const ModbusFrame& frame) const
{
    return framing_ == LineFraming::Ascii ? EncodeAscii(frame) : EncodeRtu(frame);
}

size_t ModbusLineMaster::FrameBytes(size_t pduBytes) const
{
    // Unit, PDU and check (CRC 2 bytes; LRC 1 byte as two digits, with ':' and CR LF).
    return framing_ == LineFraming::Ascii ? 1 + 2 * (1 + pduBytes + 1) + 2 : 1 + pduBytes + 2;
}

void ModbusLineMaster::ResetDecoder()
{
    rtu_.Reset();
    ascii_.Reset();
}

void ModbusLineMaster::Feed(std::span<const uint8_t> bytes)
{
    if (framing_ == LineFraming::Ascii)
        ascii_.Feed(bytes);
    else
        rtu_.Feed(bytes);
}

void ModbusLineMaster::LineIdle()
{
    // ASCII frames end with CR LF, never with silence.
    if (framing_ == LineFraming::Rtu)
        rtu_.LineIdle();
}

std::optional<ModbusFrame> ModbusLineMaster::Take()
{
    return framing_ == LineFraming::Ascii ? ascii_.Take() : rtu_.Take();
}

size_t ModbusLineMaster::Pending() const
{
    return framing_ == LineFraming::Ascii ? ascii_.Pending() : rtu_.Pending();
}

size_t ModbusLineMaster::Broken() const
{
    if (framing_ == LineFraming::Ascii)
        return ascii_.Stats().badLrc + ascii_.Stats().malformed;
    return rtu_.Stats().badCrc;
}

void ModbusLineMaster::WaitGap()
{
    auto readyAt = lastTraffic_ + std::chrono::milliseconds(InterFrameGapMs(baud_));
    if (SteadyClock::now() < readyAt)
        std::this_thread::sleep_until(readyAt);
}

int ModbusLineMaster::Exchange(const Pdu& request, size_t longestAnswerPdu, const AnswerParser& parse,
                               AnswerResult& result)
{
    const ModbusFrame requestFrame{unit_, request};
    const std::vector<uint8_t> bytes = Encode(requestFrame);
    if (bytes.empty())
        return kBadArgument;
    const AnswerTimeouts timeouts = AnswerTimeoutsFor(bytes.size(), FrameBytes(longestAnswerPdu), baud_);
    const int gapMs = static_cast<int>(InterFrameGapMs(baud_));
    const auto stalled = std::chrono::milliseconds(StalledFrameMs(baud_));
    bool answerLike = false;
    std::array<uint8_t, 256> buffer{};

    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        WaitGap();
        transport_->FlushInput();
        ResetDecoder();
        const size_t brokenBefore = Broken();

        ++counters_.sends;
        TransportError written = transport_->Write(bytes, static_cast<int>(WriteTimeoutMs(bytes.size(), baud_)));
        if (written != TransportError::Ok)
            return written == TransportError::Timeout ? kPortLost : ResultCodeOfTransport(written);
        const auto sentAt = SteadyClock::now();
        auto deadline = sentAt + std::chrono::milliseconds(timeouts.firstByteMs);
        bool anyByte = false;
        bool malformed = false;
        // An RTU echo would read as a damaged answer (it has no start byte
        // of its own), so the request heard back is dropped before the
        // decoder sees it: bytes that begin the stream and equal the request.
        size_t echoHeld = 0;
        bool echoSettled = !mayEcho_;
        auto settleEcho = [&] {
            if (!echoSettled && echoHeld > 0)
                Feed(std::span<const uint8_t>(bytes.data(), echoHeld));
            echoSettled = true;
        };
        auto take = [&](std::span<const uint8_t> got) {
            size_t i = 0;
            while (!echoSettled && i < got.size()) {
                if (got[i] != bytes[echoHeld]) {
                    settleEcho();
                    break;
                }
                ++i;
                if (++echoHeld == bytes.size()) {
                    ++counters_.echoes;
                    echoHeld = 0;
                    echoSettled = true;
                }
            }
            Feed(got.subspan(i));
        };
        // True when the answer is in result; sets malformed for an answer
        // of the unit that does not fit the request.
        auto takeAnswer = [&]() {
            while (std::optional<ModbusFrame> answer = Take()) {
                if (answer->unit != unit_ || *answer == requestFrame) {
                    ++counters_.skippedFrames;
                    continue;
                }
                AnswerResult parsed = parse(answer->pdu);
                if (parsed.code == kBadFrame) {
                    answerLike = true;
                    malformed = true;
                    return false;
                }
                result = std::move(parsed);
                return true;
            }
            return false;
        };

        while (!malformed && SteadyClock::now() < deadline) {
            TransportRead got = transport_->Read(buffer, std::min(MillisecondsUntil(deadline), gapMs));
            if (got.count > 0) {
                lastTraffic_ = SteadyClock::now();
                if (!anyByte) {
                    anyByte = true;
                    deadline = sentAt + std::chrono::milliseconds(timeouts.completeMs);
                }
                take(std::span<const uint8_t>(buffer.data(), got.count));
            } else if (got.error == TransportError::Timeout) {
                // An echo comes whole; a stall inside it means it was none.
                if (SteadyClock::now() - lastTraffic_ >= stalled) {
                    if (echoHeld > 0)
                        settleEcho();
                    if (Pending() > 0)
                        LineIdle();
                }
            } else if (!got.Ok()) {
                return ResultCodeOfTransport(got.error);
            }
            if (takeAnswer())
                return result.code;
        }
        // A frame of unknown length ends with the silence after it.
        settleEcho();
        LineIdle();
        if (!malformed && takeAnswer())
            return result.code;
        if (Broken() > brokenBefore || Pending() > 0)
            answerLike = true;
        lastTraffic_ = SteadyClock::now();
    }
    return answerLike ? kBadFrame : kNoAnswer;
}

int ModbusLineMaster::ReadRegisters(uint16_t wireAddress, std::span<uint16_t> values)
{
    if (values.empty() || values.size() > kMaxReadRegisters)
        return kBadArgument;
    const uint16_t count = static_cast<uint16_t>(values.size());
    std::optional<Pdu> request = ReadRegistersRequest(wireAddress, count);
    if (!request)
        return kBadArgument;
    AnswerResult result;
    int code = Exchange(*request, 2 + size_t{2} * count,
                        [count](std::span<const uint8_t> pdu) { return ParseReadRegistersAnswer(pdu, count); }, result);
    if (code == kOk)
        std::copy(result.values.begin(), result.values.end(), values.begin());
    return code;
}

int ModbusLineMaster::WriteRegisters(uint16_t wireAddress, std::span<const uint16_t> values)
{
    if (values.empty() || values.size() > kMaxWriteRegisters)
        return kBadArgument;
    std::optional<Pdu> request = WriteRegistersRequest(wireAddress, values);
    if (!request)
        return kBadArgument;
    const uint16_t count = static_cast<uint16_t>(values.size());
    AnswerResult result;
    return Exchange(*request, 5,
                    [wireAddress, count](std::span<const uint8_t> pdu) {
                        return ParseWriteRegistersAnswer(pdu, wireAddress, count);
                    },
                    result);
}

}  // namespace vcom::modbus
