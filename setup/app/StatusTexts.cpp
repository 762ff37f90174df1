#include "setup/app/StatusTexts.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"

#include <mutex>

namespace {

constexpr int kStatusTable = 2;

std::string Text(int index)
{
    return NvTarvikInfo::GetText(index, kStatusTable);
}

std::string ConnectionText(int status)
{
    switch (status) {
    case kDisconnected:
        return Text(2);
    case kConnected:
        return Text(1);
    case kBootInProgress:
        return Text(11);
    case kConnecting:
        return Text(10);
    default:
        return {};
    }
}

std::string AccessText(int level)
{
    switch (level) {
    case 0:
        return Text(4);
    case 1:
        return Text(5);
    case 2:
        return Text(6);
    case 3:
        return "KORED";
    default:
        return {};
    }
}

std::optional<std::string> ValueTextOf(const CGroupList& groups, const char* mnemonic)
{
    const CParametro* item = groups.FindItem(mnemonic);
    if (!item)
        return std::nullopt;
    return item->GetValueText(true, 0);
}

}  // namespace

StatusTexts ComputeStatusTexts(const StatusInput& in)
{
    StatusTexts out;
    out.connection = in.taskText.empty() ? ConnectionText(in.connectionStatus) : in.taskText;
    out.deviceId = "Device ID: " + std::to_string(static_cast<unsigned>(in.node));
    if (!in.hasDrive) {
        out.softwareVersion = "XX.XX";
        out.motor = "MotorID...";
        out.logic = "...";
        out.hardware = Text(9);
        return out;
    }
    out.accessLevel = AccessText(in.accessLevel);
    switch (in.connectionStatus) {
    case kDisconnected:
        out.softwareVersion = in.softwareVersion;
        out.hardware = Text(9);
        break;
    case kConnected:
        out.softwareVersion = in.identText;
        out.hardware = in.hardwareReference;
        break;
    default:  // booting or connecting: as they were
        out.softwareVersion = in.previousVersion;
        out.hardware = in.previousHardware;
        break;
    }
    if (!in.itemsReadable) {
        out.motor = "MotorID...";
        out.logic = "...";
        return out;
    }
    if (!in.mp1)
        out.motor = Text(9);
    else if (*in.mp1 == "0")
        out.motor = Text(8);
    else
        out.motor = *in.mp1;
    // A value the drive did not give reads "not available", never an empty
    // pane or a label without its value.
    if (in.isMcFamily)
        out.logic = "PLD version: " + (in.hv5Text.empty() ? Text(9) : in.hv5Text);
    else
        out.logic = in.dp142 && !in.dp142->empty() ? *in.dp142 : Text(9);
    return out;
}

StatusInput CurrentStatusInput(const std::string& previousVersion, const std::string& previousHardware)
{
    StatusInput in;
    in.connectionStatus = NvTarvikInfo::GetConnectionStatus();
    in.taskText = g_TaskText;
    in.node = NvTarvikInfo::GetActiveAxis();
    in.previousVersion = previousVersion;
    in.previousHardware = previousHardware;
    const int current = NvTarvikInfo::GetCurrentDrive();
    NvDriveInfo* drive = g_Drives.GetAt(current);
    if (!drive)
        return in;
    in.hasDrive = true;
    in.accessLevel = drive->m_AccessLevel;
    in.softwareVersion = drive->m_SoftwareVersion;
    in.identText = drive->m_IdentText;
    in.hardwareReference = NvTarvikInfo::GetHardwareReference(current);
    in.isMcFamily = drive->m_IsMcFamily;
    in.hv5Text = drive->m_HV5Text;
    CGroupList* groups = NvTarvikInfo::GetGroups(current);
    if (!groups || g_Reloading.load() != 0)
        return in;
    // A reload that starts between the check and here holds the lock: the
    // placeholders then stand until the next refill, the window never waits.
    if (!g_ReloadLock.TryLock())
        return in;
    std::lock_guard<win::CriticalSection> lock(g_ReloadLock, std::adopt_lock);
    if (g_Reloading.load() != 0)
        return in;
    in.itemsReadable = true;
    in.mp1 = ValueTextOf(*groups, "MP1");
    if (!in.isMcFamily)
        in.dp142 = ValueTextOf(*groups, "DP142");
    return in;
}
