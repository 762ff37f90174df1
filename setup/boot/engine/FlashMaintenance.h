#pragma once
// The operations of the programming sequence that program no image: erasing
// flash blocks, reading drive memory into memoria.hex, downloading the files
// of module entry 8 line by line. The memory read's record reader also reads
// the drive's programming stamp (BootStamp.h).
#include "setup/boot/engine/BootStamp.h"
#include "setup/boot/engine/BootState.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace boot {

inline constexpr int kFlashBlocks = 8;
// From this drive firmware version on, operation 3 erases blocks 6 and 7.
inline constexpr uint32_t kEraseTwoBlocksVersion = 0x503;

// BootEraseBlock results.
inline constexpr int kEraseDone = 0;
inline constexpr int kEraseNotAcknowledged = 1;
// The drive answered the erase with an error report or another answer (its
// box has been shown); the block counts as failed.
inline constexpr int kEraseReportedFailed = 2;

inline constexpr const char* kMemoryFileName = "memoria.hex";
// Requests below this address go in the short form.
inline constexpr uint32_t kLongRequestAddress = 0x900000;
inline constexpr int kMemoryRecordTries = 7;
// At most this many data bytes fit the record buffer (128 bytes with count,
// address, type and checksum); a longer record is refused like a bad one.
inline constexpr int kMaxMemoryRecordData = 123;
// Bytes passed over before a record's ':' before the read gives up.
inline constexpr int kMaxMemoryNoiseBytes = 256;

// BootReadMemoryRecord results.
inline constexpr int kMemoryReadFailed = 0;
inline constexpr int kMemoryRecord = 1;
inline constexpr int kMemoryLastRecord = 2;

// Detail numbers of the fatal reports this program adds.
inline constexpr uint32_t kDetailMemoryEndless = 230;
inline constexpr uint32_t kDetailModuleStart = 240;
inline constexpr uint32_t kDetailModuleClose = 241;

// The short (0xAF 0xA3 from to) or long (0x90 start length) request.
std::vector<uint8_t> MemoryReadRequest(uint32_t from, uint32_t to);
// A received record as memoria.hex holds it: ':' and upper-case hex pairs
// of count, address, type, data and checksum, then "\n".
std::string MemoryRecordLine(const uint8_t* record, size_t count);
// The erase summary: message 83, a line break, the failed blocks as
// "6, 7" and a line break and a blank.
std::string EraseSummaryText(std::string_view message83, const std::vector<int>& failedBlocks);

}  // namespace boot

struct MemoryReadState_st {
    int firstRequest = 1;
    uint8_t record[128] = {};  // count, address high, address low, type, data, checksum
    uint32_t from = 0;
    uint32_t to = 0;
    int lastCount = 0;          // data bytes of the last record
    uint8_t nextAnswer = 0x11;  // 0x11 accepted, 0x10 refused
};

// Erases blocks first..7 (first: 7, or 6 from firmware 0x503, for operation
// 3; 0 for operation 4), shows the summary box and closes with 0x16. Any
// block that did not erase makes the result failed.
boot::BootResult BootEraseFlash(BootEngine_st& engine, int operation, uint32_t firmwareVersion);
boot::BootValue<int> BootEraseBlock(BootEngine_st& engine, int block);

// Reads [from, to] into memoria.hex in the working folder. The file is
// written under a temporary name and takes its place only when the read
// ended with its last record; a failed read leaves the old file as it was.
boot::BootValue<int> BootReadMemory(BootEngine_st& engine, uint32_t from, uint32_t to);
boot::BootValue<int> BootReadMemoryRecord(BootEngine_st& engine, MemoryReadState_st* state);

// The drive's stamp area read through the memory read, for ReadDriveStamp.
// A read that fails has been reported and hands RecordResult::Failed.
boot::StampRecordSource BootStampRecordSource(BootEngine_st& engine, MemoryReadState_st* state);

// Opens and scans the listed files in place of the run's image, then sends
// them line by line (0x2B 0xFF before each file that follows an end-of-file
// record), closing with the drive's 0x12 and 0x16. A line that fails ends
// the download in a fatal report with the line's message, the file's record
// number as line and the line result as detail.
boot::BootResult BootDownloadModules(BootEngine_st& engine, std::string_view fileList);

// Writes the character to the debug log when it is open.
void BootLogChar(BootEngine_st& engine, char c);
