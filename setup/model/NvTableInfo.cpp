#include "setup/model/NvTableInfo.h"

#include <cstddef>

NvTableBlockInfo* NvTableInfo::GetBlock(int index)
{
    if (index < 0 || index >= kBlockCount)
        return nullptr;
    return &m_Blocks[static_cast<size_t>(index)];
}

const NvTableBlockInfo* NvTableInfo::GetBlock(int index) const
{
    return const_cast<NvTableInfo*>(this)->GetBlock(index);
}

void NvTableInfo::Clear()
{
    m_Blocks.fill(NvTableBlockInfo{});
}
