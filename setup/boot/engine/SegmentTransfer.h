#pragma once
// Moves the image's main flash region (0x3321) into the drive: plans the
// 64 KiB segments it uses, requests each segment, sends its blocks line by
// line as binary Intel-HEX records (one acknowledgement per line, a
// recapture when a line gets no answer), closes the segment and has the
// loader burn the segments in pairs. Then the checksum request, the windowed
// regions (WindowedTransfer.h) and the closing 0x16.
//
// The line sender also serves the module download (FlashMaintenance.h).
#include "setup/boot/engine/BootRequest.h"
#include "setup/boot/engine/BootState.h"
#include "setup/boot/engine/HexImage.h"

#include <array>
#include <initializer_list>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>


namespace boot {

inline constexpr int kPlannedSegments = 16;
inline constexpr uint32_t kSegmentBytes = 0x10000;

struct SegmentPlanEntry {
    int first = -1;   // a pair {s, s + 1, -1}, s even (swapped when it holds segment 0)
    int second = -1;
    int single = -1;  // a single {-1, -1, s}
    bool operator==(const SegmentPlanEntry&) const = default;
};

// Results of BootSendHexLine (the reader codes 10, 11 and 20 of HexImage.h
// come back as they are).
inline constexpr int kLineAccepted = 0;
inline constexpr int kLineWrongAnswer = 12;
inline constexpr int kLineChecksum = 17;
inline constexpr int kLineBadHeader = 19;
inline constexpr int kLineNoColon = 21;
inline constexpr int kLineRecaptured = 25;
inline constexpr int kLineRecaptureFailed = 24;  // the failed flag is set too
inline constexpr int kLineEndOfFile = 29;

// Retry bounds.
inline constexpr int kLineTries = 7;
inline constexpr int kSegmentRequestTries = 4;
// Messages passed over while waiting for a burn start, per segment.
inline constexpr int kBurnStartWaits = 8;


// Detail numbers of the fatal reports this program adds.
inline constexpr uint32_t kDetailBurnStartMissing = 215;
inline constexpr uint32_t kDetailNothingToProgram = 216;
inline constexpr uint32_t kDetailWindowedOverlap = 217;
inline constexpr uint32_t kDetailWindowedFailed = 220;  // + the transfer's negative result's magnitude

// The six bytes that close a segment. Not a valid record on purpose: the
// loader takes them as the end-of-segment mark.
inline constexpr std::array<uint8_t, 6> kEndOfSegmentRecord = {0x3A, 0x00, 0x00, 0x00, 0x01, 0xAD};


}  // namespace boot

struct SegmentPlan_st {
    int count = 0;
    std::array<boot::SegmentPlanEntry, boot::kPlannedSegments> entries{};
};

namespace boot {

// The plan for the blocks of region 0x3321 inside the flash range
// [flashStart, flashEnd): pairs first, then singles, the entry holding
// segment 0 last. *used, when given, receives the used segments as digits
// ('0' + s) as the debug trace shows them.
SegmentPlan_st PlanSegments(const std::vector<HexBlock_st>& blocks, uint32_t flashStart, uint32_t flashEnd,
                            std::string* used = nullptr);

// The segments that blocks of region 0x3321 use inside the flash range.
std::array<bool, kPlannedSegments> UsedSegments(const std::vector<HexBlock_st>& blocks, uint32_t flashStart,
                                               uint32_t flashEnd);
// Address ranges of the image that a run would not program: blocks that lie
// in no segment the plan sends (outside every flash region, outside the
// drive's flash range, above segment 15). Windowed regions and the stamp's
// block do not count.
std::vector<std::pair<uint32_t, uint32_t>> UnprogrammedRanges(const std::vector<HexBlock_st>& blocks,
                                                              uint32_t flashStart, uint32_t flashEnd);

}  // namespace boot

// The whole transfer over the engine's image model; a failure is the failed
// result after its report.
boot::BootResult BootTransferSegments(BootEngine_st& engine, BootProgRequest_st* request);
// PlanSegments over the engine's blocks and flash range, with the debug trace.
void BootPlanSegments(BootEngine_st& engine, SegmentPlan_st* out);
// Sends the blocks of one segment and closes it; the value is the line
// transfer's result (0 when the segment was closed). Every failure has been
// reported.
boot::BootValue<int> BootSendSegment(BootEngine_st& engine, int segment, BootError_st* record);
// Sends one block's records, from its extended-address record (or its own
// first record when its file had none before it) to its last record. The
// value is 0, or the failing line's result with the record filled for the
// caller's report.
boot::BootValue<int> BootSendBlockLines(BootEngine_st& engine, const boot::HexBlock_st& block, BootError_st* record);
// Reads one record at the file's position, sends it in binary and awaits its
// acknowledgement (T/2; a time-out recaptures the boot program). The value
// is a line result; *characters grows by the characters read.
boot::BootValue<int> BootSendHexLine(BootEngine_st& engine, int fileIndex, BootError_st* record,
                                     uint32_t* characters);
// Sends the end-of-segment record and takes one answer (not examined).
boot::BootResult BootEndSegment(BootEngine_st& engine);
// The burn dialogue for up to three segments of the burn list (0xFF: none;
// a burnt segment is marked 0xFE).
boot::BootResult BootBurn(BootEngine_st& engine, std::array<uint8_t, 4>& burnList, BootProgRequest_st* request);
