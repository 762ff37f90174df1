#pragma once
// Intel-HEX text for the tests and the benchmark, written apart from the
// engine's reader: images are authored with it and the simulated drive's
// flash is compared with what it reads.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bootsim {

// Data bytes by address.
using HexData = std::map<uint32_t, uint8_t>;

struct HexWriteOptions {
    size_t recordBytes = 32;  // data bytes per record, 1-255
    // How the 64 KiB page of an address is given: a type 4 record (linear,
    // value = page) or a type 2 record (segment, value = page x 4096).
    bool segmentRecords = false;
    // A page record before the first data record also for page 0.
    bool pageRecordForPageZero = false;
    bool endRecord = true;      // ":00000001FF" at the end
    const char* lineEnd = "\r\n";
};

// Upper-case Intel-HEX of the data: runs of consecutive addresses cut into
// records that never cross a 64 KiB page, a page record where the page
// changes.
std::string FormatIntelHex(const HexData& data, const HexWriteOptions& options = {});

// One record as text, checksum added: ":" count address type data checksum.
std::string FormatHexRecord(uint8_t type, uint16_t address, const std::vector<uint8_t>& data);

// Reads Intel-HEX text (types 0-5, upper- or lower-case digits, blanks and
// line ends between records); data after an end-of-file record is ignored.
// Empty when a record is malformed or its checksum is wrong.
std::optional<HexData> ParseIntelHex(std::string_view text);

// A contiguous byte run as HexData.
HexData MakeHexData(uint32_t address, const std::vector<uint8_t>& bytes);

// Addresses (up to max) where the flash differs from the expected image:
// the image's bytes at their addresses, 0xFF everywhere else.
std::vector<uint32_t> FlashMismatches(const std::vector<uint8_t>& flash, const HexData& expected, size_t max = 16);

}  // namespace bootsim
