#pragma once
// The drive file 1.BEX: a drive's positioning table as one text line,
//   "PARA[<count>]", six numbers, then eight numbers a block, then " #".
// Number k (0-5) of a block is the signed 32-bit value whose high half is
// word 2k and low half word 2k + 1 of the block's twelve-word register
// image; numbers 6 and 7 are written as 0 and not read.
//
// The reader knows nothing of drives: it gives the register images in file
// order and the caller unpacks them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The register image of one block.
inline constexpr int kPositionRowWords = 12;
using PositionTableRow = std::array<uint16_t, kPositionRowWords>;
// The drive's table holds 128 blocks; a file's rows beyond them are dropped.
inline constexpr int kPositionTableRows = 128;
// The blocks the program writes into 1.BEX.
inline constexpr int kPositionFileRows = 16;

// Takes the lines of a 1.BEX file one by one. The first line holding
// "PARA[" carries the data; lines before it are skipped, lines after it are
// not looked at.
class PositionTableFileReader {
public:
    // False once the read has failed (a count or a number that is not a
    // whole 32-bit decimal); later lines are then ignored.
    bool AddLine(std::string_view line);
    // True once the data line was read (AddLine needs no more lines).
    bool Done() const { return state_ == State::Done; }
    // The rows, when the data line was found and read whole; empty
    // otherwise, so a file without data is no table.
    std::optional<std::vector<PositionTableRow>> Finish() const;

private:
    enum class State { Searching, Done, Failed };
    bool ReadData(std::string_view data);

    State state_ = State::Searching;
    std::vector<PositionTableRow> rows_;
};

// A text with LF or CRLF line ends (a CR before a LF is dropped).
std::optional<std::vector<PositionTableRow>> ParsePositionTableText(std::string_view text);
// A local file; empty when it cannot be opened or holds no table.
std::optional<std::vector<PositionTableRow>> ReadPositionTableFile(const std::string& path);

// The data line for the rows, without its line end: "PARA[<rows>] 0 0 0 0
// 0 0", eight numbers a row, " #".
std::string FormatPositionTableLine(const std::vector<PositionTableRow>& rows);
