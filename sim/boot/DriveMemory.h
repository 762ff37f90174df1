#pragma once
// The memories of the simulated drive, as its boot program handles them.
//
// Internal flash [0, size): erased bytes read 0xFF. It is never written byte
// by byte: the loader fills a RAM buffer per 64 KiB segment and burns whole
// segments. The flash erases in sectors of two segments (s and s ^ 1), which
// is why the PC "prepares" the partner of a segment it sends alone: a
// prepared buffer starts as a copy of the segment's flash and so survives
// the sector erase of the burn. A sent buffer starts erased.
//
// The erase command works on eight equal blocks of the flash.
//
// External flash of the windowed regions, addressed as the PC sends the
// addresses (region 0x3322 as 0x100000-0x1FFFFF, region 0x3323 as
// 0x0-0x1FFFFF): erased by windows, programmed by chunks. Programming only
// clears bits, as flash does; a byte that would need a bit set is reported.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace bootsim {

inline constexpr uint32_t kSegmentBytes = 0x10000;
inline constexpr int kSegments = 16;
inline constexpr int kEraseBlocks = 8;
inline constexpr uint8_t kErased = 0xFF;

// The flash size the PC derives from the device code: 256 KiB for 0x20.
uint32_t FlashBytesForDeviceCode(uint8_t deviceCodeLow);

class DriveMemory {
public:
    // flashBytes: a multiple of 128 KiB up to 1 MiB (others are rounded up).
    explicit DriveMemory(uint32_t flashBytes = 0x40000);

    uint32_t FlashBytes() const { return static_cast<uint32_t>(flash_.size()); }
    const std::vector<uint8_t>& Flash() const { return flash_; }
    // Puts bytes into the flash as if programmed earlier; false (nothing
    // written) when they do not all lie inside it.
    bool LoadFlash(uint32_t address, const std::vector<uint8_t>& bytes);
    void EraseFlash();
    // A byte of the drive's address space: the flash, 0xFF elsewhere.
    uint8_t ReadMain(uint32_t address) const;

    // Segment buffers. Segment numbers are 0-15.
    void StartSegment(int segment, bool prepared);
    bool HasSegment(int segment) const;
    // False when the segment has no buffer or the address lies outside it.
    bool WriteSegment(int segment, uint32_t address, uint8_t byte);
    void ForgetSegments();

    // A burn command: the first burn of a segment in it erases the segment's
    // sector. False when the segment has no buffer or lies outside the flash
    // (nothing burnt then).
    void BeginBurn() { sectorsErased_.fill(false); }
    bool BurnSegment(int segment);

    uint32_t EraseBlockBytes() const { return FlashBytes() / kEraseBlocks; }
    bool EraseBlock(int block);

    uint8_t ReadExternal(uint32_t address) const;
    void EraseExternal(uint32_t address, uint32_t bytes);
    // False when the byte cannot be programmed over what is there.
    bool ProgramExternal(uint32_t address, uint8_t byte);
    // The external bytes that are not erased.
    const std::map<uint32_t, uint8_t>& External() const { return external_; }

private:
    std::vector<uint8_t> flash_;
    std::array<std::vector<uint8_t>, kSegments> buffers_{};  // empty: no buffer
    std::array<bool, kSegments / 2> sectorsErased_{};
    std::map<uint32_t, uint8_t> external_;
};

}  // namespace bootsim
