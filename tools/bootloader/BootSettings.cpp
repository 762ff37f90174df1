#include "tools/bootloader/BootSettings.h"

#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bootloader {

namespace {

bool Absolute(const char* folder)
{
    return folder && folder[0] == '/';
}

bool Write(const std::string& file, const std::string& first, const std::string& second, std::string* error)
{
    auto fail = [error](const char* why) {
        if (error)
            *error = why;
        return false;
    };
    if (first.find_first_of("\r\n") != std::string::npos || second.find_first_of("\r\n") != std::string::npos)
        return fail("a line break cannot be kept in the settings file");
    if (!win::CreateParentFolders(file))
        return fail("its folder cannot be created");
    win::TextWriter writer;
    if (!writer.Open(file))
        return fail("it cannot be written");
    writer.WriteLine(first);
    writer.WriteLine(second);
    if (!writer.Close())
        return fail("it cannot be written");
    return true;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

}  // namespace

std::string SettingsFileFor(const char* xdgConfigHome, const char* home, const char* accountHome,
                            const std::string& toolFolder)
{
    std::string base;
    if (Absolute(xdgConfigHome))
        base = xdgConfigHome;
    else if (Absolute(home))
        base = win::JoinPath(home, ".config");
    else if (Absolute(accountHome))
        base = win::JoinPath(accountHome, ".config");
    else
        return win::JoinPath(toolFolder, kSettingsFileName);
    return win::JoinPath(win::JoinPath(base, kSettingsFolderName), kSettingsFileName);
}

std::string DefaultSettingsFile()
{
    const passwd* account = ::getpwuid(::getuid());
    return SettingsFileFor(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), account ? account->pw_dir : nullptr,
                           win::ProgramFolder());
}

std::string UnquoteSetting(const std::string& line)
{
    const size_t first = line.find('"');
    if (first == std::string::npos)
        return win::Trim(line);
    const size_t last = line.rfind('"');
    if (last == first)
        return line.substr(first + 1);
    return line.substr(first + 1, last - first - 1);
}

SettingsLoad ReadBootSettings(const std::string& file)
{
    SettingsLoad load;
    struct stat st{};
    if (::stat(file.c_str(), &st) != 0) {
        load.status = errno == ENOENT || errno == ENOTDIR ? SettingsStatus::Missing : SettingsStatus::Unreadable;
        return load;
    }
    std::optional<std::vector<std::string>> lines = S_ISREG(st.st_mode) ? win::ReadLines(file) : std::nullopt;
    if (!lines) {
        load.status = SettingsStatus::Unreadable;
        return load;
    }
    load.status = SettingsStatus::Read;
    if (lines->size() > 0)
        load.settings.path = UnquoteSetting((*lines)[0]);
    if (lines->size() > 1)
        load.settings.port = UnquoteSetting((*lines)[1]);
    return load;
}

bool WriteBootSettings(const std::string& file, const BootSettings& settings, std::string* error)
{
    return Write(file, Quoted(settings.path), Quoted(settings.port), error);
}

bool CreateBootSettings(const std::string& file, const std::string& toolFolder, std::string* error)
{
    return Write(file, Quoted(toolFolder), "1", error);
}

}  // namespace bootloader
