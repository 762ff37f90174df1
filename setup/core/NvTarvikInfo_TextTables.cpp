// Loading the language library and the text tables, and reading them.
#include "setup/core/NvTarvikInfo.h"

#include "platform/win/messagebox.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"
#include "setup/core/DescriptorMessages.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/TextTables.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/Helpers.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

// The longest part of a Language setting quoted in a box.
constexpr size_t kMaxQuotedSetting = 64;

enum class LibraryState { Usable, Missing, Damaged };

// A file of a language's folder beside ltarvik.txt that could not be read
// whole (unreadable: not opened at all).
struct PartProblem {
    std::string path;  // as the program names it ("lang\english\grid.txt")
    bool unreadable = false;
    UnreadLines unread;
};

// The library of a shipped language, when the program can start with it;
// problems gets the files beside ltarvik.txt not read whole.
LibraryState ReadLibrary(const std::string& language, std::shared_ptr<LanguageLibrary>& out,
                         std::vector<PartProblem>& problems)
{
    auto library = std::make_shared<LanguageLibrary>();
    const std::string folder = LanguageLibraryFolder(language);
    std::vector<PartProblem> found;
    const bool read = library->LoadFolder(NvTarvikInfo::GetFullPath(folder),
                                          [&](const std::string& name, const UnreadLines* unread) {
                                              found.push_back({folder + "\\" + name, unread == nullptr,
                                                               unread ? *unread : UnreadLines{}});
                                          });
    if (!read)
        return LibraryState::Missing;
    if (!library->CanStartWith(kCoreStringIds))
        return LibraryState::Damaged;
    out = std::move(library);
    problems = std::move(found);
    return LibraryState::Usable;
}

}  // namespace

namespace {

// A line of a text table, or one every reader skips (a comment, a blank).
bool IsReadableTextLine(const std::string& text)
{
    const std::string line = text.substr(0, text.find('\n'));
    if (line.find(';') != std::string::npos || win::Trim(line).empty())
        return true;
    return IsTextTableLine(line);
}

}  // namespace

int NvTarvikInfo::LoadLanguage()
{
    const std::string setting = GetMmiSettings().Language;
    const std::string wanted = ShippedLanguage(setting);
    std::shared_ptr<LanguageLibrary> library;
    std::vector<PartProblem> parts;
    std::string inUse;
    int problem = 0;
    std::string problemField;
    if (wanted.empty()) {
        problem = kStringLanguageUnknown;
        problemField = setting.substr(0, kMaxQuotedSetting);
    } else {
        const LibraryState state = ReadLibrary(wanted, library, parts);
        if (state == LibraryState::Usable) {
            inUse = wanted;
        } else {
            problem = state == LibraryState::Missing ? kStringLanguageLibraryMissing : kStringLanguageLibraryDamaged;
            problemField = GetFullPath(LanguageLibraryPath(wanted));
        }
    }
    for (const char* fallback : kFallbackLanguages) {
        if (library)
            break;
        if (fallback != wanted && ReadLibrary(fallback, library, parts) == LibraryState::Usable)
            inUse = fallback;
    }
    if (!library) {
        // Not one library the program can start with: the one in use stays.
        SetLanguageOutcome({});
        return 0;
    }
    SetCurrentLanguageLibrary(library);
    for (const PartProblem& part : parts) {
        if (part.unreadable)
            RecordUnreadableTextFile(part.path);
        else
            RecordDamagedTextFile(part.path, part.unread);
    }
    // The language in use is the setting from here on: its descriptor
    // texts, its error file, and what is saved at exit.
    if (inUse != setting) {
        win::CriticalSection::Guard guard(g_SettingsLock);
        g_MmiSettings.Language = inUse;
    }
    SetLanguageOutcome({inUse, problem != 0 ? FillTextFields(library->GetString(problem), {problemField}) : ""});
    return LoadTextFile(LanguageFilePath(inUse), FileKindApplicationTexts);
}

int NvTarvikInfo::LoadCommErrorTexts()
{
    const std::string path = CommErrorFilePath(GetMmiSettings().Language);
    if (path.empty())
        return 0;
    return LoadTextFile(path, FileKindApplicationTexts);
}

int NvTarvikInfo::LoadTextFile(const std::string& relativePath, int kind)
{
    const std::string path = GetFullPath(relativePath);
    if (kind != FileKindApplicationTexts) {
        NvDriveInfo* drive = g_Drives.GetCurrent();
        if (!drive)
            return 0;
        return LoadDescriptorTextFile(*drive, path, kind) ? 1 : 0;
    }
    win::TextReader reader;
    if (!reader.Open(path))
        return 0;
    UnreadLines unread;
    std::string line;
    for (int number = 1; reader.ReadLine(line); ++number) {
        ParseTextLine(line, kind);
        if (!IsReadableTextLine(line))
            unread.Add(number, line);
    }
    if (unread.count > 0)
        RecordDamagedTextFile(relativePath, unread);
    return 1;
}

void NvTarvikInfo::ReportDamagedTextFiles()
{
    std::string text;
    for (const DamagedTextFile& file : TakeDamagedTextFiles()) {
        const std::string message = file.unreadable
                                        ? FillTextFields(LoadResourceString(kStringTextFileUnreadable), {file.path})
                                        : TextFileDamageMessage(file.path, file.unread);
        text += (text.empty() ? "" : "\n\n") + message;
    }
    if (!text.empty())
        win::MessageBox(g_hMainWnd.load(), text, "Error", win::MB_OK | win::MB_ICONEXCLAMATION);
}

void NvTarvikInfo::ParseTextLine(const std::string& text, int kind)
{
    const std::string line = text.substr(0, text.find('\n'));
    if (kind != FileKindApplicationTexts) {
        if (NvDriveInfo* drive = g_Drives.GetCurrent())
            ParseDescriptorLine(*drive, line, kind);
        return;
    }
    if (line.find(';') != std::string::npos || CountSeparators(line, ',') == 0)
        return;
    g_Texts.AddLine(line);
}

const CGrupoMensajes* NvTarvikInfo::GetTextTable(int table)
{
    const CListaGruposMensajes& texts = g_Texts;
    return texts.FindGroup(table);
}

std::string NvTarvikInfo::GetText(int index, int table)
{
    const CGrupoMensajes* found = GetTextTable(table);
    return found ? found->GetText(index) : std::string();
}

void NvTarvikInfo::SetToolFlags(bool set, const std::string& line)
{
    if (NvDriveInfo* drive = g_Drives.GetCurrent())
        drive->SetToolFlags(set, line);
}
