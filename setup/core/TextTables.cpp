#include "setup/core/TextTables.h"

#include "setup/core/LanguageLibrary.h"

#include <mutex>
#include <utility>

CListaGruposMensajes g_Texts;

namespace {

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

void ResetTextTables()
{
    SetLanguageOutcome({});
    g_Texts.RemoveAll();
    SetCurrentLanguageLibrary(nullptr);
}
