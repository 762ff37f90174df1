#include "setup/motion/table/TableRows.h"

#include "platform/win/numbers.h"
#include "setup/model/DriveFamily.h"
#include "setup/motion/table/TableCellEdit.h"
#include "setup/motion/table/TableTexts.h"

#include <cmath>

namespace {

constexpr const char* kHeadings[] = {"N\xBA",        "POS_MODE", "POS_VAL", "VELPOS", "EVENT_TYPE", "FAST_INPUT",
                                     "TIME",         "PROGOUT(b7-b0)", "LOOP", "NEXT", "INCR_CNT",   "CNDTNL_JMP"};
constexpr int kColumns = static_cast<int>(std::size(kHeadings));

std::vector<std::string> MakeModeOptions()
{
    std::vector<std::string> options{""};
    for (int mode = kModeAbsolute; mode <= kModeStop; ++mode) {
        std::string text;
        ModeToText(mode, &text);
        options.push_back(text);
    }
    return options;
}

std::vector<std::string> MakeEventOptions()
{
    std::vector<std::string> options;
    std::string text;
    for (int event = 0; EventToText(event, &text); ++event)
        options.push_back(text);
    return options;
}

std::vector<std::string> MakeSuccessorOptions()
{
    std::vector<std::string> options{"NEXT", "END"};
    for (int n = 1; n <= NvTableInfo::kBlockCount; ++n)
        options.push_back(win::FormatInt(n));
    return options;
}

BlockCellView Combo(const std::vector<std::string>& options, const std::string& text)
{
    BlockCellView cell;
    cell.kind = BlockCellKind::Combo;
    cell.options = &options;
    cell.text = text;
    cell.enabled = true;
    for (size_t n = 0; n < options.size(); ++n)
        if (options[n] == text)
            cell.selection = static_cast<int>(n);
    return cell;
}

BlockCellView Text(std::string text)
{
    BlockCellView cell;
    cell.text = std::move(text);
    cell.enabled = true;
    return cell;
}

BlockCellView Check(int value)
{
    BlockCellView cell;
    cell.kind = BlockCellKind::Check;
    cell.checked = value != 0;
    cell.enabled = true;
    return cell;
}

std::string Unsigned(int32_t value)
{
    return win::FormatUnsigned(static_cast<uint32_t>(value));
}

}  // namespace

bool HasConditionalJumpColumn(int family, int32_t versionNumber)
{
    return (family == FamilyBEX && versionNumber > 102) || (family == FamilyBEXi && versionNumber > 100);
}

int BlockColumnCount(bool conditionalJump)
{
    return conditionalJump ? kColumns : kColumns - 1;
}

std::string BlockColumnHeading(int column)
{
    if (column < 0 || column >= kColumns)
        return {};
    return kHeadings[column];
}

const std::vector<std::string>& ModeOptions()
{
    static const std::vector<std::string> options = MakeModeOptions();
    return options;
}

const std::vector<std::string>& EventOptions()
{
    static const std::vector<std::string> options = MakeEventOptions();
    return options;
}

const std::vector<std::string>& SuccessorOptions()
{
    static const std::vector<std::string> options = MakeSuccessorOptions();
    return options;
}

bool PrepareBlockForRow(NvTableBlockInfo& block, bool conditionalJump)
{
    if (!conditionalJump || block.m_PosMode == kModeUnused || block.m_IncrCnt == 0 || block.m_CondJmp != 0)
        return false;
    block.m_CondJmp = 1;
    block.m_InDrive = 0;
    return true;
}

BlockRowView BuildBlockRow(const NvTableBlockInfo& block, int row, bool pp76Level2, bool conditionalJump)
{
    BlockRowView view;
    const int columns = BlockColumnCount(conditionalJump);
    view.cells.resize(static_cast<size_t>(columns));

    BlockCellView& number = view.cells[kColumnNumber];
    number.kind = BlockCellKind::Header;
    number.enabled = true;
    number.text = win::FormatInt(row + 1) + (block.m_InDrive == 1 ? "" : " *");

    std::string mode;
    ModeToText(block.m_PosMode, &mode);
    view.cells[kColumnMode] = Combo(ModeOptions(), mode);
    if (block.m_PosMode == kModeUnused)
        return view;  // the other cells stay empty, disabled text cells

    std::string event;
    EventToText(block.m_EventType, &event);
    std::string next;
    NextKindToText(block.m_NextKind, &next);
    if (block.m_NextKind == kNextNumbered)
        next = win::FormatInt(block.m_NextBlock);

    view.cells[kColumnPosition] = Text(FormatPosition(block.m_PosVal, pp76Level2));
    view.cells[kColumnVelocity] = Text(FormatFixed(block.m_VelPos, 0));
    view.cells[kColumnEvent] = Combo(EventOptions(), event);
    view.cells[kColumnFastInput] = Check(block.m_FastInput);
    view.cells[kColumnTime] = Text(FormatFixed(block.m_Time, 0));
    BlockCellView& outputs = view.cells[kColumnOutputs];
    outputs.kind = BlockCellKind::Bits;
    outputs.enabled = true;
    for (size_t box = 0; box < outputs.bits.size(); ++box)
        outputs.bits[box] = (block.m_ProgOut >> (7 - box)) & 1;
    view.cells[kColumnLoop] = Text(Unsigned(block.m_Loop));
    view.cells[kColumnNext] = Combo(SuccessorOptions(), next);
    view.cells[kColumnIncrCnt] = Check(block.m_IncrCnt);
    if (conditionalJump) {
        view.cells[kColumnCondJmp] = Text(Unsigned(block.m_CondJmp));
        view.cells[kColumnCondJmp].enabled = block.m_IncrCnt != 0;
    }
    return view;
}

int BlockToolId(int row, int column, int bitNumber)
{
    return row * 1000 + column * 10 + (column == kColumnOutputs ? bitNumber : 0);
}

std::string BlockToolTipText(int column, int bitNumber)
{
    if (column == kColumnOutputs)
        return bitNumber >= 1 && bitNumber <= 8 ? "BIT " + win::FormatInt(bitNumber - 1) : std::string();
    if (column == kColumnCondJmp)
        return "Salta al bloque indicado si contador igual a n\xBA de piezas";
    return {};
}

std::string BlockViewToolTipText(int column)
{
    return column == kColumnOutputs ? "progout" : std::string();
}
