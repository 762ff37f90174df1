#include "setup/monitor/MonitorTexts.h"

#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"

std::string MonitorText(TextRef ref)
{
    return NvTarvikInfo::GetText(ref);
}

std::string MonitorString(int id)
{
    return LoadResourceString(id);
}
