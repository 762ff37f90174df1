#include "setup/boot/engine/BootLink.h"

#include "platform/pln/PLN.h"
#include "platform/win/numbers.h"
#include "setup/boot/engine/BootTexts.h"

#include <algorithm>
#include <chrono>

using namespace boot;

namespace {

// Long waits are made of slices this long, so a stop request is seen soon.
constexpr uint32_t kWaitSliceMs = 100;
// Detail of a framed message the engine refused to send (ours).
constexpr uint32_t kDetailBadFrame = 206;

// True after the fatal report of a stop the user asked for.
bool Stopped(BootEngine_st& engine) {
    if (engine.report == nullptr || !engine.report->StopRequested())
        return false;
    (void)BootFatal(engine, kMessageStopped, engine.lineNumber, 0, 0, {});
    return true;
}

void LinkFatal(BootEngine_st& engine, int messageId) {
    (void)BootFatal(engine, messageId, engine.lineNumber, 0, 0, {});
}

// A link value with the run's result: failed once the run has ended.
BootValue<int> LinkValue(const BootEngine_st& engine, int value) {
    return {value, engine.fatal ? BootEndedResult(engine) : BootResult::Ok()};
}

std::string Hex(uint32_t value) { return win::FormatHex(value); }

}  // namespace

int BootPortOpen(BootEngine_st& engine, int port) {
    if (PLN_IsPortOpen(port))
        return kPortAlreadyOpen;
    pln::PortSettings settings;
    settings.baudRate = engine.baudHundreds * 100;
    settings.dataBits = 8;
    settings.stopBits = 1;
    settings.parity = 0;
    return PLN_OpenPort(port, &settings) ? kPortOpened : kPortOpenFailed;
}

BootResult BootOpenSerial(BootEngine_st& engine) {
    if (BootRunEnded(engine))
        return BootEndedResult(engine);
    int result = BootPortOpen(engine, engine.port);
    if (result == kPortOpened)
        return BootResult::Ok();
    const int16_t messageId = result == kPortAlreadyOpen ? 12 : 15;
    std::string text = "\r\n\t" + GetBootText(engine, messageId);
    if (result == kPortOpenFailed) {
        std::string reason = PLN_GetLastErrorText(engine.port);
        if (!reason.empty())
            text += "\r\n\t" + reason;
    }
    BootPrint(engine, text, kPrintErrorBox);
    return BootResult::Fail(messageId);
}

void BootPortClose(BootEngine_st& /*engine*/, int port) { PLN_ClosePort(port); }

int BootWriteChar(BootEngine_st& engine, uint8_t byte, int hex) {
    if (engine.fatal)
        return 0;
    int result = PLN_WriteOneChar(engine.port, byte);
    if (hex)
        BootLogHex(engine, &byte, 1);
    else
        BootLog(engine, std::string_view(reinterpret_cast<const char*>(&byte), 1));
    return result;
}

BootResult BootSendRaw(BootEngine_st& engine, const uint8_t* bytes, int count, int hex) {
    if (BootRunEnded(engine) || Stopped(engine))
        return BootEndedResult(engine);
    if (count < 0 || (count > 0 && bytes == nullptr))
        return BootFatal(engine, 23, engine.lineNumber, 0, kDetailBadFrame, {});
    if (PLN_SendMsg(engine.port, bytes, count) != pln::kDone)
        return BootFatal(engine, 23, engine.lineNumber, 0, 0, {});
    if (hex)
        BootLogHex(engine, bytes, static_cast<size_t>(count));
    else
        BootLog(engine, std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count)));
    return BootResult::Ok();
}

BootValue<int> BootWaitChar(BootEngine_st& engine, uint32_t waitMs) {
    if (BootRunEnded(engine))
        return LinkValue(engine, kLinkDead);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    int result = pln::kTimedOut;
    for (;;) {
        if (Stopped(engine))
            return LinkValue(engine, kLinkDead);
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        uint32_t remaining = left > 0 ? static_cast<uint32_t>(left) : 0;
        uint32_t slice = std::min(remaining, kWaitSliceMs);
        result = PLN_WaitOneChar(engine.port, slice);
        if (result == pln::kDone)
            return LinkValue(engine, 0);
        bool timedOut = result == pln::kTimedOut || result == kLinkTimedOut;
        if (!timedOut || remaining <= slice)
            break;
    }
    if (result == pln::kTimedOut || result == kLinkTimedOut) {
        BootDebugPrint(engine, "Error de Time Out. Sigo adelante", kPrintInfo);
        if (!engine.timeoutTolerance)
            LinkFatal(engine, 24);
        return LinkValue(engine, kLinkTimedOut);
    }
    if (result == pln::kNotOpen || result == 2)
        LinkFatal(engine, 20);
    else if (result == pln::kLineFailed)
        LinkFatal(engine, 21);
    else
        LinkFatal(engine, 25);
    return LinkValue(engine, result);
}

BootValue<int> BootReadChar(BootEngine_st& engine, uint8_t* byte, uint32_t waitMs) {
    uint8_t scratch = 0;
    if (byte == nullptr)
        byte = &scratch;
    *byte = 0;
    if (BootRunEnded(engine))
        return LinkValue(engine, kLinkDead);
    const BootValue<int> waited = BootWaitChar(engine, waitMs);
    if (waited.value != 0) {
        BootLog(engine, "\n\xA1\xA1\xA1\xA1" "Error de recepcion" +
                            win::FormatUnsigned(static_cast<uint32_t>(waited.value)) + "\n ");
        return waited;
    }
    uint8_t received = 0;
    int result = PLN_ReadOneChar(engine.port, &received);
    BootLog(engine, "\nrecibido 0x" + Hex(received) + "\n");
    if (result == pln::kDone) {
        *byte = received;
        BootLog(engine, engine.hexDump ? Hex(received) + " " : "\nRec " + Hex(received) + "\n");
        return LinkValue(engine, 0);
    }
    int messageId = 28;
    if (result == pln::kNotOpen || result == 2)
        messageId = 20;
    else if (result == pln::kLineFailed)
        messageId = 21;
    else if (result == 7)
        messageId = 26;
    else if (result == 10)
        messageId = 27;
    LinkFatal(engine, messageId);
    return LinkValue(engine, result);
}

BootResult BootSendMessage(BootEngine_st& engine, std::span<const uint8_t> message) {
    if (BootRunEnded(engine))
        return BootEndedResult(engine);
    int count = 0;
    if (!message.empty()) {
        uint8_t header = message[0];
        if (header == 0x1A)
            count = message.size() >= 2 ? static_cast<int8_t>(message[1]) + 2 : 0;
        else
            count = header >> 4;
    }
    if (count < 1 || static_cast<size_t>(count) > message.size())
        return BootFatal(engine, 23, engine.lineNumber, 0, kDetailBadFrame, {});
    BootLog(engine, "\nMsg Env :");
    return BootSendRaw(engine, message.data(), count, kLogHex);
}

BootValue<int> BootReceiveMessage(BootEngine_st& engine, uint32_t firstWaitMs) {
    engine.messageLength = 0;
    if (BootRunEnded(engine))
        return LinkValue(engine, kLinkDead);
    uint8_t byte = 0;
    BootValue<int> read = BootReadChar(engine, &byte, firstWaitMs);
    if (read.value != 0)
        return read;
    const uint8_t header = byte;
    engine.message[0] = header;
    engine.messageLength = 1;

    int toCome = 0;
    size_t position = 1;
    if (header == 0x1A) {
        read = BootReadChar(engine, &byte, firstWaitMs);
        if (read.value != 0)
            return read;
        engine.message[1] = byte;
        engine.messageLength = 2;
        position = 2;
        int length = static_cast<int8_t>(byte);  // the whole message, at most 127
        toCome = length >= 2 ? length - 2 : 0;
    } else {
        int length = static_cast<int8_t>(header) >> 4;  // negative for 0x80 and above
        toCome = length >= 1 ? length - 1 : 0;
        if ((header & 0x0F) == 0x0F && toCome > 0)
            position = 0;  // the command identifier takes the header's place
    }
    BootLog(engine, "Recibiendo msg 0x" + Hex(header) + " de " + win::FormatUnsigned(static_cast<uint32_t>(toCome)) +
                        " bytes\n");
    for (int i = 0; i < toCome; ++i) {
        read = BootReadChar(engine, &byte, engine.timeUnitMs);
        if (read.value != 0)
            return read;
        engine.message[position++] = byte;
        engine.messageLength = position;
    }
    return LinkValue(engine, 0);
}

BootResult BootRecapture(BootEngine_st& engine) {
    if (BootRunEnded(engine))
        return BootEndedResult(engine);
    BootDebugPrint(engine, "Intentando recapturar al kdrv", kPrintInfo);
    uint8_t flush[kRecaptureFlushBytes];
    std::fill(std::begin(flush), std::end(flush), uint8_t{0x01});
    for (int i = 0; i < kRecaptureFlushCount; ++i) {
        if (BootResult sent = BootSendRaw(engine, flush, kRecaptureFlushBytes, kLogHex); sent.IsFailed())
            return sent;
    }
    const bool tolerance = engine.timeoutTolerance;
    engine.timeoutTolerance = true;
    static constexpr uint8_t kCapture[] = {0x2F, 0xA0};
    int tries = 0;
    bool captured = false;
    for (int commands = 0; commands < kRecaptureMaxCommands && !engine.fatal; ++commands) {
        if (BootSendMessage(engine, kCapture).IsFailed())
            break;
        const BootValue<int> received = BootReceiveMessage(engine, engine.timeUnitMs);
        if (received.IsFailed())
            break;
        if (received.value == kLinkTimedOut) {
            if (tries++ < kRecaptureTries)
                continue;
            break;
        }
        if (tries >= kRecaptureTries)
            break;
        BootDebugPrint(engine, "he recibido " + win::FormatInt(engine.message[0]) + "\r\n", kPrintInfo);
        if (engine.message[0] == 0xA1) {
            captured = true;
            break;
        }
        tries = 0;
    }
    engine.timeoutTolerance = tolerance;
    if (engine.fatal)
        return BootEndedResult(engine);
    if (!captured)
        return BootResult::Fail();
    BootDebugPrint(engine, "Kdrv capturado", kPrintInfo);
    return BootResult::Ok();
}

BootResult BootSendBytes(BootEngine_st& engine, std::initializer_list<uint8_t> bytes) {
    return BootSendMessage(engine, std::span<const uint8_t>(bytes.begin(), bytes.size()));
}

BootValue<int> BootReceiveHeader(BootEngine_st& engine, uint32_t waitMs) {
    const BootValue<int> received = BootReceiveMessage(engine, waitMs);
    if (received.value != 0 || engine.messageLength == 0)
        return {-1, received.result};
    return {engine.message[0], received.result};
}

uint8_t BootMessageByte(const BootEngine_st& engine, size_t i) {
    return i < engine.messageLength ? engine.message[i] : 0;
}

uint32_t BootMessageWord(const BootEngine_st& engine, size_t i, int bytes) {
    uint32_t value = 0;
    for (int k = bytes - 1; k >= 0; --k)
        value = (value << 8) | BootMessageByte(engine, i + static_cast<size_t>(k));
    return value;
}

void AppendLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k)
        out.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

