#pragma once
// Authored hex-word files for the tests: small stand-ins for the DSP maker's
// algorithm files, and user programs built from segments.
#include "platform/win/numbers.h"
#include "tests/support/TempDir.h"
#include "tools/bootloader/HexWordFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bootloaderfixtures {

// The text of a hex-word file holding the segments, lines ending in CRLF.
inline std::string HexWordText(const std::vector<bootloader::HexWordSegment>& segments,
                               const std::string& endLine = "END")
{
    auto line = [](uint32_t value) { return win::FormatHex(value, true, 4) + "\r\n"; };
    std::string text = "Authored for tests\r\n";
    for (const bootloader::HexWordSegment& segment : segments) {
        text += line(static_cast<uint32_t>(segment.words.size()));
        text += line(segment.address);
        text += "0000\r\n";
        for (uint16_t word : segment.words)
            text += line(word);
    }
    return text + line(0) + endLine + "\r\n";
}

// count words from first on, each different, so a misplaced word shows.
inline bootloader::HexWordSegment Segment(uint16_t address, size_t count, uint16_t first = 0x1000)
{
    bootloader::HexWordSegment segment;
    segment.address = address;
    for (size_t i = 0; i < count; ++i)
        segment.words.push_back(static_cast<uint16_t>(first + i * 7));
    return segment;
}

// The four algorithm files, one segment each, in folder (one block each).
inline void WriteAlgorithmFiles(const testsupport::TempDir& dir, const std::string& folder = "")
{
    const std::string prefix = folder.empty() ? "" : folder + "/";
    dir.Write(prefix + "krnl24xx.hex", HexWordText({Segment(0x0300, 6, 0xC000)}, "kernel"));
    dir.Write(prefix + "clr24_x1.hex", HexWordText({Segment(0x8000, 3, 0xC100)}, "clear"));
    dir.Write(prefix + "era24_x1.hex", HexWordText({Segment(0x8000, 3, 0xC200)}, "erase"));
    dir.Write(prefix + "prg24_x1.hex", HexWordText({Segment(0x8000, 4, 0xC300)}, "program"));
}

// A user program of three blocks: 192 + 8 words at 0, 10 words at 4000.
inline std::vector<bootloader::HexWordSegment> UserSegments()
{
    return {Segment(0x0000, 200), Segment(0x4000, 10, 0x2000)};
}

}  // namespace bootloaderfixtures
