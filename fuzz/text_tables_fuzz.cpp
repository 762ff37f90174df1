// Arbitrary file bytes as a language file or communication error file (the
// application's text tables), as a TOOLS.DSC file and as a language library
// resource file. Besides not crashing, each checks what it promises: a file
// reads exactly as its lines fed one by one (no line is cut into two), a line
// with ';' or without a comma adds nothing, tool flags are only ever set and
// only 0-2, and a resource file parses the same from a file and from bytes,
// with every string-table id found at the text of its first line.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/TextTables.h"
#include "setup/model/NvDriveInfo.h"

#include "fuzz/FuzzSupport.h"
#include "setup/model/DescriptorLoader.h"

namespace {


using fuzzsupport::Require;

// One scratch file for the whole run.
class Scratch : public fuzzsupport::Scratch {
public:
    Scratch() : fuzzsupport::Scratch("texttables", "TEXTS.LEN") {}
};

Scratch& TheScratch()
{
    static Scratch scratch;
    return scratch;
}

// Lines as a text file holds them: split at LF, one CR before it dropped, a
// last line without LF kept.
// Every text of the tables, in order, with its table and index.
std::vector<std::string> Snapshot()
{
    std::vector<std::string> all;
    for (int g = 0; g < g_Texts.GetCount(); ++g) {
        const CGrupoMensajes* group = g_Texts.GetAt(g);
        Require(group != nullptr && NvTarvikInfo::GetTextTable(group->GetNumber()) != nullptr);
        for (int t = 0; t < group->GetTexts().GetCount(); ++t) {
            const CMensaje* text = group->GetTexts().GetAt(t);
            all.push_back(win::FormatInt(group->GetNumber()) + "," + win::FormatInt(text->GetId()) + "," +
                          text->GetText());
        }
    }
    return all;
}

void CheckTextTables(const std::string& path, const std::vector<std::string>& lines)
{
    ResetTextTables();
    size_t taken = 0;
    for (const std::string& line : lines) {
        NvTarvikInfo::ParseTextLine(line, FileKindApplicationTexts);
        if (line.find(';') == std::string::npos && line.find(',') != std::string::npos)
            ++taken;
    }
    const std::vector<std::string> byLines = Snapshot();
    Require(byLines.size() == taken);

    ResetTextTables();
    Require(NvTarvikInfo::LoadTextFile(path, FileKindApplicationTexts) == 1);
    Require(Snapshot() == byLines);
    ResetTextTables();
}

void CheckToolFlags(const std::vector<std::string>& lines)
{
    NvDriveInfo* drive = g_Drives.GetCurrent();
    Require(drive != nullptr);
    NvTarvikInfo::SetToolFlags(false, "");
    std::array<int, NvDriveInfo::kToolFlagCount> before = drive->m_ToolFlags;
    for (const std::string& line : lines) {
        NvTarvikInfo::ParseTextLine(line, FileKindToolFlags);
        for (size_t i = 0; i < before.size(); ++i) {
            const int flag = drive->m_ToolFlags[i];
            Require(flag == 0 || flag == 1);
            Require(flag >= before[i]);
        }
        before = drive->m_ToolFlags;
    }
}

void CheckResourceFile(const std::string& path, std::string_view bytes)
{
    LanguageLibrary fromText;
    fromText.LoadFromText(bytes);
    LanguageLibrary fromFile;
    Require(fromFile.Load(path));
    // A part read from its file or its bytes finds the same lines unread.
    UnreadLines textUnread;
    UnreadLines fileUnread;
    LanguageLibrary partFromText;
    partFromText.AppendText(bytes, &textUnread);
    LanguageLibrary partFromFile;
    Require(partFromFile.Append(path, &fileUnread));
    Require(textUnread.count == fileUnread.count && textUnread.firstLine == fileUnread.firstLine);

    const std::vector<LanguageLibrary::Entry> strings = fromText.GetSection("STRINGTABLE");
    Require(fromFile.GetSection("STRINGTABLE").size() == strings.size());
    for (const LanguageLibrary::Entry& entry : strings) {
        const std::optional<int32_t> id = win::ParseInt(entry.key);
        Require(id.has_value() && *id >= 0 && *id <= 65535);
        // The first line of an id is the one that counts.
        Require(fromText.HasString(*id) && fromFile.GetString(*id) == fromText.GetString(*id));
        Require(fromText.Find("STRINGTABLE", entry.key) != nullptr);
    }
    for (const std::string& line : fuzzsupport::SplitLines(bytes)) {
        const std::string trimmed = win::Trim(line);
        if (trimmed.size() > 2 && trimmed[0] == '[' && trimmed.find(']') != std::string::npos) {
            const std::string name = trimmed.substr(1, trimmed.find(']') - 1);
            Require(fromText.GetSection(name).size() == fromFile.GetSection(name).size());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (g_Drives.GetCount() == 0) {
        g_Drives.SetSize(1);
        g_Drives.SetCurrentIndex(0);
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string& path = TheScratch().Write(data, size);
    const std::vector<std::string> lines = fuzzsupport::SplitLines(bytes);
    CheckTextTables(path, lines);
    CheckToolFlags(lines);
    CheckResourceFile(path, bytes);
    return 0;
}
