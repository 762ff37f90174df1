#include "setup/core/NvTarvikInfo.h"

#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/profile.h"
#include "platform/win/textfile.h"
#include "platform/win/wait.h"
#include "setup/core/Extensions.h"
#include "setup/model/ItemsFile.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/TextTables.h"
#include "setup/model/CGrupo.h"
#include "setup/model/NvDriveInfo.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

std::atomic<int> g_ConnStatus{kDisconnected};
std::atomic<int> g_ConnState{0};
std::atomic<int> g_StopRequested{0};
std::atomic<int> g_Reloading{0};
std::atomic<win::WindowId> g_hMainWnd{0};
std::atomic<win::WindowId> g_hBootWnd{0};
win::Semaphore1 g_ConnLock;
win::CriticalSection g_ReloadLock;

win::CriticalSection g_SettingsLock;
CComSettings g_ComSettings;
CMMISettings g_MmiSettings;
CPassSettings g_PassSettings;
CAccessWords g_AccessWords;
std::vector<std::string> g_BaudRates;

FontDescription g_FontSettings;
std::string g_DebugSourcePath;
std::string g_TaskText;
std::atomic<int> g_ServiceFlags[2] = {0, 0};

namespace {

constexpr const char* kSettingsFile = "Config\\Tarvik.ini";
constexpr const char* kPasswordsFile = "CONFIG\\LIV.SER";
// A baud list never holds more rates; the bound keeps a damaged file from
// making start-up read it without end.
constexpr int kMaxBaudRates = 256;

// A text written and read from more than one thread.
class LockedText {
public:
    std::string Get() const
    {
        std::lock_guard lock(mutex_);
        return text_;
    }
    void Set(const std::string& text)
    {
        std::lock_guard lock(mutex_);
        text_ = text;
    }

private:
    mutable std::mutex mutex_;
    std::string text_;
};

LockedText g_AppDir;
LockedText g_LastFolder;
LockedText g_AccessCode;

std::atomic<ConnectionServices*> g_Services{nullptr};

NvDriveInfo* Drive(int index)
{
    return g_Drives.GetAt(index);
}

std::string SettingsFile()
{
    return NvTarvikInfo::GetFullPath(kSettingsFile);
}

}  // namespace

std::string GetAccessCode()
{
    return g_AccessCode.Get();
}

void SetAccessCode(const std::string& code)
{
    g_AccessCode.Set(code);
}

// ---- Life of the object ---------------------------------------------------------

NvTarvikInfo::NvTarvikInfo()
{
    // Every descriptor load after start-up reads items files through it.
    RegisterDefaultItemsFileReader();
}

NvTarvikInfo::~NvTarvikInfo()
{
    g_StopRequested = 1;
    // A worker waiting for a prompt gets its cancelled answer, so it can end.
    win::CancelPrompts();
    g_ConnLock.AcquirePumping(win::kInfinite);
    g_ConnLock.Release();
    JoinConnectWorker();
    // The worker clears the flag on its way out; the shut-down shows no box.
    g_StopRequested = 1;
    ConnectionServices* services = g_Services.load();
    for (int drive = 0; drive < g_Drives.GetCount(); ++drive) {
        if (services)
            services->CloseDrive(drive);
        else
            CloseDrive(drive);
    }
    StopTaskTicker();
    win::ResumePrompts();
}

void NvTarvikInfo::ResetProcessState()
{
    // A run still going ends first: it uses everything reset below.
    StopConnectWorker();
    ResetTasks();
    ResetTextTables();
    {
        win::CriticalSection::Guard guard(g_SettingsLock);
        g_ComSettings = CComSettings();
        g_MmiSettings = CMMISettings();
        g_PassSettings = CPassSettings();
        g_AccessWords = CAccessWords();
        g_BaudRates.clear();
    }
    g_Drives.SetSize(0);
    g_ConnStatus = kDisconnected;
    g_ConnState = 0;
    g_StopRequested = 0;
    g_BaudTries = 0;
    g_BaudIndex = 0;
    g_Reloading = 0;
    g_hMainWnd = 0;
    g_hBootWnd = 0;
    g_AppDir.Set({});
    g_LastFolder.Set({});
    g_AccessCode.Set({});
    g_FontSettings = FontDescription();
    g_DebugSourcePath.clear();
    g_TaskText.clear();
    g_ServiceFlags[0] = 0;
    g_ServiceFlags[1] = 0;
    g_Services = nullptr;
    g_Extensions.RemoveAll();
    SetPrintService(nullptr);
    SetShellServices(nullptr);
    SetDriveDataServices(nullptr);
}

void NvTarvikInfo::SetConnectionServices(ConnectionServices* services)
{
    g_Services = services;
}

// ---- Settings -------------------------------------------------------------------

int NvTarvikInfo::LoadSettings()
{
    g_AppDir.Set(win::ProgramFolder());
    const std::string file = SettingsFile();
    CMMISettings mmi;
    mmi.Load(file);
    CComSettings com;
    com.Load(file);
    CAccessWords words;
    words.Load(file);
    {
        win::CriticalSection::Guard guard(g_SettingsLock);
        g_MmiSettings = mmi;
        g_ComSettings = com;
        g_AccessWords = words;
        g_PassSettings.m_PasswordLevel2 = words.PasswordLevel2;
        g_PassSettings.m_PasswordLevel1 = words.PasswordLevel1;
    }
    g_LastFolder.Set(mmi.WorkDir);
    LoadBaudList();
    LoadLanguage();
    LoadCommErrorTexts();
    LoadPasswords();
    LoadExtensions();
    g_Drives.SetSize(1);
    g_Drives.SetCurrentIndex(0);
    return 1;
}

int NvTarvikInfo::SaveSettings()
{
    // Other code may have pointed the program elsewhere since start-up.
    g_AppDir.Set(win::ProgramFolder());
    const std::string file = SettingsFile();
    win::CreateParentFolders(file);
    std::vector<win::ProfileChange> changes = GetMmiSettings().Changes();
    for (win::ProfileChange& change : GetComSettings().Changes())
        changes.push_back(std::move(change));
    int reason = 0;
    if (win::WritePrivateProfileStrings(changes, file, &reason))
        return 1;
    win::MessageBox(g_hMainWnd.load(),
                    FillTextFields(LoadResourceString(kStringSettingsNotSaved),
                                   {win::ResolvePath(file), std::strerror(reason ? reason : EIO)}),
                    "", win::MB_OK | win::MB_ICONWARNING);
    return 0;
}

int NvTarvikInfo::LoadBaudList()
{
    const std::string file = SettingsFile();
    std::vector<std::string> rates;
    for (int n = 0; n < kMaxBaudRates; ++n) {
        const std::string section = "COM_SPEED_" + win::FormatInt(n);
        const int32_t rate = win::GetPrivateProfileInt(section.c_str(), "SPEED", 0, file);
        if (rate == 0)
            break;
        rates.push_back(win::FormatInt(rate));
    }
    win::CriticalSection::Guard guard(g_SettingsLock);
    g_BaudRates.insert(g_BaudRates.end(), rates.begin(), rates.end());
    return 1;
}

int NvTarvikInfo::LoadPasswords()
{
    const std::optional<std::string> bytes = win::ReadFileBytes(GetFullPath(kPasswordsFile));
    if (!bytes)
        return 0;
    win::CriticalSection::Guard guard(g_SettingsLock);
    return g_PassSettings.LoadFromArchive(*bytes) ? 1 : 0;
}

bool NvTarvikInfo::ApplyPreferences(CComSettings com, CMMISettings mmi)
{
    com.NormalizeAxes();
    const CComSettings oldCom = GetComSettings();
    const CMMISettings oldMmi = GetMmiSettings();
    ConnectionServices* services = g_Services.load();

    bool comAccepted = true;
    if (com.SerialSettingsDiffer(oldCom)) {
        if (!com.IsSpeedNumber()) {
            // No connection could start with it: keep the link and the
            // settings that work, and say why nothing changed.
            comAccepted = false;
            win::MessageBox(g_hMainWnd.load(), LoadResourceString(kStringSpeedNotNumber), "",
                            win::MB_OK | win::MB_ICONWARNING);
        } else if (g_ConnStatus.load() == kConnected) {
            if (services)
                services->Disconnect();
            else
                Disconnect();
            SetComSettings(com);
            if (services)
                services->ConnectWithSettings();
            else
                ConnectWithSettings();
        } else {
            SetComSettings(com);
        }
    }

    if (mmi.Language != oldMmi.Language) {
        {
            win::CriticalSection::Guard guard(g_SettingsLock);
            g_MmiSettings.Language = mmi.Language;
        }
        win::MessageBox(g_hMainWnd.load(), LoadResourceString(kStringLanguageAtNextStart), "",
                        win::MB_OK | win::MB_ICONINFORMATION);
    }
    if (mmi.ViewUpperLevelParAndVars != oldMmi.ViewUpperLevelParAndVars) {
        {
            win::CriticalSection::Guard guard(g_SettingsLock);
            g_MmiSettings.ViewUpperLevelParAndVars = mmi.ViewUpperLevelParAndVars;
        }
        if (services)
            services->Notify(APPN_UPDATEVIEWS, 0);
        else
            Notify(APPN_UPDATEVIEWS, 0);
    }
    if (mmi.WorkDir != oldMmi.WorkDir) {
        {
            win::CriticalSection::Guard guard(g_SettingsLock);
            g_MmiSettings.WorkDir = mmi.WorkDir;
        }
        g_LastFolder.Set(mmi.WorkDir);
    }

    if (comAccepted)
        SetComSettings(com);
    SetMmiSettings(mmi);
    return comAccepted;
}

CComSettings NvTarvikInfo::GetComSettings()
{
    win::CriticalSection::Guard guard(g_SettingsLock);
    return g_ComSettings;
}

void NvTarvikInfo::SetComSettings(const CComSettings& settings)
{
    win::CriticalSection::Guard guard(g_SettingsLock);
    g_ComSettings = settings;
}

CMMISettings NvTarvikInfo::GetMmiSettings()
{
    win::CriticalSection::Guard guard(g_SettingsLock);
    return g_MmiSettings;
}

void NvTarvikInfo::SetMmiSettings(const CMMISettings& settings)
{
    win::CriticalSection::Guard guard(g_SettingsLock);
    g_MmiSettings = settings;
}

CAccessWords NvTarvikInfo::GetAccessWords()
{
    win::CriticalSection::Guard guard(g_SettingsLock);
    return g_AccessWords;
}

// ---- Paths, folders and waiting ---------------------------------------------------

std::string NvTarvikInfo::GetFullPath(const std::string& relative)
{
    std::string folder = g_AppDir.Get();
    if (folder.empty())
        folder = win::ProgramFolder();
    return win::ResolvePathIn(folder, relative);
}

std::string NvTarvikInfo::GetAppDirectory()
{
    return g_AppDir.Get();
}

std::string NvTarvikInfo::GetLastFolder()
{
    return g_LastFolder.Get();
}

void NvTarvikInfo::SetLastFolder(const std::string& folder)
{
    g_LastFolder.Set(folder);
}

void NvTarvikInfo::SetLastFolderFromPath(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    if (separator != std::string::npos) {
        g_LastFolder.Set(path.substr(0, separator + 1));
        return;
    }
    const bool hasDrive = path.size() >= 2 && path[1] == ':' &&
                          ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    g_LastFolder.Set(hasDrive ? path.substr(0, 2) : std::string());
}

void NvTarvikInfo::WaitPumping(uint32_t ms)
{
    win::WaitPumping(ms);
}

// ---- Drives, connection status and settings in force --------------------------------

int NvTarvikInfo::GetCurrentDrive()
{
    return g_Drives.GetCurrentIndex();
}

win::WindowId NvTarvikInfo::GetMainWindow()
{
    return g_hMainWnd.load();
}

void NvTarvikInfo::SetMainWindow(win::WindowId window)
{
    g_hMainWnd = window;
}

CGroupList* NvTarvikInfo::GetGroups(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record ? &record->m_Groups : nullptr;
}

CCommandList* NvTarvikInfo::GetCommands(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record ? &record->m_Commands : nullptr;
}

int NvTarvikInfo::GetAccessLevel(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record ? record->m_AccessLevel : 0;
}

int NvTarvikInfo::GetDriveKind(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record ? record->m_DriveKind : NvDriveInfo::kKindNone;
}

int NvTarvikInfo::IsAsynchronousMotor(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record && record->IsAsynchronousMotor() ? 1 : 0;
}

std::string NvTarvikInfo::GetSoftwareVersion(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record ? record->m_SoftwareVersion : std::string();
}

int NvTarvikInfo::GetJP15Class(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record ? record->GetJP15Class() : 1;
}

CHardware* NvTarvikInfo::GetHardware(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record ? &record->m_Hardware : nullptr;
}

std::string NvTarvikInfo::GetHardwareReference(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record ? record->m_Hardware.GetReference() : std::string();
}

float NvTarvikInfo::GetRatedCurrent(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record ? record->m_Hardware.GetRatedCurrent(IsAsynchronousMotor(drive)) : 0.0f;
}

void NvTarvikInfo::SetHardwareInfoText(int drive, const std::string& text)
{
    if (NvDriveInfo* record = Drive(drive))
        record->m_Hardware.SetInfoText(text);
}

std::string NvTarvikInfo::GetHardwareInfoText(int drive)
{
    NvDriveInfo* record = Drive(drive);
    if (!record || !record->m_Groups.FindAnyItem("RV7"))
        return {};
    return record->m_Hardware.GetInfoText();
}

CMotorList* NvTarvikInfo::GetMotors(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record ? &record->m_Motors : nullptr;
}

int NvTarvikInfo::HasMotorsOfKind(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record && record->m_Motors.GetCount(IsAsynchronousMotor(drive)) != 0 ? 1 : 0;
}

CErrorGroupList* NvTarvikInfo::GetErrorGroups(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record ? &record->m_ErrorGroups : nullptr;
}

CGrupoMensajes* NvTarvikInfo::GetWarningTexts(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record ? &record->m_WarningTexts : nullptr;
}

CListaGruposMensajes* NvTarvikInfo::GetDriveTexts(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record ? &record->m_DriveTexts : nullptr;
}

NvMicroAddressList* NvTarvikInfo::GetFirmwareSymbols(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record ? &record->m_FirmwareSymbols : nullptr;
}

NvMicroAddressList* NvTarvikInfo::GetBootSymbols(int drive)
{
    NvDriveInfo* record = Drive(drive);
    return record ? &record->m_BootSymbols : nullptr;
}

int NvTarvikInfo::GetConnectionStatus()
{
    return g_ConnStatus.load();
}

void NvTarvikInfo::SetConnectionStatus(int status)
{
    g_ConnStatus = status;
}

int NvTarvikInfo::GetActiveAxis()
{
    return GetComSettings().ActiveAxis;
}

int NvTarvikInfo::GetMaxAxis()
{
    return GetComSettings().MaxAxis;
}

int NvTarvikInfo::GetViewUpperLevel()
{
    return GetMmiSettings().ViewUpperLevelParAndVars;
}

int NvTarvikInfo::GetZoomSettings()
{
    return GetMmiSettings().ZoomSettings;
}

int NvTarvikInfo::GetOscInitMode()
{
    return GetMmiSettings().OscInitMode;
}

int NvTarvikInfo::GetBootType()
{
    return GetMmiSettings().BootType;
}
