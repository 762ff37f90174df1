#pragma once
// The programming stamp: eight bytes at 0xBF82 in the drive's flash holding
// a random number and the local date and time of the first programming,
// protected by a CRC-8. A drive that holds a valid stamp keeps it; otherwise
// a new stamp is written as Intel-HEX into a memory file, scanned into a
// block and linked into the image, so it is programmed with it.
//
// Layout: 0-1 random number (15 bits, low byte first), 2 CRC, 3-4 time word
// (bits 0-5 minutes, 6-10 hours, 11-15 day of the month), 5-6 date word
// (bits 0-11 year, 12-15 month), 7 seconds.
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "setup/boot/engine/BootResult.h"
#include "setup/boot/engine/HexImage.h"

namespace boot {

inline constexpr uint32_t kStampAddress = 0xBF82;
inline constexpr uint32_t kStampLength = 8;
// The stamp area read back from the drive.
inline constexpr uint32_t kStampReadEnd = 0xBFFF;
inline constexpr size_t kStampWindow = 128;
// Constant and start value of the stamp's CRC (part of the stamp format:
// stamps already in drives are checked with them).
inline constexpr uint8_t kStampCrcConstant = 0xCD;
inline constexpr uint8_t kStampCrcStart = 0xCD;

using Stamp = std::array<uint8_t, kStampLength>;

// One CRC step over the eight bits of d, least significant first.
uint8_t StampCrcStep(uint8_t d, uint8_t constant, uint8_t crc);
// CRC of stamp bytes 0-6 with byte 2 replaced by byte 7 (what byte 2 holds).
uint8_t StampCrc(const Stamp& stamp);
bool IsValidStamp(const Stamp& stamp);

// A stamp for a local time and a random number (pure, for tests).
Stamp EncodeStamp(const std::tm& local, uint16_t random);
// The first number (0-32767) of the engine's generator seeded with seed.
uint16_t StampRandom(uint32_t seed);
// A stamp for now: the wall time of the clock in use (platform/win/clock.h),
// converted to local time, and one random draw seeded with it.
void MakeStamp(uint8_t out[8]);

// --- memory files ----------------------------------------------------------

// A free memory-file handle (kFirstMemoryFile..), 0 when none is free.
int OpenMemoryFile(ImageModel& model);
// 0, or 1 when the handle is no memory file or the file would exceed
// kMemoryFileSize bytes (nothing is written then).
int AppendMemoryFile(ImageModel& model, int handle, const uint8_t* bytes, size_t count);

// --- Intel-HEX text ----------------------------------------------------------

struct HexLineWriter {
    enum class State { Start, Writing, Finished };
    State state = State::Start;
    uint32_t written = 0;     // data bytes written
    uint32_t length = 0;
    uint32_t start = 0;       // address of the first byte
    uint32_t page = 0;        // current 64 KiB page
};
// The next line (without line end) into *line: 0 when a line was made, 1
// when finished. Records: extended segment address for the start page,
// data records of at most 32 bytes (a new extended record before one in
// another page), the end record.
int NextHexLine(HexLineWriter& writer, const uint8_t* bytes, std::string* line);
// The 8-bit sum of the hex byte pairs after ':'.
uint8_t HexLineChecksum(const std::string& line);

// Writes the bytes as Intel-HEX into a memory file and scans it into *block.
// Returns the scan result (0 = success); kReadFailed when no memory file is
// free or the text does not fit one.
int WriteStampHex(ImageModel& model, uint32_t address, uint32_t length, const uint8_t* bytes,
                  HexBlock_st* block);

// Links a new block into model.blocks in address order, in a new slot after
// the last. 0 when linked; 1 when it overlaps a block (nothing linked).
int InsertBlock(ImageModel& model, const HexBlock_st& block);

// --- reading the drive's stamp -----------------------------------------------

// A record of the memory read: byte count, address high, address low, type,
// data, checksum.
struct MemoryRecord {
    uint8_t type = 0;
    uint16_t address = 0;
    std::vector<uint8_t> data;
};
// 0 for a record of type 0, 1 or 2 whose length matches its byte count and
// whose bytes sum to 0 modulo 256; non-zero otherwise.
int DecodeMemoryRecord(const uint8_t* bytes, size_t count, MemoryRecord* record);

// What the memory read hands over, one record at a time.
enum class RecordResult { Record, End, Failed };
// Fills `record` with the next record's bytes (as above). Failed means the
// read failed, reported or not; it is never taken for "no stamp".
using StampRecordSource = std::function<RecordResult(std::vector<uint8_t>& record)>;

// Reads records from source (asked for kStampAddress..kStampReadEnd by the
// caller) into a window of kStampWindow bytes and checks the stamp there.
// The value is 1 when the drive holds a valid stamp, else 0. The result is
// failed (value 0) when the source reports Failed (it has made its own
// report), so that no stamp is written over one that could not be read. A
// read that has not ended after maxRecords records is a fatal report through
// context and the failed result (message kMsgStampRead, detail
// kDetailStampReadEndless). *stamp receives the first eight bytes of the
// window.
inline constexpr int kMsgStampRead = 38;
inline constexpr int kDetailStampReadEndless = 190;  // ours
BootValue<int> ReadDriveStamp(const StampRecordSource& source, Stamp* stamp = nullptr, size_t maxRecords = 4096,
                              ImageContext* context = nullptr);

}  // namespace boot
