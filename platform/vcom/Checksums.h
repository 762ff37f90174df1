#pragma once
// The check values of the drive link frames.
#include <cstddef>
#include <cstdint>
#include <span>

namespace vcom {

inline constexpr uint16_t kCrc16Initial = 0xFFFF;

// CRC-16/MODBUS (polynomial 0x8005 reflected, initial 0xFFFF, no final XOR):
// "123456789" gives 0x4B37. Used by the native frames, Modbus RTU and the
// file-content check. Pass a previous result as crc to continue over more
// bytes.
uint16_t Crc16(std::span<const uint8_t> bytes, uint16_t crc = kCrc16Initial);

// Modbus ASCII LRC: the two's complement of the 8-bit sum of the bytes.
uint8_t Lrc8(std::span<const uint8_t> bytes);

}  // namespace vcom
