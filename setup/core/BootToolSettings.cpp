#include "setup/core/BootToolSettings.h"

#include "platform/win/profile.h"
#include "setup/core/NvTarvikInfo.h"

namespace {

std::string ReadSetting(const char* key, const char* defaultPath)
{
    return win::GetPrivateProfileString(kBootToolsSection, key, defaultPath,
                                        NvTarvikInfo::GetFullPath("Config\\Tarvik.ini"));
}

}  // namespace

std::string BootToolPath(const std::string& setting, const std::string& defaultPath)
{
    if (!setting.empty() && setting.front() == '/')
        return setting;
    return NvTarvikInfo::GetFullPath(setting.empty() ? defaultPath : setting);
}

std::string FlashProgrammerPath()
{
    return BootToolPath(ReadSetting(kFlashProgrammerPathKey, kDefaultFlashProgrammerPath),
                        kDefaultFlashProgrammerPath);
}

std::string HexUtilityPath()
{
    return BootToolPath(ReadSetting(kHexUtilityPathKey, kDefaultHexUtilityPath), kDefaultHexUtilityPath);
}

std::string BootToolsFolder()
{
    return NvTarvikInfo::GetFullPath(kBootToolsFolder);
}
