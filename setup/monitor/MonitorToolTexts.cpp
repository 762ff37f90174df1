#include "setup/monitor/MonitorToolTexts.h"

#include "setup/core/NvTarvikInfo.h"

const std::vector<ToolTableTexts>& MonitorToolTableTexts()
{
    static const std::vector<ToolTableTexts> texts = {
        {kAnalogTable, {0, 1, 2, 3, 4, 5}},
        {kGeneratorTable, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {kDirectAccessTable, {0, 1, 2, 3}},
        {kHardSoftTable, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {kDigitalIoTable, {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13}},
        {kOpStatusTable, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    return texts;
}

const std::vector<ToolDialogTips>& MonitorToolDialogTips()
{
    static const std::vector<ToolDialogTips> tips = {
        {kDialogDirectAccess, {1029, 1411}},
        {kDialogGeneratorClassic, {1029, 1177, 1178}},
        {kDialogGeneratorV4, {1}},
        {kDialogGeneratorV5, {1045}},
        {kDialogAnalogOutputs, {1029, 1030}},
    };
    return tips;
}

std::string ToolText(int table, int index)
{
    return NvTarvikInfo::GetText(index, table);
}
