#pragma once
// Serial port numbers. The program names a port by number n ("COMn", as its
// settings store it); the port map turns the number into a device path or
// the in-process simulator, and the enumeration lists the ports a user can
// pick.
//
// The map is "Config\ports.ini" in the program folder, section [PORTS]:
//   1=/dev/ttyUSB0
//   COM2=/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0
//   3=sim:kel          (the drive simulator in this process, profile "kel")
//   4=TMP\drive.link   (a relative path is taken from the program folder)
// A key is the number, with or without "COM" in front. Keys that are no port
// number and empty values are ignored. A number the map does not name follows
// the default rule (kDefaultPortRanges).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

inline constexpr const char* kPortMapFile = "Config\\ports.ini";
inline constexpr const char* kPortMapSection = "PORTS";
inline constexpr const char* kSimulatorPrefix = "sim:";
// Port numbers the map may name (as many as Windows has).
inline constexpr int kMaxPortNumber = 255;

// The default rule: COMn for n in [firstNumber, firstNumber + count) is the
// device <stem><n - firstNumber>. USB adapters come first, so the default
// port 1 is the first adapter plugged in: COM1-COM10 are /dev/ttyUSB0-9,
// COM11-COM20 /dev/ttyACM0-9 (CDC modems and adapters), COM21-COM30 the
// built-in ports /dev/ttyS0-9. Other numbers have no default device.
struct DefaultPortRange {
    int firstNumber;
    const char* stem;  // device name without its index
    int count;
};
inline constexpr DefaultPortRange kDefaultPortRanges[] = {
    {1, "ttyUSB", 10},
    {11, "ttyACM", 10},
    {21, "ttyS", 10},
};

enum class PortKind {
    None,       // the number has no device (not a port number, or unmapped and outside the default rule)
    Device,     // a device path (also a pseudo-terminal or a symlink to one)
    Simulator,  // the in-process simulator
};

struct PortTarget {
    PortKind kind = PortKind::None;
    std::string device;   // Device: the path
    std::string profile;  // Simulator: the text after "sim:" (may be empty)
    bool mapped = false;  // named by the map, not by the default rule

    // "/dev/ttyUSB0", "sim:kel", "" for None.
    std::string Describe() const;
};

// Where the machine's devices are; tests point these at a folder of their own.
struct DeviceFolders {
    std::string dev = "/dev";
    std::string sysClassTty = "/sys/class/tty";
};

class PortMap {
public:
    // An empty map: every number follows the default rule.
    PortMap() = default;

    // Reads the map of the program folder (kPortMapFile). A missing file is
    // an empty map. Read afresh on every call, so an edit applies to the next
    // open.
    static PortMap Load();
    // Reads a map from the given program path or absolute path.
    static PortMap LoadFrom(const std::string& file);

    // Maps one number; a value as it would stand in the file ("sim:x", a
    // path). An empty value removes the number's entry. False when the number
    // is outside 1..kMaxPortNumber.
    bool Set(int number, std::string_view value);

    PortTarget Resolve(int number) const;
    // The numbers the map names, in order, with their targets.
    const std::map<int, PortTarget>& Entries() const { return entries_; }

    const DeviceFolders& Folders() const { return folders_; }
    void SetFolders(DeviceFolders folders) { folders_ = std::move(folders); }

private:
    std::map<int, PortTarget> entries_;
    DeviceFolders folders_;
};

// The default device of a number, or "" when the rule gives none.
std::string DefaultPortDevice(int number, const DeviceFolders& folders = {});
// The number the default rule gives a device name ("ttyUSB3" is 4), if any.
std::optional<int> DefaultPortNumber(std::string_view deviceName);
// The port number a map key or a list label stands for: "3", "COM3",
// "com3", "COM3 (/dev/ttyUSB2)". Empty when it names none in 1..kMaxPortNumber.
std::optional<int> ParsePortNumber(std::string_view text);

struct PortInfo {
    int number = 0;
    PortTarget target;
    std::string label;  // "COM1 (/dev/ttyUSB0)", "COM3 (sim:kel)"
};

std::string PortLabel(int number, const PortTarget& target);

// The ports a user can pick, by number:
// - every number the map names to the simulator, or to a path that exists
//   as a character device;
// - every serial port of the machine the default rule numbers: ttyUSB*,
//   ttyACM* and ttyS* entries of sysClassTty with a "device" link (a ttyS*
//   also needs a UART behind it: its "type" is not 0) whose node exists in
//   the dev folder; except where the map gives the number to another target
//   or already lists the same device under its own number.
std::vector<PortInfo> EnumeratePorts(const PortMap& map);

}  // namespace win
