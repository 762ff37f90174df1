#pragma once
// The device information record and status codes of the FTDI device-list
// calls, as callers of the Windows driver library expect them.
#include <cstddef>
#include <cstdint>

namespace ftdi {

// 0 is success; the other values keep the driver library's numbering.
using FtStatus = uint32_t;
inline constexpr FtStatus kFtOk = 0;
inline constexpr FtStatus kFtIoError = 4;                // the USB device tree could not be read
inline constexpr FtStatus kFtInsufficientResources = 5;  // no memory for the list
inline constexpr FtStatus kFtInvalidParameter = 6;       // a null pointer was passed

inline constexpr size_t kSerialNumberSize = 16;
inline constexpr size_t kDescriptionSize = 64;

// One record per interface of every FTDI chip. The texts are always
// zero-terminated: at most 15 and 63 bytes of UTF-8.
struct FtDeviceInfoRecord {
    uint32_t flags = 0;     // always 0: opened and high-speed are not reported
    uint32_t type = 0;      // always 0: the chip type is not reported
    uint32_t id = 0;        // USB vendor id * 65536 + product id
    uint32_t location = 0;  // bus number then port path, one hex digit each ("1-4.2" -> 0x142)
    char serialNumber[kSerialNumberSize] = {};
    char description[kDescriptionSize] = {};
    void* handle = nullptr;  // always null: listing opens nothing
};

}  // namespace ftdi
