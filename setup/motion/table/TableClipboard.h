#pragma once
// Copy, cut, paste, clear and undo of whole blocks of one editor view. The
// clipboard is the view's own (the system clipboard is not used) and keeps
// each block's place relative to the first selected one, so a pasted
// selection keeps its gaps. Cut, paste and clear leave a record at the
// front of the undo list, which has no limit and lives as long as the view.
#include "setup/model/NvTableInfo.h"

#include <vector>

// Kinds of an edit record.
inline constexpr int kEditCopy = 1;   // clipboard only
inline constexpr int kEditCut = 2;
inline constexpr int kEditPaste = 3;
inline constexpr int kEditClear = 4;

struct NvTableEditOperationInfo {
    // The blocks as they were before the operation (a copy: as copied).
    std::vector<NvTableBlockInfo> m_Blocks;
    // Per block: its index minus m_Base (kinds 1-3), its index (kind 4).
    std::vector<unsigned> m_Offsets;
    int m_Kind = 0;
    int m_Base = 0;  // the first selected index (kinds 1-3)
};

class TableClipboard {
public:
    // rows: the selected indexes in ascending order. Each operation returns
    // the indexes of the blocks it changed, for the caller to show again.
    void Copy(const NvTableInfo& table, const std::vector<int>& rows);
    std::vector<int> Cut(NvTableInfo& table, const std::vector<int>& rows);
    // At the first selected row; entries landing beyond block 128 end the
    // paste. Records a step even when nothing was pasted.
    std::vector<int> Paste(NvTableInfo& table, const std::vector<int>& rows);
    std::vector<int> Clear(NvTableInfo& table, const std::vector<int>& rows);
    // Puts back the blocks of the newest cut, paste or clear. A restored
    // block no longer matches the drive's copy for certain (a write may have
    // come in between), so it is marked as differing and the next write
    // sends it.
    std::vector<int> Undo(NvTableInfo& table);

    const NvTableEditOperationInfo& Clipboard() const { return clipboard_; }
    const std::vector<NvTableEditOperationInfo>& UndoList() const { return undo_; }

private:
    static NvTableEditOperationInfo Record(const NvTableInfo& table, const std::vector<int>& rows, int kind);

    NvTableEditOperationInfo clipboard_;
    std::vector<NvTableEditOperationInfo> undo_;  // newest first
};
