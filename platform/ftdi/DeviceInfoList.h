#pragma once
// The two device-list calls of the FTDI driver library, answered from
// Linux's USB device tree: build the list and count it, then copy it out.
#include "platform/ftdi/FtDeviceInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ftdi {

// The two calls as one table of operations, so that a lister can also run
// over a fake list.
class DeviceListSource {
public:
    virtual ~DeviceListSource() = default;
    // Builds the list of device records and gives their number.
    virtual FtStatus CreateDeviceInfoList(uint32_t* count) = 0;
    // Copies the list the last CreateDeviceInfoList built. On entry *count is
    // the number of records the array has room for (the count the create
    // gave), on return the number copied; a list that shrank copies fewer,
    // and nothing is ever written past the room given.
    virtual FtStatus GetDeviceInfoList(FtDeviceInfoRecord* records, uint32_t* count) = 0;
};

// The list of the tree below one sysfs root ("/sys", or a fake tree).
class SysfsDeviceList final : public DeviceListSource {
public:
    explicit SysfsDeviceList(std::string sysfsRoot);
    FtStatus CreateDeviceInfoList(uint32_t* count) override;
    FtStatus GetDeviceInfoList(FtDeviceInfoRecord* records, uint32_t* count) override;

private:
    std::string root_;
    std::vector<FtDeviceInfoRecord> list_;
};

// The sysfs root of the process-wide list: TARVIK_SYSFS_ROOT when it is set
// and not empty, else "/sys".
std::string SysfsRoot();

// The process-wide list over SysfsRoot(), read again at every create; safe
// to call from any thread.
FtStatus FT_CreateDeviceInfoList(uint32_t* count);
FtStatus FT_GetDeviceInfoList(FtDeviceInfoRecord* records, uint32_t* count);

// A source that calls the two process-wide functions.
class SystemDeviceList final : public DeviceListSource {
public:
    FtStatus CreateDeviceInfoList(uint32_t* count) override { return FT_CreateDeviceInfoList(count); }
    FtStatus GetDeviceInfoList(FtDeviceInfoRecord* records, uint32_t* count) override
    {
        return FT_GetDeviceInfoList(records, count);
    }
};

}  // namespace ftdi
