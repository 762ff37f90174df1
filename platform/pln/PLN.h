#pragma once
// The boot engine's serial-port library: a port by number (resolved through
// the port map, platform/win/ports.h), opened with a settings record, and
// traffic one byte or one message at a time with bounded waits.
//
// The calls are safe from any thread; calls on one port run one at a time,
// so closing a port another thread waits on returns when that wait ends.
// The simulator ("sim:" in the port map) is not served here: the boot
// simulator listens on a pseudo-terminal, which the map names as a path.
#include <cstdint>
#include <string>

namespace pln {

// Results of the calls.
inline constexpr int kDone = 1;          // open, sent, a byte ready, a byte read
inline constexpr int kTimedOut = -33;    // the wait ran out, or no byte is there yet
inline constexpr int kNotOpen = -2;      // the port is not open
inline constexpr int kLineFailed = 3;    // input/output error or hang-up (adapter unplugged, peer closed)
inline constexpr int kBadArgument = -1;  // a null pointer or a negative count

// The fastest rate a port opens at; faster ones are refused.
inline constexpr int32_t kMaxBaud = 256000;

// The serial settings record, four 32-bit integers in this order.
struct PortSettings {
    int32_t baudRate = 9600;
    int32_t dataBits = 8;  // 7 or 8
    int32_t stopBits = 1;  // 1 or 2
    int32_t parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
};

}  // namespace pln

// 1 when this process holds the port open, else 0.
int PLN_IsPortOpen(int port);
// Opens COM<port> as the port map names it; 1 when it is open afterwards,
// 0 when not (PLN_GetLastErrorText says why). Refused: a rate of 0 or above
// pln::kMaxBaud, a rate the device does not take, other settings outside
// those listed, a number without a device, a simulator port, a device in use.
// A port that is open already is closed and opened again with the settings.
int PLN_OpenPort(int port, const pln::PortSettings* settings);
// Closes the port; 1 when it was open, 0 when not. Safe to repeat.
int PLN_ClosePort(int port);
// Sends one byte: 1 when it has left.
int PLN_WriteOneChar(int port, uint8_t byte);
// Sends count bytes: 1 only when all of them have left the port (written and
// drained), so the caller's next wait starts after them. Bounded by a
// deadline of twice the line time of the bytes plus one second, so a peer
// that stops reading cannot hang the caller.
int PLN_SendMsg(int port, const uint8_t* bytes, int count);
// 1 when a received byte is ready, at once or within waitMs; kTimedOut when
// the wait ran out; kLineFailed on a hang-up or line error (bytes received
// before it are still delivered first); kNotOpen.
int PLN_WaitOneChar(int port, uint32_t waitMs);
// Takes one received byte without waiting: 1 with the byte stored;
// kTimedOut when none is there; kLineFailed, kNotOpen, kBadArgument.
int PLN_ReadOneChar(int port, uint8_t* byte);

// One English sentence on the last failure of a call on the port (what failed
// and what to do); empty when its last open succeeded and nothing failed since.
std::string PLN_GetLastErrorText(int port);
