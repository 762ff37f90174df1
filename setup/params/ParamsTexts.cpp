#include "setup/params/ParamsTexts.h"

#include "setup/core/NvTarvikInfo.h"

std::string ParamsText(int table, int index)
{
    return NvTarvikInfo::GetText(index, table);
}
