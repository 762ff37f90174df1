#pragma once
// The hex-word file: the text format of the LF240x flash algorithms and of
// the user's program. One value per line, hexadecimal digits without prefix:
//   line 1       not used
//   N            words in the first segment
//   A            the segment's destination address
//   (any)        one line, not used
//   N words      one per line
//   N            words in the next segment ... ; 0 ends the file,
//   (any)        and one more line follows, shown in the log.
// The reader never throws; a file it cannot take says why and where.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bootloader {

// A segment longer than this is no count: the format reads values as signed
// 16-bit numbers, so 8000-FFFF stand for negative counts.
inline constexpr uint16_t kMaxSegmentWords = 0x7FFF;
// Far more than any program the DSP can hold; keeps a stray file from being
// read whole into memory.
inline constexpr size_t kMaxHexWordFileBytes = 16u * 1024 * 1024;

struct HexWordSegment {
    uint16_t address = 0;
    std::vector<uint16_t> words;
};

enum class HexWordError {
    None,
    CannotOpen,     // missing, a folder, unreadable
    FileTooLarge,   // over kMaxHexWordFileBytes
    ValueTooLarge,  // a line whose value needs more than four hexadecimal digits
    CountTooLarge,  // a word count above kMaxSegmentWords
    TooManyWords,   // more words than the caller's limit
    EndsEarly,      // the file ends before the count of 0 that closes it
};

struct HexWordFile {
    std::vector<HexWordSegment> segments;
    // The line after the closing count of 0 (empty when the file ends there).
    std::string endLine;

    size_t WordCount() const;
};

struct HexWordResult {
    // The segments read whole, also when reading stopped at an error.
    HexWordFile file;
    HexWordError error = HexWordError::None;
    size_t line = 0;      // 1-based line of the error; 0 when it has no line
    std::string reason;   // for CannotOpen: what the system said

    bool Ok() const { return error == HexWordError::None; }
    // What is wrong, worded to follow the file's path in the log:
    // "cannot be opened (...)", "has an error on line 7: ...".
    std::string Message() const;
};

// The value of one line: its leading hexadecimal digits after any blanks
// (0 when there are none). Empty when the value needs more than 16 bits;
// leading zeros do not count ("0001F" is 1F).
std::optional<uint16_t> HexWordValue(std::string_view line);

// Reads the text of a whole file; lines end in LF or CRLF. maxWords bounds
// the words of all segments together.
HexWordResult ParseHexWords(std::string_view text, size_t maxWords = SIZE_MAX);
// Reads a file from disk; a folder or a file over kMaxHexWordFileBytes is
// refused before it is read.
HexWordResult ReadHexWordFile(const std::string& path, size_t maxWords = SIZE_MAX);

}  // namespace bootloader
