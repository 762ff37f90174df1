// The communication wrappers: the only code that calls the drive link
// library. Each returns the library's code unchanged and reports a failure
// in one box; none takes a lock, all run on the caller's thread.
#include "setup/core/NvTarvikInfo.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/LinkCallbacks.h"
#include "platform/vcom/ModbusDriveMap.h"
#include "platform/vcom/VCom.h"
#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/window.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/RegisterFile.h"
#include "setup/core/TextTables.h"
#include "setup/model/CComando.h"
#include "setup/model/CData.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/CVariable.h"
#include "setup/model/NvDriveInfo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kMemoryVariable = "%V28";
// The drive takes the access code as a write of this variable.
constexpr const char* kAccessCodeVariable = "GV7";
constexpr int kMaxRegisterRun = 16;
constexpr int kRegisterFilePause = 10;  // ms after each entry, windows kept alive

// A WriteTab of a file of no known kind gets a text id of its own from this
// range, so two such transfers of one drive are never refused as the same
// task. The language library has no strings there.
constexpr int kUnlistedTransferFirstTextId = 1000000000;
std::atomic<uint32_t> g_UnlistedTransferCount{0};

// The link handle of a drive; 0 (no link) for an index that names no drive,
// so the library answers with its bad-handle code.
int HandleOf(int drive)
{
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    return record ? record->m_Handle : 0;
}

// The one error box of the wrappers: the text, then (withCodeText) the
// code's text from the communication error table appended directly.
void ReportFailure(std::string text, int code, bool withCodeText)
{
    const win::WindowId owner = g_hMainWnd.load();
    if (g_StopRequested.load() != 0 || !win::IsWindow(owner))
        return;
    if (withCodeText && NvTarvikInfo::GetTextTable(0) != nullptr)
        text += NvTarvikInfo::GetText(code, 0);
    win::MessageBox(owner, text, "Error", win::MB_OK | win::MB_ICONINFORMATION);
}

std::string ErrorPrefix(int code)
{
    return "<ERROR " + win::FormatInt(code) + ">";
}

std::string Field(const std::string& text)
{
    return "<" + text + ">";
}

// The item of name and the PP76 word of a motion-controller drive, when the
// exchange of the item's value is scaled by that word (CData's
// ...ByScalingWord): PP76 must hold a number.
struct ScaledItem {
    const CData* item = nullptr;
    int32_t word = 0;
};
std::optional<ScaledItem> ScalingFor(int drive, const std::string& name)
{
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    if (!record || !record->m_IsMcFamily)
        return std::nullopt;
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive);
    if (!groups)
        return std::nullopt;
    const CParametro* pp76 = groups->FindItem("PP76");
    if (!pp76)
        return std::nullopt;
    const std::optional<int32_t> word = win::ScanInt(pp76->GetValueText(true, 0));
    if (!word)
        return std::nullopt;
    const CData* item = groups->FindAnyItem(name);
    if (!item)
        return std::nullopt;
    return ScaledItem{item, *word};
}

struct TransferText {
    const char* extension;
    int textId;
};

// The first extension found anywhere in the name (case-sensitive) names the
// transfer's task. The two lists differ in order and content.
constexpr TransferText kReadTexts[] = {
    {".MOT", kStringReadMotorFile},      {".MCC", kStringReadMotionProgram},
    {".PCD", kStringReadPcdFile},        {".CAM", kStringReadCamTable},
    {".CFG", kStringReadConfiguration},  {".BEX", kStringReadPositioningFile},
    {".CAN", kStringReadCanFile},        {".PAR", kStringReadParameterTable},
    {".PSW", kStringReadPswFile},
};
constexpr TransferText kWriteTexts[] = {
    {".MOT", kStringWriteMotorFile},      {".MCC", kStringWriteMotionProgram},
    {".PCD", kStringWritePcdFile},        {".CAM", kStringWriteCamTable},
    {".CFG", kStringWriteConfiguration},  {".PAR", kStringWriteParameterTable},
    {".BEX", kStringWritePositioningFile}, {".PSW", kStringWritePswFile},
};

template <size_t N>
std::optional<int> TransferTextId(const TransferText (&table)[N], const std::string& name)
{
    for (const TransferText& entry : table)
        if (name.find(entry.extension) != std::string::npos)
            return entry.textId;
    return std::nullopt;
}

// Steps 1, 2 and 5, 6 of a transfer: the progress callback and the task are
// in place while the transfer runs, and removed whatever its outcome.
class TransferScope {
public:
    TransferScope(int drive, int handle, int textId, const std::string& text) : handle_(handle)
    {
        vcom::TransferCallbacks callbacks;
        callbacks.progress = &NvTarvikInfo::TransferProgress;
        vcom::Vexnet_SetCallbacks(handle_, &callbacks);
        NvTask task;
        task.m_Drive = drive;
        task.m_TextId = textId;
        task.m_Text = text;
        NvTarvikInfo::AddTask(task, &task_);
    }
    // The result of removing the callbacks.
    int End()
    {
        const vcom::TransferCallbacks none;
        const int removed = vcom::Vexnet_SetCallbacks(handle_, &none);
        NvTarvikInfo::RemoveTask(task_);
        task_ = 0;
        return removed;
    }

private:
    int handle_;
    uint32_t task_ = 0;
};

}  // namespace

int NvTarvikInfo::OpenDrive(int drive)
{
    NvDriveInfo* record = g_Drives.GetAt(drive);
    if (!record) {
        ReportFailure(ErrorPrefix(vcom::kBadArgument) + "<PORT 0>", vcom::kBadArgument, true);
        return vcom::kBadArgument;
    }
    const int mode = record->m_CommConnection == 2 ? vcom::kModeHalfDuplex : vcom::kModeFullDuplex;
    int code = 0;
    switch (record->m_CommProtocol) {
    case 0:
    case 1:
        code = vcom::DRIVE_Open(record->m_Port, record->m_BaudRate, mode, record->m_Node, &record->m_Handle);
        break;
    case 2:
    case 3: {
        const int flag = record->m_CommProtocol == 2 ? vcom::kModbusRtuFlag : vcom::kModbusAsciiFlag;
        code = vcom::DRIVE_OpenMODBUS(record->m_Port, record->m_BaudRate, mode, flag, record->m_Node,
                                      &record->m_Handle);
        if (code == vcom::kOk) {
            vcom::ModbusCallback callback;
            callback.mapName = &NvTarvikInfo::MapModbusName;
            callback.drive = drive;
            vcom::DRIVE_SetCallback(record->m_Handle, &callback);
        }
        break;
    }
    default:
        return kWrapperFailed;
    }
    if (code != vcom::kOk)
        ReportFailure(ErrorPrefix(code) + "<PORT " + win::FormatInt(record->m_Port) + ">", code, true);
    return code;
}

int NvTarvikInfo::CloseDrive(int drive)
{
    const int code = vcom::VCOM_Close(HandleOf(drive));
    if (code != vcom::kOk && code != vcom::kSilentClose)
        ReportFailure(ErrorPrefix(code), code, true);
    return code;
}

int NvTarvikInfo::ReadVar(int drive, const std::string& name, std::string& value, bool report)
{
    const int code = vcom::VCOM_ReadVar(HandleOf(drive), name.c_str(), value);
    if (code != vcom::kOk && report) {
        ReportFailure(ErrorPrefix(code) + Field(name), code, true);
        return code;
    }
    if (const std::optional<ScaledItem> scaled = ScalingFor(drive, name))
        value = scaled->item->FromDriveByScalingWord(value, scaled->word);
    return code;
}

int NvTarvikInfo::WriteVar(int drive, const std::string& name, const std::string& value, bool report)
{
    if (win::TrimLeft(name).starts_with("MP48"))
        return kRefusedWriteCode;
    const std::optional<ScaledItem> scaled = ScalingFor(drive, name);
    const std::string sent = scaled ? scaled->item->ToDriveByScalingWord(value, scaled->word) : value;
    const int code = vcom::VCOM_WriteVar(HandleOf(drive), name.c_str(), sent.c_str());
    if (code != vcom::kOk && report) {
        // A refused access code is no value out of its limits.
        if (code == vcom::kRefusedValue && win::Trim(name) == kAccessCodeVariable)
            ReportFailure(ErrorPrefix(code) + Field(name) + LoadResourceString(kStringAccessCodeRefused), code, false);
        else
            ReportFailure(ErrorPrefix(code) + Field(name), code, true);
    }
    return code;
}

int NvTarvikInfo::ReadDomain(int drive, const std::string& name, std::string& buffer, int* length)
{
    const int code = vcom::VCOM_ReadDom(HandleOf(drive), name.c_str(), buffer, length);
    if (code != vcom::kOk)
        ReportFailure(ErrorPrefix(code) + Field(name), code, true);
    return code;
}

int NvTarvikInfo::ReadMemory(int drive, const std::string& request, std::string& value)
{
    const int handle = HandleOf(drive);
    int code = vcom::VCOM_WriteVar(handle, kMemoryVariable, request.c_str());
    if (code == vcom::kOk)
        code = vcom::VCOM_ReadVar(handle, kMemoryVariable, value);
    if (code != vcom::kOk)
        ReportFailure(ErrorPrefix(code) + Field(kMemoryVariable), code, true);
    return code;
}

int NvTarvikInfo::WriteChannel(int drive, int channel, const std::string& first, const std::string& second)
{
    if (channel != 0 && channel != 1)
        return vcom::kOk;
    const char* firstName = channel == 0 ? "%V1" : "%V3";
    const char* secondName = channel == 0 ? "%V5" : "%V7";
    const int handle = HandleOf(drive);
    int code = vcom::VCOM_WriteVar(handle, firstName, first.c_str());
    if (code != vcom::kOk) {
        ReportFailure(ErrorPrefix(code) + Field(firstName), code, true);
        return code;
    }
    code = vcom::VCOM_WriteVar(handle, secondName, second.c_str());
    if (code != vcom::kOk)
        ReportFailure(ErrorPrefix(code) + Field(secondName), code, true);
    return code;
}

int NvTarvikInfo::ReadRegisters(int drive, int address, uint16_t* values, int count)
{
    const int code = vcom::DRIVE_ReadMultipleRegisters(HandleOf(drive), address, values, count);
    if (code != vcom::kOk)
        ReportFailure(ErrorPrefix(code) + "<ModbusID " + win::FormatInt(address) + ">", code, false);
    return code;
}

int NvTarvikInfo::WriteRegisters(int drive, int address, const uint16_t* values, int count)
{
    const int code = vcom::DRIVE_WriteMultipleRegisters(HandleOf(drive), address, values, count);
    if (code != vcom::kOk)
        ReportFailure(ErrorPrefix(code) + "<ModbusID " + win::FormatInt(address) + ">", code, false);
    return code;
}

int NvTarvikInfo::ReadTab(int drive, const std::string& localDir, const std::string& remoteName,
                          const std::string& localName, bool report)
{
    const int handle = HandleOf(drive);
    const int textId = TransferTextId(kReadTexts, remoteName).value_or(kStringReadParameterTable);
    TransferScope scope(drive, handle, textId, LoadResourceString(textId));
    const int code = vcom::VCOM_ReadTab(handle, localDir.c_str(), remoteName.c_str(), localName.c_str());
    if (code != vcom::kOk && report)
        ReportFailure(ErrorPrefix(code) + Field(localDir) + Field(remoteName) + Field(localName), code, true);
    const int removed = scope.End();
    return code != vcom::kOk ? code : removed;
}

int NvTarvikInfo::ReadTabIntoTmp(int drive, const std::string& remoteName, const std::string& localName,
                                 bool report)
{
    const std::string local = GetFullPath("TMP\\" + localName);
    win::CreateParentFolders(local);
    std::error_code error;
    std::filesystem::remove(local, error);
    if (error)
        return vcom::kLocalFileError;
    return ReadTab(drive, GetFullPath("TMP") + "/", remoteName, localName, report);
}

int NvTarvikInfo::WriteTab(int drive, const std::string& localDir, const std::string& localName,
                           const std::string& remoteName)
{
    const int handle = HandleOf(drive);
    int textId = 0;
    std::string text;
    if (std::optional<int> listed = TransferTextId(kWriteTexts, localName)) {
        textId = *listed;
        text = LoadResourceString(textId);
    } else {
        textId = kUnlistedTransferFirstTextId + static_cast<int>(g_UnlistedTransferCount.fetch_add(1) % 1000000000u);
    }
    TransferScope scope(drive, handle, textId, text);
    // The drive needs a moment between the task's notice and the first frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int code = vcom::VCOM_WriteTab(handle, localDir.c_str(), localName.c_str(), remoteName.c_str());
    if (code != vcom::kOk)
        ReportFailure(ErrorPrefix(code) + Field(localDir) + Field(localName) + Field(remoteName), code, true);
    const int removed = scope.End();
    return code != vcom::kOk ? code : removed;
}

int NvTarvikInfo::ReadAllTables(int drive, const std::string& localDir, const std::string& baseName,
                                std::vector<std::string>* arrived)
{
    if (arrived)
        arrived->clear();
    std::vector<std::string> extensions;
    GetActiveExtensions(extensions);
    for (const std::string& extension : extensions) {
        const std::string remoteName = "*." + win::Cp1252Upper(extension);
        const std::string localName = baseName + "." + extension;
        if (ReadTab(drive, localDir, remoteName, localName, false) == vcom::kOk && arrived)
            arrived->push_back(localName);
    }
    return 0;
}

int NvTarvikInfo::WriteRegisterFile(int drive, const std::string& path)
{
    std::optional<RegisterFileContent> file = ReadRegisterFile(path);
    if (!file || file->tooMany)
        return kWrapperFailed;
    int result = file->complete ? 0 : kWrapperFailed;
    const std::vector<RegisterFileEntry>& entries = file->entries;

    NvTask prototype;
    prototype.m_Drive = drive;
    prototype.m_TextId = kStringWriteRegisterFile;
    prototype.m_Text = LoadResourceString(kStringWriteRegisterFile);
    prototype.m_Min = 0;
    prototype.m_Max = static_cast<int>(entries.size());
    prototype.m_Pos = 0;
    prototype.m_Step = 1;
    prototype.m_AutoStep = 0;
    uint32_t task = 0;
    AddTask(prototype, &task);

    std::vector<uint16_t> run;
    std::vector<uint16_t> readBack(kMaxRegisterRun);
    int runStart = 0;
    for (size_t n = 0; n < entries.size(); ++n) {
        StepTask(task);
        if (run.empty())
            runStart = entries[n].address;
        run.push_back(entries[n].value);
        const bool last = n + 1 == entries.size();
        const bool continued = !last && entries[n + 1].address == runStart + static_cast<int>(run.size());
        if (static_cast<int>(run.size()) == kMaxRegisterRun || !continued) {
            const int count = static_cast<int>(run.size());
            if (WriteRegisters(drive, runStart, run.data(), count) != vcom::kOk ||
                ReadRegisters(drive, runStart, readBack.data(), count) != vcom::kOk) {
                RemoveTask(task);
                return kWrapperFailed;
            }
            for (int r = 0; r < count; ++r) {
                if (readBack[static_cast<size_t>(r)] != run[static_cast<size_t>(r)]) {
                    result = kWrapperFailed;
                    break;
                }
            }
            run.clear();
        }
        WaitPumping(kRegisterFilePause);
    }
    RemoveTask(task);
    return result;
}

int NvTarvikInfo::TransferProgress(int /*done*/, int /*total*/)
{
    NotifyTasksChanged();
    // A disconnect or shut-down waiting for the connect run does not wait
    // for the rest of a file the run is fetching.
    return g_StopRequested.load() != 0 && g_ConnStatus.load() == kConnecting ? 1 : 0;
}

int NvTarvikInfo::MapModbusName(int drive, const char* name, vcom::ModbusMapEntry* entry)
{
    if (!name || !entry)
        return -1;
    const std::string text = name;
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    for (const vcom::modbus::FixedModbusName& fixed : vcom::modbus::kFixedModbusNames) {
        if (text == fixed.name) {
            entry->dataType = fixed.text ? 1 : 0;
            entry->registers = fixed.registers;
            entry->address = fixed.registerNumber;
            // Signed, unless the descriptor holds the name as an unsigned item.
            const CData* item =
                record && !record->m_Groups.IsEmpty() ? record->m_Groups.FindAnyItem(text) : nullptr;
            entry->isSigned = !item || item->IsSigned();
            return 0;
        }
    }

    if (!record)
        return -1;
    const CData* data = nullptr;
    const CComando* command = nullptr;
    if (!record->m_Groups.IsEmpty())
        data = record->m_Groups.FindAnyItem(text);
    if (!data)
        command = record->m_Commands.FindByMnemonic(text);
    if (!data && !command) {
        // Drive-level variables are named by their mnemonic: the name must
        // be the whole of it, so XV1 never answers for XV10.
        const std::string wanted = win::Cp1252Upper(text);
        for (int n = 0; n < record->m_Variables.GetSize() && !data; ++n)
            if (const CVariable* variable = record->m_Variables.GetAt(n);
                variable && win::Cp1252Upper(variable->GetName()) == wanted)
                data = variable;
    }
    if (!data && !command)
        return -1;

    const CItemRegulador* item = data ? static_cast<const CItemRegulador*>(data) : command;
    std::optional<int32_t> id = win::ScanInt(item->GetIDModbus());
    if (!id || *id < 0 || *id > 65535)
        return -1;
    if (command) {
        entry->dataType = 0;
        entry->registers = 1;
        entry->isSigned = true;
    } else {
        // A one-byte item still takes a whole register.
        entry->dataType = data->GetDataType();
        entry->registers = std::max(1, (data->GetLength() + 1) / 2);
        entry->isSigned = data->IsSigned();
    }
    entry->address = *id + 1;
    return 0;
}
