#include "setup/core/DescriptorMessages.h"

#include "setup/core/LanguageLibrary.h"
#include "setup/core/TextTables.h"
#include "setup/model/DescriptorLoader.h"

std::string DescriptorLoadMessage(const DescriptorLoadResult& result)
{
    switch (result.status) {
    case DescriptorLoadStatus::Loaded:
        return {};
    case DescriptorLoadStatus::UnsafeName:
        return FillTextFields(LoadResourceString(kStringDescriptorUnsafeName), {result.failedFile});
    case DescriptorLoadStatus::ItemsFileFailed:
        if (result.detail.empty())
            return FillTextFields(LoadResourceString(kStringItemsFileFailed), {result.failedFile});
        return FillTextFields(LoadResourceString(kStringItemsFileFailedDetail), {result.failedFile, result.detail});
    case DescriptorLoadStatus::NoItemsReader:
        return FillTextFields(LoadResourceString(kStringNoItemsReader), {result.failedFile});
    case DescriptorLoadStatus::FilesMissing: {
        std::string files;
        for (const std::string& file : result.missingFiles)
            files += (files.empty() ? "" : "\n") + file;
        return FillTextFields(LoadResourceString(kStringDescriptorFilesMissing), {files});
    }
    }
    return {};
}
