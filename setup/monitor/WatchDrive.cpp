#include "setup/monitor/WatchDrive.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"

WatchDriveFacts ReadWatchDriveFacts(int drive)
{
    WatchDriveFacts facts;
    facts.drive = drive;
    facts.maxAxis = NvTarvikInfo::GetMaxAxis();
    facts.activeAxis = NvTarvikInfo::GetActiveAxis();
    facts.accessLevel = NvTarvikInfo::GetAccessLevel(drive);
    facts.driveKind = NvTarvikInfo::GetDriveKind(drive);
    facts.asynchronousMotor = NvTarvikInfo::IsAsynchronousMotor(drive) == 1;
    facts.groups = NvTarvikInfo::GetGroups(drive);
    facts.commands = NvTarvikInfo::GetCommands(drive);
    if (const NvDriveInfo* record = g_Drives.GetAt(drive)) {
        facts.hasMcOption = record->m_HasMcOption;
        facts.hasPlcOption = record->m_HasPlcOption;
        facts.mcOptionText = record->m_McOptionText;
        facts.plcOptionText = record->m_PlcOptionText;
        facts.paramReadMode = record->m_ParamReadMode;
        facts.pp76Text = record->GetPP76Text();
    }
    return facts;
}

int CoreWatchAccess::ReadVar(int drive, const std::string& name, std::string& value, bool report)
{
    return NvTarvikInfo::ReadVar(drive, name, value, report);
}

int CoreWatchAccess::WriteVar(int drive, const std::string& name, const std::string& value, bool report)
{
    return NvTarvikInfo::WriteVar(drive, name, value, report);
}

int CoreWatchAccess::ReadMemory(int drive, const std::string& request, std::string& value)
{
    return NvTarvikInfo::ReadMemory(drive, request, value);
}

int CoreWatchAccess::WriteChannel(int drive, int width, const std::string& address, const std::string& value)
{
    return NvTarvikInfo::WriteChannel(drive, width, address, value);
}

int CoreWatchAccess::OpenAxis(int sheetDrive, int axis)
{
    const NvDriveInfo* sheet = g_Drives.GetAt(sheetDrive);
    NvDriveInfo* other = g_Drives.GetAt(axis - 1);
    if (sheet && other && other != sheet) {
        other->m_Port = sheet->m_Port;
        other->m_CommProtocol = sheet->m_CommProtocol;
        other->m_CommConnection = sheet->m_CommConnection;
        other->m_BaudRate = sheet->m_BaudRate;
        other->m_Node = axis;
    }
    // OpenDrive reports a drive index outside the array.
    return NvTarvikInfo::OpenDrive(axis - 1);
}

int CoreWatchAccess::CloseAxis(int axis)
{
    return NvTarvikInfo::CloseDrive(axis - 1);
}
