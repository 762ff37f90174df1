#include "platform/ftdi/UsbDeviceTree.h"

#include "tests/platform/ftdi/FakeSysfs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using ftdi::DeviceRecords;
using ftdi::FtDeviceInfoRecord;
using ftdi::ReadUsbDevices;
using ftdi::UsbDevice;
using testsupport::AddUsbDevice;
using testsupport::TempDir;
using testsupport::WriteAttribute;
using testsupport::WriteRawAttribute;

struct Named {
    std::string serial;
    std::string description;
    bool operator==(const Named&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Named& n)
{
    return out << '"' << n.serial << "\" / \"" << n.description << '"';
}

std::vector<Named> Names(const std::vector<FtDeviceInfoRecord>& records)
{
    std::vector<Named> names;
    for (const FtDeviceInfoRecord& r : records)
        names.push_back({r.serialNumber, r.description});
    return names;
}

UsbDevice Device(uint16_t vendor, std::string serial, std::string product, uint32_t count,
                 std::vector<uint32_t> interfaces = {})
{
    UsbDevice d;
    d.name = "1-2";
    d.vendorId = vendor;
    d.productId = 0xA6D0;
    d.serial = std::move(serial);
    d.product = std::move(product);
    d.interfaceCount = count;
    d.interfaces = std::move(interfaces);
    return d;
}

struct RecordCase {
    const char* name;
    UsbDevice device;
    std::vector<Named> expected;
};

TEST(DeviceRecords, OneRecordPerInterfaceNamedByLetter)
{
    const std::string serial15 = "ABCDEFGHIJKLMNO";
    const std::string product63(63, 'p');
    // 60 bytes, then a two-byte character that only fits without the suffix.
    const std::string productWide = std::string(60, 'w') + "\xc3\xa9";
    const RecordCase cases[] = {
        {"single interface: texts as they are", Device(0x0403, "A9K2L0QX", "USB Serial Converter", 1, {0}),
         {{"A9K2L0QX", "USB Serial Converter"}}},
        {"dual chip", Device(0x0403, "TVK0417", "Tarvik JTAG Probe", 2, {0, 1}),
         {{"TVK0417A", "Tarvik JTAG Probe A"}, {"TVK0417B", "Tarvik JTAG Probe B"}}},
        {"quad chip known by count only", Device(0x0403, "Q1", "Quad", 4),
         {{"Q1A", "Quad A"}, {"Q1B", "Quad B"}, {"Q1C", "Quad C"}, {"Q1D", "Quad D"}}},
        {"letters follow interface numbers", Device(0x0403, "S", "P", 2, {0, 2}), {{"SA", "P A"}, {"SC", "P C"}}},
        {"interface past Z has no record", Device(0x0403, "S", "P", 2, {0, 30}), {{"SA", "P A"}}},
        {"more entries than numbers read", Device(0x0403, "S", "P", 2, {1}), {{"SB", "P B"}}},
        {"nothing known of interfaces", Device(0x0403, "S", "P", 0), {{"S", "P"}}},
        {"no strings on a dual chip", Device(0x0403, "", "", 2, {0, 1}), {{"A", " A"}, {"B", " B"}}},
        {"long texts cut for the letter", Device(0x0403, serial15, product63, 2, {0}),
         {{serial15.substr(0, 14) + "A", product63.substr(0, 61) + " A"}}},
        {"long texts whole on a single interface", Device(0x0403, serial15, product63, 1),
         {{serial15, product63}}},
        {"cut never splits a character", Device(0x0403, "S", productWide, 2, {0}),
         {{"SA", std::string(60, 'w') + " A"}}},
        {"other vendors have none", Device(0x046D, "S", "Keyboard", 1), {}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<FtDeviceInfoRecord> records = DeviceRecords(c.device);
        EXPECT_EQ(Names(records), c.expected);
        for (const FtDeviceInfoRecord& r : records)
            EXPECT_EQ(r.id, (static_cast<uint32_t>(c.device.vendorId) << 16) | 0xA6D0u);
    }
}

TEST(UsbDeviceTree, ReadsTheFixtureTreeInBusAndPortOrder)
{
    const ftdi::UsbTreeScan scan = ReadUsbDevices(testsupport::SourcePath("tests/fixtures/sysfs/two-emulators"));
    ASSERT_EQ(scan.status, ftdi::kFtOk);
    std::vector<std::string> names;
    for (const UsbDevice& d : scan.devices)
        names.push_back(d.name);
    EXPECT_EQ(names, (std::vector<std::string>{"usb1", "1-1", "1-2", "1-3", "1-4.1", "2-1"}));

    const UsbDevice& emulator = scan.devices[2];
    EXPECT_EQ(emulator.vendorId, 0x0403);
    EXPECT_EQ(emulator.productId, 0xA6D0);
    EXPECT_EQ(emulator.serial, "TVK0417");
    EXPECT_EQ(emulator.product, "Tarvik JTAG Probe");
    EXPECT_EQ(emulator.interfaceCount, 2u);
    EXPECT_EQ(emulator.interfaces, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(scan.devices[4].location, 0x141u);
    EXPECT_EQ(scan.devices[1].serial, "");
}

TEST(UsbDeviceTree, OrdersPortsByNumberNotByText)
{
    TempDir root;
    for (const char* name : {"2-1", "1-10", "1-9", "1-1.10", "1-1.2"})
        AddUsbDevice(root, name, "0403", "6001", name, "P", 1);
    const ftdi::UsbTreeScan scan = ReadUsbDevices(root.Path());
    std::vector<std::string> names;
    for (const UsbDevice& d : scan.devices)
        names.push_back(d.name);
    EXPECT_EQ(names, (std::vector<std::string>{"1-1.2", "1-1.10", "1-9", "1-10", "2-1"}));
}

TEST(UsbDeviceTree, StatusOfTheTreeItself)
{
    struct Case {
        const char* name;
        void (*build)(const TempDir&);
        std::string (*root)(const TempDir&);
        ftdi::FtStatus expected;
    };
    const auto at = [](const TempDir& t) { return t.Path(); };
    const Case cases[] = {
        {"root missing", [](const TempDir&) {}, [](const TempDir& t) { return t / "absent"; }, ftdi::kFtIoError},
        {"root is a file", [](const TempDir& t) { t.Write("file", "x"); },
         [](const TempDir& t) { return t / "file"; }, ftdi::kFtIoError},
        {"no USB bus", [](const TempDir& t) { t.MakeFolder("bus/pci"); }, at, ftdi::kFtOk},
        {"devices is a file", [](const TempDir& t) { t.Write("bus/usb/devices", ""); }, at, ftdi::kFtIoError},
        {"no devices", [](const TempDir& t) { t.MakeFolder("bus/usb/devices"); }, at, ftdi::kFtOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.build(dir);
        const ftdi::UsbTreeScan scan = ReadUsbDevices(c.root(dir));
        EXPECT_EQ(scan.status, c.expected);
        EXPECT_TRUE(scan.devices.empty());
    }
}

TEST(UsbDeviceTree, DamagedAttributesNeitherHangNorLoseTheDevice)
{
    TempDir root;
    AddUsbDevice(root, "1-1", "0403", "a6d0", "GOOD1", "Probe", 2);
    // No readable ids: not a device.
    AddUsbDevice(root, "1-2", "0403", "a6d0", "S", "P", 1);
    WriteAttribute(root, "1-2", "idVendor", "zz03");
    AddUsbDevice(root, "1-3", "0403", "a6d0", "S", "P", 1);
    WriteRawAttribute(root, "1-3", "idProduct", std::string(5000, '0') + "a6d0\n");
    // Text files that are too long, a FIFO and a folder: empty texts.
    AddUsbDevice(root, "1-4", "0403", "a6d0", "", "", 1);
    WriteRawAttribute(root, "1-4", "product", std::string(5000, 'x'));
    ASSERT_EQ(::mkfifo((root / "bus/usb/devices/1-4/serial").c_str(), 0644), 0);
    AddUsbDevice(root, "1-5", "0403", "a6d0", "", "", 1);
    root.MakeFolder("bus/usb/devices/1-5/product");
    // Interface count garbage, interface numbers partly garbage.
    AddUsbDevice(root, "1-6", "0403", "a6d0", "S6", "P6", 3);
    WriteAttribute(root, "1-6", "bNumInterfaces", "two");
    WriteAttribute(root, "1-6:1.1", "bInterfaceNumber", "0x1");
    // Interface entry of a device that is not there, and a stray file.
    WriteAttribute(root, "9-9:1.0", "bInterfaceNumber", "00");
    root.Write("bus/usb/devices/stray", "x");

    const ftdi::UsbTreeScan scan = ReadUsbDevices(root.Path());
    ASSERT_EQ(scan.status, ftdi::kFtOk);
    std::vector<std::string> names;
    for (const UsbDevice& d : scan.devices)
        names.push_back(d.name);
    ASSERT_EQ(names, (std::vector<std::string>{"1-1", "1-4", "1-5", "1-6"}));
    EXPECT_EQ(scan.devices[0].serial, "GOOD1");
    EXPECT_EQ(scan.devices[1].product, "");
    EXPECT_EQ(scan.devices[1].serial, "");
    EXPECT_EQ(scan.devices[2].product, "");
    EXPECT_EQ(scan.devices[3].interfaceCount, 3u);
    EXPECT_EQ(scan.devices[3].interfaces, (std::vector<uint32_t>{0, 2}));
}

TEST(UsbDeviceTree, FollowsLinksAsTheKernelLaysThemOut)
{
    // As in /sys: the devices folder holds links into the device hierarchy,
    // where each interface is a folder inside its device.
    TempDir root;
    const std::string device = "devices/pci0000:00/0000:00:14.0/usb1/1-2";
    root.Write(device + "/idVendor", "0403\n");
    root.Write(device + "/idProduct", "a6d0\n");
    root.Write(device + "/bNumInterfaces", " 2\n");
    root.Write(device + "/serial", "TVK0417\n");
    root.Write(device + "/product", "Tarvik JTAG Probe\n");
    root.Write(device + "/1-2:1.0/bInterfaceNumber", "00\n");
    root.Write(device + "/1-2:1.1/bInterfaceNumber", "01\n");
    root.MakeFolder("bus/usb/devices");
    const fs::path links = root / "bus/usb/devices";
    const fs::path target = fs::path("../../..") / device;
    fs::create_directory_symlink(target, links / "1-2");
    fs::create_directory_symlink(target / "1-2:1.0", links / "1-2:1.0");
    fs::create_directory_symlink(target / "1-2:1.1", links / "1-2:1.1");
    fs::create_directory_symlink("../../../devices/none", links / "1-3");  // dangling

    const ftdi::UsbTreeScan scan = ReadUsbDevices(root.Path());
    ASSERT_EQ(scan.status, ftdi::kFtOk);
    ASSERT_EQ(scan.devices.size(), 1u);
    EXPECT_EQ(Names(DeviceRecords(scan.devices[0])),
              (std::vector<Named>{{"TVK0417A", "Tarvik JTAG Probe A"}, {"TVK0417B", "Tarvik JTAG Probe B"}}));
}

}  // namespace
