#include "platform/ftdi/DeviceInfoList.h"

#include "platform/ftdi/UsbDeviceTree.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace ftdi {

namespace {

FtStatus BuildList(const std::string& root, std::vector<FtDeviceInfoRecord>* list)
{
    list->clear();
    const UsbTreeScan scan = ReadUsbDevices(root);
    if (scan.status != kFtOk)
        return scan.status;
    for (const UsbDevice& device : scan.devices) {
        const std::vector<FtDeviceInfoRecord> records = DeviceRecords(device);
        list->insert(list->end(), records.begin(), records.end());
    }
    return kFtOk;
}

FtStatus CopyList(const std::vector<FtDeviceInfoRecord>& list, FtDeviceInfoRecord* records, uint32_t* count)
{
    if (!count)
        return kFtInvalidParameter;
    if (!records && *count > 0) {
        *count = 0;
        return kFtInvalidParameter;
    }
    const size_t n = std::min<size_t>(list.size(), *count);
    std::copy_n(list.begin(), n, records);
    *count = static_cast<uint32_t>(n);
    return kFtOk;
}

std::mutex& SystemListLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<FtDeviceInfoRecord>& SystemList()
{
    static std::vector<FtDeviceInfoRecord> list;
    return list;
}

}  // namespace

SysfsDeviceList::SysfsDeviceList(std::string sysfsRoot) : root_(std::move(sysfsRoot)) {}

FtStatus SysfsDeviceList::CreateDeviceInfoList(uint32_t* count)
{
    if (!count)
        return kFtInvalidParameter;
    const FtStatus status = BuildList(root_, &list_);
    *count = static_cast<uint32_t>(list_.size());
    return status;
}

FtStatus SysfsDeviceList::GetDeviceInfoList(FtDeviceInfoRecord* records, uint32_t* count)
{
    return CopyList(list_, records, count);
}

std::string SysfsRoot()
{
    const char* root = std::getenv("TARVIK_SYSFS_ROOT");
    return root && *root ? std::string(root) : std::string("/sys");
}

FtStatus FT_CreateDeviceInfoList(uint32_t* count)
{
    if (!count)
        return kFtInvalidParameter;
    const std::string root = SysfsRoot();
    std::lock_guard<std::mutex> hold(SystemListLock());
    const FtStatus status = BuildList(root, &SystemList());
    *count = static_cast<uint32_t>(SystemList().size());
    return status;
}

FtStatus FT_GetDeviceInfoList(FtDeviceInfoRecord* records, uint32_t* count)
{
    std::lock_guard<std::mutex> hold(SystemListLock());
    return CopyList(SystemList(), records, count);
}

}  // namespace ftdi
