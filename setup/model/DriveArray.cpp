#include "setup/model/DriveArray.h"

#include <algorithm>

NvDriveArray g_Drives;

int NvDriveArray::GetCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<int>(m_Drives.size());
}

void NvDriveArray::SetSize(int count)
{
    const size_t size = static_cast<size_t>(std::clamp(count, 0, kMaxDrives));
    std::unique_lock<std::mutex> lock(m_Lock);
    // Records dropped are destroyed after the lock is released, so a drive's
    // destructor never runs while another thread waits for the array.
    std::vector<std::unique_ptr<NvDriveInfo>> dropped;
    while (m_Drives.size() > size) {
        dropped.push_back(std::move(m_Drives.back()));
        m_Drives.pop_back();
    }
    while (m_Drives.size() < size)
        m_Drives.push_back(std::make_unique<NvDriveInfo>());
    if (m_Current.load() >= static_cast<int>(size))
        m_Current.store(-1);
    lock.unlock();
}

NvDriveInfo* NvDriveArray::GetAt(int index) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (index < 0 || static_cast<size_t>(index) >= m_Drives.size())
        return nullptr;
    return m_Drives[static_cast<size_t>(index)].get();
}

bool NvDriveArray::IsValidIndex(int index) const
{
    return GetAt(index) != nullptr;
}

bool NvDriveArray::SetCurrentIndex(int index)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (index != -1 && (index < 0 || static_cast<size_t>(index) >= m_Drives.size()))
        return false;
    m_Current.store(index);
    return true;
}

NvDriveInfo* NvDriveArray::GetCurrent() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const int index = m_Current.load();
    if (index < 0 || static_cast<size_t>(index) >= m_Drives.size())
        return nullptr;
    return m_Drives[static_cast<size_t>(index)].get();
}
