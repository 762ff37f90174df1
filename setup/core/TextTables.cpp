#include "setup/core/TextTables.h"

#include "setup/core/LanguageLibrary.h"

#include <mutex>
#include <utility>

CListaGruposMensajes g_Texts;

namespace {

std::mutex g_DamagedMutex;
std::vector<DamagedTextFile> g_DamagedTextFiles;

bool IsLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string LanguageFilePath(const std::string& language)
{
    return "IDIOMA\\" + language + ".LEN";
}

std::string CommErrorFilePath(const std::string& language)
{
    const std::string letters = language.substr(0, 3);
    if (letters.empty())
        return {};
    for (char c : letters) {
        if (!IsLetterOrDigit(c))
            return {};
    }
    return "ERROR\\COMERROR." + letters;
}

namespace {

std::mutex g_LanguageOutcomeMutex;
LanguageOutcome g_LanguageOutcome;

}  // namespace

LanguageOutcome LastLanguageOutcome()
{
    std::lock_guard lock(g_LanguageOutcomeMutex);
    return g_LanguageOutcome;
}

void SetLanguageOutcome(LanguageOutcome outcome)
{
    std::lock_guard lock(g_LanguageOutcomeMutex);
    g_LanguageOutcome = std::move(outcome);
}

void RecordDamagedTextFile(const std::string& path, const UnreadLines& unread)
{
    std::lock_guard lock(g_DamagedMutex);
    // A start-up reads two such files; a caller that reads many and never
    // reports them keeps the first few.
    if (g_DamagedTextFiles.size() < kMaxDamagedTextFiles)
        g_DamagedTextFiles.push_back({path, unread});
}

void RecordUnreadableTextFile(const std::string& path)
{
    std::lock_guard lock(g_DamagedMutex);
    if (g_DamagedTextFiles.size() < kMaxDamagedTextFiles)
        g_DamagedTextFiles.push_back({path, {}, true});
}

std::vector<DamagedTextFile> TakeDamagedTextFiles()
{
    std::lock_guard lock(g_DamagedMutex);
    return std::exchange(g_DamagedTextFiles, {});
}

void ResetTextTables()
{
    SetLanguageOutcome({});
    TakeDamagedTextFiles();
    g_Texts.RemoveAll();
    SetCurrentLanguageLibrary(nullptr);
}
