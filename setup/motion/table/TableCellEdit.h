#pragma once
// What an entry in a cell of the block grid does to its block: the rules
// per column, checked against the drive's limits while connected.
#include "setup/model/NvTableInfo.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

// Columns of the block grid.
inline constexpr int kColumnNumber = 0;
inline constexpr int kColumnMode = 1;
inline constexpr int kColumnPosition = 2;
inline constexpr int kColumnVelocity = 3;
inline constexpr int kColumnEvent = 4;
inline constexpr int kColumnFastInput = 5;
inline constexpr int kColumnTime = 6;
inline constexpr int kColumnOutputs = 7;
inline constexpr int kColumnLoop = 8;
inline constexpr int kColumnNext = 9;
inline constexpr int kColumnIncrCnt = 10;
inline constexpr int kColumnCondJmp = 11;

// Messages of refused entries (string ids).
inline constexpr int kStringPositionBelowLimit = 50400;
inline constexpr int kStringPositionAboveLimit = 50401;
inline constexpr int kStringVelocityInTorqueMode = 50402;
inline constexpr int kStringVelocityBelowZero = 50403;
inline constexpr int kStringVelocityAboveMaximum = 50404;
inline constexpr int kStringTimeOrLoopOutOfRange = 50405;
inline constexpr int kStringConditionalJumpOutOfRange = 50408;

// What the rules know of the drive.
struct TableEditContext {
    // The connection status is 1.
    bool connected = false;
    // NvDriveInfo::IsPP76Level2: positions are shown in thousandths.
    bool pp76Level2 = false;
    // The value text (set 0, scaled) of a parameter in the drive's
    // descriptor copy; empty when the descriptor lacks it. The drive is not
    // asked.
    std::function<std::optional<std::string>(const std::string& mnemonic)> parameterText;
};

// The cell as the grid holds it after the edit.
struct CellEntry {
    std::string text;               // text, edit and combo cells
    bool checked = false;           // check cells (columns 5, 10)
    std::array<bool, 8> bits{};     // column 7, leftmost box (bit 7) first
};

struct CellEditResult {
    bool stored = false;  // the block took the entry
    int message = 0;      // string id to show, 0 for none
};

// Applies an entry to block row (0-127). The block is marked as differing
// from the drive first, even when the entry is refused. Number entries
// must be wholly numbers; anything else is dropped without a message, as
// is an entry in a field of an unused block or in column 0.
CellEditResult ApplyCellEdit(NvTableInfo& table, int row, int column, const CellEntry& entry,
                             const TableEditContext& context);

// The highest velocity the drive takes (connected): from SP10, the gear
// parameters (NP121-NP123 when AP1 reads "3" or "5", else NP131-NP133) and
// PP76 (bit 0 linear, bit 1 rotary); 0 when any is missing or no number, or
// PP76 has neither bit.
double VelocityMaximum(const TableEditContext& context);

// A mode on block row as the mode combo sets it: an unused block first
// takes every default; "" makes it unused. A NEXT successor then points at
// the following block. False for a text that is no mode.
bool SetBlockMode(NvTableBlockInfo& block, int row, const std::string& text);
