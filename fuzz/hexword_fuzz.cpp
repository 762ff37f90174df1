// Reads any bytes as a hex-word file and lays what it read out as download
// blocks. Checks that what was read is what a file written from it reads
// back as, that limits hold, and that the image has the size its blocks say.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/win/numbers.h"
#include "tools/bootloader/DownloadImage.h"
#include "tools/bootloader/HexWordFile.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string Write(const bootloader::HexWordFile& file)
{
    auto line = [](uint32_t value) { return win::FormatHex(value, true) + "\r\n"; };
    std::string text = "title\r\n";
    for (const bootloader::HexWordSegment& segment : file.segments) {
        text += line(static_cast<uint32_t>(segment.words.size())) + line(segment.address) + "-\r\n";
        for (uint16_t word : segment.words)
            text += line(word);
    }
    return text + "0\r\n" + file.endLine + "\r\n";
}

void CheckImage(const bootloader::HexWordFile& file, bootloader::BlockLayout layout)
{
    bootloader::DownloadImage image;
    std::string why;
    if (!image.Append(file, layout, &why)) {
        Check(!why.empty() && image.Size() == 0 && image.BlockCount() == 0);
        return;
    }
    Check(image.Size() <= bootloader::kMaxImageBytes && image.BlockCount() <= bootloader::kMaxBlocks);
    size_t words = 0;
    for (size_t k = 0; k < image.BlockCount(); ++k) {
        const size_t length = image.BlockEnd(k) - image.BlockStart(k);
        const uint8_t* header = image.Bytes().data() + image.BlockStart(k);
        const size_t count = (header[2] | header[3] << 8) + 1u;
        Check(length == bootloader::kBlockHeaderBytes + 2 * count);
        Check(layout == bootloader::BlockLayout::Algorithm || count <= bootloader::kUserBlockWords);
        words += count;
    }
    Check(image.BlockCount() == 0 || image.BlockEnd(image.BlockCount() - 1) == image.Size());
    Check(words == file.WordCount());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bootloader::HexWordResult result = bootloader::ParseHexWords(text);
    Check(!result.Message().empty());
    for (const bootloader::HexWordSegment& segment : result.file.segments)
        Check(!segment.words.empty() && segment.words.size() <= bootloader::kMaxSegmentWords);
    Check(result.Ok() == (result.error == bootloader::HexWordError::None));
    Check(result.Ok() || result.line > 0);

    if (result.Ok()) {
        bootloader::HexWordResult again = bootloader::ParseHexWords(Write(result.file));
        Check(again.Ok());
        Check(again.file.segments.size() == result.file.segments.size());
        for (size_t i = 0; i < again.file.segments.size(); ++i) {
            Check(again.file.segments[i].address == result.file.segments[i].address);
            Check(again.file.segments[i].words == result.file.segments[i].words);
        }
        Check(again.file.endLine == result.file.endLine);
    }

    // A limit on the words stops the reader, never lets more through.
    const size_t limit = size % 64;
    bootloader::HexWordResult bounded = bootloader::ParseHexWords(text, limit);
    Check(bounded.file.WordCount() <= limit);

    CheckImage(result.file, bootloader::BlockLayout::User);
    CheckImage(result.file, bootloader::BlockLayout::Algorithm);
    return 0;
}
