#include "setup/monitor/WatchList.h"

#include <algorithm>

bool WatchList::AddEntry(int kind, int axis)
{
    if (!CanAddEntry() || kind < kDriveItemEntry || kind > kPlcEntry)
        return false;
    CMonitorClass entry;
    entry.m_Kind = kind;
    entry.m_Position = CountOfKind(kind);
    entry.m_Refresh = 1;
    entry.m_Axis = axis == 0 ? 1 : axis;
    m_Entries.push_back(entry);
    return true;
}

void WatchList::RemoveEntry(int kind, int position)
{
    if (position == -1) {
        std::erase_if(m_Entries, [kind](const CMonitorClass& e) { return e.m_Kind == kind; });
        return;
    }
    const int index = IndexOf(kind, position);
    if (index < 0)
        return;
    m_Entries.erase(m_Entries.begin() + index);
    int next = 0;
    for (CMonitorClass& e : m_Entries) {
        if (e.m_Kind != kind)
            continue;
        e.m_Position = next++;
        e.m_Refresh = 1;
    }
}

int WatchList::CountOfKind(int kind) const
{
    return static_cast<int>(
        std::count_if(m_Entries.begin(), m_Entries.end(), [kind](const CMonitorClass& e) { return e.m_Kind == kind; }));
}

const CMonitorClass* WatchList::At(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &m_Entries[static_cast<size_t>(index)];
}

int WatchList::IndexOf(int kind, int position) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_Entries[static_cast<size_t>(i)].m_Kind == kind && m_Entries[static_cast<size_t>(i)].m_Position == position)
            return i;
    return -1;
}

void WatchList::SetRefresh(int index, bool refresh)
{
    if (index >= 0 && index < Count())
        m_Entries[static_cast<size_t>(index)].m_Refresh = refresh ? 1 : 0;
}
