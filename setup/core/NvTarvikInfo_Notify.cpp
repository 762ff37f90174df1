#include "platform/win/messagebox.h"
#include "platform/win/window.h"
#include "setup/core/CoreServices.h"
#include "setup/core/FamilyCapabilities.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/TextTables.h"
#include "setup/model/CGrupo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"

#include <atomic>
#include <string>

namespace {

std::atomic<ShellServices*> g_Shell{nullptr};
std::atomic<DriveDataServices*> g_DriveData{nullptr};

constexpr int kErrorViewSlot = 4;     // document template of the error view
constexpr int kOpStatusSlot = 8;      // tool slot of the operation-status window
constexpr int kFirstNotifiedTool = 2; // tool slots 0 and 1 hold no window
constexpr int kBootToolSlot = 11;
constexpr int kReadValue = 0;
constexpr int kReadBoth = 2;
constexpr win::LPARAM kValuesReadByCore = 100;

// The core's own reads and access level, used while no other services are
// installed.
class CoreDriveData final : public DriveDataServices {
public:
    int ReadTab(int drive, const std::string& localDir, const std::string& remoteName,
                const std::string& localName, bool report) override
    {
        return NvTarvikInfo::ReadTab(drive, localDir, remoteName, localName, report);
    }
    int LoadParameterTextFile(int drive, const std::string& path, int which) override
    {
        return NvTarvikInfo::LoadParameterTextFile(drive, path, which);
    }
    void ReadAllParameters(int drive, int which) override { NvTarvikInfo::ReadAllParameters(drive, which); }
    void ReadParameterStream(int drive) override { NvTarvikInfo::ReadParameterStream(drive); }
    int ReadVar(int drive, const std::string& name, std::string& value, bool report) override
    {
        return NvTarvikInfo::ReadVar(drive, name, value, report);
    }
    int RunGC1(int drive) override { return NvTarvikInfo::RunGC1(drive); }
    void SetAccessLevel(int drive, int level) override { NvTarvikInfo::SetAccessLevel(drive, level); }
    std::string Level0AccessCode() override { return NvTarvikInfo::Level0AccessCode(); }
};

CoreDriveData g_CoreDriveData;

DriveDataServices* DriveData()
{
    DriveDataServices* installed = g_DriveData.load();
    return installed ? installed : &g_CoreDriveData;
}

// The current drive, looked up again after every call that may run other
// code (a box, a read that pumps), so no record is kept across a change of
// the array.
NvDriveInfo* Current(int index)
{
    if (g_Drives.GetCurrentIndex() != index)
        return nullptr;
    return g_Drives.GetAt(index);
}

int LowWord(win::LPARAM argument)
{
    return static_cast<int>(static_cast<uint32_t>(argument) & 0xFFFFu);
}

// The high word of the 32-bit argument, sign and all.
int HighWord(win::LPARAM argument)
{
    return static_cast<int32_t>(static_cast<uint32_t>(argument)) >> 16;
}

void PostIfLive(win::WindowId window, uint32_t code, win::LPARAM argument)
{
    // The boot window takes the connection for itself and never hears of it.
    if (window == 0 || window == g_hBootWnd.load() || !win::IsWindow(window))
        return;
    win::PostMessage(window, win::WM_APPNOTIFY, code, argument);
}

void UpdateMainFrameControls()
{
    if (ShellServices* shell = g_Shell.load())
        shell->UpdateMainFrameControls();
}

// GV35, then GV36 only when GV35 was read; a missing GV35 or a failed read
// leaves both option words as they were.
void ReadOptionWords(int index)
{
    DriveDataServices* data = DriveData();
    NvDriveInfo* drive = Current(index);
    if (!data || !drive || !drive->m_Groups.FindAnyItem("GV35"))
        return;
    std::string plc;
    if (data->ReadVar(index, "GV35", plc, true) != 0 || !(drive = Current(index)))
        return;
    drive->m_PlcOptionText = plc;
    drive->m_HasPlcOption = IsOptionInstalled(plc);
    if (!drive->m_Groups.FindAnyItem("GV36"))
        return;
    std::string mc;
    if (data->ReadVar(index, "GV36", mc, true) != 0 || !(drive = Current(index)))
        return;
    drive->m_McOptionText = mc;
    drive->m_HasMcOption = IsOptionInstalled(mc);
}

void OnGV11Done(int index)
{
    if (DriveDataServices* data = DriveData()) {
        const NvDriveInfo* drive = Current(index);
        if (!drive)
            return;
        const std::string code = GetAccessCode();
        const std::string level0 = data->Level0AccessCode();
        ShellServices* shell = g_Shell.load();
        if (code != level0 && drive->m_AccessLevel != 0) {
            // GV11 drops the drive to level 0: send the user's code again.
            if (shell)
                shell->ResendAccessCode(code);
        } else {
            data->SetAccessLevel(index, 0);
        }
    }
    ReadOptionWords(index);
}

void OnRereadParams(int index, win::LPARAM argument)
{
    const NvDriveInfo* drive = Current(index);
    DriveDataServices* data = DriveData();
    if (!drive || !data)
        return;
    switch (drive->m_ParamReadMode) {
    case NvDriveInfo::kReadTable:
        // A table that did not arrive loads nothing: the file left by an
        // earlier upload is not this drive's state.
        if (data->ReadTab(index, NvTarvikInfo::GetFullPath("TMP") + "/", "1.PAR", "TMP.TMP", true) != 0)
            return;
        data->LoadParameterTextFile(index, NvTarvikInfo::GetFullPath("TMP\\TMP.TMP"), LowWord(argument));
        NvTarvikInfo::Notify(APPN_VALUESREAD, kValuesReadByCore);
        break;
    case NvDriveInfo::kReadOneByOne:
        data->ReadAllParameters(index, kReadBoth);
        NvTarvikInfo::Notify(APPN_VALUESREAD, kValuesReadByCore);
        break;
    default:
        break;
    }
}

// GC10 initialised the motor parameters: reread them, then ask whether the
// drive keeps them (GC1) or the values on screen go back to the drive's.
void OnMotorInitialised(int index)
{
    NvTarvikInfo::Notify(APPN_REREADPARAMS, 0);
    const int answer = win::MessageBox(g_hMainWnd.load(), NvTarvikInfo::GetText(kTextSaveInitialisedMotor),
                                       NvTarvikInfo::GetText(kTextParametersCaption), win::MB_YESNO);
    DriveDataServices* data = DriveData();
    const NvDriveInfo* drive = Current(index);
    if (!data || !drive)
        return;
    if (answer == win::IDYES)
        data->RunGC1(index);
    else if (drive->m_ParamReadMode == NvDriveInfo::kReadTable)
        data->LoadParameterTextFile(index, "", kReadValue);
    else if (drive->m_IsMcFamily)
        data->ReadAllParameters(index, kReadValue);
    else
        data->ReadParameterStream(index);
}

void OnShowStatus(int index, win::LPARAM argument)
{
    const NvDriveInfo* drive = Current(index);
    if (!drive)
        return;
    switch (LowWord(argument)) {
    case kErrorViewSlot: {
        const win::WindowId view = drive->GetDocWindow(kErrorViewSlot);
        if (win::IsWindow(view)) {
            win::SendMessage(view, win::WM_APPNOTIFY, APPN_SHOWSTATUS, HighWord(argument));
        } else if (NvTarvikInfo::IsCommandEnabled(index, CC_DOC_4)) {
            if (ShellServices* shell = g_Shell.load())
                shell->OpenView(kErrorViewSlot);
        }
        break;
    }
    case kOpStatusSlot: {
        const win::WindowId window = drive->GetToolWindow(kOpStatusSlot);
        if (win::IsWindow(window))
            win::SendMessage(window, win::WM_APPNOTIFY, APPN_SHOWSTATUS, 0);
        break;
    }
    default:
        break;
    }
}

}  // namespace

void ConnectionServices::Notify(uint32_t code, win::LPARAM argument)
{
    NvTarvikInfo::Notify(code, argument);
}

void NvTarvikInfo::SetShellServices(ShellServices* services)
{
    g_Shell = services;
}

void NvTarvikInfo::SetDriveDataServices(DriveDataServices* services)
{
    g_DriveData = services;
}

ShellServices* NvTarvikInfo::GetShellServices()
{
    return g_Shell.load();
}

DriveDataServices* NvTarvikInfo::GetDriveDataServices()
{
    return DriveData();
}

void NvTarvikInfo::Notify(uint32_t code, win::LPARAM argument)
{
    const win::WindowId mainFrame = g_hMainWnd.load();
    if (mainFrame != 0)
        win::PostMessage(mainFrame, win::WM_APPNOTIFY, code, argument);
    const int index = g_Drives.GetCurrentIndex();
    const NvDriveInfo* drive = g_Drives.GetAt(index);
    if (!drive)
        return;
    for (int slot = 0; slot < NvDriveInfo::kWindowSlots; ++slot)
        PostIfLive(drive->GetDocWindow(slot), code, argument);
    for (int slot = kFirstNotifiedTool; slot < NvDriveInfo::kWindowSlots; ++slot)
        PostIfLive(drive->GetToolWindow(slot), code, argument);
    OnNotify(code, argument);
}

void NvTarvikInfo::OnNotify(uint32_t code, win::LPARAM argument)
{
    const int index = g_Drives.GetCurrentIndex();
    NvDriveInfo* drive = Current(index);
    if (!drive)
        return;
    switch (code) {
    case APPN_CONNECTION:
        drive->m_ConnStatus = g_ConnStatus.load();
        break;
    case APPN_REREADPARAMS:
        OnRereadParams(index, argument);
        break;
    case APPN_COMMANDDONE:
        if (argument == 1)
            OnMotorInitialised(index);
        break;
    case APPN_COMMANDERROR:
        win::MessageBox(g_hMainWnd.load(), GetText(kTextCommandFailed), "Error", win::MB_OK | win::MB_ICONERROR);
        break;
    case APPN_SHOWSTATUS:
        OnShowStatus(index, argument);
        break;
    case APPN_CLOSEOPSTATUS: {
        const win::WindowId window = drive->GetToolWindow(kOpStatusSlot);
        if (win::IsWindow(window))
            win::SendMessage(window, win::WM_CLOSE, 0, 0);
        break;
    }
    case APPN_GV11DONE:
        OnGV11Done(index);
        break;
    case APPN_GC4DONE:
        if (g_ConnStatus.load() == kConnected && drive->m_ParamReadMode == NvDriveInfo::kReadStream) {
            if (DriveDataServices* data = DriveData())
                data->ReadParameterStream(index);
        }
        break;
    default:
        break;
    }
}

void NvTarvikInfo::SetDocWindow(int drive, int slot, win::WindowId window)
{
    NvDriveInfo* record = g_Drives.GetAt(drive);
    if (!record || !record->SetDocWindow(slot, window))
        return;
    UpdateMainFrameControls();
}

void NvTarvikInfo::SetToolWindow(int drive, int slot, win::WindowId window)
{
    if (slot == kBootToolSlot) {
        g_hBootWnd = window;
    } else {
        NvDriveInfo* record = g_Drives.GetAt(drive);
        if (!record || !record->SetToolWindow(slot, window))
            return;
    }
    UpdateMainFrameControls();
}
