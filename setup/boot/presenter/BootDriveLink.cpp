#include "setup/boot/presenter/BootDriveLink.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"

namespace boot {

namespace {

constexpr int kDrive = 0;

}  // namespace

int CoreBootDriveLink::Open(const DriveLinkSettings& settings)
{
    g_Drives.SetSize(1);
    NvDriveInfo* record = g_Drives.GetAt(kDrive);
    if (record != nullptr) {
        record->m_Port = settings.port;
        record->m_CommProtocol = settings.protocol;
        record->m_CommConnection = settings.connection;
        record->m_BaudRate = settings.baud;
        record->m_Node = settings.node;
    }
    return NvTarvikInfo::OpenDrive(kDrive);
}

int CoreBootDriveLink::Close()
{
    return NvTarvikInfo::CloseDrive(kDrive);
}

int CoreBootDriveLink::ReadVar(const std::string& name, std::string& value)
{
    return NvTarvikInfo::ReadVar(kDrive, name, value, true);
}

int CoreBootDriveLink::WriteVar(const std::string& name, const std::string& value)
{
    return NvTarvikInfo::WriteVar(kDrive, name, value, true);
}

int CoreBootDriveLink::ReadTableIntoTmp(const std::string& remoteName, const std::string& localName)
{
    return NvTarvikInfo::ReadTabIntoTmp(kDrive, remoteName, localName, true);
}

int CoreBootDriveLink::WriteTable(const std::string& localDir, const std::string& localName,
                                  const std::string& remoteName)
{
    return NvTarvikInfo::WriteTab(kDrive, localDir, localName, remoteName);
}

int CoreBootDriveLink::WriteRegisterFile(const std::string& path)
{
    return NvTarvikInfo::WriteRegisterFile(kDrive, path);
}

int CoreBootDriveLink::ParamReadMode()
{
    const NvDriveInfo* record = g_Drives.GetAt(kDrive);
    return record != nullptr ? record->m_ParamReadMode : 0;
}

}  // namespace boot
