#include "setup/motion/table/TableClipboard.h"

#include "setup/motion/table/TableTexts.h"

#include <cstddef>
#include <cstdint>

namespace {

// Selected rows that name no block are ignored.
bool IsBlockIndex(const NvTableInfo& table, int row)
{
    return table.GetBlock(row) != nullptr;
}

void MakeUnused(NvTableBlockInfo& block)
{
    block.m_PosMode = kModeUnused;
    block.m_InDrive = 0;
}

}  // namespace

NvTableEditOperationInfo TableClipboard::Record(const NvTableInfo& table, const std::vector<int>& rows, int kind)
{
    NvTableEditOperationInfo record;
    record.m_Kind = kind;
    for (int row : rows) {
        if (!IsBlockIndex(table, row))
            continue;
        if (record.m_Blocks.empty())
            record.m_Base = row;
        record.m_Offsets.push_back(static_cast<unsigned>(row - record.m_Base));
        record.m_Blocks.push_back(*table.GetBlock(row));
    }
    return record;
}

void TableClipboard::Copy(const NvTableInfo& table, const std::vector<int>& rows)
{
    NvTableEditOperationInfo record = Record(table, rows, kEditCopy);
    if (record.m_Blocks.empty())
        return;
    clipboard_ = std::move(record);
}

std::vector<int> TableClipboard::Cut(NvTableInfo& table, const std::vector<int>& rows)
{
    NvTableEditOperationInfo record = Record(table, rows, kEditCut);
    if (record.m_Blocks.empty())
        return {};
    std::vector<int> changed;
    for (unsigned offset : record.m_Offsets) {
        const int row = record.m_Base + static_cast<int>(offset);
        MakeUnused(*table.GetBlock(row));
        changed.push_back(row);
    }
    undo_.insert(undo_.begin(), record);
    clipboard_ = std::move(record);
    return changed;
}

std::vector<int> TableClipboard::Paste(NvTableInfo& table, const std::vector<int>& rows)
{
    int start = -1;
    for (int row : rows) {
        if (IsBlockIndex(table, row)) {
            start = row;
            break;
        }
    }
    if (start < 0)
        return {};
    NvTableEditOperationInfo record;
    record.m_Kind = kEditPaste;
    record.m_Base = start;
    std::vector<int> changed;
    for (size_t n = 0; n < clipboard_.m_Blocks.size() && n < clipboard_.m_Offsets.size(); ++n) {
        const unsigned offset = clipboard_.m_Offsets[n];
        const int64_t target = static_cast<int64_t>(start) + offset;
        if (target >= table.GetCount())
            break;
        const int row = static_cast<int>(target);
        NvTableBlockInfo& source = clipboard_.m_Blocks[n];
        if (source.m_NextKind == kNextFollowing)
            source.m_NextBlock = row + 2;
        NvTableBlockInfo& block = *table.GetBlock(row);
        record.m_Offsets.push_back(offset);
        record.m_Blocks.push_back(block);
        block = source;
        block.m_InDrive = 0;
        changed.push_back(row);
    }
    undo_.insert(undo_.begin(), std::move(record));
    return changed;
}

std::vector<int> TableClipboard::Clear(NvTableInfo& table, const std::vector<int>& rows)
{
    NvTableEditOperationInfo record;
    record.m_Kind = kEditClear;
    std::vector<int> changed;
    for (int row : rows) {
        if (!IsBlockIndex(table, row))
            continue;
        NvTableBlockInfo& block = *table.GetBlock(row);
        record.m_Blocks.push_back(block);
        record.m_Offsets.push_back(static_cast<unsigned>(row));
        MakeUnused(block);
        changed.push_back(row);
    }
    if (!record.m_Blocks.empty())
        undo_.insert(undo_.begin(), std::move(record));
    return changed;
}

std::vector<int> TableClipboard::Undo(NvTableInfo& table)
{
    if (undo_.empty())
        return {};
    const NvTableEditOperationInfo& record = undo_.front();
    int base = 0;
    switch (record.m_Kind) {
    case kEditCut:
    case kEditPaste:
        base = record.m_Base;
        break;
    case kEditClear:
        break;
    default:
        return {};
    }
    if (record.m_Offsets.size() != record.m_Blocks.size())
        return {};
    std::vector<int> changed;
    for (size_t n = 0; n < record.m_Blocks.size(); ++n) {
        const int64_t row = static_cast<int64_t>(base) + record.m_Offsets[n];
        NvTableBlockInfo* block = row < table.GetCount() ? table.GetBlock(static_cast<int>(row)) : nullptr;
        if (!block)
            continue;
        *block = record.m_Blocks[n];
        block->m_InDrive = 0;
        changed.push_back(static_cast<int>(row));
    }
    undo_.erase(undo_.begin());
    return changed;
}
