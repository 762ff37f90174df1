#pragma once
// The watch list: at most ten entries, each a drive item, a variable of the
// drive's motion controller or a resource of its programmable logic. The
// entries of one kind carry the positions 0, 1, 2 ... in list order; a
// position is also the line of the entry in its page's chosen list and the
// index of its row record or resource.
#include <vector>

inline constexpr int kMaxWatchEntries = 10;

// Entry kinds (m_Kind).
inline constexpr int kDriveItemEntry = 0;
inline constexpr int kMcEntry = 1;
inline constexpr int kPlcEntry = 2;

class CMonitorClass {
public:
    int m_Axis = 1;      // node number of the drive the entry belongs to; drive index m_Axis - 1
    int m_Refresh = 1;   // 0 while its value row is being edited: the watch skips it
    int m_Position = 0;  // among the entries of its kind, in list order
    int m_Kind = kDriveItemEntry;

    bool operator==(const CMonitorClass&) const = default;
};

class WatchList {
public:
    // Appends an entry of kind at the next position of that kind, refreshed;
    // an axis of 0 is stored as 1. False (nothing added) when the list is
    // full or kind is none of the three.
    bool AddEntry(int kind, int axis);
    // Position -1 removes every entry of kind and renumbers nothing. Otherwise
    // removes the entry of kind at position, then gives the other entries of
    // that kind the positions 0, 1, 2 ... in order, refreshed again.
    void RemoveEntry(int kind, int position);
    bool CanAddEntry() const { return Count() < kMaxWatchEntries; }

    int Count() const { return static_cast<int>(m_Entries.size()); }
    int CountOfKind(int kind) const;
    // Null outside 0..Count()-1.
    const CMonitorClass* At(int index) const;
    // The list index of the entry of kind at position; -1 when none.
    int IndexOf(int kind, int position) const;
    // Edit mode of entry index: refresh false while it is edited.
    void SetRefresh(int index, bool refresh);
    void RemoveAll() { m_Entries.clear(); }
    const std::vector<CMonitorClass>& Entries() const { return m_Entries; }

private:
    std::vector<CMonitorClass> m_Entries;
};
