#include "tools/bootloader/DownloadImage.h"

#include "platform/win/numbers.h"

#include <algorithm>

namespace bootloader {

namespace {

void PutWord(std::vector<uint8_t>& out, uint16_t word)
{
    out.push_back(static_cast<uint8_t>(word & 0xFF));
    out.push_back(static_cast<uint8_t>(word >> 8));
}

std::string Hex(uint32_t value)
{
    return win::FormatHex(value, true);
}

}  // namespace

bool DownloadImage::Append(const HexWordFile& file, BlockLayout layout, std::string* message)
{
    auto fail = [message](std::string text) {
        if (message)
            *message = std::move(text);
        return false;
    };

    std::vector<uint8_t> bytes;
    std::vector<size_t> ends;
    const size_t base = bytes_.size();
    for (const HexWordSegment& segment : file.segments) {
        const size_t count = segment.words.size();
        if (count == 0)
            continue;
        // Block addresses are 16 bits on the DSP: a user segment that runs
        // past FFFF would wrap onto low memory.
        if (layout == BlockLayout::User && segment.address + count > 0x10000)
            return fail("the segment at " + Hex(segment.address) + " (" + Hex(static_cast<uint32_t>(count)) +
                        " words) runs past address FFFF");
        const size_t perBlock = layout == BlockLayout::Algorithm ? count : kUserBlockWords;
        for (size_t first = 0; first < count; first += perBlock) {
            const size_t words = std::min(perBlock, count - first);
            if (BlockCount() + ends.size() >= kMaxBlocks)
                return fail("the image would need more than " + win::FormatUnsigned(kMaxBlocks) + " blocks");
            if (base + bytes.size() + kBlockHeaderBytes + 2 * words > kMaxImageBytes)
                return fail("the image would be larger than " + win::FormatUnsigned(kMaxImageBytes) + " bytes");
            PutWord(bytes, static_cast<uint16_t>(segment.address + first));
            PutWord(bytes, static_cast<uint16_t>(words - 1));
            for (size_t i = 0; i < words; ++i)
                PutWord(bytes, segment.words[first + i]);
            ends.push_back(base + bytes.size());
        }
    }
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    blockEnds_.insert(blockEnds_.end(), ends.begin(), ends.end());
    return true;
}

void DownloadImage::Clear()
{
    bytes_.clear();
    blockEnds_.clear();
}

}  // namespace bootloader
