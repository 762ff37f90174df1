// Access levels, the access code in force, the passwords held in memory and
// the two service switches of the firmware-loading dialogs. None of these
// texts is ever formatted into a message or a log.
#include "setup/core/CoreServices.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"

#include <string>

namespace {

// The codes the drives expect for levels 0-3; they are sent as they are.
constexpr const char* kMcFamilyCodes[] = {"5817", "6293", "7048", "3961"};
constexpr const char* kLevelOneCode = "5817";
constexpr const char* kLevelTwoCode = "7048";

constexpr int kHighestLevel = 3;

}  // namespace

void NvTarvikInfo::SetAccessLevel(int drive, int level, const std::string& /*code*/)
{
    NvDriveInfo* record = g_Drives.GetAt(drive);
    // A level outside 0-3 would open items and commands no level grants.
    if (!record || level < 0 || level > kHighestLevel || record->m_AccessLevel == level)
        return;
    record->m_AccessLevel = level;
    SetAccessCode(AccessCodeOfLevel(record->m_IsMcFamily, level, GetAccessCode()));
    Notify(APPN_ACCESSLEVEL, 0);
    if (ShellServices* shell = GetShellServices())
        shell->UpdateMainFrameControls();
}

std::string NvTarvikInfo::AccessCodeOfLevel(bool mcFamily, int level, const std::string& current)
{
    if (level < 0 || level > kHighestLevel)
        return current;
    if (mcFamily)
        return kMcFamilyCodes[level];
    switch (level) {
    case 0:
        return Level0AccessCode();
    case 1:
        return kLevelOneCode;
    case 2:
        return kLevelTwoCode;
    default:
        // These drives have no code of their own for level 3.
        return current;
    }
}

std::string NvTarvikInfo::Level0AccessCode()
{
    return GetAccessWords().Level0Code;
}

void NvTarvikInfo::SetPassword(int level, const std::string& text)
{
    if (level == 0)
        return;
    win::CriticalSection::Guard guard(g_SettingsLock);
    if (level == 1)
        g_PassSettings.m_PasswordLevel1 = text;
    else
        g_PassSettings.m_PasswordLevel2 = text;
}

void NvTarvikInfo::CheckLogicBootCode(const std::string& typed)
{
    g_ServiceFlags[0] = typed == GetAccessWords().LogicBootCode ? 1 : 0;
}

int NvTarvikInfo::IsLogicBootEnabled()
{
    return g_ServiceFlags[0].load();
}

void NvTarvikInfo::CheckServiceWord(const std::string& typed)
{
    g_ServiceFlags[1] = typed == GetAccessWords().ServiceModeWord ? 1 : 0;
}

int NvTarvikInfo::IsServiceMode()
{
    return g_ServiceFlags[1].load();
}
