#include "setup/monitor/ErrorTexts.h"

#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"

std::string ErrorText(TextRef ref)
{
    return NvTarvikInfo::GetText(ref);
}

std::string ErrorString(int id)
{
    return LoadResourceString(id);
}
