#pragma once
// The drive's positioning table: 128 blocks of twelve 16-bit words, the
// register image that Modbus reaches at 24593 + 16 x block, and its drive
// file 1.BEX, one text line:
//   "PARA[16] 0 0 0 0 0 0", then per block eight numbers " %d" (number k of
//   0-5 is the signed 32-bit value of words 2k (high) and 2k + 1 (low), the
//   last two are 0), then " #" and the line end.
// The drive writes blocks 0-15 into the file, as the program does.
#include "platform/vcom/ModbusDriveMap.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace drivesim {

using vcom::modbus::kTableBlocks;
using vcom::modbus::kTableBlockStride;
using vcom::modbus::kTableBlockWords;
using vcom::modbus::kTableFirstRegister;
inline constexpr int kFileBlocks = 16;

using BlockWords = std::array<uint16_t, kTableBlockWords>;
using PositionTable = std::array<BlockWords, kTableBlocks>;

std::string PositionTableText(const PositionTable& table);

// Reads a 1.BEX text into the table: the line holding "PARA[" whose count is
// a number, six numbers skipped, then eight numbers a block from block 0 on,
// up to a token beginning with '#' or the end of the line. Blocks the file
// does not fill keep their words; numbers past block 127 and an incomplete
// last block are ignored. False, with the table unchanged, when there is no
// such line or a token is not a 32-bit integer.
bool ApplyPositionTableText(std::string_view text, PositionTable& table);

}  // namespace drivesim
