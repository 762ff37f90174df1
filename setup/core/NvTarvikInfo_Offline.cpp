#include "platform/win/locks.h"
#include "platform/win/messagebox.h"
#include "setup/core/CoreServices.h"
#include "setup/core/DescriptorFileSet.h"
#include "setup/core/FamilyCapabilities.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/DescriptorMessages.h"
#include "setup/core/TextTables.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/DriveArray.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/NvDriveInfo.h"

#include <string>
#include <vector>

namespace {

constexpr int kOfflineMode = 1;

std::string Language()
{
    return NvTarvikInfo::GetMmiSettings().Language;
}

// The descriptors of the drive's version folder, without values; a failed
// load says what failed.
void LoadOfflineDescriptors(int index)
{
    DescriptorLoadResult result;
    if (!NvTarvikInfo::ReloadDrive(index, false, false, &result))
        win::MessageBox(g_hMainWnd.load(), DescriptorLoadMessage(result), "Error", win::MB_OK | win::MB_ICONERROR);
    else if (result.HasDamagedFile())
        win::MessageBox(g_hMainWnd.load(), DescriptorDamageMessage(result), "Error",
                        win::MB_OK | win::MB_ICONEXCLAMATION);
}

void ClearOfflineDescriptors(NvDriveInfo& drive)
{
    win::CriticalSection::Guard guard(g_ReloadLock);
    g_Reloading = 1;
    drive.m_VersionFolder.clear();
    drive.ClearItems();
    g_Reloading = 0;
}

}  // namespace

int NvTarvikInfo::SelectDeviceOffline(int /*flag*/)
{
    ShellServices* shell = GetShellServices();
    // A drive of a live or starting connection is not replaced under it.
    if (!shell || g_ConnStatus.load() != kDisconnected)
        return 0;
    ShellServices::DeviceChoice initial;
    if (const NvDriveInfo* current = g_Drives.GetCurrent()) {
        initial.versionFolder = current->m_VersionFolder;
        initial.driveKind = current->m_DriveKind;
        initial.family = current->m_Family;
    }
    const std::optional<ShellServices::DeviceChoice> choice = shell->SelectDevice(initial);
    if (!choice)
        return 0;
    if (const std::optional<OfflineSerialDefaults> defaults = GetOfflineSerialDefaults(choice->family)) {
        win::CriticalSection::Guard guard(g_SettingsLock);
        g_ComSettings.CommProtocol = defaults->commProtocol;
        g_ComSettings.CommConnection = defaults->commConnection;
        g_ComSettings.MaxAxis = defaults->maxAxis;
        g_ComSettings.ActiveAxis = defaults->activeAxis;
        g_ComSettings.Speed = defaults->speed;
    }
    OpenOfflineDevice(choice->versionFolder, choice->driveKind, choice->family);
    g_ConnStatus = kDisconnected;
    Notify(APPN_CONNECTION, 0);
    return 1;
}

int NvTarvikInfo::OpenOfflineDevice(const std::string& folder, int kind, int family)
{
    g_Drives.SetSize(1);
    g_Drives.SetCurrentIndex(0);
    SetupOfflineDrive(0, folder, kOfflineMode, family, kind);
    return 0;
}

void NvTarvikInfo::SetupOfflineDrive(int index, const std::string& folder, int mode, int family, int kind)
{
    NvDriveInfo* drive = g_Drives.GetAt(index);
    if (!drive)
        return;
    if (DriveDataServices* data = GetDriveDataServices())
        data->SetAccessLevel(index, 0);
    else
        drive->m_AccessLevel = 0;
    if (!(drive = g_Drives.GetAt(index)))
        return;
    drive->m_Hardware.Reset();
    if (folder.empty() || mode != kOfflineMode)
        return;

    if (!IsDriveFamily(family))
        family = FamilyNone;
    const bool mc = IsMcDriveFamily(family);
    // The folder that is checked is the folder that is loaded ("V06.02" is
    // read from 0602), and its number gives the read mode.
    const std::string versionFolder = OfflineVersionFolder(family, folder);
    drive->m_Family = family;
    ApplyFamilyCapabilities(*drive, GetFamilyCapabilities(family, VersionFolderNumber(versionFolder)));
    if (mc) {
        drive->m_DriveKind = NvDriveInfo::kKindAxis;
        drive->SetMotorKind(0);
    }
    drive->m_SoftwareVersion = OfflineSoftwareVersion(family, folder);

    std::vector<std::string> missing;
    if (!::CheckDescriptorFiles(*drive, versionFolder, Language(), missing)) {
        std::string text;
        for (const std::string& path : missing)
            text += path + "\n";
        win::MessageBox(g_hMainWnd.load(), text, "Error", win::MB_YESNO);
        // Nothing of an earlier descriptor stays to pass for this drive's.
        if ((drive = g_Drives.GetAt(index)))
            ClearOfflineDescriptors(*drive);
        return;
    }
    if (!(drive = g_Drives.GetAt(index)))
        return;
    drive->m_VersionFolder = versionFolder;
    if (mc) {
        drive->m_DriveKind = NvDriveInfo::kKindAxis;
        drive->SetMotorKind(0);
    } else {
        drive->m_DriveKind = kind;
    }
    Notify(APPN_MODELTYPE, family);
    LoadOfflineDescriptors(index);
}
