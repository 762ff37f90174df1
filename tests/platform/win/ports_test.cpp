#include "platform/win/ports.h"

#include "platform/win/paths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::TempDir;
using win::PortKind;
using win::PortMap;
using win::PortTarget;

class ProgramFolderGuard {
public:
    explicit ProgramFolderGuard(const std::string& folder) { win::SetProgramFolder(folder); }
    ~ProgramFolderGuard() { win::SetProgramFolder(""); }
};

TEST(Ports, DefaultRuleNumbersUsbAdaptersFirst)
{
    struct Case {
        int number;
        const char* device;  // "" when the rule gives none
    };
    const Case cases[] = {
        {-1, ""},
        {0, ""},
        {1, "/dev/ttyUSB0"},
        {2, "/dev/ttyUSB1"},
        {10, "/dev/ttyUSB9"},
        {11, "/dev/ttyACM0"},
        {20, "/dev/ttyACM9"},
        {21, "/dev/ttyS0"},
        {30, "/dev/ttyS9"},
        {31, ""},
        {win::kMaxPortNumber, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(win::DefaultPortDevice(c.number), c.device);
        PortTarget target = PortMap().Resolve(c.number);
        EXPECT_EQ(target.kind, *c.device ? PortKind::Device : PortKind::None);
        EXPECT_EQ(target.device, c.device);
        EXPECT_FALSE(target.mapped);
    }
    // The rule read backwards gives every number its device again.
    for (int n = 1; n <= 30; ++n) {
        std::string device = win::DefaultPortDevice(n);
        EXPECT_EQ(win::DefaultPortNumber(device.substr(5)), std::optional<int>(n)) << device;
    }
}

TEST(Ports, DefaultNumbersOfDeviceNames)
{
    struct Case {
        const char* name;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"ttyUSB0", 1}, {"ttyACM3", 14}, {"ttyS9", 30},
        {"ttyUSB10", std::nullopt},  // beyond its range: needs a map entry
        {"ttyS10", std::nullopt},    {"ttyUSB01", std::nullopt}, {"ttyUSB", std::nullopt},
        {"ttySAC0", std::nullopt},   {"ttyAMA0", std::nullopt},  {"tty1", std::nullopt},
        {"ttyUSB-1", std::nullopt},  {"ttyusb0", std::nullopt},  {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win::DefaultPortNumber(c.name), c.number) << c.name;
}

TEST(Ports, PortNumbersFromKeysAndLabels)
{
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"3", 3},
        {" 12 ", 12},
        {"COM3", 3},
        {"com3", 3},
        {"COM255", 255},
        {"COM3 (/dev/ttyUSB2)", 3},
        {"COM7 (sim:kel)", 7},
        {"COM0", std::nullopt},
        {"COM256", std::nullopt},
        {"99999999999", std::nullopt},
        {"COM", std::nullopt},
        {"COMx", std::nullopt},
        {"3x", std::nullopt},
        {"COM3(x)", std::nullopt},
        {"COM3 x", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"LPT1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win::ParsePortNumber(c.text), c.number) << c.text;
}

TEST(Ports, MapFileNamesDevicesAndSimulator)
{
    TempDir home;
    ProgramFolderGuard folder(home.Path());
    home.Write("config/PORTS.INI",
               "; ports of this bench\r\n"
               "[PORTS]\r\n"
               "1=/dev/ttyS0\r\n"
               "COM2=sim:kel\r\n"
               "3 = sim:\r\n"
               "4=TMP\\drive.link\r\n"
               "com5=\"/dev/serial/by-id/usb-adapter\"\r\n"
               "7=SIM: demo \r\n"
               "1=/dev/second-line-of-one\r\n"
               "6=\r\n"
               "abc=/dev/ttyUSB9\r\n"
               "0=/dev/ttyUSB9\r\n"
               "256=/dev/ttyUSB9\r\n"
               "[OTHER]\r\n"
               "8=/dev/ttyUSB9\r\n");

    struct Case {
        int number;
        PortKind kind;
        std::string device;
        std::string profile;
        bool mapped;
    };
    const Case cases[] = {
        {1, PortKind::Device, "/dev/ttyS0", "", true},
        {2, PortKind::Simulator, "", "kel", true},
        {3, PortKind::Simulator, "", "", true},
        {4, PortKind::Device, home / "TMP/drive.link", "", true},  // relative: from the program folder
        {5, PortKind::Device, "/dev/serial/by-id/usb-adapter", "", true},
        {6, PortKind::Device, "/dev/ttyUSB5", "", false},  // empty value: the default holds
        {7, PortKind::Simulator, "", "demo", true},
        {8, PortKind::Device, "/dev/ttyUSB7", "", false},  // another section is no map
        {0, PortKind::None, "", "", false},
        {40, PortKind::None, "", "", false},
    };
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "Load" : "LoadFrom");
        PortMap map = way == 0 ? PortMap::Load() : PortMap::LoadFrom(home / "Config/ports.ini");
        EXPECT_EQ(map.Entries().size(), 6u);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.number);
            PortTarget t = map.Resolve(c.number);
            EXPECT_EQ(t.kind, c.kind);
            EXPECT_EQ(t.device, c.device);
            EXPECT_EQ(t.profile, c.profile);
            EXPECT_EQ(t.mapped, c.mapped);
        }
    }
}

TEST(Ports, MissingMapFileLeavesTheDefaults)
{
    TempDir home;
    ProgramFolderGuard folder(home.Path());
    PortMap map = PortMap::Load();
    EXPECT_TRUE(map.Entries().empty());
    EXPECT_EQ(map.Resolve(1).device, "/dev/ttyUSB0");
}

TEST(Ports, SetChangesOneNumber)
{
    PortMap map;
    EXPECT_TRUE(map.Set(3, "sim:kel"));
    EXPECT_EQ(map.Resolve(3).kind, PortKind::Simulator);
    EXPECT_TRUE(map.Set(3, "/dev/pts/7"));
    EXPECT_EQ(map.Resolve(3).device, "/dev/pts/7");
    EXPECT_TRUE(map.Set(3, "  "));
    EXPECT_EQ(map.Resolve(3).device, "/dev/ttyUSB2");
    EXPECT_FALSE(map.Resolve(3).mapped);
    EXPECT_FALSE(map.Set(0, "/dev/ttyS0"));
    EXPECT_FALSE(map.Set(win::kMaxPortNumber + 1, "/dev/ttyS0"));
    EXPECT_TRUE(map.Entries().empty());
}

TEST(Ports, LabelsNameNumberAndTarget)
{
    PortMap map;
    map.Set(3, "sim:kel");
    map.Set(4, "sim:");
    EXPECT_EQ(win::PortLabel(1, map.Resolve(1)), "COM1 (/dev/ttyUSB0)");
    EXPECT_EQ(win::PortLabel(3, map.Resolve(3)), "COM3 (sim:kel)");
    EXPECT_EQ(win::PortLabel(4, map.Resolve(4)), "COM4 (sim:)");
    EXPECT_EQ(win::PortLabel(40, map.Resolve(40)), "COM40");
    for (int n : {1, 3, 4, 40})
        EXPECT_EQ(win::ParsePortNumber(win::PortLabel(n, map.Resolve(n))), std::optional<int>(n));
}

// A machine in a folder: sysfs entries and device nodes.
class FakeMachine {
public:
    FakeMachine()
    {
        folders_.dev = dir_.MakeFolder("dev");
        folders_.sysClassTty = dir_.MakeFolder("sys");
        dir_.MakeFolder("devices/serial8250");
    }

    // A tty in sysfs; withDevice gives it the "device" link real ports have.
    void Tty(const std::string& name, bool withDevice, bool withNode, const char* type = nullptr)
    {
        dir_.MakeFolder("sys/" + name);
        if (withDevice) {
            std::string link = dir_ / ("sys/" + name + "/device");
            EXPECT_EQ(::symlink((dir_ / "devices/serial8250").c_str(), link.c_str()), 0);
        }
        if (type != nullptr)
            dir_.Write("sys/" + name + "/type", std::string(type) + "\n");
        if (withNode)
            dir_.Write("dev/" + name, "");
    }
    void NodeLinkedTo(const std::string& name, const std::string& target)
    {
        EXPECT_EQ(::symlink(target.c_str(), (dir_ / ("dev/" + name)).c_str()), 0);
    }

    const win::DeviceFolders& Folders() const { return folders_; }
    const TempDir& Dir() const { return dir_; }

private:
    TempDir dir_;
    win::DeviceFolders folders_;
};

TEST(Ports, EnumerationListsRealPortsAndTheMap)
{
    FakeMachine m;
    m.Tty("ttyUSB0", true, true);
    m.Tty("ttyUSB1", true, false);           // unplugged: no node
    m.Tty("ttyUSB2", true, true);            // its number 3 goes to the simulator
    m.Tty("ttyUSB3", false, true);           // no device behind it
    m.Tty("ttyUSB4", true, false);           // the map lists it as COM9
    m.NodeLinkedTo("ttyUSB4", "/dev/null");
    m.Tty("ttyUSB12", true, true);           // no default number
    m.Tty("ttyACM0", true, true);
    m.Tty("ttyS0", true, true, "4");         // a 16550A
    m.Tty("ttyS1", true, true, "0");         // registered, no UART
    m.Tty("ttyS2", true, true);              // driver without a type attribute
    m.Tty("tty1", false, true);              // a virtual terminal
    m.Tty("ttyAMA0", true, true);            // not a kind the rule numbers
    std::string plain = m.Dir().Write("plain-file", "");

    PortMap map;
    map.SetFolders(m.Folders());
    map.Set(3, "sim:kel");
    map.Set(9, m.Folders().dev + "/ttyUSB4");
    map.Set(12, "/dev/tarvik-missing-device");
    map.Set(13, plain);  // not a character device
    map.Set(40, "sim:");

    struct Row {
        int number;
        std::string label;
    };
    const std::string dev = m.Folders().dev;
    const std::vector<Row> expected = {
        {1, "COM1 (" + dev + "/ttyUSB0)"},
        {3, "COM3 (sim:kel)"},
        {9, "COM9 (" + dev + "/ttyUSB4)"},
        {11, "COM11 (" + dev + "/ttyACM0)"},
        {21, "COM21 (" + dev + "/ttyS0)"},
        {23, "COM23 (" + dev + "/ttyS2)"},
        {40, "COM40 (sim:)"},
    };
    std::vector<win::PortInfo> ports = win::EnumeratePorts(map);
    ASSERT_EQ(ports.size(), expected.size());
    for (size_t i = 0; i < ports.size(); ++i) {
        EXPECT_EQ(ports[i].number, expected[i].number);
        EXPECT_EQ(ports[i].label, expected[i].label);
        EXPECT_EQ(win::ParsePortNumber(ports[i].label), std::optional<int>(ports[i].number));
    }
    // Every listed number opens what the list says.
    for (const win::PortInfo& p : ports)
        EXPECT_EQ(map.Resolve(p.number).Describe(), p.target.Describe()) << p.label;
}

TEST(Ports, EnumerationWithoutSysfsListsOnlyTheMap)
{
    PortMap map;
    win::DeviceFolders nowhere;
    nowhere.dev = "/nonexistent/dev";
    nowhere.sysClassTty = "/nonexistent/sys";
    map.SetFolders(nowhere);
    map.Set(2, "sim:kel");
    std::vector<win::PortInfo> ports = win::EnumeratePorts(map);
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].label, "COM2 (sim:kel)");
}

// The machine the tests run on: whatever it has, each entry is consistent.
TEST(Ports, EnumerationOfThisMachineIsConsistent)
{
    PortMap map;
    for (const win::PortInfo& p : win::EnumeratePorts(map)) {
        EXPECT_EQ(win::ParsePortNumber(p.label), std::optional<int>(p.number)) << p.label;
        EXPECT_EQ(map.Resolve(p.number).device, p.target.device) << p.label;
    }
}

}  // namespace
