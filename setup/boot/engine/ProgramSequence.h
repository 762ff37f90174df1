#pragma once
// The programming sequence that CBootWin::Program runs once the loader has
// identified itself: protocol query, load command, checksum-region tables,
// then the chosen operation (program an image, erase, read memory, download
// modules). It ends with the debug log and the port closed either way.
#include "setup/boot/engine/BootState.h"
#include "setup/boot/engine/HexImage.h"

#include <cstdint>
#include <vector>

namespace boot {

// Operations of a programming request.
inline constexpr int kOperationProgram = 1;       // 1, 2, 6, 7 and any unknown value
inline constexpr int kOperationEraseUpper = 3;    // block 7 (6 and 7 from firmware 0x503)
inline constexpr int kOperationEraseAll = 4;      // blocks 0 to 7
inline constexpr int kOperationReadMemory = 5;    // into memoria.hex
inline constexpr int kOperationModules = 8;       // module entry 8, line by line
inline constexpr int kOperationChecksumTest = 9;  // program without stamp, checksum test on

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

// 1 for the operations that program flash (1, 2, 6, 7, 9 and unknown values).
int IsProgrammingOperation(int operation);

}  // namespace boot

// Filled by the boot run and handed to CBootWin::Program.
struct BootProgRequest_st {
    uint32_t imageVersion = 0;
    uint32_t loaderType = 0;            // low byte goes into the load command; 1 and 5 pick their layouts
    uint32_t driveFirmwareVersion = 0;  // from the identification; the erase uses it
    int operation = boot::kOperationProgram;
    // Written by a burn that the drive reports as failed.
    uint32_t burnErrorKind = 0;
    uint32_t burnDataRam = 0;
    uint32_t burnDataFlash = 0;
    uint32_t burnFlashErrorAddress = 0;
    uint32_t burnRamErrorAddress = 0;
    // The memory range of operation 5 (inclusive bounds as the drive takes them).
    uint32_t fromAddress = 0;
    uint32_t toAddress = 0;
    int programming = 1;       // IsProgrammingOperation(operation)
    uint8_t checksumTest = 0;  // 1 with the dialog's checksum-test setting or operation 9
};

// The sequence over the engine's image model (analysed before for the
// programming operations). Sets *failed after a failure, which has been
// reported; the port and the debug log are closed when it returns.
void BootProgram(BootEngine_st& engine, BootProgRequest_st* request, int hlox2, int* failed);
// The checksum-region handshake and one message per region table of the
// image, up to the first table without pairs, then the closing 0x12.
void BootSendChecksumRegions(BootEngine_st& engine, int* failed);
// 1 when a block of the image (walked in address order) carries the region.
int BootHasRegion(const std::vector<boot::HexBlock_st>& blocks, uint32_t regionId);
// The checksum-region message of one table (0x1A, L, pair count, index,
// value, pairs, checksum); empty when the table has more than 15 pairs.
std::vector<uint8_t> BuildChecksumRegionMessage(const boot::RegionTable_st& table, int index);
