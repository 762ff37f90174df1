#include "setup/motion/table/TableLinks.h"

#include "setup/motion/table/TableTexts.h"

namespace {

bool IsUsedBlockNumber(const NvTableInfo& table, int number)
{
    const NvTableBlockInfo* target = table.GetBlock(number - 1);
    return number >= 1 && target && target->m_PosMode != kModeUnused;
}

bool HasValidLinks(const NvTableInfo& table, int index)
{
    const NvTableBlockInfo& block = *table.GetBlock(index);
    switch (block.m_NextKind) {
    case kNextNumbered:
        if (!IsUsedBlockNumber(table, block.m_NextBlock))
            return false;
        break;
    case kNextFollowing:
        if (!IsUsedBlockNumber(table, index + 2))
            return false;
        break;
    case kNextEnd:
        break;
    default:  // no kind the editor, the file or the drive gives
        return false;
    }
    if (block.m_IncrCnt != 0 && block.m_CondJmp != 0 && !IsUsedBlockNumber(table, block.m_CondJmp))
        return false;
    return true;
}

}  // namespace

void CheckTableLinks(const NvTableInfo& table, int* bad, int* block)
{
    if (bad)
        *bad = 0;
    for (int index = 0; index < table.GetCount(); ++index) {
        if (table.GetBlock(index)->m_PosMode == kModeUnused)
            continue;
        if (!HasValidLinks(table, index)) {
            if (bad)
                *bad = 1;
            if (block)
                *block = index;
            return;
        }
    }
}
