#include "setup/boot/rules/BootSettings.h"

#include "platform/win/numbers.h"
#include "platform/win/profile.h"

namespace boot {

namespace {

bool WriteInt(const char* key, int value, const std::string& file)
{
    return win::WritePrivateProfileString(kBootSection, key, win::FormatInt(value).c_str(), file);
}

}  // namespace

BootSettings ReadBootSettings(const std::string& file)
{
    BootSettings s;
    s.port = win::GetPrivateProfileInt(kBootSection, "Port", s.port, file);
    s.baudRate = win::GetPrivateProfileInt(kBootSection, "BaudRate", s.baudRate, file);
    s.saveTab = win::GetPrivateProfileInt(kBootSection, "SaveTab", s.saveTab, file);
    s.writeTab = win::GetPrivateProfileInt(kBootSection, "WriteTab", s.writeTab, file);
    s.writeMot = win::GetPrivateProfileInt(kBootSection, "WriteMot", s.writeMot, file);
    s.versionFolder = win::GetPrivateProfileString(kBootSection, "VersionFolder", "", file);
    s.flashTest = win::GetPrivateProfileInt(kBootSection, "FlashTest", s.flashTest, file);
    s.chkTest = win::GetPrivateProfileInt(kBootSection, "ChkTest", s.chkTest, file);
    return s;
}

bool WriteBootSettings(const BootSettings& s, const std::string& file)
{
    return WriteInt("Port", s.port, file) && WriteInt("BaudRate", s.baudRate, file) &&
           WriteInt("SaveTab", s.saveTab, file) && WriteInt("WriteTab", s.writeTab, file) &&
           WriteInt("WriteMot", s.writeMot, file) &&
           win::WritePrivateProfileString(kBootSection, "VersionFolder", s.versionFolder.c_str(), file);
}

const char* FileToLoadKey(int bootType)
{
    switch (bootType) {
    case kBootTypePuxi:
        return "FileToLoad_PUXi";
    case kBootTypeBexi:
        return "FileToLoad_BEXi";
    default:
        return nullptr;
    }
}

BootPuxSettings ReadBootPuxSettings(const std::string& file, int bootType)
{
    BootPuxSettings s;
    s.versionFolder = win::GetPrivateProfileString(kBootPuxSection, "VersionFolder", "", file);
    s.motorTable = win::GetPrivateProfileString(kBootPuxSection, "MotorTable", "", file);
    s.fileToLoad = win::GetPrivateProfileString(kBootPuxSection, "FileToLoad", "", file);
    if (const char* key = FileToLoadKey(bootType))
        s.fileToLoad = win::GetPrivateProfileString(kBootPuxSection, key, "", file);
    return s;
}

bool WriteBootPuxSettings(const BootPuxSettings& s, const std::string& file, int bootType)
{
    bool written = win::WritePrivateProfileString(kBootPuxSection, "MotorTable", s.motorTable.c_str(), file) &&
                   win::WritePrivateProfileString(kBootPuxSection, "FileToLoad", s.fileToLoad.c_str(), file);
    if (const char* key = FileToLoadKey(bootType))
        written = written && win::WritePrivateProfileString(kBootPuxSection, key, s.fileToLoad.c_str(), file);
    return written;
}

}  // namespace boot
