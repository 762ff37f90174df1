#pragma once
// Small tables for the tests of the table editor's rules.
#include "setup/model/NvTableInfo.h"
#include "setup/motion/table/TableTexts.h"

#include <initializer_list>

namespace tabletest {

// A used block of mode 1 with the given successor.
struct UsedBlock {
    int number;  // 1-128
    int nextKind = kNextFollowing;
    int nextBlock = 0;
    int incrCnt = 0;
    int condJmp = 0;
};

inline NvTableInfo TableOf(std::initializer_list<UsedBlock> blocks)
{
    NvTableInfo table;
    for (const UsedBlock& used : blocks) {
        NvTableBlockInfo& block = *table.GetBlock(used.number - 1);
        block.m_PosMode = kModeAbsolute;
        block.m_NextKind = used.nextKind;
        block.m_NextBlock = used.nextKind == kNextFollowing ? used.number + 1 : used.nextBlock;
        block.m_IncrCnt = used.incrCnt;
        block.m_CondJmp = used.condJmp;
    }
    return table;
}

// A block with every field away from its default, told apart by tag.
inline NvTableBlockInfo DistinctBlock(int tag)
{
    NvTableBlockInfo block;
    block.m_PosMode = 1 + tag % 5;
    block.m_PosVal = 1000.0 * tag - 250;
    block.m_VelPos = 10 + tag;
    block.m_EventType = tag % 6;
    block.m_FastInput = tag % 2;
    block.m_Time = 3 * tag;
    block.m_ProgOut = static_cast<uint8_t>(0x5A ^ tag);
    block.m_Loop = 2 + tag;
    block.m_NextKind = kNextNumbered;
    block.m_NextBlock = 1 + tag % 128;
    block.m_IncrCnt = 1;
    block.m_CondJmp = 1 + (tag * 7) % 128;
    block.m_InDrive = 1;
    return block;
}

}  // namespace tabletest
