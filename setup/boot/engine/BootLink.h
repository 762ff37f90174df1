#pragma once
// The boot engine's bottom layer: the port primitives over the PLN_ calls,
// the framing of messages in both directions, the waits and the mapping of
// link failures to fatal reports, and the recapture of a silent boot
// program. Every higher step sends and receives only through these.
//
// Every function that can fail returns a boot::BootResult (or a BootValue
// with it), failed when it made a fatal report. Once the engine is fatal
// (BootEngine_st::fatal) they return at once with the run's failed result
// and touch neither the port nor the log.
//
// Framing, PC to drive: header h; h == 0x1A: byte 1 is L, the number of bytes
// after it (the message is L + 2 bytes); else the high nibble of h is the
// whole length and the low nibble the code (0xF: the identifier is byte 1).
// Drive to PC: h == 0x1A: byte 1 is L, the whole length (2..127); else
// (h >> 4) - 1 further bytes; a low nibble 0xF puts the identifier in byte 0.
#include "setup/boot/engine/BootState.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace boot {

// BootPortOpen results.
inline constexpr int kPortOpened = 0;
inline constexpr int kPortOpenFailed = 3;
inline constexpr int kPortAlreadyOpen = 9;

// BootWaitChar / BootReadChar / BootReceiveMessage results besides 0.
inline constexpr int kLinkTimedOut = 12;  // only returned while the timeout tolerance is set
// Returned instead of a PLN_ code when the engine is already fatal, or the
// step was stopped by the user (a fatal report was made).
inline constexpr int kLinkDead = -100;

// The message id shown when the user stops a run (ours).
inline constexpr int kMessageStopped = 90;

// Hex flag of the send functions: log bytes as hex pairs, or as they are.
inline constexpr int kLogRaw = 0;
inline constexpr int kLogHex = 1;

// Recapture: the flush (20 bytes of 0x01, four times) and the try bound.
inline constexpr int kRecaptureFlushBytes = 20;
inline constexpr int kRecaptureFlushCount = 4;
inline constexpr int kRecaptureTries = 10;
// A boot program that keeps answering other messages than 0xA1 is given up
// after this many commands in all.
inline constexpr int kRecaptureMaxCommands = 100;

}  // namespace boot

// 9 when the port is open already, 0 when it opened, 3 when not.
int BootPortOpen(BootEngine_st& engine, int port);
// Opens engine.port at engine.baudHundreds * 100, 8N1. Already open: message
// 12, could not open: message 15, each in an error box and the failed result
// with that message (no fatal report).
boot::BootResult BootOpenSerial(BootEngine_st& engine);
void BootPortClose(BootEngine_st& engine, int port);

// One byte, logged as two hex digits (hex 1) or as itself (0). The PLN result
// is returned (1 written), though the protocol steps ignore it.
int BootWriteChar(BootEngine_st& engine, uint8_t byte, int hex);
// Sends count bytes; a failure is fatal with message 23. The bytes are logged
// after a successful send.
boot::BootResult BootSendRaw(BootEngine_st& engine, const uint8_t* bytes, int count, int hex);
// The waits and reads below give a value and a result. The value is 0 when a
// byte came, kLinkTimedOut on a time-out, else the failure code; the result
// is failed once the run has ended (the fatal report made here or before).
// A tolerated time-out is kLinkTimedOut with an ok result.
//
// Waits for a byte within waitMs (fatal messages 24 time-out, 20 not open,
// 21 line failed, 25 other).
boot::BootValue<int> BootWaitChar(BootEngine_st& engine, uint32_t waitMs);
// Clears *byte, waits, reads (messages 20, 21, 26, 27, 28 for read
// failures).
boot::BootValue<int> BootReadChar(BootEngine_st& engine, uint8_t* byte, uint32_t waitMs);

// Sends the framed message at the start of `message` (its length from the
// header). A message whose length does not fit in `message`, or an extended
// length above 127, is refused: fatal report with message 23 (nothing sent).
boot::BootResult BootSendMessage(BootEngine_st& engine, std::span<const uint8_t> message);
// Receives one framed message into engine.message and sets
// engine.messageLength. The header and an extended length byte wait
// firstWaitMs, every further byte T. The value is 0 or the code of the byte
// that failed (as BootReadChar). A header the framing does not allow (below 0x10, or 0x80
// and above other than 0x1A) and an extended length below 2 or above 127 are
// delivered as they came (header, length byte) without further bytes; the
// caller sees the short messageLength.
boot::BootValue<int> BootReceiveMessage(BootEngine_st& engine, uint32_t firstWaitMs);

// Brings a silent boot program back: the flush, then 0x2F 0xA0 until 0xA1.
// Ok when it answered; failed when not (no report of its own: the caller
// reports message 24) or when the run ended. The caller holds the timeout
// tolerance set.
boot::BootResult BootRecapture(BootEngine_st& engine);

// --- message helpers the transfers share ------------------------------------
// Sends a framed message of these bytes.
boot::BootResult BootSendBytes(BootEngine_st& engine, std::initializer_list<uint8_t> bytes);
// Receives one message; the value is its header, or -1 when the link failed
// (reported, failed result) or a tolerated time-out ended the wait (ok).
boot::BootValue<int> BootReceiveHeader(BootEngine_st& engine, uint32_t waitMs);
// Byte i of the last received message, 0 when the message was shorter.
uint8_t BootMessageByte(const BootEngine_st& engine, size_t i);
// Little-endian 16/32-bit value at byte i of the last message (missing bytes read 0).
uint32_t BootMessageWord(const BootEngine_st& engine, size_t i, int bytes);
// Appends a value least significant byte first.
void AppendLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes);
