#pragma once
// Programs the two further flash regions of loader type 5 images, 0x3322
// (0x100000-0x1FFFFF) and 0x3323 (0x1000000-0x11FFFFF, sent as 0x0-0x1FFFFF):
// contiguous runs of blocks go through sector-aligned windows that the
// loader erases (0xB1, 0x70), in chunks of up to 256 bytes (0x60, data
// records of up to 32 bytes, end record, 0xB0).
//
// No window ever overlaps an earlier one of the same region, and no chunk
// crosses its window's end: a new window is erased whole, so either would
// wipe bytes already programmed.
#include "setup/boot/engine/BootState.h"
#include "setup/boot/engine/HexImage.h"

#include <cstdint>
#include <vector>

namespace boot {

// Results of BootProgramWindowed and BootSendDataPackets.
inline constexpr int kWindowedDone = 0;
inline constexpr int kWindowedRefused = -1;      // unknown region, no 0x2C, a record refused five times
inline constexpr int kWindowedCommitFailed = -2; // 0xB0 not confirmed
inline constexpr int kWindowedEraseFailed = -4;  // 0x70 not confirmed, end record not answered 0x12

inline constexpr int kDataRecordBytes = 32;
inline constexpr int kDataRecordTries = 5;

}  // namespace boot

struct FlashGeometry_st {
    int chunkCount = 1;
    uint32_t chunkSizes[1] = {256};
    int sectorCount = 3;
    uint32_t sectorSizes[3] = {4096, 32768, 65536};
};

// The progress of the windowed transfer, carried on from the segment
// transfer's line progress.
struct WindowProgress_st {
    int step = 0;
    double accumulator = 0;   // fractions of a line not yet counted
    double linesPerByte = 0;  // the run's line count / its length in bytes
};

namespace boot {

// The first size in the list that is at least `needed`, else the last.
uint32_t ChooseSize(const uint32_t* sizes, int count, uint32_t needed);

// Address offset of a region (added to block addresses to give the sent
// ones): 0 for 0x3322, 0xFF000000 for 0x3323.
uint32_t WindowedOffset(uint32_t regionId);

// One step of a run's plan, in sent addresses.
struct WindowStep {
    enum Kind { OpenWindow, Chunk } kind = Chunk;
    uint32_t address = 0;  // window start p, or chunk address x
    uint32_t size = 0;     // sector size, or chunk length K
    uint16_t windowOffset = 0;  // chunk only: x - p (low 16 bits)
    bool last = false;          // chunk only: the chunk ends the run or the window
    bool operator==(const WindowStep&) const = default;
};
// The window the plan left open (none at the start of a region).
struct OpenWindowState {
    bool open = false;
    uint32_t start = 0;  // p
    uint64_t end = 0;    // q, exclusive (64 bits: a window may end at 2^32)
};
// Plans the run [first, last] (inclusive, sent addresses): which windows to
// open and which chunks to send. Empty when the run would need a window
// below the open one (overlapping blocks).
std::vector<WindowStep> PlanWindowedRun(uint32_t first, uint32_t last, const FlashGeometry_st& geometry,
                                        OpenWindowState& window);

// Reads `length` image bytes from `address` (image addresses) out of the
// blocks' records into buffer. 0, or -1 when a record's checksum is wrong or
// not every byte of the range was found.
int BootReadImageRange(ImageModel& model, uint32_t address, uint32_t length, uint8_t* buffer);

}  // namespace boot

// Transfers the region's blocks of the engine's image. 0 or a negative
// result above as the value (no report of its own for those); a link
// failure is the failed result after its report.
boot::BootValue<int> BootProgramWindowed(BootEngine_st& engine, uint32_t regionId, const FlashGeometry_st& geometry,
                                         WindowProgress_st* progress);
// Sends one chunk as data records and the end record.
boot::BootValue<int> BootSendDataPackets(BootEngine_st& engine, const uint8_t* bytes, uint32_t length,
                                         WindowProgress_st* progress);
