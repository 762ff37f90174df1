#include "platform/win/ports.h"

#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/profile.h"
#include "platform/win/text.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool IsCharacterDevice(const std::string& path)
{
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

// The same device under another spelling (a by-id symlink, "//dev/x") must
// compare equal.
std::string Canonical(const std::string& path)
{
    std::error_code ec;
    fs::path real = fs::canonical(path, ec);
    return ec ? path : real.string();
}

// A few bytes of a sysfs attribute; empty when it cannot be read.
std::string ReadAttribute(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[64];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return n > 0 ? Trim(std::string_view(buffer, static_cast<size_t>(n))) : std::string();
}

std::optional<PortTarget> TargetFromValue(std::string_view value)
{
    std::string text = Trim(value);
    if (text.empty())
        return std::nullopt;
    PortTarget target;
    target.mapped = true;
    std::string_view prefix = kSimulatorPrefix;
    if (StartsWithNoCase(text, prefix)) {
        target.kind = PortKind::Simulator;
        target.profile = Trim(std::string_view(text).substr(prefix.size()));
        return target;
    }
    target.kind = PortKind::Device;
    target.device = text.front() == '/' ? text : ResolvePath(text);
    return target;
}

// "ttyUSB3" -> its range and index 3.
std::optional<int> DefaultNumberOf(std::string_view name)
{
    for (const DefaultPortRange& range : kDefaultPortRanges) {
        std::string_view stem = range.stem;
        if (name.size() <= stem.size() || name.substr(0, stem.size()) != stem)
            continue;
        std::string_view digits = name.substr(stem.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (digits.size() > 1 && digits.front() == '0')
            continue;  // "ttyS01" is no device name the kernel gives
        std::optional<uint32_t> index = ParseUnsigned(digits);
        if (index && *index < static_cast<uint32_t>(range.count))
            return range.firstNumber + static_cast<int>(*index);
    }
    return std::nullopt;
}

bool IsSerialPortOfMachine(const std::string& sysEntry, std::string_view name)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(sysEntry + "/device", ec)))
        return false;  // virtual terminals and the like have no device
    if (name.substr(0, 4) == "ttyS" && name.size() > 4 && name[4] >= '0' && name[4] <= '9') {
        // The 8250 driver registers ports with no UART behind them; their
        // type is 0 (unknown).
        if (ReadAttribute(sysEntry + "/type") == "0")
            return false;
    }
    return true;
}

}  // namespace

std::string PortTarget::Describe() const
{
    switch (kind) {
    case PortKind::Device: return device;
    case PortKind::Simulator: return std::string(kSimulatorPrefix) + profile;
    case PortKind::None: break;
    }
    return {};
}

PortMap PortMap::Load()
{
    return LoadFrom(kPortMapFile);
}

PortMap PortMap::LoadFrom(const std::string& file)
{
    PortMap map;
    for (const std::string& key : GetPrivateProfileKeys(kPortMapSection, file)) {
        std::optional<int> number = ParsePortNumber(key);
        if (!number || map.entries_.count(*number) != 0)
            continue;  // the first line of a number wins, as for any key
        std::string value = GetPrivateProfileString(kPortMapSection, key.c_str(), "", file);
        if (std::optional<PortTarget> target = TargetFromValue(value))
            map.entries_[*number] = std::move(*target);
    }
    return map;
}

bool PortMap::Set(int number, std::string_view value)
{
    if (number < 1 || number > kMaxPortNumber)
        return false;
    if (std::optional<PortTarget> target = TargetFromValue(value))
        entries_[number] = std::move(*target);
    else
        entries_.erase(number);
    return true;
}

PortTarget PortMap::Resolve(int number) const
{
    if (auto it = entries_.find(number); it != entries_.end())
        return it->second;
    PortTarget target;
    target.device = DefaultPortDevice(number, folders_);
    if (!target.device.empty())
        target.kind = PortKind::Device;
    return target;
}

std::string DefaultPortDevice(int number, const DeviceFolders& folders)
{
    for (const DefaultPortRange& range : kDefaultPortRanges)
        if (number >= range.firstNumber && number < range.firstNumber + range.count)
            return JoinPath(folders.dev, std::string(range.stem) + FormatInt(number - range.firstNumber));
    return {};
}

std::optional<int> DefaultPortNumber(std::string_view deviceName)
{
    return DefaultNumberOf(deviceName);
}

std::optional<int> ParsePortNumber(std::string_view text)
{
    std::string trimmed = Trim(text);
    std::string_view rest = trimmed;
    if (StartsWithNoCase(rest, "COM"))
        rest.remove_prefix(3);
    size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 9)
        return std::nullopt;
    // A list label goes on with " (device)"; anything else is not a port.
    std::string_view after = rest.substr(digits);
    if (!after.empty()) {
        std::string label = Trim(after);
        if (!IsBlank(after.front()) || label.empty() || label.front() != '(')
            return std::nullopt;
    }
    std::optional<int32_t> number = ParseInt(rest.substr(0, digits));
    if (!number || *number < 1 || *number > kMaxPortNumber)
        return std::nullopt;
    return *number;
}

std::string PortLabel(int number, const PortTarget& target)
{
    std::string label = "COM" + FormatInt(number);
    std::string what = target.Describe();
    if (!what.empty())
        label += " (" + what + ")";
    return label;
}

std::vector<PortInfo> EnumeratePorts(const PortMap& map)
{
    std::vector<PortInfo> ports;
    std::set<std::string> listed;
    auto add = [&ports](int number, const PortTarget& target) {
        ports.push_back(PortInfo{number, target, PortLabel(number, target)});
    };

    for (const auto& [number, target] : map.Entries()) {
        if (target.kind == PortKind::Simulator) {
            add(number, target);
        } else if (target.kind == PortKind::Device && IsCharacterDevice(target.device)) {
            add(number, target);
            listed.insert(Canonical(target.device));
        }
    }

    const DeviceFolders& folders = map.Folders();
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folders.sysClassTty, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    for (const std::string& name : names) {
        std::optional<int> number = DefaultNumberOf(name);
        if (!number || map.Entries().count(*number) != 0)
            continue;
        if (!IsSerialPortOfMachine(JoinPath(folders.sysClassTty, name), name))
            continue;
        PortTarget target;
        target.kind = PortKind::Device;
        target.device = JoinPath(folders.dev, name);
        if (!Exists(target.device) || listed.count(Canonical(target.device)) != 0)
            continue;
        add(*number, target);
    }

    std::sort(ports.begin(), ports.end(), [](const PortInfo& a, const PortInfo& b) { return a.number < b.number; });
    return ports;
}

}  // namespace win
