#include "setup/core/DescriptorFileSet.h"

#include "platform/win/paths.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/Helpers.h"
#include "setup/model/NvDriveInfo.h"

#include <filesystem>
#include <system_error>

namespace {

bool IsFile(const std::string& programPath)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::status(win::ResolvePath(programPath), ec));
}

}  // namespace

std::vector<std::string> RequiredDescriptorFiles(const NvDriveInfo& drive, const std::string& folder,
                                                 const std::string& language)
{
    const std::string extension = LanguageExtension(language);
    if (!IsSafeFolderName(folder) || !IsSafeLanguageExtension(extension))
        return {};
    const bool itemsRoute = IsFile("DESCRIP\\" + folder + "\\descriptor.cfg");
    std::vector<std::string> files;
    for (const DescriptorFileStep& step : DescriptorFilePlan(drive, folder, extension, itemsRoute)) {
        if (step.required)
            files.push_back(step.path);
    }
    return files;
}

bool FindMissingFiles(const std::vector<std::string>& files, std::vector<std::string>& missing)
{
    missing.clear();
    for (const std::string& file : files) {
        if (!IsFile(file))
            missing.push_back(win::ResolvePath(file));
    }
    return missing.empty();
}

bool CheckDescriptorFiles(const NvDriveInfo& drive, const std::string& folder, const std::string& language,
                          std::vector<std::string>& missing)
{
    const std::vector<std::string> files = RequiredDescriptorFiles(drive, folder, language);
    if (files.empty()) {
        // Shown to the user, never looked up: the name is not resolved.
        missing = {win::JoinPath(win::ProgramFolder(), "DESCRIP/" + folder)};
        return false;
    }
    return FindMissingFiles(files, missing);
}
