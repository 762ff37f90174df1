#include "setup/app/MainFrameTransfers.h"

#include "platform/win/messagebox.h"
#include "platform/win/textfile.h"
#include "platform/win/wait.h"
#include "setup/ui/AppStrings.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/ui/FileDialogs.h"
#include "setup/app/TransferLines.h"
#include "setup/core/Extensions.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/MotorFileMarkers.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/Helpers.h"
#include "setup/model/NvDriveInfo.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

// Where the file dialogs start: the last folder used, else the work folder;
// a relative one is the program folder's, never the process's working folder.
std::string StartFolder()
{
    for (const std::string& folder : {NvTarvikInfo::GetLastFolder(), NvTarvikInfo::GetMmiSettings().WorkDir}) {
        if (folder.empty())
            continue;
        const std::string full = NvTarvikInfo::GetFullPath(folder);
        std::error_code error;
        if (std::filesystem::is_directory(full, error))
            return full;
    }
    return NvTarvikInfo::GetFullPath(".");
}

constexpr TextRef kTitleParameterFile{4, 0};
constexpr TextRef kTitleDriveFiles{4, 1};
constexpr TextRef kFilesRead{4, 3};
constexpr TextRef kFilesWritten{4, 4};
constexpr TextRef kTransferCaption{5, 17};
constexpr TextRef kNotCopiedToTmp{9, 24};
constexpr int kWriteProgressText = 50110;

constexpr const char* kApplicationTitle = "TarvikSetup";
constexpr const char* kItemFilter = "Parameters(*.par)|*.par|All Files (*.*)|*.*||";
constexpr const char* kProposedName = "1.par";
constexpr uint32_t kDialogFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
constexpr size_t kFilterBufferSize = 500;

// The work files below the program folder.
std::string TmpFolder()
{
    return NvTarvikInfo::GetFullPath("TMP") + "/";
}
std::string TmpFile()
{
    return NvTarvikInfo::GetFullPath("TMP\\TMP.TMP");
}

int Box(const std::string& text, const std::string& caption, uint32_t flags)
{
    return win::MessageBox(g_hMainWnd.load(), text, caption, flags);
}
void InformationBox(TextRef text)
{
    Box(NvTarvikInfo::GetText(text), NvTarvikInfo::GetText(kTransferCaption), win::MB_OK | win::MB_ICONINFORMATION);
}
void BackupBox()
{
    Box(NvTarvikInfo::GetText(kNotCopiedToTmp), "Backup", win::MB_OK | win::MB_ICONINFORMATION);
}
void BadSetBox()
{
    Box("Error", kApplicationTitle, win::MB_OK);
}
void FileBox(int stringId, const std::string& path)
{
    Box(FillTextFields(LoadResourceString(stringId), {path}), NvTarvikInfo::GetText(kTransferCaption),
        win::MB_OK | win::MB_ICONERROR);
}

// The progress task of a transfer that the core shows none for; 0 when
// the registry refused it.
uint32_t AddWriteTask(int drive)
{
    NvTask prototype;
    prototype.m_Drive = drive;
    prototype.m_TextId = kWriteProgressText;
    prototype.m_Text = LoadResourceString(kWriteProgressText);
    uint32_t task = 0;
    NvTarvikInfo::AddTask(prototype, &task);
    return task;
}
void RemoveTask(uint32_t task)
{
    if (task != 0)
        NvTarvikInfo::RemoveTask(task);
}

bool CanRead(const std::string& path)
{
    win::TextReader reader;
    return reader.Open(path);
}

// The filter of the whole-file dialogs: the listed file kinds the drive has.
std::string DriveFileFilter(const NvDriveInfo& record)
{
    const ExtensionRequest request = {
        record.m_ParamReadMode == NvDriveInfo::kReadStream, record.m_HasMcOption, record.m_HasPlcOption,
        record.m_FileTypeFlag4, record.m_HasMotorFile, record.m_FileTypeFlag6,
    };
    std::vector<char> buffer(kFilterBufferSize, '\0');
    if (!g_Extensions.BuildFilter(buffer.data(), buffer.size(), request))
        return std::string(2, '\0');
    // The text ends at its first double NUL.
    size_t end = 0;
    while (end + 1 < buffer.size() && !(buffer[end] == '\0' && (end == 0 || buffer[end - 1] == '\0')))
        ++end;
    return std::string(buffer.data(), end + 1);
}

// Stores a value written to the drive in its descriptor copy. The item is
// looked up again: a box the write showed may have let a reload run.
void StoreValue(int drive, const std::string& item, const std::string& value, int set)
{
    if (g_Reloading.load() != 0)
        return;
    if (CGroupList* groups = NvTarvikInfo::GetGroups(drive))
        if (CParametro* parameter = groups->FindItem(item))
            parameter->SetValueText(value, false, set);
}

void IdentifyMotors(int drive, const std::string& path)
{
    if (CMotorList* motors = NvTarvikInfo::GetMotors(drive))
        ReadMotorFileMarkers(path, NvTarvikInfo::IsAsynchronousMotor(drive), *motors);
}

// Copies a chosen file, cleaned, into TMP\TMP.TMP. A file that cannot be
// read is reported as such; any other failure is the work folder's.
enum class CopyResult { Copied, Unreadable, NotCopied };
CopyResult CopyToTmp(const std::string& source, const std::string& shownName)
{
    if (!CanRead(source)) {
        FileBox(kStringTransferFileUnreadable, shownName);
        return CopyResult::Unreadable;
    }
    if (!FilterTextFile(source, TmpFile(), ";")) {
        BackupBox();
        return CopyResult::NotCopied;
    }
    return CopyResult::Copied;
}

}  // namespace

bool MainFrameTransfers::TransfersItemByItem(const NvDriveInfo& drive)
{
    return drive.m_IsMcFamily || drive.m_Family == FamilyZAL || drive.m_Family == FamilyUJZAL ||
           drive.m_Family == FamilyGRU;
}

void MainFrameTransfers::OnDownload()
{
    const int drive = NvTarvikInfo::GetCurrentDrive();
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    if (!record)
        return;
    if (TransfersItemByItem(*record)) {
        if (DownloadParameterValues())
            NvTarvikInfo::RunCommand("GC1");
    } else if (record->m_ParamReadMode == NvDriveInfo::kReadStream) {
        DownloadFiles(drive);
    } else {
        DownloadParameterFile(drive);
    }
}

void MainFrameTransfers::OnUpload()
{
    const int drive = NvTarvikInfo::GetCurrentDrive();
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    if (!record)
        return;
    if (TransfersItemByItem(*record))
        UploadParameterValues();
    else
        UploadFiles(drive);
}

bool MainFrameTransfers::DownloadParameterValues()
{
    const int drive = NvTarvikInfo::GetCurrentDrive();
    std::string path = StartFolder();
    std::string unused;
    if (!ShowFileDialog(path, unused, NvTarvikInfo::GetText(kTitleParameterFile), true, "", kProposedName,
                        kDialogFlags, kItemFilter))
        return false;
    win::TextReader file;
    if (!file.Open(path)) {
        FileBox(kStringTransferFileUnreadable, path);
        return false;
    }
    bool whole = true;
    bool stored = false;
    const uint32_t task = AddWriteTask(drive);
    const bool frameLives =
        DriveIoRunner::Run(g_hMainWnd.load(), [&] { whole = WriteParameterValues(drive, file, stored); });
    RemoveTask(task);
    file.Close();
    if (!frameLives)
        return false;
    // Values written before a stop are in the descriptor copy too.
    if (stored || whole)
        NvTarvikInfo::Notify(APPN_VALUESREAD, 100);
    if (!whole)
        return false;
    win::Beep();
    InformationBox(kFilesWritten);
    return true;
}

bool MainFrameTransfers::WriteParameterValues(int drive, win::TextReader& file, bool& stored)
{
    std::string text;
    while (file.ReadLine(text)) {
        const TransferLine line = ReadParameterValueLine(text);
        if (line.kind == TransferLine::Kind::Skip)
            continue;
        if (line.kind == TransferLine::Kind::BadSet) {
            BadSetBox();
            return false;
        }
        CGroupList* groups = NvTarvikInfo::GetGroups(drive);
        const CParametro* parameter = groups ? groups->FindItem(line.item) : nullptr;
        if (!parameter || !parameter->IsWritable())
            continue;
        if (NvTarvikInfo::WriteVar(drive, line.name, line.value, true) != 0)
            return false;  // the core has shown why
        if (line.NamesSet()) {
            StoreValue(drive, line.item, line.value, line.set);
            stored = true;
        }
    }
    return true;
}

void MainFrameTransfers::DownloadParameterFile(int drive)
{
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    std::string path = StartFolder();
    std::string typePattern;
    if (!ShowTypedFileDialog(path, typePattern, NvTarvikInfo::GetText(kTitleDriveFiles), true, "", kProposedName,
                             kDialogFlags, DriveFileFilter(*record)))
        return;
    NvTarvikInfo::SetLastFolderFromPath(path);
    // Only the extension is upper-cased: the path is opened as chosen.
    const std::string remote = "1" + TransferExtension(path, typePattern);
    if (CopyToTmp(path, path) != CopyResult::Copied)
        return;
    int code = 0;
    if (!DriveIoRunner::Run(g_hMainWnd.load(),
                            [&] { code = NvTarvikInfo::WriteTab(drive, TmpFolder(), "TMP.TMP", remote); }) ||
        code != 0)
        return;
    NvTarvikInfo::LoadParameterTextFile(drive, TmpFile(), 0);
    NvTarvikInfo::Notify(APPN_VALUESREAD, 100);
    win::Beep();
    InformationBox(kFilesWritten);
}

void MainFrameTransfers::DownloadFiles(int drive)
{
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    std::vector<std::string> paths;
    std::string typePattern;
    if (!ShowMultiFileDialog(paths, typePattern, StartFolder(),
                             NvTarvikInfo::GetText(kTitleDriveFiles), true, "", kProposedName,
                             kDialogFlags | OFN_ALLOWMULTISELECT, DriveFileFilter(*record)) ||
        paths.empty())
        return;
    NvTarvikInfo::SetLastFolderFromPath(paths.front());

    bool sent = false;
    std::vector<std::string> sentParameterFiles;
    bool workFolderFailed = false;
    for (const std::string& path : paths) {
        const std::string extension = TransferExtension(path, typePattern);
        if (extension == ".VAR") {
            DownloadVariableList(drive, path);  // notifies what it stored itself
            continue;
        }
        std::string source = path;
        if (extension == ".DP") {
            const std::string converted = NvTarvikInfo::GetFullPath("TMP\\CONVER.TMP");
            bool mnemonicForm = false;
            if (NvTarvikInfo::ConvertIdParameterFile(path, converted, &mnemonicForm) == 1) {
                source = converted;
            } else if (!mnemonicForm) {
                // An identifier file that did not convert is never sent as
                // it stands: the drive would read it as a parameter table.
                FileBox(CanRead(path) ? kStringTransferNotConverted : kStringTransferFileUnreadable, path);
                continue;
            }
        }
        const CopyResult copy = CopyToTmp(source, path);
        if (copy == CopyResult::Unreadable)
            continue;
        if (copy == CopyResult::NotCopied) {
            workFolderFailed = true;
            break;
        }
        const std::string remote = DriveFileNameFor(extension);
        const uint32_t task = extension != ".DP" ? AddWriteTask(drive) : 0;
        int code = 0;
        const bool frameLives = DriveIoRunner::Run(
            g_hMainWnd.load(), [&] { code = NvTarvikInfo::WriteTab(drive, TmpFolder(), "TMP.TMP", remote); });
        RemoveTask(task);
        if (!frameLives)
            return;
        if (code != 0)
            continue;  // the core has reported it
        sent = true;
        if (extension == ".PAR")
            sentParameterFiles.push_back(path);
        if (remote == "1.MOT")
            IdentifyMotors(drive, path);
    }
    if (sent && !workFolderFailed) {
        // Only files the drive took are loaded into its descriptor copy.
        for (const std::string& path : sentParameterFiles)
            NvTarvikInfo::LoadParameterTextFile(drive, path, 1);
        NvTarvikInfo::Notify(APPN_VALUESREAD, 100);
        win::Beep();
        InformationBox(kFilesWritten);
        NvTarvikInfo::RunCommand("GV11");
    }
}

bool MainFrameTransfers::DownloadVariableList(int drive, const std::string& path)
{
    win::TextReader file;
    if (!file.Open(path)) {
        FileBox(kStringTransferFileUnreadable, path);
        return false;
    }
    const bool frameLives = DriveIoRunner::Run(g_hMainWnd.load(), [&] { WriteVariableList(drive, file); });
    file.Close();
    if (frameLives)
        NvTarvikInfo::Notify(APPN_VALUESREAD, 100);
    return true;
}

void MainFrameTransfers::WriteVariableList(int drive, win::TextReader& file)
{
    std::string text;
    bool go = true;
    while (go && file.ReadLine(text)) {
        const TransferLine line = ReadVariableListLine(text);
        if (line.kind == TransferLine::Kind::Skip)
            continue;
        if (line.kind == TransferLine::Kind::BadSet) {
            BadSetBox();
            break;
        }
        CGroupList* groups = NvTarvikInfo::GetGroups(drive);
        const CData* item = groups ? groups->FindAnyItem(line.item) : nullptr;
        if (!item || !item->IsWritable())
            continue;
        const bool parameter = dynamic_cast<const CParametro*>(item) != nullptr;
        if (parameter && line.allSets) {
            for (int set = 0; set < CParametro::kMaxSets; ++set) {
                if (NvTarvikInfo::WriteVar(drive, line.item + "." + std::to_string(set), line.value, true) != 0)
                    break;  // this line ends
                StoreValue(drive, line.item, line.value, set);
            }
        } else if (parameter && line.NamesSet()) {
            go = NvTarvikInfo::WriteVar(drive, line.name, line.value, true) == 0;
            if (go)
                StoreValue(drive, line.item, line.value, line.set);
        } else if (!parameter) {
            go = NvTarvikInfo::WriteVar(drive, line.name, line.value, true) == 0;
        }
    }
}

void MainFrameTransfers::UploadFiles(int drive)
{
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    std::string path = StartFolder();
    std::string typePattern;
    if (!ShowTypedFileDialog(path, typePattern, NvTarvikInfo::GetText(kTitleParameterFile), false, "",
                             kProposedName, kDialogFlags, DriveFileFilter(*record)))
        return;
    NvTarvikInfo::SetLastFolderFromPath(path);
    // A name without extension gets the chosen type's, as the pattern spells it.
    if (TransferExtension(path, "").empty()) {
        const std::string typed = TransferExtension("", typePattern);
        if (!typed.empty())
            path += typePattern.substr(typePattern.rfind('.'));
    }
    const std::string pattern =
        record->m_ParamReadMode == NvDriveInfo::kReadStream ? "*" + TransferExtension(path, "") : "*.PAR";
    const std::string identification = record->m_IdentText;
    int code = 0;
    if (!DriveIoRunner::Run(g_hMainWnd.load(),
                            [&] { code = NvTarvikInfo::ReadTabIntoTmp(drive, pattern, "TMP.TMP", true); }) ||
        code != 0)
        return;
    if (!WriteParameterFile(NvTarvikInfo::GetFullPath("CONFIG\\HEADER.TXT"), TmpFile(), path, ";", identification,
                            NvTarvikInfo::GetHardwareReference(drive))) {
        FileBox(kStringTransferFileNotWritten, path);
        return;
    }
    if (pattern == "*.MOT")
        IdentifyMotors(drive, path);
    InformationBox(kFilesRead);
}

void MainFrameTransfers::UploadParameterValues()
{
    const int drive = NvTarvikInfo::GetCurrentDrive();
    std::string path = StartFolder();
    std::string unused;
    if (!ShowFileDialog(path, unused, NvTarvikInfo::GetText(kTitleParameterFile), false, "", kProposedName,
                        kDialogFlags, kItemFilter))
        return;
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive);
    if (!groups)
        return;
    const std::vector<std::string> lines = ParameterUploadLines(*groups);
    win::TextWriter file;
    if (!file.Open(path)) {
        FileBox(kStringTransferFileNotWritten, path);
        return;
    }
    for (const std::string& line : lines)
        file.WriteLine(line);
    if (!file.Close()) {
        FileBox(kStringTransferFileNotWritten, path);
        return;
    }
    win::Beep();
    InformationBox(kFilesRead);
}
