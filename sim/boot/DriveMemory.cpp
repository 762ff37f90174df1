#include "sim/boot/DriveMemory.h"

#include <algorithm>

namespace bootsim {

namespace {

constexpr uint32_t kSectorBytes = 2 * kSegmentBytes;
constexpr uint32_t kMaxFlashBytes = kSegments * kSegmentBytes;

bool ValidSegment(int segment)
{
    return segment >= 0 && segment < kSegments;
}

}  // namespace

uint32_t FlashBytesForDeviceCode(uint8_t deviceCodeLow)
{
    return deviceCodeLow == 0x20 ? 0x40000 : 0x100000;
}

DriveMemory::DriveMemory(uint32_t flashBytes)
{
    uint32_t bytes = std::clamp<uint32_t>(flashBytes, kSectorBytes, kMaxFlashBytes);
    bytes = (bytes + kSectorBytes - 1) / kSectorBytes * kSectorBytes;
    flash_.assign(bytes, kErased);
}

bool DriveMemory::LoadFlash(uint32_t address, const std::vector<uint8_t>& bytes)
{
    if (address > flash_.size() || bytes.size() > flash_.size() - address)
        return false;
    std::copy(bytes.begin(), bytes.end(), flash_.begin() + address);
    return true;
}

void DriveMemory::EraseFlash()
{
    std::fill(flash_.begin(), flash_.end(), kErased);
}

uint8_t DriveMemory::ReadMain(uint32_t address) const
{
    return address < flash_.size() ? flash_[address] : kErased;
}

void DriveMemory::StartSegment(int segment, bool prepared)
{
    if (!ValidSegment(segment))
        return;
    std::vector<uint8_t>& buffer = buffers_[segment];
    buffer.assign(kSegmentBytes, kErased);
    uint32_t start = static_cast<uint32_t>(segment) * kSegmentBytes;
    if (prepared && start < flash_.size())
        std::copy_n(flash_.begin() + start, kSegmentBytes, buffer.begin());
}

bool DriveMemory::HasSegment(int segment) const
{
    return ValidSegment(segment) && !buffers_[segment].empty();
}

bool DriveMemory::WriteSegment(int segment, uint32_t address, uint8_t byte)
{
    if (!HasSegment(segment) || address / kSegmentBytes != static_cast<uint32_t>(segment))
        return false;
    buffers_[segment][address % kSegmentBytes] = byte;
    return true;
}

void DriveMemory::ForgetSegments()
{
    for (std::vector<uint8_t>& buffer : buffers_)
        buffer.clear();
}

bool DriveMemory::BurnSegment(int segment)
{
    uint32_t start = static_cast<uint32_t>(segment) * kSegmentBytes;
    if (!HasSegment(segment) || start >= flash_.size())
        return false;
    size_t sector = static_cast<size_t>(segment) / 2;
    if (!sectorsErased_[sector]) {
        std::fill_n(flash_.begin() + sector * kSectorBytes, kSectorBytes, kErased);
        sectorsErased_[sector] = true;
    }
    std::copy(buffers_[segment].begin(), buffers_[segment].end(), flash_.begin() + start);
    return true;
}

bool DriveMemory::EraseBlock(int block)
{
    if (block < 0 || block >= kEraseBlocks)
        return false;
    std::fill_n(flash_.begin() + static_cast<size_t>(block) * EraseBlockBytes(), EraseBlockBytes(), kErased);
    return true;
}

uint8_t DriveMemory::ReadExternal(uint32_t address) const
{
    auto it = external_.find(address);
    return it == external_.end() ? kErased : it->second;
}

void DriveMemory::EraseExternal(uint32_t address, uint32_t bytes)
{
    auto first = external_.lower_bound(address);
    // The end may pass 2^32: erase to the top then.
    uint64_t end = static_cast<uint64_t>(address) + bytes;
    auto last = end > UINT32_MAX ? external_.end() : external_.lower_bound(static_cast<uint32_t>(end));
    external_.erase(first, last);
}

bool DriveMemory::ProgramExternal(uint32_t address, uint8_t byte)
{
    uint8_t old = ReadExternal(address);
    uint8_t now = old & byte;
    if (now == kErased)
        external_.erase(address);
    else
        external_[address] = now;
    return now == byte;
}

}  // namespace bootsim
