#include "tools/xdslist/xdslist.h"

#include "tests/platform/ftdi/FakeSysfs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using ftdi::FtDeviceInfoRecord;
using ftdi::FtStatus;
using testsupport::TempDir;

constexpr const char* kScanning = "Scanning for XDS100 emulators...\n\n";
constexpr const char* kHeader = "Index  Serial number  Description\n";
constexpr const char* kNone = "No XDS100 emulators were found on the system.\n\n";

FtDeviceInfoRecord Record(uint32_t id, std::string_view serial, std::string_view description)
{
    FtDeviceInfoRecord r;
    r.id = id;
    std::memcpy(r.serialNumber, serial.data(), std::min(serial.size(), sizeof r.serialNumber - 1));
    std::memcpy(r.description, description.data(), std::min(description.size(), sizeof r.description - 1));
    return r;
}

// A list whose two calls answer as scripted.
class FakeList final : public ftdi::DeviceListSource {
public:
    FtStatus createStatus = ftdi::kFtOk;
    FtStatus getStatus = ftdi::kFtOk;
    std::vector<FtDeviceInfoRecord> records;
    std::optional<uint32_t> createCount;  // a count other than the records'
    std::optional<uint32_t> getCount;     // a count reported back other than the records copied
    int getCalls = 0;

    FtStatus CreateDeviceInfoList(uint32_t* count) override
    {
        *count = createCount.value_or(static_cast<uint32_t>(records.size()));
        return createStatus;
    }
    FtStatus GetDeviceInfoList(FtDeviceInfoRecord* out, uint32_t* count) override
    {
        ++getCalls;
        const size_t n = std::min<size_t>(records.size(), *count);
        std::copy_n(records.begin(), n, out);
        *count = getCount.value_or(static_cast<uint32_t>(n));
        return getStatus;
    }
};

std::string Listing(ftdi::DeviceListSource& source)
{
    std::ostringstream out;
    xdslist::list_xds100_emulators(out, source);
    return out.str();
}

constexpr uint32_t kXds = 0x0403A6D0;

struct ListingCase {
    const char* name;
    FakeList list;
    std::string expected;
};

FakeList With(std::vector<FtDeviceInfoRecord> records)
{
    FakeList list;
    list.records = std::move(records);
    return list;
}

TEST(Xds100Listing, PrintsTheTableFromTheRecords)
{
    FakeList createFails;
    createFails.createStatus = 4;
    FakeList getFails = With({Record(kXds, "TVK0417A", "Probe A")});
    getFails.getStatus = 5;
    FakeList oddStatus;
    oddStatus.createStatus = 0xFFFFFFFF;
    FakeList hugeCount;
    hugeCount.createCount = 0xFFFFFFFF;
    FakeList getOverReports = With({Record(kXds, "S1A", "Probe A"), Record(kXds, "S2A", "Probe A")});
    getOverReports.createCount = 1;
    getOverReports.getCount = 1000;
    FakeList shrank = With({Record(kXds, "S1A", "Probe A")});
    shrank.createCount = 3;

    FtDeviceInfoRecord unterminated = Record(kXds, "", "");
    std::memset(unterminated.serialNumber, 'S', sizeof unterminated.serialNumber);
    std::memset(unterminated.description, 'A', sizeof unterminated.description);

    const std::string longSerial = "ABCDEFGHIJKLMNO";
    ListingCase cases[] = {
        {"two emulators, their B interfaces and other chips",
         With({Record(0x04036001, "FT1A", "Serial A"), Record(kXds, "TVK0417A", "Tarvik JTAG Probe A"),
               Record(kXds, "TVK0417B", "Tarvik JTAG Probe B"), Record(kXds, "TVK0552A", "Tarvik JTAG Probe A"),
               Record(kXds, "TVK0552B", "Tarvik JTAG Probe B")}),
         std::string(kScanning) + kHeader + "0      TVK0417        Tarvik JTAG Probe \n" +
             "1      TVK0552        Tarvik JTAG Probe \n\n"},
        {"description ending in B only", With({Record(kXds, "TVK0999", "Probe Rev B")}),
         std::string(kScanning) + kNone},
        {"other identifiers only",
         With({Record(0x04036001, "FT1A", "Serial A"), Record(0x0403A6D1, "X1A", "Probe A")}),
         std::string(kScanning) + kNone},
        {"empty list", FakeList{}, std::string(kScanning) + kNone},
        {"empty texts", With({Record(kXds, "", "A"), Record(kXds, "", "")}),
         std::string(kScanning) + kHeader + "0                     \n\n"},
        {"long serial is not cut", With({Record(kXds, longSerial, "P A")}),
         std::string(kScanning) + kHeader + "0      ABCDEFGHIJKLMN  P \n\n"},
        {"texts without terminator", With({unterminated}),
         std::string(kScanning) + kHeader + "0      " + std::string(15, 'S') + "  " + std::string(63, 'A') + "\n\n"},
        {"create fails", createFails, std::string(kScanning) + "Error #4 occurred while scanning for XDS100 emulators.\n\n"},
        {"copy fails", getFails, std::string(kScanning) + "Error #5 occurred while scanning for XDS100 emulators.\n\n"},
        {"status printed as a signed number", oddStatus,
         std::string(kScanning) + "Error #-1 occurred while scanning for XDS100 emulators.\n\n"},
        {"impossible count", hugeCount, std::string(kScanning) + kNone},
        {"copy reports more than there is room for", getOverReports,
         std::string(kScanning) + kHeader + "0      S1             Probe \n\n"},
        {"list shrank between the calls", shrank, std::string(kScanning) + kHeader + "0      S1             Probe \n\n"},
    };
    for (ListingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Listing(c.list), c.expected);
    }
    EXPECT_EQ(hugeCount.getCalls, 0);
}

const std::string kFixtureTable = std::string(kScanning) + kHeader +
                                  "0      TVK0417        Tarvik JTAG Probe \n"
                                  "1      TVK0552        Tarvik JTAG Probe \n"
                                  "\n";
const std::string kErrorFour = std::string(kScanning) + "Error #4 occurred while scanning for XDS100 emulators.\n\n";

// The trees of the program tests: the fixture (two dual-interface emulators,
// a single-interface one whose description ends in B, an FTDI serial chip,
// a keyboard and a root hub), a tree with only other devices, and one whose
// devices folder cannot be read.
struct TreeCase {
    const char* name;
    std::string (*root)(const TempDir&);
    std::string expected;
};

std::vector<TreeCase> TreeCases()
{
    return {
        {"fixture tree", [](const TempDir&) { return testsupport::SourcePath("tests/fixtures/sysfs/two-emulators"); },
         kFixtureTable},
        {"no emulators",
         [](const TempDir& t) {
             testsupport::AddUsbDevice(t, "1-3", "0403", "6001", "A9K2L0QX", "USB Serial Converter", 1);
             testsupport::AddUsbDevice(t, "1-4", "046d", "c31c", "", "USB Keyboard A", 1);
             return t.Path();
         },
         std::string(kScanning) + kNone},
        {"no USB bus", [](const TempDir& t) { return t.MakeFolder("empty"); }, std::string(kScanning) + kNone},
        {"unreadable tree",
         [](const TempDir& t) {
             t.Write("bus/usb/devices", "");
             return t.Path();
         },
         kErrorFour},
    };
}

TEST(Xds100Listing, ListsTheEmulatorsOfASysfsTree)
{
    for (const TreeCase& c : TreeCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ftdi::SysfsDeviceList list(c.root(dir));
        EXPECT_EQ(Listing(list), c.expected);
    }
}

struct ProgramRun {
    std::string output;
    int exitCode = -1;
};

// The xdslist program of this build, beside the test executables.
std::string ProgramPath()
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "../../../tools/xdslist/xdslist").lexically_normal().string();
}

std::optional<ProgramRun> RunProgram(const std::string& sysfsRoot)
{
    const std::string program = ProgramPath();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    ::setenv("TARVIK_SYSFS_ROOT", sysfsRoot.c_str(), 1);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    ::unsetenv("TARVIK_SYSFS_ROOT");
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return std::nullopt;
    }
    ProgramRun run;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
        if (n > 0)
            run.output.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(pipeFds[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

TEST(Xds100Program, PrintsTheListingAndEndsWithZero)
{
    if (!std::filesystem::exists(ProgramPath()))
        GTEST_SKIP() << "xdslist is not built: " << ProgramPath();
    for (const TreeCase& c : TreeCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto run = RunProgram(c.root(dir));
        ASSERT_TRUE(run.has_value());
        EXPECT_EQ(run->output, c.expected);
        EXPECT_EQ(run->exitCode, 0);
    }
}

}  // namespace
