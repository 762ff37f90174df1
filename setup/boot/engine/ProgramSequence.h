#pragma once
// The programming sequence that CBootWin::Program runs once the loader has
// identified itself: protocol query, load command, checksum-region tables,
// then the chosen operation (program an image, erase, read memory, download
// modules). It ends with the debug log and the port closed either way.
#include "setup/boot/engine/BootRequest.h"
#include "setup/boot/engine/BootState.h"
#include "setup/boot/engine/HexImage.h"

#include <cstdint>
#include <vector>

namespace boot {

// The protocol version the sequence speaks (byte 4 of the protocol reply).
inline constexpr int kProtocolVersion = 4;

// Retry bounds of the sequence. The protocol query and the load command are
// sent again while the loader answers something else; these cap that.
inline constexpr int kProtocolQueryTries = 4;
inline constexpr int kLoadCommandTries = 4;
inline constexpr int kChecksumHandshakeTries = 3;
inline constexpr int kRegionTableTries = 6;

// Detail numbers of the fatal reports this program adds.
inline constexpr uint32_t kDetailProtocolQueryTries = 210;
inline constexpr uint32_t kDetailLoadCommandTries = 211;
inline constexpr uint32_t kDetailRegionTableTooLarge = 212;


}  // namespace boot


// The sequence over the engine's image model (analysed before for the
// programming operations). A failure, which has been reported, is the failed
// result; the port and the debug log are closed when it returns.
boot::BootResult BootProgram(BootEngine_st& engine, BootProgRequest_st* request, int hlox2);
// The checksum-region handshake and one message per region table of the
// image, up to the first table without pairs, then the closing 0x12.
boot::BootResult BootSendChecksumRegions(BootEngine_st& engine);
// 1 when a block of the image (walked in address order) carries the region.
int BootHasRegion(const std::vector<boot::HexBlock_st>& blocks, uint32_t regionId);
// The checksum-region message of one table (0x1A, L, pair count, index,
// value, pairs, checksum); empty when the table has more than 15 pairs.
std::vector<uint8_t> BuildChecksumRegionMessage(const boot::RegionTable_st& table, int index);
