#include "setup/scope/CoreScopeDrive.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/NvDriveInfo.h"

namespace scope {

int CoreScopeDrive::ReadVar(const std::string& name, std::string& value, bool report)
{
    return NvTarvikInfo::ReadVar(drive_, name, value, report);
}

int CoreScopeDrive::WriteVar(const std::string& name, const std::string& value, bool report)
{
    return NvTarvikInfo::WriteVar(drive_, name, value, report);
}

int CoreScopeDrive::ReadDomain(const std::string& name, std::string& hex, int* length)
{
    return NvTarvikInfo::ReadDomain(drive_, name, hex, length);
}

int CoreScopeDrive::Family()
{
    const NvDriveInfo* record = g_Drives.GetAt(drive_);
    return record && record->m_Family > 0 ? record->m_Family : FamilyKEL;
}

bool CoreScopeDrive::HasChannelWords()
{
    const NvDriveInfo* record = g_Drives.GetAt(drive_);
    return record && record->m_ParamReadMode == NvDriveInfo::kReadStream;
}

std::string CoreScopeDrive::SoftwareVersion()
{
    return NvTarvikInfo::GetSoftwareVersion(drive_);
}

int CoreScopeDrive::JP15Class()
{
    return NvTarvikInfo::GetJP15Class(drive_);
}

int CoreScopeDrive::ConnectionStatus()
{
    return NvTarvikInfo::GetConnectionStatus();
}

const CData* CoreScopeDrive::FindVariable(const std::string& mnemonic)
{
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
    return groups ? groups->FindVariable(mnemonic) : nullptr;
}

std::optional<std::string> CoreScopeDrive::ParameterText(const std::string& mnemonic)
{
    std::string text;
    if (NvTarvikInfo::GetParameterText(drive_, text, mnemonic, 0) != 1)
        return std::nullopt;
    return text;
}

std::string CoreScopeDrive::AxisKindText()
{
    const NvDriveInfo* record = g_Drives.GetAt(drive_);
    return record ? record->GetPP76Text() : std::string();
}

bool CoreScopeDrive::ZoomSettings()
{
    return NvTarvikInfo::GetZoomSettings() != 0;
}

bool CoreScopeDrive::OscInitMode()
{
    return NvTarvikInfo::GetOscInitMode() != 0;
}

}  // namespace scope
