#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/NvDriveInfo.h"

#include <initializer_list>

namespace {

int CurrentFamily()
{
    const NvDriveInfo* current = g_Drives.GetCurrent();
    return current ? current->m_Family : FamilyNone;
}

bool IsOneOf(int family, std::initializer_list<int> families)
{
    for (int f : families) {
        if (f == family)
            return true;
    }
    return false;
}

}  // namespace

int NvTarvikInfo::IsCommandEnabled(int driveIndex, int commandClass)
{
    const int status = g_ConnStatus.load();
    const bool connected = status == kConnected;
    const bool disconnected = status == kDisconnected;
    const bool onlineOrOffline = connected || disconnected;

    switch (commandClass) {
    case CC_DISCONNECTED:
    case CC_OFFLINE:
        return disconnected ? 1 : 0;
    case CC_ONLINE:
        return connected ? 1 : 0;
    default:
        break;
    }

    const NvDriveInfo* drive = g_Drives.GetAt(driveIndex);
    if (!drive)
        return 0;
    // While a reload rebuilds the lists nothing of them is read: the items
    // count as not loaded until it ends.
    const bool reloading = g_Reloading.load() != 0;
    const bool items = !reloading && !drive->m_Groups.IsEmpty();
    const bool commands = !reloading && !drive->m_Commands.IsEmpty();

    bool enabled = false;
    switch (commandClass) {
    case CC_DOC_0:
    case CC_DOC_7:
    case CC_DOC_8:
    case CC_DOC_10:
    case CC_DOC_11:
        enabled = onlineOrOffline && items;
        break;
    case CC_DOC_1:
    case CC_WATCH:
        enabled = connected && items;
        break;
    case CC_DOC_2:
        enabled = onlineOrOffline && drive->m_HasScope && items;
        break;
    case CC_DOC_3:
        enabled = connected && drive->m_HasMcOption;
        break;
    case CC_DOC_4:
        enabled = connected && (drive->m_HasActiveErrors || drive->m_HasErrorMask);
        break;
    case CC_DOC_5:
        enabled = connected && drive->m_HasMemView;
        break;
    case CC_DOC_6:
        enabled = onlineOrOffline && IsOneOf(CurrentFamily(), {FamilyBEX, FamilyBEXi, FamilyHOP, FamilyWUN});
        break;
    case CC_DOC_9:
        enabled = IsOneOf(CurrentFamily(), {FamilyKEL, FamilyWUN, FamilyHOP});
        break;
    case CC_GENERATOR:
    case CC_DAOUTPUT:
        enabled = connected && items && drive->m_AccessLevel >= 1 && drive->m_HasGenerator;
        break;
    case CC_DIRECTACCESS:
        enabled = connected && drive->m_AccessLevel >= 2;
        break;
    case CC_DIGITALIO:
        enabled = connected && drive->m_ToolFlags[0] != 0;
        break;
    case CC_OPSTATUS:
        enabled = connected && drive->m_ToolFlags[2] != 0;
        break;
    case CC_COMMANDBAR:
        enabled = connected && commands;
        break;
    case CC_STATUSBAR:
        enabled = connected && drive->m_ToolFlags[1] != 0;
        break;
    case CC_HARDSOFT:
        enabled = connected && drive->m_HasHardSoft;
        break;
    case CC_FILETRANSFER:
        enabled = connected && drive->m_ParamReadMode != NvDriveInfo::kReadOneByOne;
        break;
    default:
        enabled = status != kBootInProgress && items;
        break;
    }
    return enabled ? 1 : 0;
}
