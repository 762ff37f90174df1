// The sysfs USB tree walk over a tree generated from the input. Each line
// is one step inside <root>/bus/usb/devices:
//   d<name>               a folder
//   a<name>/<k><value>    attribute k (index into kAttributes) of folder name
//   l<name>><target>      a symbolic link (to anything: a loop, a file, ..)
//   x                     the devices folder becomes a file
// Besides not crashing or hanging: the devices come sorted, their texts
// within their sizes, their interfaces ascending and unique, and each gives
// at most one device-list record per interface.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/ftdi/UsbDeviceTree.h"

#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;
using fuzzsupport::Require;

constexpr const char* kAttributes[] = {"idVendor", "idProduct", "serial", "product", "bNumInterfaces",
                                       "bInterfaceNumber", "manufacturer"};
constexpr size_t kMaxSteps = 64;

// A name of one path component: no '/', no NUL, not "." or "..".
std::string Component(std::string_view text)
{
    std::string name(text.substr(0, 40));
    std::erase_if(name, [](char c) { return c == '/' || c == '\0'; });
    if (name.empty() || name == "." || name == "..")
        return "n";
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzsupport::Scratch scratch("usb-tree", "unused");
    const fs::path root = fs::path(scratch.Folder()) / "sys";
    const fs::path devices = root / "bus" / "usb" / "devices";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(devices, ec);

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    for (size_t step = 0; step < kMaxSteps && at < input.size(); ++step) {
        const size_t end = std::min(input.find('\n', at), input.size());
        const std::string_view line = input.substr(at, end - at);
        at = end + 1;
        if (line.empty())
            continue;
        const std::string_view rest = line.substr(1);
        switch (line[0]) {
        case 'd':
            fs::create_directory(devices / Component(rest), ec);
            break;
        case 'a': {
            const size_t slash = rest.find('/');
            if (slash == std::string_view::npos || slash + 1 >= rest.size())
                break;
            const fs::path folder = devices / Component(rest.substr(0, slash));
            fs::create_directory(folder, ec);
            const auto key = static_cast<unsigned char>(rest[slash + 1]) % std::size(kAttributes);
            std::ofstream(folder / kAttributes[key], std::ios::binary) << rest.substr(slash + 2);
            break;
        }
        case 'l': {
            const size_t arrow = rest.find('>');
            if (arrow != std::string_view::npos)
                fs::create_symlink(std::string(rest.substr(arrow + 1)), devices / Component(rest.substr(0, arrow)), ec);
            break;
        }
        case 'x':
            fs::remove_all(devices, ec);
            std::ofstream(devices) << "not a folder";
            break;
        }
    }

    const ftdi::UsbTreeScan scan = ftdi::ReadUsbDevices(root.string());
    if (scan.status != ftdi::kFtOk)
        Require(scan.devices.empty());
    for (size_t i = 0; i < scan.devices.size(); ++i) {
        const ftdi::UsbDevice& device = scan.devices[i];
        if (i > 0)
            Require(ftdi::DeviceNameNumbers(scan.devices[i - 1].name) <= ftdi::DeviceNameNumbers(device.name));
        Require(device.serial.size() <= 15 && device.product.size() <= 63);
        for (size_t k = 1; k < device.interfaces.size(); ++k)
            Require(device.interfaces[k - 1] < device.interfaces[k]);
        const auto records = ftdi::DeviceRecords(device);
        const size_t known = std::max<size_t>(device.interfaceCount, device.interfaces.size());
        Require(records.size() <= std::max<size_t>(1, std::min<size_t>(known, 26)));
        Require(device.vendorId == ftdi::kFtdiVendorId || records.empty());
    }
    fs::remove_all(root, ec);
    return 0;
}
