#include "setup/core/DescriptorMessages.h"

#include "platform/win/numbers.h"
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

std::string LineForMessage(std::string_view text)
{
    std::string shown(text.substr(0, kMessageLineChars));
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = '?';
    }
    if (text.size() > kMessageLineChars)
        shown += "...";
    return shown;
}

std::string TextFileDamageMessage(const std::string& path, const UnreadLines& unread)
{
    if (unread.count == 0)
        return {};
    return FillTextFields(LoadResourceString(kStringTextFileDamaged),
                          {path, win::FormatInt(unread.firstLine), LineForMessage(unread.firstText),
                           win::FormatInt(unread.count)});
}

std::string DescriptorDamageMessage(const DescriptorLoadResult& result)
{
    return result.HasDamagedFile() ? TextFileDamageMessage(result.damagedFile, result.damagedLines) : std::string();
}
