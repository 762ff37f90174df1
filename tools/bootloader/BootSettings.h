#pragma once
// The tool's settings file, DspSerialBoot.cfg: two lines, the last user file
// and the port (the port combo box's text), each in double quotes:
//   "/home/tech/flash/axis.hex"
//   "2"
// The file the tool creates when there is none holds its folder and an
// unquoted 1. It lives in the user's configuration folder.
#include <string>

namespace bootloader {

inline constexpr const char* kSettingsFolderName = "VeltoBootLoader";
inline constexpr const char* kSettingsFileName = "DspSerialBoot.cfg";

struct BootSettings {
    std::string path;  // the last user file (bytes as the file system has them)
    std::string port;  // the combo box's text
};

// $XDG_CONFIG_HOME/VeltoBootLoader/DspSerialBoot.cfg, or ~/.config/... when
// XDG_CONFIG_HOME is unset, empty or not absolute; the home folder is $HOME,
// else the account's. Without an absolute one of these the file is
// DspSerialBoot.cfg in the tool's own folder (win::ProgramFolder), never in a
// folder other users can write.
std::string DefaultSettingsFile();
// The same rule on given values (null or relative: not there).
std::string SettingsFileFor(const char* xdgConfigHome, const char* home, const char* accountHome,
                            const std::string& toolFolder);

enum class SettingsStatus {
    Read,        // both lines read (a missing second line reads as empty)
    Missing,     // no such file
    Unreadable,  // there, but not a file that can be read
};

struct SettingsLoad {
    SettingsStatus status = SettingsStatus::Missing;
    BootSettings settings;
};

// Both lines as texts without their quotes.
SettingsLoad ReadBootSettings(const std::string& file);

// Writes both lines quoted (CRLF, through a temporary file; the folder is
// created). False with the reason in error when it cannot; a path holding a
// line break cannot be kept in a line and is refused.
bool WriteBootSettings(const std::string& file, const BootSettings& settings, std::string* error = nullptr);
// The first start's file: the tool's folder, then 1 without quotes.
bool CreateBootSettings(const std::string& file, const std::string& toolFolder, std::string* error = nullptr);

// A line's text without its quotes: what stands between the first and the
// last double quote, or the whole line (blanks trimmed) when it has none.
std::string UnquoteSetting(const std::string& line);

}  // namespace bootloader
