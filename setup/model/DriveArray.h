#pragma once
// The configured drives of the process (g_Drives) and the index of the
// current one. Records live apart from the array, so a pointer to a drive
// stays valid while the array grows; it ends only when the array shrinks
// below it or the program ends.
#include "setup/model/NvDriveInfo.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class NvDriveArray {
public:
    // Node addresses and the MaxAxis setting never ask for more drives.
    static constexpr int kMaxDrives = 256;

    NvDriveArray() = default;
    NvDriveArray(const NvDriveArray&) = delete;
    NvDriveArray& operator=(const NvDriveArray&) = delete;

    int GetCount() const;
    // Grows with fresh records or drops records from the end; the records
    // that stay keep their address and contents. count is held to
    // 0..kMaxDrives. A current index that no longer names a drive becomes -1.
    void SetSize(int count);
    // Null when index does not name a drive.
    NvDriveInfo* GetAt(int index) const;
    bool IsValidIndex(int index) const;

    // -1 for none.
    int GetCurrentIndex() const { return m_Current.load(); }
    // -1 or an index that names a drive; false (nothing changes) otherwise.
    bool SetCurrentIndex(int index);
    // Null when there is no current drive.
    NvDriveInfo* GetCurrent() const;

private:
    mutable std::mutex m_Lock;
    std::vector<std::unique_ptr<NvDriveInfo>> m_Drives;
    std::atomic<int> m_Current{-1};
};

// The drives of the process, empty with no current drive at program start.
extern NvDriveArray g_Drives;
