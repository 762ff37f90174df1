#include "sim/drive/DriveProfile.h"

#include "platform/win/numbers.h"
#include "platform/win/profile.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"
#include "setup/model/DriveFamily.h"

#include <filesystem>

namespace drivesim {

namespace fs = std::filesystem;

std::optional<serial::SerialSettings> ParseFraming(std::string_view text)
{
    std::string framing = win::AsciiUpper(win::Trim(text));
    if (framing.size() != 3)
        return std::nullopt;
    serial::SerialSettings settings;
    if (framing[0] != '7' && framing[0] != '8')
        return std::nullopt;
    settings.dataBits = framing[0] - '0';
    switch (framing[1]) {
    case 'N': settings.parity = serial::Parity::None; break;
    case 'E': settings.parity = serial::Parity::Even; break;
    case 'O': settings.parity = serial::Parity::Odd; break;
    default: return std::nullopt;
    }
    if (framing[2] != '1' && framing[2] != '2')
        return std::nullopt;
    settings.stopBits = framing[2] - '0';
    return settings;
}

std::string FramingText(const serial::SerialSettings& settings)
{
    char parity = 'N';
    if (settings.parity == serial::Parity::Even)
        parity = 'E';
    else if (settings.parity == serial::Parity::Odd)
        parity = 'O';
    else if (settings.parity != serial::Parity::None)
        parity = '?';
    return win::FormatInt(settings.dataBits) + parity + win::FormatInt(settings.stopBits);
}

namespace {

// Reads one profile file and remembers the first problem met.
class ProfileReader {
public:
    explicit ProfileReader(std::string path) : path_(std::move(path)) {}

    bool Has(const char* section, const char* key) const
    {
        // A default no value can equal tells a missing key from an empty one.
        static const char* const kMissing = "\x01missing\x01";
        return win::GetPrivateProfileString(section, key, kMissing, path_) != kMissing;
    }

    std::string Text(const char* section, const char* key, const std::string& fallback = "") const
    {
        return win::GetPrivateProfileString(section, key, fallback.c_str(), path_);
    }

    std::vector<std::string> Keys(const char* section) const { return win::GetPrivateProfileKeys(section, path_); }

    template <typename T>
    void Number(const char* section, const char* key, T& target, T lowest, T highest)
    {
        if (!Has(section, key))
            return;
        std::string text = win::Trim(Text(section, key));
        std::optional<int64_t> value = win::ParseInt64(text);
        if (!value || *value < static_cast<int64_t>(lowest) || *value > static_cast<int64_t>(highest)) {
            Fail(section, key,
                 "\"" + text + "\" is not a number from " + win::FormatInt(static_cast<int32_t>(lowest)) + " to " +
                     win::FormatUnsigned(static_cast<uint32_t>(highest)));
            return;
        }
        target = static_cast<T>(*value);
    }

    void Flag(const char* section, const char* key, bool& target)
    {
        int value = target ? 1 : 0;
        Number(section, key, value, 0, 1);
        target = value != 0;
    }

    void Fail(const std::string& section, const std::string& key, const std::string& what)
    {
        if (error_.empty())
            error_ = path_ + ": [" + section + "] " + key + ": " + what;
    }

    const std::string& Error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

// A path from the profile, taken from the profile's folder when relative.
std::string FromProfileFolder(const fs::path& profileFolder, const std::string& text)
{
    fs::path path(text);
    if (path.is_relative())
        path = profileFolder / path;
    return path.lexically_normal().string();
}

}  // namespace

std::optional<DriveProfile> LoadDriveProfile(const std::string& profilePath, std::string* error)
{
    std::error_code ec;
    // The profile functions take relative paths from the program folder.
    const std::string path = fs::absolute(profilePath, ec).lexically_normal().string();
    auto fail = [&](const std::string& what) -> std::optional<DriveProfile> {
        if (error)
            *error = what;
        return std::nullopt;
    };
    if (ec || !fs::is_regular_file(path, ec))
        return fail(path + ": no such profile file");
    const fs::path folder = fs::path(path).parent_path();

    ProfileReader ini(path);
    DriveProfile profile;
    profile.name = fs::path(path).stem().string();

    std::string familyWord = win::Trim(ini.Text("Drive", "Family", "KEL"));
    profile.family = FindDriveFamily(familyWord);
    if (profile.family < 0)
        ini.Fail("Drive", "Family", "\"" + familyWord + "\" is no drive family");
    profile.identification = ini.Text("Drive", "GV2");
    profile.hardwareReference = ini.Text("Drive", "GV9");
    profile.versionDigits = win::Trim(ini.Text("Drive", "GP5"));
    if (profile.identification.empty())
        ini.Fail("Drive", "GV2", "the identification is missing");
    profile.descriptorFolder = win::Trim(ini.Text("Drive", "DescriptorFolder"));
    if (profile.descriptorFolder.empty() && profile.family > 0)
        profile.descriptorFolder = VersionFolderFor(profile.family, profile.versionDigits);
    if (!IsSafeFolderName(profile.descriptorFolder))
        ini.Fail("Drive", "DescriptorFolder", "\"" + profile.descriptorFolder + "\" is no folder below DESCRIP");
    std::string dataFolder = win::Trim(ini.Text("Drive", "DataFolder"));
    if (!dataFolder.empty())
        profile.dataFolder = FromProfileFolder(folder, dataFolder);
    profile.language = win::Trim(ini.Text("Drive", "Language", profile.language));
    ini.Flag("Drive", "PositionTable", profile.positionTable);
    profile.fileTypes = SplitList(ini.Text("Drive", "FileTypes"));
    ini.Number("Drive", "StartTime", profile.startTimeMs, 0, 600000);
    ini.Number("Drive", "State", profile.runningState, 0, 3);

    ini.Number("Link", "Protocol", profile.protocol, 0, 3);
    ini.Number("Link", "Node", profile.node, 0, 254);
    for (const std::string& item : SplitList(ini.Text("Link", "Bauds"))) {
        std::optional<uint32_t> rate = win::ParseUnsigned(item);
        if (!rate || *rate == 0)
            ini.Fail("Link", "Bauds", "\"" + item + "\" is no baud rate");
        else
            profile.bauds.push_back(*rate);
    }
    const bool modbusAscii = profile.protocol == kProtocolModbusAscii;
    std::string framing = ini.Text("Link", "Framing", modbusAscii ? "7E1" : "8N1");
    if (std::optional<serial::SerialSettings> settings = ParseFraming(framing))
        profile.framing = *settings;
    else
        ini.Fail("Link", "Framing", "\"" + framing + "\" is no framing such as 8N1");
    ini.Flag("Link", "Pace", profile.pace);

    if (ini.Has("Access", "Codes")) {
        std::vector<std::string> codes = SplitList(ini.Text("Access", "Codes"));
        if (codes.size() != profile.accessCodes.size())
            ini.Fail("Access", "Codes", "four codes are needed, for the levels 0 to 3");
        else
            std::copy(codes.begin(), codes.end(), profile.accessCodes.begin());
    }
    profile.levelZeroCodes = SplitList(ini.Text("Access", "LevelZeroCodes"));
    ini.Number("Access", "Level", profile.accessLevel, 0, 3);
    ini.Flag("Access", "Enforce", profile.enforceAccess);

    for (const std::string& key : ini.Keys("Values"))
        profile.values.emplace_back(win::Trim(key), ini.Text("Values", key.c_str()));

    for (const std::string& key : ini.Keys("Files")) {
        std::string name = win::Trim(key);
        std::string local = FromProfileFolder(folder, win::Trim(ini.Text("Files", key.c_str())));
        std::optional<std::string> bytes = win::ReadFileBytes(local);
        if (!bytes)
            ini.Fail("Files", name, "cannot read " + local);
        else
            profile.files.push_back(DriveFile{name, std::move(*bytes)});
    }

    for (const std::string& key : ini.Keys("Domains")) {
        std::vector<std::string> fields = SplitList(ini.Text("Domains", key.c_str()));
        std::optional<uint32_t> address = fields.size() == 2 ? win::ParseUnsigned(fields[0], 16) : std::nullopt;
        std::optional<uint32_t> size = fields.size() == 2 ? win::ParseUnsigned(fields[1]) : std::nullopt;
        if (!address || !size)
            ini.Fail("Domains", key, "needs a hexadecimal address and a decimal size");
        else
            profile.domains.push_back(MemoryDomain{win::Trim(key), *address, *size});
    }

    for (const std::string& key : ini.Keys("Memory")) {
        std::optional<uint32_t> address = win::ParseUnsigned(win::Trim(key), 16);
        std::string digits;
        for (char c : ini.Text("Memory", key.c_str()))
            if (!win::IsBlank(c))
                digits += c;
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i + 1 < digits.size(); i += 2) {
            const int high = win::HexDigitValue(digits[i]);
            const int low = win::HexDigitValue(digits[i + 1]);
            if (high < 0 || low < 0)
                break;
            bytes.push_back(static_cast<uint8_t>(high * 16 + low));
        }
        if (!address || digits.empty() || digits.size() % 2 != 0 || bytes.size() * 2 != digits.size() ||
            bytes.size() > kMaxMemoryLineBytes)
            ini.Fail("Memory", key, "needs a hexadecimal address and up to 256 bytes as pairs of hexadecimal digits");
        else
            profile.memory.push_back(MemoryContent{*address, std::move(bytes)});
    }

    for (const std::string& key : ini.Keys("Commands")) {
        std::optional<uint32_t> ms = win::ParseUnsigned(win::Trim(ini.Text("Commands", key.c_str())));
        if (!ms)
            ini.Fail("Commands", key, "needs a run time in milliseconds");
        else
            profile.commandTimes[win::Trim(key)] = *ms;
    }

    for (const std::string& item : SplitList(ini.Text("Errors", "Active"))) {
        std::optional<uint32_t> code = win::ParseUnsigned(item, 16);
        if (!code || *code > 0xFFFF)
            ini.Fail("Errors", "Active", "\"" + item + "\" is no 16-bit hexadecimal code");
        else
            profile.activeErrors.push_back(static_cast<uint16_t>(*code));
    }

    for (const std::string& key : ini.Keys("Faults")) {
        std::string name = win::Trim(key);
        if (!SetFaultSwitch(profile.faults, name, win::Trim(ini.Text("Faults", key.c_str()))))
            ini.Fail("Faults", name, "unknown switch, or a value it does not take");
    }

    for (const std::string& key : ini.Keys("Scope"))
        if (!SetRecorderKey(profile.scope, key, ini.Text("Scope", key.c_str())))
            ini.Fail("Scope", win::Trim(key), "unknown key, or a value it does not take");

    for (const std::string& key : ini.Keys("Inputs"))
        if (!SetInputKey(profile.inputs, key, ini.Text("Inputs", key.c_str())))
            ini.Fail("Inputs", win::Trim(key), "unknown key, or a value it does not take");
    if (std::string problem = InputWiringProblem(profile.inputs); !problem.empty())
        ini.Fail("Inputs", profile.inputs.Wired() ? "Patterns" : "Step", problem);

    if (!ini.Error().empty())
        return fail(ini.Error());
    return profile;
}

std::vector<std::string> BusProfileDrives(const std::string& path)
{
    std::error_code ec;
    const std::string absolute = fs::absolute(path, ec).lexically_normal().string();
    if (ec || !fs::is_regular_file(absolute, ec))
        return {};
    return SplitList(win::GetPrivateProfileString("Bus", "Drives", "", absolute));
}

}  // namespace drivesim
