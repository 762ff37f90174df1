#include "setup/motion/table/TableCellEdit.h"

#include "platform/win/numbers.h"
#include "setup/motion/table/TableTexts.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kTimeAndLoopEnd = 65535;  // both stay below it
constexpr uint32_t kPositionLimitsBit = 0x10;  // PP55 bit 4: software limits apply

std::optional<std::string> Parameter(const TableEditContext& context, const char* mnemonic)
{
    if (!context.parameterText)
        return std::nullopt;
    return context.parameterText(mnemonic);
}

std::optional<double> ParameterReal(const TableEditContext& context, const char* mnemonic)
{
    const std::optional<std::string> text = Parameter(context, mnemonic);
    return text ? win::ParseDouble(*text) : std::nullopt;
}

// Rounds to the nearest internal unit, half away from zero.
double ToInternal(double shown, bool pp76Level2)
{
    return std::round(shown * PositionFactor(pp76Level2));
}

CellEditResult Stored()
{
    return {true, 0};
}

CellEditResult Refused(int message)
{
    return {false, message};
}

CellEditResult EditPosition(NvTableBlockInfo& block, double value, const TableEditContext& context)
{
    if (context.connected) {
        const std::optional<std::string> pp55 = Parameter(context, "PP55");
        const uint32_t limits = pp55 ? win::ParseUnsigned(*pp55).value_or(0) : 0;
        if (block.m_PosMode == kModeAbsolute && (limits & kPositionLimitsBit) != 0) {
            const std::optional<double> upper = ParameterReal(context, "PP49");
            const std::optional<double> lower = ParameterReal(context, "PP50");
            if (!upper || !lower)
                return {};
            if (value > *upper)
                return Refused(kStringPositionAboveLimit);
            if (value < *lower)
                return Refused(kStringPositionBelowLimit);
        }
    }
    block.m_PosVal = ToInternal(value, context.pp76Level2);
    return Stored();
}

CellEditResult EditVelocity(NvTableBlockInfo& block, double value, const TableEditContext& context)
{
    if (context.connected) {
        if (Parameter(context, "AP1") == std::optional<std::string>("4"))
            return Refused(kStringVelocityInTorqueMode);
        const double maximum = VelocityMaximum(context);
        if (maximum == 0)
            return {};
        if (value > maximum)
            return Refused(kStringVelocityAboveMaximum);
        if (value < 0)
            return Refused(kStringVelocityBelowZero);
    }
    block.m_VelPos = value;
    return Stored();
}

CellEditResult EditNext(NvTableBlockInfo& block, int row, const std::string& text)
{
    if (text == "END") {
        block.m_NextKind = kNextEnd;
    } else if (text == "NEXT") {
        block.m_NextKind = kNextFollowing;
        block.m_NextBlock = row + 2;
    } else if (const std::optional<uint32_t> number = win::ParseUnsigned(text);
               number && *number <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        // Checked against the table before a whole-table write.
        block.m_NextKind = kNextNumbered;
        block.m_NextBlock = static_cast<int32_t>(*number);
    } else {
        return {};
    }
    return Stored();
}

CellEditResult EditConditionalJump(NvTableBlockInfo& block, const std::string& text)
{
    const std::optional<int64_t> number = win::ParseInt64(text);
    if (!number)
        return {};
    // 0 is none; the drive keeps the jump in one byte, so nothing beyond a
    // block number is taken, never cut to fit.
    if (*number < 0 || *number > NvTableInfo::kBlockCount)
        return Refused(kStringConditionalJumpOutOfRange);
    block.m_CondJmp = static_cast<int32_t>(*number);
    return Stored();
}

}  // namespace

bool SetBlockMode(NvTableBlockInfo& block, int row, const std::string& text)
{
    int mode = kModeUnused;
    const bool accepted = TextToMode(text, &mode) != 0;
    if (accepted) {
        if (block.m_PosMode == kModeUnused && mode != kModeUnused) {
            const int inDrive = block.m_InDrive;
            block = NvTableBlockInfo{};
            block.m_InDrive = inDrive;
        }
        block.m_PosMode = mode;
    }
    if (block.m_NextKind == kNextFollowing)
        block.m_NextBlock = row + 2;
    return accepted;
}

double VelocityMaximum(const TableEditContext& context)
{
    const std::optional<std::string> ap1 = Parameter(context, "AP1");
    const bool tableGears = ap1 && (*ap1 == "3" || *ap1 == "5");
    const std::optional<double> n1 = ParameterReal(context, tableGears ? "NP121" : "NP131");
    const std::optional<double> n2 = ParameterReal(context, tableGears ? "NP122" : "NP132");
    const std::optional<double> n3 = ParameterReal(context, tableGears ? "NP123" : "NP133");
    const std::optional<double> sp10 = ParameterReal(context, "SP10");
    const std::optional<std::string> pp76Text = Parameter(context, "PP76");
    if (!n1 || !n2 || !n3 || !sp10 || !pp76Text || *n1 == 0)
        return 0;
    const std::optional<int32_t> pp76 = win::ParseInt(*pp76Text);
    if (!pp76)
        return 0;
    const int32_t axis = *pp76;
    double maximum = 0;
    if ((axis & 1) != 0)
        maximum = *sp10 * *n2 * *n3 / (10000 * *n1);
    else if ((axis & 2) != 0)
        maximum = *sp10 * *n2 * 360 / *n1;
    return std::isfinite(maximum) ? maximum : 0;
}

CellEditResult ApplyCellEdit(NvTableInfo& table, int row, int column, const CellEntry& entry,
                             const TableEditContext& context)
{
    NvTableBlockInfo* block = table.GetBlock(row);
    if (!block)
        return {};
    block->m_InDrive = 0;
    if (column == kColumnMode)
        return SetBlockMode(*block, row, entry.text) ? Stored() : CellEditResult{};
    // Fields of an unused block are neither shown nor editable.
    if (block->m_PosMode == kModeUnused)
        return {};

    switch (column) {
    case kColumnPosition:
    case kColumnVelocity:
    case kColumnTime:
    case kColumnLoop: {
        const std::optional<double> value = win::ParseDouble(entry.text);
        if (!value)
            return {};
        if (column == kColumnPosition)
            return EditPosition(*block, *value, context);
        if (column == kColumnVelocity)
            return EditVelocity(*block, *value, context);
        if (column == kColumnTime) {
            if (*value < 0 || *value >= kTimeAndLoopEnd)
                return Refused(kStringTimeOrLoopOutOfRange);
            block->m_Time = *value;
            return Stored();
        }
        if (*value <= 0 || *value >= kTimeAndLoopEnd)
            return Refused(kStringTimeOrLoopOutOfRange);
        block->m_Loop = static_cast<int32_t>(std::trunc(*value));
        return Stored();
    }
    case kColumnEvent: {
        int event = 0;
        if (!TextToEvent(entry.text, &event))
            return {};
        block->m_EventType = event;
        return Stored();
    }
    case kColumnFastInput:
        block->m_FastInput = entry.checked ? 1 : 0;
        return Stored();
    case kColumnOutputs: {
        uint8_t outputs = 0;
        for (size_t box = 0; box < entry.bits.size(); ++box)
            if (entry.bits[box])
                outputs = static_cast<uint8_t>(outputs | (1u << (7 - box)));
        block->m_ProgOut = outputs;
        return Stored();
    }
    case kColumnNext:
        return EditNext(*block, row, entry.text);
    case kColumnIncrCnt:
        block->m_IncrCnt = entry.checked ? 1 : 0;
        if (!entry.checked)
            block->m_CondJmp = 0;
        return Stored();
    case kColumnCondJmp:
        // The cell is open only while the block increments the counter.
        if (block->m_IncrCnt == 0)
            return {};
        return EditConditionalJump(*block, entry.text);
    default:
        return {};
    }
}
