#include "setup/params/ParamsTexts.h"

#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"

std::string ParamsText(int table, int index)
{
    return NvTarvikInfo::GetText(index, table);
}

std::string DialogText(int dialog, int control)
{
    const auto library = CurrentLanguageLibrary();
    if (!library)
        return {};
    return control == 0 ? library->GetDialogCaption(dialog) : library->GetDialogText(dialog, control);
}
