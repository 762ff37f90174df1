#pragma once
// How the block grid shows the table: its columns, the cells of a row, the
// option lists of its combos and its tool tips.
#include "setup/model/NvTableInfo.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The conditional-jump column exists for BEX above version 102 and BEXi
// above 100 (versionNumber as VersionToNumber gives it).
bool HasConditionalJumpColumn(int family, int32_t versionNumber);
// 12 with the conditional-jump column, else 11.
int BlockColumnCount(bool conditionalJump);
// The heading of a column 0-11 (Windows-1252 text); empty outside them.
std::string BlockColumnHeading(int column);

// Option lists: "", the five modes; the six events; "NEXT", "END", "1"-"128".
const std::vector<std::string>& ModeOptions();
const std::vector<std::string>& EventOptions();
const std::vector<std::string>& SuccessorOptions();

enum class BlockCellKind { Header, Text, Combo, Check, Bits };

struct BlockCellView {
    BlockCellKind kind = BlockCellKind::Text;
    std::string text;
    bool enabled = false;
    // Combo cells: the list (a static list above) and the entry shown, -1
    // when the text is in no entry (a successor number outside 1-128 read
    // from the drive shows as its number).
    const std::vector<std::string>* options = nullptr;
    int selection = -1;
    bool checked = false;             // check cells
    std::array<bool, 8> bits{};       // bit cells, bit 7 first
};

struct BlockRowView {
    std::vector<BlockCellView> cells;  // one per column
};

// The cells of block row (0-127). An unused block shows its number and the
// mode combo; its other cells are empty and disabled.
BlockRowView BuildBlockRow(const NvTableBlockInfo& block, int row, bool pp76Level2, bool conditionalJump);
// A block that increments the counter with no jump gets jump 1 when the
// jump column is shown (the cell opens on a block number); true when that
// changed the block, which then differs from the drive.
bool PrepareBlockForRow(NvTableBlockInfo& block, bool conditionalJump);

// Tool tips of the block grid. bitNumber: the bit box under the point in
// column 7, numbered 1-8 from the right, 0 between boxes.
int BlockToolId(int row, int column, int bitNumber);
// "BIT %d" over a box of column 7 (7 for the leftmost), the jump's
// explanation over column 11, else empty.
std::string BlockToolTipText(int column, int bitNumber);
// The view's own tip over a cell label: "progout" in column 7, else empty.
std::string BlockViewToolTipText(int column);
// Tips hold at most this many characters.
inline constexpr size_t kToolTipMaxChars = 80;
