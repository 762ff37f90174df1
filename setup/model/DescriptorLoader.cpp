#include "setup/model/DescriptorLoader.h"

#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CItemRegulador.h"
#include "setup/model/Helpers.h"
#include "setup/model/NvDriveInfo.h"

#include <atomic>
#include <string_view>

namespace {

std::atomic<ItemsFileReader*> g_ItemsFileReader{nullptr};

// The first software version whose drives keep their own motor file, so the
// shared catalogue is no longer read.
constexpr int32_t kFirstVersionWithMotorFile = 601;

// The sequence of one load: each text file is read and, when it is one the
// load needs, remembered when it cannot be.
class LoadRun {
public:
    LoadRun(NvDriveInfo& drive, DescriptorFiles& files) : drive_(drive), files_(files) {}

    void Text(const std::string& path, int kind, bool required)
    {
        UnreadLines unread;
        if (!files_.ReadTextFile(drive_, path, kind, unread) && required)
            Missing(path);
        if (unread.count > 0 && result_.damagedLines.count == 0) {
            result_.damagedFile = path;
            result_.damagedLines = unread;
        }
    }

    void Fail(DescriptorLoadStatus status, const std::string& path, const std::string& detail)
    {
        if (result_.status != DescriptorLoadStatus::Loaded)
            return;
        result_.status = status;
        result_.failedFile = path;
        result_.detail = detail;
    }

    DescriptorLoadResult Result() { return result_; }

private:
    void Missing(const std::string& path)
    {
        result_.missingFiles.push_back(path);
        Fail(DescriptorLoadStatus::FilesMissing, path, {});
    }

    NvDriveInfo& drive_;
    DescriptorFiles& files_;
    DescriptorLoadResult result_;
};

}  // namespace

void UnreadLines::Add(int line, const std::string& text)
{
    if (count++ == 0) {
        firstLine = line;
        firstText = text.substr(0, kKeptChars);
    }
}

bool IsTextTableLine(const std::string& line)
{
    const size_t first = line.find(',');
    if (first == std::string::npos)
        return false;
    const size_t second = line.find(',', first + 1);
    if (second == std::string::npos)
        return false;
    const std::string_view text(line);
    return ParseItemNumber(text.substr(0, first)) && ParseItemNumber(text.substr(first + 1, second - first - 1));
}

namespace {

// "id,text" of a drive's warning texts.
bool IsNumberedTextLine(const std::string& line)
{
    return ParseItemNumber(std::string_view(line).substr(0, line.find(','))).has_value();
}

// The first field of an item-text line names an item by its mnemonic; one of
// a group-name line is the group's letter.
bool IsItemTextLine(const std::string& line, int commas)
{
    const std::string first = win::Trim(std::string_view(line).substr(0, line.find(',')));
    return commas == 1 ? first.size() == 1 : ParseMnemonic(first).has_value();
}

}  // namespace

bool ParseDescriptorLine(NvDriveInfo& drive, const std::string& line, int kind)
{
    if (line.find(';') != std::string::npos)
        return true;
    const int commas = CountSeparators(line, ',');
    if (commas == 0)
        return win::Trim(line).empty() || kind == FileKindToolFlags || kind == FileKindNone ||
               kind == FileKindApplicationTexts;

    switch (kind) {
    case FileKindItemTexts:
        if (commas == 1)
            drive.m_Groups.SetGroupNameLine(line);
        else
            drive.m_Groups.SetItemTexts(line);
        return IsItemTextLine(line, commas);
    case FileKindMotors:
        drive.m_Motors.AddLine(line);
        return true;
    case FileKindWarnings:
        drive.m_WarningTexts.AddLine(line);
        return IsNumberedTextLine(line);
    case FileKindErrors:
        if (commas == 3)
            drive.m_ErrorGroups.AddGroupLine(line);
        else
            drive.m_ErrorGroups.AddEntryLine(line);
        return true;
    case FileKindCommands:
        return drive.m_Commands.AddLine(line);
    case FileKindApplicationTexts:
    case FileKindNone:
        return true;
    case FileKindHardwareTexts:
        drive.m_DriveTexts.AddLine(line);
        return IsTextTableLine(line);
    case FileKindToolFlags:
        drive.SetToolFlags(true, line);
        return true;
    default:
        return drive.m_Groups.AddItemLine(drive.m_IsMcFamily, drive.m_VersionFolder, line);
    }
}

bool LoadDescriptorTextFile(NvDriveInfo& drive, const std::string& path, int kind, UnreadLines* unread)
{
    win::TextReader reader;
    if (!reader.Open(win::ResolvePath(path)))
        return false;
    std::string line;
    for (int number = 1; reader.ReadLine(line); ++number)
        if (!ParseDescriptorLine(drive, line, kind) && unread)
            unread->Add(number, line);
    return true;
}

std::string LanguageExtension(const std::string& language)
{
    return "." + language.substr(0, 3);
}

void RegisterItemsFileReader(ItemsFileReader* reader)
{
    g_ItemsFileReader.store(reader);
}

ItemsFileReader* GetItemsFileReader()
{
    return g_ItemsFileReader.load();
}

bool ProgramFolderFiles::Exists(const std::string& path)
{
    return FileExists(path);
}

bool ProgramFolderFiles::LoadTextFile(NvDriveInfo& drive, const std::string& path, int kind)
{
    return LoadDescriptorTextFile(drive, path, kind);
}

bool ProgramFolderFiles::ReadTextFile(NvDriveInfo& drive, const std::string& path, int kind, UnreadLines& unread)
{
    return LoadDescriptorTextFile(drive, path, kind, &unread);
}

ItemsReadResult ProgramFolderFiles::ReadItemsFiles(NvDriveInfo& drive, const std::vector<std::string>& paths,
                                                   const std::string& language)
{
    ItemsFileReader* reader = GetItemsFileReader();
    if (reader == nullptr)
        return {ItemsReadStatus::NoReader, 0, "no reader of Drive Items Definition Files"};
    std::vector<std::string> resolved;
    resolved.reserve(paths.size());
    for (const std::string& path : paths)
        resolved.push_back(win::ResolvePath(path));
    return reader->ReadItemsFiles(drive, resolved, language);
}

int ProgramFolderFiles::ReadPlcErrorsFile(NvDriveInfo& drive, const std::string& path)
{
    return ::ReadPlcErrorsFile(win::ResolvePath(path), drive.m_PlcErrorTexts, drive.m_PlcErrorRanges);
}

std::string DescriptorLoadResult::Describe() const
{
    switch (status) {
    case DescriptorLoadStatus::Loaded:
        return {};
    case DescriptorLoadStatus::UnsafeName:
        return "The descriptor folder \"" + failedFile +
               "\" is not a valid folder name. Choose the drive's version folder again.";
    case DescriptorLoadStatus::ItemsFileFailed:
        return "The items file " + failedFile + " could not be read" + (detail.empty() ? "" : ": " + detail) +
               ". Check the drive's descriptor folder.";
    case DescriptorLoadStatus::NoItemsReader:
        return "The items file " + failedFile +
               " cannot be read by this program. Choose a descriptor folder with PAR and VAR files.";
    case DescriptorLoadStatus::FilesMissing: {
        std::string text = "These descriptor files could not be read:\n";
        for (const std::string& file : missingFiles)
            text += file + "\n";
        return text + "Copy the drive's descriptor folder into DESCRIP again.";
    }
    }
    return {};
}

bool IsSafeLanguageExtension(const std::string& extension)
{
    for (size_t i = 1; i < extension.size(); ++i) {
        const char c = extension[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9'))
            return false;
    }
    return !extension.empty() && extension[0] == '.';
}

std::vector<DescriptorFileStep> DescriptorFilePlan(const NvDriveInfo& drive, const std::string& versionFolder,
                                                   const std::string& extension, bool itemsRoute)
{
    using Action = DescriptorFileStep::Action;
    const std::string folder = "DESCRIP\\" + versionFolder + "\\";
    const bool mc = drive.m_IsMcFamily;
    const bool supply = drive.m_Family == FamilyZAL || drive.m_Family == FamilyUJZAL || drive.m_Family == FamilyGRU;
    std::vector<DescriptorFileStep> plan;
    auto text = [&](const std::string& path, int kind, bool required) {
        plan.push_back({Action::TextFile, path, kind, required});
    };

    if (!mc)
        text(folder + "TOOLS.DSC", FileKindToolFlags, false);
    if (itemsRoute) {
        plan.push_back({Action::ItemsFiles, folder + "descriptor.cfg", FileKindNone, true});
    } else {
        text(folder + "PAR.DSC", FileKindItemDefinitions, true);
        text(folder + "PAR" + extension, FileKindItemTexts, true);
        text(folder + "VAR.DSC", FileKindItemDefinitions, true);
        text(folder + "VAR" + extension, FileKindItemTexts, true);
        text(folder + "COMMAND" + extension, FileKindCommands, true);
    }
    text(folder + "ERROR" + extension, FileKindErrors, true);
    plan.push_back({Action::PlcErrors, folder + "ERRORPLCINFO" + extension, FileKindNone, false});
    if (mc) {
        text(folder + "MOTOR.DSC", FileKindMotors, true);
    } else {
        text(folder + "WARNING" + extension, FileKindWarnings, true);
        text(folder + "HARD" + extension, FileKindHardwareTexts, !supply);
        if (VersionToNumber(drive.m_SoftwareVersion) < kFirstVersionWithMotorFile)
            text("DESCRIP\\MOTOR.DSC", FileKindMotors, !supply);
    }
    return plan;
}

DescriptorLoadResult LoadDriveDescriptor(NvDriveInfo& drive, const std::string& language, DescriptorFiles& files)
{
    const std::string extension = LanguageExtension(language);

    drive.ClearItems();
    drive.m_Motors.RemoveAll();
    drive.m_PlcErrorTexts.clear();
    drive.m_PlcErrorRanges.clear();
    drive.SetToolFlags(false, {});

    LoadRun run(drive, files);
    if (!IsSafeFolderName(drive.m_VersionFolder)) {
        run.Fail(DescriptorLoadStatus::UnsafeName, drive.m_VersionFolder, {});
        return run.Result();
    }
    if (!IsSafeLanguageExtension(extension)) {
        run.Fail(DescriptorLoadStatus::UnsafeName, language, {});
        return run.Result();
    }

    const std::string folder = "DESCRIP\\" + drive.m_VersionFolder + "\\";
    const bool itemsRoute = files.Exists(folder + "descriptor.cfg");
    for (const DescriptorFileStep& step : DescriptorFilePlan(drive, drive.m_VersionFolder, extension, itemsRoute)) {
        switch (step.action) {
        case DescriptorFileStep::Action::TextFile:
            run.Text(step.path, step.kind, step.required);
            break;
        case DescriptorFileStep::Action::PlcErrors:
            files.ReadPlcErrorsFile(drive, step.path);
            break;
        case DescriptorFileStep::Action::ItemsFiles: {
            std::vector<std::string> paths{step.path};
            const std::string overlay = folder + "descriptorEx.cfg";
            if (files.Exists(overlay))
                paths.push_back(overlay);
            const ItemsReadResult read = files.ReadItemsFiles(drive, paths, language);
            const size_t bad = read.badFile > 0 && static_cast<size_t>(read.badFile) < paths.size()
                                   ? static_cast<size_t>(read.badFile)
                                   : 0;
            if (read.status == ItemsReadStatus::NoReader)
                run.Fail(DescriptorLoadStatus::NoItemsReader, paths[bad], read.detail);
            else if (read.status == ItemsReadStatus::Failed)
                run.Fail(DescriptorLoadStatus::ItemsFileFailed, paths[bad], read.detail);
            break;
        }
        }
    }
    return run.Result();
}

SymbolFileChoice ChooseFirmwareSymbolFile(int family, bool asynchronousMotor, bool ap2Set)
{
    if (family == FamilyZAL || family == FamilyUJZAL)
        return {"zal.qtl", ""};
    if (family == FamilyGRU)
        return {"gru.qtl", ""};
    if (!asynchronousMotor)
        return {"s.p", "S.def"};
    return {ap2Set ? "as.p" : "a.p", "A.def"};
}

std::string BootSymbolFileName(const std::string& versionFolder)
{
    if (versionFolder.empty() || versionFolder[0] < '0' || versionFolder[0] > '9')
        return {};
    return "kdrv" + win::FormatUnsigned(win::LeadingUnsigned(versionFolder) / 100) + "C.qtl";
}

// ---- The record's load members (NvDriveInfo.h) ---------------------------------

DescriptorLoadResult NvDriveInfo::LoadDescriptor(const std::string& language)
{
    ProgramFolderFiles files;
    return LoadDriveDescriptor(*this, language, files);
}

DescriptorLoadResult NvDriveInfo::LoadDescriptor(const std::string& language, DescriptorFiles& files)
{
    return LoadDriveDescriptor(*this, language, files);
}

int NvDriveInfo::LoadMicroAddressLists(bool boot)
{
    NvMicroAddressList& list = boot ? m_BootSymbols : m_FirmwareSymbols;
    if (!IsSafeFolderName(m_VersionFolder)) {
        list.RemoveAll();
        return -1;
    }
    const std::string folder = "Descrip\\" + m_VersionFolder + "\\";

    if (boot) {
        const std::string file = BootSymbolFileName(m_VersionFolder);
        if (file.empty()) {
            list.RemoveAll();
            return -1;
        }
        return list.LoadSymbolFile(folder + file);
    }

    const SymbolFileChoice choice = ChooseFirmwareSymbolFile(m_Family, IsAsynchronousMotor(), IsAP2Set());
    if (choice.defineFile.empty() || FileExists(folder + choice.symbolFile))
        return list.LoadSymbolFile(folder + choice.symbolFile);
    return list.LoadDefineFile(folder + choice.defineFile);
}
