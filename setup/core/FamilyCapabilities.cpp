#include "setup/core/FamilyCapabilities.h"

#include "setup/model/DriveFamily.h"
#include "setup/model/Helpers.h"
#include "setup/model/NvDriveInfo.h"

namespace {

// The digits of a folder after its family word; empty when nothing follows.
std::string VersionAfter(const std::string& folder, size_t wordLength)
{
    if (folder.size() <= wordLength)
        return {};
    return DigitsToVersion(folder.substr(wordLength));
}

}  // namespace

FamilyCapabilities GetFamilyCapabilities(int family, int32_t versionNumber)
{
    FamilyCapabilities row;
    switch (family) {
    case FamilyPUX:
    case FamilyBEX:
    case FamilyPUXi:
    case FamilyBEXi:
    case FamilyPUXiVa:
        row = {true, false, false, true, false, false, NvDriveInfo::kReadOneByOne};
        break;
    case FamilyZAL:
    case FamilyGRU:
    case FamilyUJZAL:
        row = {false, true, false, false, false, true, NvDriveInfo::kReadOneByOne};
        break;
    case FamilyNEVS:
        row = {false, true, true, true, true, true, NvDriveInfo::kReadOneByOne};
        break;
    default:  // KEL, WUN, HOP and no family
        row = {false, true, true, true, true, true,
               versionNumber <= kTableOnlyVersionLimit ? NvDriveInfo::kReadTable : NvDriveInfo::kReadStream};
        break;
    }
    return row;
}

void ApplyFamilyCapabilities(NvDriveInfo& drive, const FamilyCapabilities& capabilities)
{
    drive.m_IsMcFamily = capabilities.isMcFamily;
    drive.m_HasScope = capabilities.hasScope;
    drive.m_HasHardSoft = capabilities.hasHardSoft;
    drive.m_HasGenerator = capabilities.hasGenerator;
    drive.m_HasMemView = capabilities.hasMemView;
    drive.m_HasErrorMask = capabilities.hasErrorMask;
    drive.m_ParamReadMode = capabilities.paramReadMode;
}

std::optional<OfflineSerialDefaults> GetOfflineSerialDefaults(int family)
{
    switch (family) {
    case FamilyPUX:
    case FamilyBEX:
        return OfflineSerialDefaults{2, 0, 2, 1, "9600"};
    case FamilyPUXi:
    case FamilyBEXi:
    case FamilyPUXiVa:
        return OfflineSerialDefaults{2, 0, 2, 1, "57600"};
    default:
        if (!IsDriveFamily(family))
            return std::nullopt;
        return OfflineSerialDefaults{0, 0, 1, 0, "19200"};
    }
}

std::string OfflineSoftwareVersion(int family, const std::string& folder)
{
    switch (family) {
    case FamilyPUXiVa:
        return VersionAfter(folder, 6);
    case FamilyPUXi:
    case FamilyBEXi:
        return VersionAfter(folder, 4);
    case FamilyPUX:
    case FamilyBEX:
        return VersionAfter(folder, 3);
    default:
        break;
    }
    if (!folder.empty() && folder[0] == 'V')
        return folder;
    switch (family) {
    case FamilyZAL:
    case FamilyGRU:
        return VersionAfter(folder, 3);
    case FamilyUJZAL:
        return VersionAfter(folder, 6);
    case FamilyKEL:
    case FamilyWUN:
    case FamilyHOP:
        return VersionAfter(folder, 0);
    default:  // NEV-S, no family
        return {};
    }
}

std::string OfflineVersionFolder(int family, const std::string& folder)
{
    if (IsMcDriveFamily(family) || folder.empty() || folder[0] != 'V')
        return folder;
    return VersionToDigits(folder);
}

int32_t VersionFolderNumber(const std::string& versionFolder)
{
    return TextToInt(versionFolder, 10);
}

bool IsOptionInstalled(const std::string& optionText)
{
    return optionText.size() >= 7 && optionText.compare(3, 4, "0000") != 0;
}
