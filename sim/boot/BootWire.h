#pragma once
// The bytes of the boot protocol as the simulated drive reads and writes
// them: the headers and answers it knows, and small helpers. Internal to
// sim/boot.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bootsim::wire {

// The PC's messages by header.
inline constexpr uint8_t kRecordMark = ':';
inline constexpr uint8_t kExtended = 0x1A;
inline constexpr uint8_t kFlushByte = 0x01;
inline constexpr uint8_t kOk = 0x12;
inline constexpr uint8_t kLineAck = 0x11;
inline constexpr uint8_t kRefusal = 0x10;
inline constexpr uint8_t kCommand = 0x2F;
inline constexpr uint8_t kRegionCommand = 0xA6;
inline constexpr uint8_t kChecksumCommand = 0xA4;
inline constexpr uint8_t kRecaptureCommand = 0xA0;
inline constexpr uint8_t kRecaptured = 0xA1;
inline constexpr uint8_t kSegmentRequest = 0x2B;
inline constexpr uint8_t kSegmentPrepare = 0x2E;
inline constexpr uint8_t kSegmentAck = 0x2C;
inline constexpr uint8_t kModuleSegment = 0xFF;
inline constexpr uint8_t kLoad = 'E';
inline constexpr uint8_t kBurn = 'M';
inline constexpr uint8_t kBurnAck = 'D';
inline constexpr uint8_t kBurnStart = '\'';
inline constexpr uint8_t kBurnt = '#';
inline constexpr uint8_t kNoSegment = 0xFF;
inline constexpr uint8_t kEraseRequest = 0x29;
inline constexpr uint8_t kEraseAck = 0x27;
inline constexpr uint8_t kShortRead = 0xAF;
inline constexpr uint8_t kShortReadId = 0xA3;
inline constexpr uint8_t kLongRead = 0x90;
inline constexpr uint8_t kWindowOpen = 0xB1;
inline constexpr uint8_t kWindowErase = 0x70;
inline constexpr uint8_t kChunkStart = 0x60;
inline constexpr uint8_t kChunkCommit = 0xB0;
inline constexpr uint8_t kClose = 0x16;
// The end-of-segment marker's checksum (a valid end-of-file record has 0xFF).
inline constexpr uint8_t kEndOfSegmentChecksum = 0xAD;

// The boot program and the loaders' raw bytes.
inline constexpr uint8_t kCaptureByte = 0x00;
inline constexpr uint8_t kRamPoll = 'B';
inline constexpr uint8_t kRamBusy = 0;
inline constexpr uint8_t kRamPassed = 1;
inline constexpr uint8_t kRamFailed = 8;
inline constexpr uint8_t kSyncA = 'A';
inline constexpr uint8_t kSyncAAnswer = '3';
inline constexpr uint8_t kSyncAA = 0xAA;
inline constexpr uint8_t kSyncAAAnswer = 0x55;
inline constexpr uint8_t kWrongSync = '?';
inline constexpr uint8_t kIdentified = 0xA0;
inline constexpr uint8_t kBoot4Ok = 0x10;
inline constexpr uint8_t kBoot4Error = 0x60;

inline constexpr uint32_t kChunkLimit = 256;
inline constexpr uint32_t kDataRecordLimit = 32;
inline constexpr uint32_t kSectorSizes[] = {4096, 32768, 65536};

uint32_t Le32(const std::vector<uint8_t>& m, size_t at);
uint16_t Le16(const std::vector<uint8_t>& m, size_t at);
void PutLe32(std::vector<uint8_t>& out, uint32_t v);
void PutLe16(std::vector<uint8_t>& out, uint16_t v);
uint8_t SumFrom(const std::vector<uint8_t>& m, size_t from);
std::string Hex(uint32_t v);
std::string Dec(long long v);
// A binary record: ':' count address(2, high first) type data checksum.
std::vector<uint8_t> BinaryRecord(uint8_t type, uint16_t address, const std::vector<uint8_t>& data);
bool KnownHeader(uint8_t h);

}  // namespace bootsim::wire
