#include "platform/ftdi/DeviceInfoList.h"

#include "tests/platform/ftdi/FakeSysfs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using ftdi::FtDeviceInfoRecord;
using ftdi::kFtInvalidParameter;
using ftdi::kFtIoError;
using ftdi::kFtOk;
using testsupport::TempDir;

const std::string kFixture = testsupport::SourcePath("tests/fixtures/sysfs/two-emulators");

struct Expected {
    uint32_t id;
    const char* serial;
    const char* description;
};

// The FTDI interfaces of the fixture tree, in order.
const Expected kFixtureRecords[] = {
    {0x0403A6D0, "TVK0417A", "Tarvik JTAG Probe A"},
    {0x0403A6D0, "TVK0417B", "Tarvik JTAG Probe B"},
    {0x04036001, "A9K2L0QX", "USB Serial Converter"},
    {0x0403A6D0, "TVK0999", "Tarvik JTAG Probe Rev B"},
    {0x0403A6D0, "TVK0552A", "Tarvik JTAG Probe A"},
    {0x0403A6D0, "TVK0552B", "Tarvik JTAG Probe B"},
};

void ExpectFixtureRecords(const FtDeviceInfoRecord* records, uint32_t count)
{
    ASSERT_EQ(count, std::size(kFixtureRecords));
    for (uint32_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].id, kFixtureRecords[i].id);
        EXPECT_STREQ(records[i].serialNumber, kFixtureRecords[i].serial);
        EXPECT_STREQ(records[i].description, kFixtureRecords[i].description);
        EXPECT_EQ(records[i].handle, nullptr);
    }
}

TEST(SysfsDeviceList, CreateCountsAndGetCopiesTheInterfaces)
{
    ftdi::SysfsDeviceList list(kFixture);
    uint32_t count = 0;
    ASSERT_EQ(list.CreateDeviceInfoList(&count), kFtOk);
    std::vector<FtDeviceInfoRecord> records(count);
    uint32_t copied = count;
    ASSERT_EQ(list.GetDeviceInfoList(records.data(), &copied), kFtOk);
    ExpectFixtureRecords(records.data(), copied);
    EXPECT_EQ(records[3].location, 0x141u);
}

TEST(SysfsDeviceList, GetNeverWritesPastTheRoomGiven)
{
    ftdi::SysfsDeviceList list(kFixture);
    uint32_t count = 0;
    ASSERT_EQ(list.CreateDeviceInfoList(&count), kFtOk);
    ASSERT_EQ(count, 6u);

    struct Case {
        uint32_t room;
        uint32_t copied;
    };
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{6, 6}, Case{9, 6}}) {
        SCOPED_TRACE(c.room);
        FtDeviceInfoRecord sentinel;
        sentinel.id = 0xDEADBEEF;
        std::vector<FtDeviceInfoRecord> records(10, sentinel);
        uint32_t n = c.room;
        ASSERT_EQ(list.GetDeviceInfoList(records.data(), &n), kFtOk);
        EXPECT_EQ(n, c.copied);
        for (uint32_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(records[i].id == 0xDEADBEEF, i >= c.copied) << i;
    }
}

TEST(SysfsDeviceList, NullArgumentsAreRefused)
{
    ftdi::SysfsDeviceList list(kFixture);
    EXPECT_EQ(list.CreateDeviceInfoList(nullptr), kFtInvalidParameter);
    uint32_t count = 0;
    ASSERT_EQ(list.CreateDeviceInfoList(&count), kFtOk);
    EXPECT_EQ(list.GetDeviceInfoList(nullptr, nullptr), kFtInvalidParameter);
    uint32_t room = 3;
    EXPECT_EQ(list.GetDeviceInfoList(nullptr, &room), kFtInvalidParameter);
    EXPECT_EQ(room, 0u);
    room = 0;
    EXPECT_EQ(list.GetDeviceInfoList(nullptr, &room), kFtOk);
}

TEST(SysfsDeviceList, AFailedCreateLeavesNoStaleList)
{
    TempDir root;
    testsupport::AddUsbDevice(root, "1-2", "0403", "a6d0", "TVK0417", "Tarvik JTAG Probe", 2);
    ftdi::SysfsDeviceList list(root.Path());
    uint32_t count = 0;
    ASSERT_EQ(list.CreateDeviceInfoList(&count), kFtOk);
    ASSERT_EQ(count, 2u);

    std::filesystem::remove_all(root / "bus/usb/devices");
    root.Write("bus/usb/devices", "");
    count = 99;
    EXPECT_EQ(list.CreateDeviceInfoList(&count), kFtIoError);
    EXPECT_EQ(count, 0u);
    FtDeviceInfoRecord records[2];
    uint32_t room = 2;
    EXPECT_EQ(list.GetDeviceInfoList(records, &room), kFtOk);
    EXPECT_EQ(room, 0u);
}

class SystemDeviceList : public ::testing::Test {
protected:
    void TearDown() override { ::unsetenv("TARVIK_SYSFS_ROOT"); }
};

TEST_F(SystemDeviceList, RootComesFromTheEnvironment)
{
    struct Case {
        const char* value;  // null: unset
        std::string root;
    };
    for (const Case& c : {Case{nullptr, "/sys"}, Case{"", "/sys"}, Case{"/tmp/tree", "/tmp/tree"}}) {
        if (c.value)
            ::setenv("TARVIK_SYSFS_ROOT", c.value, 1);
        else
            ::unsetenv("TARVIK_SYSFS_ROOT");
        EXPECT_EQ(ftdi::SysfsRoot(), c.root);
    }
}

TEST_F(SystemDeviceList, ProcessWideCallsReadTheTreeAtEveryCreate)
{
    ::setenv("TARVIK_SYSFS_ROOT", kFixture.c_str(), 1);
    ftdi::SystemDeviceList source;
    uint32_t count = 0;
    ASSERT_EQ(source.CreateDeviceInfoList(&count), kFtOk);
    std::vector<FtDeviceInfoRecord> records(count);
    uint32_t copied = count;
    ASSERT_EQ(source.GetDeviceInfoList(records.data(), &copied), kFtOk);
    ExpectFixtureRecords(records.data(), copied);

    TempDir empty;
    ::setenv("TARVIK_SYSFS_ROOT", (empty / "absent").c_str(), 1);
    EXPECT_EQ(ftdi::FT_CreateDeviceInfoList(&count), kFtIoError);
    EXPECT_EQ(count, 0u);
    copied = 6;
    EXPECT_EQ(ftdi::FT_GetDeviceInfoList(records.data(), &copied), kFtOk);
    EXPECT_EQ(copied, 0u);
    EXPECT_EQ(ftdi::FT_CreateDeviceInfoList(nullptr), kFtInvalidParameter);
}

}  // namespace
