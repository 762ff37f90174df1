#include "platform/ftdi/UsbDeviceTree.h"

#include "platform/ftdi/SysfsAttribute.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ftdi {

namespace {

constexpr uint32_t kLetterCount = 26;

// The bytes of one attribute file; empty when it is missing, no regular file
// (a FIFO would block, a folder cannot be read), unreadable or too long.
std::optional<std::string> ReadAttribute(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // sysfs reports every attribute as one page long: read to the end.
    std::string bytes(kMaxAttributeBytes + 1, '\0');
    size_t total = 0;
    bool failed = false;
    while (total < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + total, bytes.size() - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        total += static_cast<size_t>(n);
    }
    ::close(fd);
    if (failed || total > kMaxAttributeBytes)
        return std::nullopt;
    bytes.resize(total);
    return bytes;
}

std::optional<uint32_t> ReadNumber(const fs::path& folder, const char* name, int base, uint32_t max)
{
    const auto raw = ReadAttribute(folder / name);
    return raw ? ParseAttributeNumber(*raw, base, max) : std::nullopt;
}

std::string ReadText(const fs::path& folder, const char* name, size_t maxBytes)
{
    const auto raw = ReadAttribute(folder / name);
    return raw ? CleanAttributeText(*raw, maxBytes) : std::string();
}

uint32_t Location(const std::vector<uint32_t>& numbers)
{
    uint32_t location = 0;
    for (uint32_t n : numbers)
        location = (location << 4) | (n & 0xFu);
    return location;
}

struct InterfaceEntries {
    uint32_t entries = 0;
    std::vector<uint32_t> numbers;
};

void CopyText(char* field, size_t size, const std::string& text)
{
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

FtDeviceInfoRecord BaseRecord(const UsbDevice& device)
{
    FtDeviceInfoRecord record;
    record.id = (static_cast<uint32_t>(device.vendorId) << 16) | device.productId;
    record.location = device.location;
    return record;
}

}  // namespace

std::vector<uint32_t> DeviceNameNumbers(const std::string& name)
{
    std::vector<uint32_t> numbers;
    size_t i = 0;
    while (i < name.size()) {
        if (name[i] < '0' || name[i] > '9') {
            ++i;
            continue;
        }
        uint64_t value = 0;
        for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
            value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(name[i] - '0'), UINT32_MAX);
        numbers.push_back(static_cast<uint32_t>(value));
    }
    return numbers;
}

UsbTreeScan ReadUsbDevices(const std::string& sysfsRoot)
{
    UsbTreeScan scan;
    std::error_code ec;
    if (!fs::is_directory(sysfsRoot, ec)) {
        scan.status = kFtIoError;
        return scan;
    }
    const fs::path folder = fs::path(sysfsRoot) / "bus" / "usb" / "devices";
    const fs::file_status folderStatus = fs::status(folder, ec);
    if (folderStatus.type() == fs::file_type::not_found)
        return scan;
    if (folderStatus.type() != fs::file_type::directory) {
        scan.status = kFtIoError;
        return scan;
    }

    // Devices are named "1-4.2", their interfaces "1-4.2:1.0"; both are
    // entries of the same folder (links into the device hierarchy).
    std::vector<std::pair<std::string, fs::path>> deviceFolders;
    std::map<std::string, InterfaceEntries> interfaces;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        scan.status = kFtIoError;
        return scan;
    }
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError))
            continue;
        const std::string name = it->path().filename().string();
        const size_t colon = name.find(':');
        if (colon == std::string::npos) {
            deviceFolders.emplace_back(name, it->path());
            continue;
        }
        InterfaceEntries& entries = interfaces[name.substr(0, colon)];
        ++entries.entries;
        if (const auto number = ReadNumber(it->path(), "bInterfaceNumber", 16, 0xFF))
            entries.numbers.push_back(*number);
    }
    if (ec) {
        scan.status = kFtIoError;
        return scan;
    }

    for (const auto& [name, path] : deviceFolders) {
        const auto vendor = ReadNumber(path, "idVendor", 16, 0xFFFF);
        const auto product = ReadNumber(path, "idProduct", 16, 0xFFFF);
        if (!vendor || !product)
            continue;
        UsbDevice device;
        device.name = name;
        device.vendorId = static_cast<uint16_t>(*vendor);
        device.productId = static_cast<uint16_t>(*product);
        device.serial = ReadText(path, "serial", kSerialNumberSize - 1);
        device.product = ReadText(path, "product", kDescriptionSize - 1);
        device.location = Location(DeviceNameNumbers(name));
        device.interfaceCount = ReadNumber(path, "bNumInterfaces", 10, 0xFF).value_or(0);
        if (const auto found = interfaces.find(name); found != interfaces.end()) {
            std::vector<uint32_t> numbers = found->second.numbers;
            std::sort(numbers.begin(), numbers.end());
            numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
            device.interfaceCount = std::max(device.interfaceCount, found->second.entries);
            device.interfaces = std::move(numbers);
        }
        scan.devices.push_back(std::move(device));
    }
    std::sort(scan.devices.begin(), scan.devices.end(), [](const UsbDevice& a, const UsbDevice& b) {
        const auto ka = DeviceNameNumbers(a.name);
        const auto kb = DeviceNameNumbers(b.name);
        return ka != kb ? ka < kb : a.name < b.name;
    });
    return scan;
}

std::vector<FtDeviceInfoRecord> DeviceRecords(const UsbDevice& device)
{
    std::vector<FtDeviceInfoRecord> records;
    if (device.vendorId != kFtdiVendorId)
        return records;

    const size_t known = std::max<size_t>(device.interfaceCount, device.interfaces.size());
    if (known <= 1) {
        FtDeviceInfoRecord record = BaseRecord(device);
        CopyText(record.serialNumber, kSerialNumberSize, device.serial);
        CopyText(record.description, kDescriptionSize, device.product);
        records.push_back(record);
        return records;
    }

    std::vector<uint32_t> numbers = device.interfaces;
    if (numbers.empty()) {
        for (uint32_t n = 0; n < known; ++n)
            numbers.push_back(n);
    }
    // Room for the letter, and for the blank before it in the description.
    const std::string serial = CleanAttributeText(device.serial, kSerialNumberSize - 2);
    const std::string product = CleanAttributeText(device.product, kDescriptionSize - 3);
    for (uint32_t number : numbers) {
        if (number >= kLetterCount)
            continue;
        const char letter = static_cast<char>('A' + number);
        FtDeviceInfoRecord record = BaseRecord(device);
        CopyText(record.serialNumber, kSerialNumberSize, serial + letter);
        CopyText(record.description, kDescriptionSize, product + ' ' + letter);
        records.push_back(record);
    }
    return records;
}

}  // namespace ftdi
