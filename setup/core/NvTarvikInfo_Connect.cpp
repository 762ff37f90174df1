// The connection run: a worker thread that finds the drive's baud rate,
// identifies the drive, loads its descriptors and values and declares the
// connection, step by step (ConnectState). It holds the connection lock for
// the whole run; disconnecting and the shut-down wait for that lock.
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/DescriptorMessages.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "platform/win/window.h"
#include "setup/core/CoreServices.h"
#include "setup/core/FamilyCapabilities.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/TextTables.h"
#include "setup/model/CComando.h"
#include "setup/model/CGrupo.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/DriveArray.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/Helpers.h"
#include "setup/model/NvDriveInfo.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

std::atomic<int> g_BaudTries{0};
std::atomic<int> g_BaudIndex{0};

namespace {

// The worker's tasks belong to no drive, so the registry never takes one of
// them for a task of a drive with the same text (the parameter-table upload
// of step 5 has its own task with the same text).
constexpr int kWorkerTaskDrive = -1;
// A run never takes more steps than this: the baud scan is bounded by the
// list and every other step runs once, so only answering Retry again and
// again, or a state set from outside, reaches it.
constexpr int kMaxStepRuns = 4096;
// Uploads of the parameter table in one step 5 (the first and the retries).
constexpr int kMaxTableUploads = 64;
// WM_APPNOTIFY code that closes a parameter view opened before connecting.
constexpr win::WPARAM kCloseParameterView = 57602;
constexpr const char* kUnknownFolder = "XXX";
constexpr const char* kUnknownHV5 = "XXX";
// The longest part of a drive's answer quoted in a box.
constexpr size_t kMaxQuotedAnswer = 40;

// The drive access codes by level 0-3; the level-0 code is also the one
// written back to GV7 when the drive holds none of them.
constexpr const char* kAccessCodes[] = {"5817", "6293", "7048", "3961"};

std::mutex g_WorkerMutex;
std::thread g_Worker;
// Set by the worker just before it releases the connection lock: after that
// it only returns, so joining it never waits for a run.
std::atomic<bool> g_WorkerEnded{true};

int ProgressTextOf(int step)
{
    switch (step) {
    case CS_FIND_BAUD: return kStringFindBaudRate;
    case CS_IDENTIFY: return kStringIdentifyDrive;
    case CS_FOLDER: return kStringFindDescriptorFolder;
    case CS_READ_TABLE: return kStringReadParameterTable;
    case CS_LOAD: return kStringLoadDescriptors;
    case CS_MC_OPTION: return kStringReadOptions;
    case CS_HARDWARE: return kStringReadHardware;
    case CS_ACCESS: return kStringReadAccessLevel;
    case CS_HV5: return kStringReadLogicVersion;
    default: return 0;
    }
}

bool IsStep(int state)
{
    return (state >= CS_START && state <= CS_READ_TABLE) || (state >= CS_LOAD && state <= CS_FINISH);
}

// The text id a worker task of the state carries: its progress text (step 2
// writes 50106), or none.
int TaskTextIdOf(int state)
{
    return state == CS_TRY_BAUD ? kStringConnecting : ProgressTextOf(state);
}

bool MainFrameLive()
{
    return win::IsWindow(g_hMainWnd.load());
}

// The boxes of the steps: only over a live main frame, and, unless the box
// is one the step shows whatever the stop flag says, only while no stop was
// asked for.
bool MayShowBox(bool evenWhenStopping = false)
{
    return MainFrameLive() && (evenWhenStopping || g_StopRequested.load() == 0);
}

void ShowBox(const std::string& text, const std::string& caption, uint32_t flags, bool evenWhenStopping = false)
{
    if (MayShowBox(evenWhenStopping))
        win::MessageBox(g_hMainWnd.load(), text, caption, flags);
}

std::vector<std::string> BaudRates()
{
    win::CriticalSection::Guard guard(g_SettingsLock);
    return g_BaudRates;
}

void SetSpeedSetting(const std::string& speed)
{
    win::CriticalSection::Guard guard(g_SettingsLock);
    g_ComSettings.Speed = speed;
}

std::string Language()
{
    return NvTarvikInfo::GetMmiSettings().Language;
}

bool IsClosed(int code)
{
    return code == vcom::kOk || code == vcom::kSilentClose;
}

// A failure that ends the run: the link closed (its own report), status 0.
void EndRunFailed(int drive)
{
    NvTarvikInfo::CloseDrive(drive);
    g_ConnStatus = kDisconnected;
    g_ConnState = CS_END;
}

// Ends the run when the array lost the current drive while the step waited.
NvDriveInfo* CurrentOrEnd(int index)
{
    NvDriveInfo* drive = g_Drives.GetCurrentIndex() == index ? g_Drives.GetAt(index) : nullptr;
    if (!drive) {
        g_ConnStatus = kDisconnected;
        g_ConnState = CS_END;
    }
    return drive;
}

void ShowMissingFiles(const std::vector<std::string>& missing)
{
    std::string text;
    for (const std::string& path : missing)
        text += path + "\n";
    ShowBox(text, "Error", win::MB_YESNO, true);
}

// An option word (GV35, GV36) into the current drive's text and flag: read
// when the drive lists it, else not installed. False when the reported read
// failed or the drive went while it ran; the run then ends.
bool TakeOptionWord(int index, const char* name, std::string NvDriveInfo::*text, bool NvDriveInfo::*installed)
{
    NvDriveInfo* drive = g_Drives.GetAt(index);
    if (!drive)
        return false;
    if (!drive->m_Groups.FindAnyItem(name)) {
        drive->*installed = false;
        return true;
    }
    std::string value;
    if (NvTarvikInfo::ReadVar(index, name, value, true) != vcom::kOk || !(drive = CurrentOrEnd(index)))
        return false;
    drive->*installed = IsOptionInstalled(value);
    drive->*text = drive->*installed ? value : std::string();
    return true;
}

// The chosen name of the version dialog, asked on the user-interface
// thread; none after Cancel, without a shell, and once a stop was asked for.
std::optional<std::string> AskVersionFolder(int kind, const std::string& sought)
{
    if (g_StopRequested.load() != 0)
        return std::nullopt;
    return win::RunPrompt(
        [&]() -> std::optional<std::string> {
            ShellServices* shell = NvTarvikInfo::GetShellServices();
            if (!shell)
                return std::nullopt;
            return shell->SelectVersionFolder(kind, sought);
        },
        std::optional<std::string>{});
}

// Loads the descriptor set under the reload lock and, when asked and the
// load succeeded, the values by the read mode; false when the load failed.
// valuesStopped, when given, tells whether the user stopped the reading of
// the values at one of its failures.
bool LoadDrive(int index, bool readValues, DescriptorLoadResult* outcome, bool* valuesStopped = nullptr)
{
    NvTask task;
    task.m_Drive = index;
    task.m_TextId = kStringReloadDrive;
    task.m_Text = LoadResourceString(kStringReloadDrive);
    uint32_t handle = 0;
    NvTarvikInfo::AddTask(task, &handle);

    DescriptorLoadResult result;
    bool loaded = false;
    {
        win::CriticalSection::Guard guard(g_ReloadLock);
        g_Reloading = 1;
        if (NvDriveInfo* drive = g_Drives.GetAt(index)) {
            result = drive->LoadDescriptor(Language());
            loaded = result.Succeeded();
        }
        g_Reloading = 0;
    }

    const NvDriveInfo* drive = g_Drives.GetAt(index);
    bool whole = true;
    if (loaded && readValues && drive) {
        const bool hasStream = NvTarvikInfo::HasItem(index, "%V30");
        switch (drive->m_ParamReadMode) {
        case NvDriveInfo::kReadStream:
            NvTarvikInfo::LoadParameterTextFile(index, "", 1);
            if (hasStream)
                NvTarvikInfo::ReadParameterStream(index);
            else
                whole = NvTarvikInfo::ReadAllParameters(index, 0);
            break;
        case NvDriveInfo::kReadTable:
            NvTarvikInfo::LoadParameterTextFile(index, "", 2);
            break;
        default:
            if (drive->m_Family == FamilyNEVS) {
                if (hasStream)
                    NvTarvikInfo::ReadParameterStream(index);
                else
                    whole = NvTarvikInfo::ReadAllParameters(index, 0);
            } else {
                whole = NvTarvikInfo::ReadAllParameters(index, 2);
            }
            break;
        }
    }
    if (handle != 0)
        NvTarvikInfo::RemoveTask(handle);
    if (outcome)
        *outcome = result;
    if (valuesStopped)
        *valuesStopped = !whole;
    return loaded;
}

// ---- The steps ---------------------------------------------------------------

void StepStart()
{
    g_BaudTries = 0;
    if (BaudRates().empty()) {
        ShowBox(LoadResourceString(kStringNoBaudList), "Error", win::MB_OK | win::MB_ICONERROR);
        g_ConnState = CS_END;
        return;
    }
    g_ConnStatus = kConnecting;
    g_ConnState = CS_FIND_BAUD;
}

void StepFindBaud(int index)
{
    NvDriveInfo* drive = CurrentOrEnd(index);
    if (!drive)
        return;
    const std::vector<std::string> rates = BaudRates();
    const std::string configured = win::FormatInt(drive->m_BaudRate);
    const auto found = std::find(rates.begin(), rates.end(), configured);
    if (found != rates.end()) {
        g_BaudIndex = static_cast<int>(found - rates.begin());
    } else {
        g_BaudIndex = 0;
        const std::string first = rates.empty() ? std::string() : rates.front();
        SetSpeedSetting(first);
        drive->m_BaudRate = win::LeadingInt(first);
    }
    g_ConnState = CS_TRY_BAUD;
}

void StepTryBaud(int index, uint32_t task)
{
    NvDriveInfo* drive = CurrentOrEnd(index);
    if (!drive)
        return;
    const std::vector<std::string> rates = BaudRates();
    if (rates.empty()) {
        g_ConnStatus = kDisconnected;
        g_ConnState = CS_END;
        return;
    }
    const int count = static_cast<int>(rates.size());
    if (g_BaudIndex.load() < 0 || g_BaudIndex.load() >= count)
        g_BaudIndex = 0;
    const std::string rate = rates[static_cast<size_t>(g_BaudIndex.load())];
    drive->m_BaudRate = static_cast<int>(win::LeadingUnsigned(rate));

    if (NvTarvikInfo::OpenDrive(index) != vcom::kOk) {
        // Nothing was opened; the open has reported.
        g_ConnStatus = kDisconnected;
        g_ConnState = CS_END;
        return;
    }
    if (task != 0) {
        NvTarvikInfo::SetTaskText(task, FillTextFields(LoadResourceString(kStringConnecting),
                                                   {win::FormatInt(drive->m_Node), win::FormatInt(drive->m_BaudRate)}));
    }

    std::string ident;
    if (NvTarvikInfo::ReadVar(index, "GV2", ident, false) == vcom::kOk) {
        SetSpeedSetting(rate);
        if ((drive = CurrentOrEnd(index)))
            drive->m_IdentText = ident;
        if (drive)
            g_ConnState = CS_IDENTIFY;
        return;
    }

    if (g_BaudTries.load() >= count - 1) {
        // Every rate has been tried once, the configured one first.
        ShowBox(LoadResourceString(kStringNoAnswer), "", win::MB_OK);
        g_ConnStatus = kDisconnected;
        g_ConnState = CS_END;
        const int closed = NvTarvikInfo::CloseDrive(index);
        g_Drives.SetCurrentIndex(0);
        if (!IsClosed(closed))
            ShowBox("CerrarDevice error", "", win::MB_OK | win::MB_ICONINFORMATION);
        return;
    }
    g_BaudTries = g_BaudTries.load() + 1;
    g_BaudIndex = g_BaudIndex.load() + 1;
    g_ConnState = CS_TRY_BAUD;
    if (!IsClosed(NvTarvikInfo::CloseDrive(index))) {
        g_ConnStatus = kDisconnected;
        g_ConnState = CS_END;
    }
}

void StepIdentify(int index)
{
    std::string hardware;
    const int code = NvTarvikInfo::ReadVar(index, "GV9", hardware, true);
    if (code != vcom::kOk && code != vcom::kRefusedName) {
        NvTarvikInfo::CloseDrive(index);
        g_Drives.SetCurrentIndex(0);
        g_ConnStatus = kDisconnected;
        g_ConnState = CS_END;
        return;
    }
    NvDriveInfo* drive = CurrentOrEnd(index);
    if (!drive)
        return;
    if (code == vcom::kOk)
        drive->m_Hardware.SetReference(hardware);
    else
        drive->m_Hardware.Reset();
    NvTarvikInfo::SetToolFlags(false, "");

    // A drive without GV9 has no family; nothing of one identified before
    // stays with the record.
    const int family =
        code == vcom::kOk ? NvTarvikInfo::FamilyOfIdentification(hardware, drive->m_IdentText) : FamilyNone;
    drive->m_Family = family;
    ApplyFamilyCapabilities(*drive, GetFamilyCapabilities(family, VersionToNumber(drive->m_IdentText)));
    if (IsMcDriveFamily(family) || family == FamilyZAL || family == FamilyGRU || family == FamilyUJZAL) {
        drive->m_DriveKind = NvDriveInfo::kKindAxis;
        drive->SetMotorKind(0);
        drive->m_ParamReadMode = NvDriveInfo::kReadOneByOne;
    }
    drive->SetVersionString(drive->m_IdentText);
    if (code == vcom::kOk)
        NvTarvikInfo::Notify(APPN_MODELTYPE, family);
    g_ConnState = CS_FOLDER;
}

void StepFolder(int index)
{
    std::string gp5;
    if (NvTarvikInfo::ReadVar(index, "GP5", gp5, true) != vcom::kOk) {
        EndRunFailed(index);
        return;
    }
    NvDriveInfo* drive = CurrentOrEnd(index);
    if (!drive)
        return;
    // Empty when the drive's answer would not be a safe folder name.
    const std::string folder = VersionFolderFor(drive->m_Family, gp5);
    if (!folder.empty() && DirectoryExists(NvTarvikInfo::GetFullPath("DESCRIP\\" + folder))) {
        drive->m_VersionFolder = folder;
    } else {
        drive->m_VersionFolder = kUnknownFolder;
        const bool mc = drive->m_IsMcFamily;
        const std::string sought = folder.empty() ? GetDriveFamilyName(drive->m_Family) + gp5 : folder;
        const std::optional<std::string> chosen = AskVersionFolder(drive->m_DriveKind, sought);
        std::string name;
        if (chosen)
            name = !mc && !chosen->empty() && (*chosen)[0] == 'V' ? VersionToDigits(*chosen) : *chosen;
        if (!chosen || !IsSafeFolderName(name)) {
            EndRunFailed(index);
            return;
        }
        if (!(drive = CurrentOrEnd(index)))
            return;
        drive->m_VersionFolder = name;
    }
    g_ConnState = drive->m_ParamReadMode != NvDriveInfo::kReadOneByOne ? CS_READ_TABLE : CS_LOAD;
}

void StepReadTable(int index)
{
    for (int upload = 0; upload < kMaxTableUploads; ++upload) {
        // A table left by an earlier upload is not this drive's: without a
        // fresh one the load that follows finds none.
        if (NvTarvikInfo::ReadTabIntoTmp(index, "1.PAR", "TMP.TMP", true) == vcom::kOk) {
            g_ConnState = CS_LOAD;
            return;
        }
        // Nobody can answer: go on without the table rather than ask again.
        if (!MayShowBox()) {
            g_ConnState = CS_LOAD;
            return;
        }
        const int answer = win::MessageBox(g_hMainWnd.load(), NvTarvikInfo::GetText(kTextParameterTableQuestion),
                                           NvTarvikInfo::GetText(kTextTransferCaption),
                                           win::MB_ABORTRETRYIGNORE | win::MB_ICONQUESTION);
        if (answer == win::IDRETRY)
            continue;
        if (answer == win::IDIGNORE) {
            g_ConnState = CS_LOAD;
            return;
        }
        break;  // Abort, or the box was cancelled
    }
    if (!IsClosed(NvTarvikInfo::CloseDrive(index)))
        ShowBox("Error", "", win::MB_OK | win::MB_ICONINFORMATION, true);
    g_ConnStatus = kDisconnected;
    g_ConnState = CS_END;
}

void StepLoad(int index)
{
    NvDriveInfo* drive = CurrentOrEnd(index);
    if (!drive)
        return;
    std::vector<std::string> missing;
    if (!NvTarvikInfo::CheckDescriptorFiles(drive->m_VersionFolder, missing)) {
        ShowMissingFiles(missing);
        EndRunFailed(index);
        return;
    }
    DescriptorLoadResult result;
    bool valuesStopped = false;
    if (!LoadDrive(index, true, &result, &valuesStopped)) {
        // A half-read descriptor is not this drive's: it is not connected.
        ShowBox(DescriptorLoadMessage(result), "Error", win::MB_OK | win::MB_ICONERROR);
        EndRunFailed(index);
        return;
    }
    // The user stopped the run at a failed read of the values.
    if (valuesStopped) {
        EndRunFailed(index);
        return;
    }
    // A damaged file is read as far as it goes; the user is told which.
    if (result.HasDamagedFile())
        ShowBox(DescriptorDamageMessage(result), "Error", win::MB_OK | win::MB_ICONEXCLAMATION);
    if (!(drive = CurrentOrEnd(index)))
        return;
    drive->LoadMicroAddressLists(false);
    if (drive->m_Family != FamilyZAL && drive->m_Family != FamilyUJZAL && drive->m_Family != FamilyGRU)
        drive->LoadMicroAddressLists(true);
    drive->m_HasGC4 = drive->m_Commands.FindByMnemonic("GC4") != nullptr;

    if (!TakeOptionWord(index, "GV35", &NvDriveInfo::m_PlcOptionText, &NvDriveInfo::m_HasPlcOption)) {
        EndRunFailed(index);
        return;
    }
    g_ConnState = CS_MC_OPTION;
}

void StepMcOption(int index)
{
    if (!CurrentOrEnd(index))
        return;
    if (!TakeOptionWord(index, "GV36", &NvDriveInfo::m_McOptionText, &NvDriveInfo::m_HasMcOption)) {
        EndRunFailed(index);
        return;
    }
    g_ConnState = CS_HARDWARE;
}

void StepHardware(int index)
{
    NvDriveInfo* drive = CurrentOrEnd(index);
    if (!drive)
        return;
    if (drive->m_Groups.FindAnyItem("RV7")) {
        std::string info;
        if (NvTarvikInfo::ReadVar(index, "RV7", info, true) != vcom::kOk || !(drive = CurrentOrEnd(index))) {
            EndRunFailed(index);
            return;
        }
        drive->m_Hardware.SetInfoText(info);
    }
    g_ConnState = CS_ACCESS;
}

void StepAccess(int index)
{
    NvDriveInfo* drive = CurrentOrEnd(index);
    if (!drive)
        return;
    int level = 0;
    std::string value;
    if (drive->m_Groups.FindAnyItem("GV8")) {
        if (NvTarvikInfo::ReadVar(index, "GV8", value, true) != vcom::kOk) {
            EndRunFailed(index);
            return;
        }
        level = NvTarvikInfo::AccessLevelOfGV8(value);
        if (level < 0) {
            const std::string quoted = value.substr(0, kMaxQuotedAnswer);
            ShowBox(FillTextFields(LoadResourceString(kStringBadAccessLevel), {quoted}), "Error",
                    win::MB_OK | win::MB_ICONERROR);
            EndRunFailed(index);
            return;
        }
    } else {
        if (NvTarvikInfo::ReadVar(index, "GV7", value, true) != vcom::kOk) {
            EndRunFailed(index);
            return;
        }
        level = NvTarvikInfo::AccessLevelOfCode(value);
        if (level < 0) {
            if (NvTarvikInfo::WriteVar(index, "GV7", kAccessCodes[0], true) != vcom::kOk) {
                EndRunFailed(index);
                return;
            }
            level = 0;
        }
    }
    if (!(drive = CurrentOrEnd(index)))
        return;
    drive->m_AccessLevel = level;
    g_ConnState = drive->m_IsMcFamily ? CS_HV5 : CS_FINISH;
}

void StepHV5(int index)
{
    std::string value;
    const bool read = NvTarvikInfo::ReadVar(index, "HV5", value, true) == vcom::kOk;
    NvDriveInfo* drive = CurrentOrEnd(index);
    if (!drive)
        return;
    drive->m_HV5Text = read ? value : kUnknownHV5;
    g_ConnState = CS_FINISH;
}

void StepFinish(int index)
{
    NvDriveInfo* drive = CurrentOrEnd(index);
    if (!drive)
        return;
    std::vector<std::string> missing;
    if (!NvTarvikInfo::CheckDescriptorFiles(drive->m_VersionFolder, missing)) {
        ShowMissingFiles(missing);
        EndRunFailed(index);
        return;
    }
    g_ConnStatus = kConnected;
    NvTarvikInfo::Notify(APPN_UPDATEVIEWS, 0);
    NvTarvikInfo::Notify(APPN_CONNECTION, 0);
    NvTarvikInfo::Notify(APPN_ACCESSLEVEL, 0);
    if (!(drive = CurrentOrEnd(index)))
        return;
    SetAccessCode(NvTarvikInfo::AccessCodeOfLevel(drive->m_IsMcFamily, drive->m_AccessLevel, GetAccessCode()));
    const win::WindowId view = drive->GetDocWindow(0);
    if (win::IsWindow(view) && MainFrameLive() && g_StopRequested.load() == 0)
        win::SendMessage(view, win::WM_APPNOTIFY, kCloseParameterView, 0);
    g_ConnState = CS_END;
}

// The run, with g_ConnLock held by the caller.
void RunSteps()
{
    int previous = g_ConnState.load();
    uint32_t task = 0;
    NvTask prototype;
    prototype.m_Drive = kWorkerTaskDrive;
    for (int runs = 0; g_StopRequested.load() == 0; ++runs) {
        if (runs >= kMaxStepRuns) {
            const int index = g_Drives.GetCurrentIndex();
            if (g_Drives.GetAt(index))
                NvTarvikInfo::CloseDrive(index);
            g_ConnStatus = kDisconnected;
            g_ConnState = CS_END;
            break;
        }
        const int state = g_ConnState.load();
        if (state == CS_END) {
            g_StopRequested = 1;
        } else if (IsStep(state)) {
            if (const int text = ProgressTextOf(state); text != 0 && task != 0)
                NvTarvikInfo::SetTaskText(task, LoadResourceString(text));
            g_ConnState = CS_BUSY;
            NvTarvikInfo::RunConnectState(state, task);
        }
        const int now = g_ConnState.load();
        if (now != previous) {
            if (task != 0)
                NvTarvikInfo::RemoveTask(task);
            task = 0;
            if (now != CS_END) {
                prototype.m_TextId = TaskTextIdOf(now);
                NvTarvikInfo::AddTask(prototype, &task);
            }
            previous = now;
        }
    }
    if (task != 0)
        NvTarvikInfo::RemoveTask(task);
    g_StopRequested = 0;
}

void WorkerMain()
{
    RunSteps();
    g_WorkerEnded = true;
    g_ConnLock.Release();
}

// The current drive a run of these settings uses; -1 when none fits.
int CurrentDriveFor(int maxAxis, int node)
{
    if (maxAxis <= 1)
        return 0;
    if (node < 1 || node > maxAxis)
        return -1;
    return node - 1;
}

}  // namespace

// ---- Searching the identification ------------------------------------------

int NvTarvikInfo::FamilyOfIdentification(const std::string& hardware, const std::string& identification)
{
    const auto has = [](const std::string& text, std::string_view word) {
        return text.find(word) != std::string::npos;
    };
    if (has(hardware, "PUX")) {
        if (!has(hardware, "PUXi"))
            return FamilyPUX;
        return has(hardware, "Va") ? FamilyPUXiVa : FamilyPUXi;
    }
    if (has(hardware, "BEX"))
        return has(hardware, "BEXi") ? FamilyBEXi : FamilyBEX;
    if (has(hardware, "UJ-ZAL"))
        return FamilyUJZAL;
    if (has(hardware, "ZAL"))
        return FamilyZAL;
    if (has(hardware, "GRU"))
        return FamilyGRU;
    if (has(hardware, "NEV-S") || has(identification, "HLox2"))
        return FamilyNEVS;
    if (has(hardware, "WUN"))
        return FamilyWUN;
    if (has(hardware, "HOP"))
        return FamilyHOP;
    return FamilyKEL;
}

int NvTarvikInfo::AccessLevelOfGV8(const std::string& value)
{
    const std::optional<int32_t> number = win::ParseInt(value);
    if (!number || *number < 1 || *number > 4)
        return -1;
    return *number - 1;
}

int NvTarvikInfo::AccessLevelOfCode(const std::string& code)
{
    for (int level = 0; level < 4; ++level)
        if (code == kAccessCodes[level])
            return level;
    return -1;
}

// ---- Starting and ending a run ------------------------------------------------

int NvTarvikInfo::ConnectWithSettings()
{
    const CComSettings com = GetComSettings();
    // A setting no run can use is named with its value, not left to fail
    // without a word.
    if (!com.IsSpeedNumber()) {
        ShowBox(FillTextFields(LoadResourceString(kStringSpeedSetting), {com.Speed.substr(0, kMaxQuotedAnswer)}),
                "Error", win::MB_OK | win::MB_ICONERROR);
        return 0;
    }
    if (com.CommProtocol < 0 || com.CommProtocol > 3) {
        ShowBox(FillTextFields(LoadResourceString(kStringProtocolSetting), {win::FormatInt(com.CommProtocol)}),
                "Error", win::MB_OK | win::MB_ICONERROR);
        return 0;
    }
    const int baud = win::LeadingInt(com.Speed);
    return StartConnect(com.Port, com.CommProtocol, com.CommConnection, baud, com.ActiveAxis) == 0 ? 1 : 0;
}

int NvTarvikInfo::StartConnect(int port, int protocol, int connection, int baud, int node)
{
    const int maxAxis = GetComSettings().MaxAxis;
    const int index = CurrentDriveFor(maxAxis, node);
    if (index < 0 || index >= NvDriveArray::kMaxDrives)
        return -1;
    {
        std::lock_guard lock(g_WorkerMutex);
        if (g_Worker.joinable()) {
            if (!g_WorkerEnded.load())
                return -1;
            g_Worker.join();
        }
    }
    // Taken here for the worker, so whoever waits for the run after this
    // returns finds it taken.
    g_ConnLock.AcquirePumping(win::kInfinite);
    std::lock_guard lock(g_WorkerMutex);
    if (g_Worker.joinable()) {
        // Another start came in while the lock was awaited; its run has
        // ended, since the lock was free.
        g_Worker.join();
    }
    g_Drives.SetSize(std::clamp(maxAxis, 1, NvDriveArray::kMaxDrives));
    g_Drives.SetCurrentIndex(index);
    if (NvDriveInfo* drive = g_Drives.GetAt(index)) {
        drive->m_Port = port;
        drive->m_CommProtocol = protocol;
        drive->m_CommConnection = connection;
        drive->m_BaudRate = baud;
        drive->m_Node = node;
    }
    g_StopRequested = 0;
    g_ConnState = CS_START;
    g_WorkerEnded = false;
    try {
        g_Worker = std::thread(WorkerMain);
    } catch (const std::system_error&) {
        g_WorkerEnded = true;
        g_ConnLock.Release();
        return -1;
    }
    return 0;
}

uint32_t NvTarvikInfo::ConnectThreadProc(void* /*ignored*/)
{
    g_ConnLock.AcquirePumping(win::kInfinite);
    RunSteps();
    g_ConnLock.Release();
    return 0;
}

void NvTarvikInfo::RunConnectState(int state, uint32_t taskHandle)
{
    const int index = g_Drives.GetCurrentIndex();
    if (state != CS_START && !g_Drives.GetAt(index)) {
        g_ConnStatus = kDisconnected;
        g_ConnState = CS_END;
        return;
    }
    switch (state) {
    case CS_START: StepStart(); break;
    case CS_FIND_BAUD: StepFindBaud(index); break;
    case CS_TRY_BAUD: StepTryBaud(index, taskHandle); break;
    case CS_IDENTIFY: StepIdentify(index); break;
    case CS_FOLDER: StepFolder(index); break;
    case CS_READ_TABLE: StepReadTable(index); break;
    case CS_LOAD: StepLoad(index); break;
    case CS_MC_OPTION: StepMcOption(index); break;
    case CS_HARDWARE: StepHardware(index); break;
    case CS_ACCESS: StepAccess(index); break;
    case CS_HV5: StepHV5(index); break;
    case CS_FINISH: StepFinish(index); break;
    default:
        g_ConnStatus = kDisconnected;
        g_ConnState = CS_END;
        break;
    }
}

int NvTarvikInfo::Disconnect()
{
    g_StopRequested = 1;
    // A prompt of the worker gets its cancelled answer, so its step ends now.
    const bool cancelled = !win::PromptsCancelled();
    if (cancelled)
        win::CancelPrompts();
    g_ConnLock.AcquirePumping(win::kInfinite);
    g_ConnLock.Release();
    if (cancelled)
        win::ResumePrompts();
    g_ConnStatus = kDisconnected;
    Notify(APPN_CONNECTION, 0);
    CloseDrive(g_Drives.GetCurrentIndex());
    return 1;
}

bool NvTarvikInfo::ReloadDrive(int drive, bool readValues, bool /*reloadArg*/, DescriptorLoadResult* outcome)
{
    return LoadDrive(drive, readValues, outcome);
}

bool NvTarvikInfo::IsConnectWorkerRunning()
{
    std::lock_guard lock(g_WorkerMutex);
    return g_Worker.joinable();
}

void NvTarvikInfo::JoinConnectWorker()
{
    std::lock_guard lock(g_WorkerMutex);
    if (g_Worker.joinable() && g_WorkerEnded.load())
        g_Worker.join();
}

void NvTarvikInfo::StopConnectWorker()
{
    if (!IsConnectWorkerRunning())
        return;
    g_StopRequested = 1;
    const bool cancelled = !win::PromptsCancelled();
    if (cancelled)
        win::CancelPrompts();
    g_ConnLock.AcquirePumping(win::kInfinite);
    g_ConnLock.Release();
    if (cancelled)
        win::ResumePrompts();
    JoinConnectWorker();
}
