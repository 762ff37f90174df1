#pragma once
// Builds a small sysfs USB tree (<root>/bus/usb/devices) in a test folder.
// Entries are plain folders; attribute files end with a line break as the
// kernel writes them.
#include "tests/support/TempDir.h"

#include <string>
#include <string_view>

namespace testsupport {

inline std::string UsbEntry(std::string_view entry)
{
    return "bus/usb/devices/" + std::string(entry);
}

// Writes the bytes exactly as given.
inline void WriteRawAttribute(const TempDir& root, std::string_view entry, std::string_view attribute,
                              std::string_view bytes)
{
    root.Write(UsbEntry(entry) + "/" + std::string(attribute), bytes);
}

inline void WriteAttribute(const TempDir& root, std::string_view entry, std::string_view attribute,
                           std::string_view value)
{
    WriteRawAttribute(root, entry, attribute, std::string(value) + "\n");
}

// A device with its interface entries "<name>:1.<n>"; an empty serial or
// product writes no file, as a device without that string has none.
inline void AddUsbDevice(const TempDir& root, std::string_view name, std::string_view vendor,
                         std::string_view product, std::string_view serial, std::string_view productText,
                         int interfaces)
{
    WriteAttribute(root, name, "idVendor", vendor);
    WriteAttribute(root, name, "idProduct", product);
    WriteAttribute(root, name, "bNumInterfaces", (interfaces < 10 ? " " : "") + std::to_string(interfaces));
    if (!serial.empty())
        WriteAttribute(root, name, "serial", serial);
    if (!productText.empty())
        WriteAttribute(root, name, "product", productText);
    static const char hex[] = "0123456789abcdef";
    for (int i = 0; i < interfaces; ++i) {
        const std::string entry = std::string(name) + ":1." + std::to_string(i);
        WriteAttribute(root, entry, "bInterfaceNumber", std::string{hex[(i >> 4) & 0xF], hex[i & 0xF]});
    }
}

}  // namespace testsupport
