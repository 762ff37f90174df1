#pragma once
// The byte image the tool sends to the DSP: blocks one after another, each
//   bytes 0-1  destination address, low byte first
//   bytes 2-3  number of words minus 1, low byte first
//   bytes 4... the words, each low byte first
// An algorithm file's segment is one block; a user segment is cut into blocks
// of kUserBlockWords words and one block of what remains.
#include "tools/bootloader/HexWordFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bootloader {

inline constexpr size_t kBlockHeaderBytes = 4;
inline constexpr size_t kUserBlockWords = 192;
// The sizes the DSP side was built for: offsets 0 to 131,072, blocks 0 to 256.
inline constexpr size_t kMaxImageBytes = 131073;
inline constexpr size_t kMaxBlocks = 257;
// At most this many words can stand in an image (each block costs a header).
inline constexpr size_t kMaxImageWords = (kMaxImageBytes - kBlockHeaderBytes) / 2;

enum class BlockLayout { Algorithm, User };

class DownloadImage {
public:
    // Appends the blocks of one file. A file that does not fit is not added
    // at all; message (when given) says why.
    bool Append(const HexWordFile& file, BlockLayout layout, std::string* message = nullptr);
    void Clear();

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    size_t Size() const { return bytes_.size(); }
    size_t BlockCount() const { return blockEnds_.size(); }
    // The offset just past block k; k < BlockCount().
    size_t BlockEnd(size_t k) const { return blockEnds_[k]; }
    size_t BlockStart(size_t k) const { return k == 0 ? 0 : blockEnds_[k - 1]; }

private:
    std::vector<uint8_t> bytes_;
    std::vector<size_t> blockEnds_;
};

}  // namespace bootloader
