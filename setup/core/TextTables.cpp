#include "setup/core/TextTables.h"

#include "setup/core/LanguageLibrary.h"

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

void ResetTextTables()
{
    g_Texts.RemoveAll();
    SetCurrentLanguageLibrary(nullptr);
}
