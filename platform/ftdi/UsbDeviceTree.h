#pragma once
// Linux's USB device tree in sysfs (<root>/bus/usb/devices), read without
// opening any device: every attribute used is readable by every user.
#include "platform/ftdi/FtDeviceInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ftdi {

inline constexpr uint16_t kFtdiVendorId = 0x0403;

// One USB device, as far as the device list needs it.
struct UsbDevice {
    std::string name;  // sysfs name: "1-4.2" (bus 1, port 4, port 2)
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string serial;   // cleaned UTF-8, at most 15 bytes; empty when absent
    std::string product;  // cleaned UTF-8, at most 63 bytes; empty when absent
    uint32_t location = 0;
    // Interfaces of the active configuration: how many the device says or
    // the tree shows (0 when neither is known), and the numbers that could
    // be read, ascending and unique.
    uint32_t interfaceCount = 0;
    std::vector<uint32_t> interfaces;
};

struct UsbTreeScan {
    FtStatus status = kFtOk;
    std::vector<UsbDevice> devices;  // by bus, then port path
};

// Reads the devices below <sysfsRoot>/bus/usb/devices. A tree without that
// folder has no USB devices (Ok, none). A root that is not a folder, or a
// devices entry that is no readable folder, is kFtIoError. Entries whose
// vendor and product ids cannot be read are no devices; other missing or
// unreadable attributes leave their fields empty.
UsbTreeScan ReadUsbDevices(const std::string& sysfsRoot);

// The device-list records of one device: none unless it is an FTDI chip,
// else one per interface. On a chip with more than one interface each record
// is named by its interface letter (A for interface 0, B for 1, ...), added
// to the serial number ("FT12AB" -> "FT12ABA") and, after a blank, to the
// description ("Dual RS232" -> "Dual RS232 A"); the texts are cut first so
// that the letter always fits. Interfaces past Z get no record.
std::vector<FtDeviceInfoRecord> DeviceRecords(const UsbDevice& device);

// "1-4.2" -> {1, 4, 2}: the numbers of a sysfs device name, which order the
// devices by bus and port path.
std::vector<uint32_t> DeviceNameNumbers(const std::string& name);

}  // namespace ftdi
