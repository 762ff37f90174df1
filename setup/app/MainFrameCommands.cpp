#include "setup/app/MainFrameCommands.h"

#include "platform/win/window.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/NvDriveInfo.h"

#include <initializer_list>

namespace {

bool IsOneOf(int family, std::initializer_list<int> families)
{
    for (int f : families) {
        if (f == family)
            return true;
    }
    return false;
}

// The families whose drive files go item by item.
bool ItemByItemFamily(const CommandContext& c)
{
    return c.isMcFamily || IsOneOf(c.family, {FamilyZAL, FamilyUJZAL, FamilyGRU});
}

CommandState ByClass(const CommandContext& c, int commandClass, std::optional<bool> checked = false)
{
    return {c.isEnabled && c.isEnabled(commandClass), checked};
}

CommandState InDocSlot(const CommandContext& c, int slot, int commandClass)
{
    return ByClass(c, commandClass, c.docLive[static_cast<size_t>(slot)]);
}

CommandState InToolSlot(const CommandContext& c, int slot, int commandClass)
{
    return ByClass(c, commandClass, c.toolLive[static_cast<size_t>(slot)]);
}

CommandState Connect(const CommandContext& c)
{
    if (c.connectionStatus == kBootInProgress)
        return {false, std::nullopt};
    return {true, c.connectionStatus == kConnected || c.connectionStatus == kConnecting};
}

}  // namespace

const std::vector<int>& MainFrameCommandIds()
{
    static const std::vector<int> ids = {
        ID_PREFERENCES,   ID_SIGNAL_GENERATOR,  ID_UPLOAD,           ID_DOWNLOAD,
        ID_ANALOG_OUTPUTS, ID_ACCESS_LEVEL,     ID_PARAMETER_VIEW,   ID_CONNECT,
        ID_VARIABLE_VIEW, ID_SELECT_DEVICE,     ID_ERROR_VIEW,       ID_DIRECT_ACCESS,
        ID_TOGGLE_COMMAND_BAR, ID_HARD_SOFT,    ID_WATCH,            ID_TOGGLE_DRIVE_STATUS_BAR,
        ID_DIGITAL_IO,    ID_OP_STATUS,         ID_PRINT_PARAMETERS, ID_OSCILLOSCOPE,
        ID_DEBUGGER,      ID_MEMORY_VIEW,       ID_BOOT,             ID_TABLE_EDITOR,
        ID_CONFIGURATION, ID_CAM_EDITOR,        ID_PARAMETER_WIZARD, ID_AXIS_ADJUSTMENT,
        ID_MC_FILES_DOWNLOAD, ID_MC_FILES_UPLOAD,
    };
    return ids;
}

int ConfigurationTemplate(int family)
{
    if (IsOneOf(family, {FamilyKEL, FamilyHOP, FamilyWUN}))
        return 11;
    if (IsOneOf(family, {FamilyPUX, FamilyBEX, FamilyPUXi, FamilyBEXi, FamilyPUXiVa}))
        return 7;
    return -1;
}

CommandState EvaluateCommand(int id, const CommandContext& c)
{
    // Without a drive only these stay usable; direct access is enabled but
    // its handler does nothing then.
    if (!c.hasDrive) {
        switch (id) {
        case ID_PREFERENCES:
        case ID_SELECT_DEVICE:
        case ID_DIRECT_ACCESS:
            return {true, false};
        case ID_CONNECT:
            return Connect(c);
        case ID_BOOT:
            return {true, c.bootWindowLive};
        default:
            return {false, false};
        }
    }

    switch (id) {
    case ID_PREFERENCES:
    case ID_ACCESS_LEVEL:
    case ID_DIRECT_ACCESS:
        return {true, false};
    case ID_SIGNAL_GENERATOR:
        return InToolSlot(c, kToolSlotGenerator, CC_GENERATOR);
    case ID_UPLOAD:
    case ID_DOWNLOAD:
    case ID_MC_FILES_DOWNLOAD:
    case ID_MC_FILES_UPLOAD:
        if (ItemByItemFamily(c))
            return ByClass(c, CC_ONLINE);
        if (c.commProtocol == 0 || c.commProtocol == 1)
            return ByClass(c, CC_FILETRANSFER);
        // A Modbus link cannot carry drive files.
        return {false, false};
    case ID_ANALOG_OUTPUTS:
        return InToolSlot(c, kToolSlotAnalogOutputs, CC_DAOUTPUT);
    case ID_PARAMETER_VIEW:
        return InDocSlot(c, 0, CC_DOC_0);
    case ID_CONNECT:
        return Connect(c);
    case ID_VARIABLE_VIEW:
        return InDocSlot(c, 1, CC_DOC_1);
    case ID_SELECT_DEVICE:
        return ByClass(c, CC_OFFLINE);
    case ID_ERROR_VIEW:
        return InDocSlot(c, 4, CC_DOC_4);
    case ID_TOGGLE_COMMAND_BAR:
        return ByClass(c, CC_COMMANDBAR, c.commandBarVisible);
    case ID_HARD_SOFT:
        return ByClass(c, CC_HARDSOFT);
    case ID_WATCH:
        return InToolSlot(c, kToolSlotWatch, CC_WATCH);
    case ID_TOGGLE_DRIVE_STATUS_BAR:
        return ByClass(c, CC_STATUSBAR, c.driveStatusBarVisible);
    case ID_DIGITAL_IO:
        return InToolSlot(c, kToolSlotDigitalIO, CC_DIGITALIO);
    case ID_OP_STATUS:
        return InToolSlot(c, kToolSlotOpStatus, CC_OPSTATUS);
    case ID_PRINT_PARAMETERS:
        return {c.connectionStatus == kDisconnected || c.connectionStatus == kConnected, false};
    case ID_OSCILLOSCOPE:
        return InDocSlot(c, 2, CC_DOC_2);
    case ID_DEBUGGER:
        return InDocSlot(c, 3, CC_DOC_3);
    case ID_MEMORY_VIEW:
        return ByClass(c, CC_DOC_5);
    case ID_BOOT:
        return ByClass(c, CC_DISCONNECTED, c.bootWindowLive);
    case ID_TABLE_EDITOR:
        return InDocSlot(c, 6, CC_DOC_6);
    case ID_CONFIGURATION: {
        const int slot = ConfigurationTemplate(c.family);
        if (slot < 0)
            return {false, false};
        return InDocSlot(c, slot, slot);
    }
    case ID_CAM_EDITOR:
        return InDocSlot(c, 9, CC_DOC_9);
    case ID_PARAMETER_WIZARD:
        return InDocSlot(c, 10, CC_DOC_10);
    case ID_AXIS_ADJUSTMENT:
        return InDocSlot(c, 8, CC_DOC_8);
    default:
        return {false, false};
    }
}

CommandContext CurrentCommandContext(bool commandBarVisible, bool driveStatusBarVisible)
{
    CommandContext c;
    c.connectionStatus = NvTarvikInfo::GetConnectionStatus();
    c.bootWindowLive = win::IsWindow(g_hBootWnd.load());
    c.commandBarVisible = commandBarVisible;
    c.driveStatusBarVisible = driveStatusBarVisible;
    const int current = NvTarvikInfo::GetCurrentDrive();
    const NvDriveInfo* drive = g_Drives.GetAt(current);
    if (!drive)
        return c;
    c.hasDrive = true;
    c.family = drive->m_Family;
    c.isMcFamily = drive->m_IsMcFamily;
    c.commProtocol = drive->m_CommProtocol;
    for (int slot = 0; slot < NvDriveInfo::kWindowSlots; ++slot) {
        c.docLive[static_cast<size_t>(slot)] = win::IsWindow(drive->GetDocWindow(slot));
        c.toolLive[static_cast<size_t>(slot)] = win::IsWindow(drive->GetToolWindow(slot));
    }
    c.isEnabled = [current](int commandClass) { return NvTarvikInfo::IsCommandEnabled(current, commandClass) != 0; };
    return c;
}

int FamilyResourceId(int notifiedFamily, int currentFamily, int versionNumber)
{
    switch (notifiedFamily) {
    case FamilyKEL:
        return versionNumber > 601 ? 128 : 407;
    case FamilyPUX:
    case FamilyPUXi:
        return 402;
    case FamilyWUN:
    case FamilyHOP:
        return 404;
    case FamilyBEX:
    case FamilyBEXi:
        if ((currentFamily == FamilyBEX && versionNumber >= 103) ||
            (currentFamily == FamilyBEXi && versionNumber >= 101))
            return 406;
        return 403;
    case FamilyZAL:
    case FamilyGRU:
    case FamilyUJZAL:
        return 405;
    default:
        return 128;
    }
}

GeneratorKind ChooseGenerator(bool isMcFamily, const std::string& softwareVersion)
{
    if (isMcFamily)
        return GeneratorKind::V5;
    // Compared as text, as the versions are written "Vnn.nn".
    return softwareVersion < std::string("V04.01") ? GeneratorKind::BelowV401 : GeneratorKind::V401;
}
