#include "setup/app/VersionFolders.h"

#include "platform/win/paths.h"
#include "setup/model/DriveFamily.h"

#include <cctype>

namespace versions {

std::string FolderPatternOf(int family)
{
    switch (family) {
    case FamilyPUX: return "DESCRIP\\PUX????";
    case FamilyBEX: return "DESCRIP\\BEX*.*";
    case FamilyPUXi: return "DESCRIP\\PUXi????";
    case FamilyBEXi: return "DESCRIP\\BEXi????";
    case FamilyZAL: return "DESCRIP\\ZAL*.*";
    case FamilyUJZAL: return "DESCRIP\\UJ-ZAL*.*";
    case FamilyGRU: return "DESCRIP\\GRU????";
    case FamilyNEVS: return "DESCRIP\\NEV*.*";
    case FamilyPUXiVa: return "DESCRIP\\PUXiVa*";
    default: return "DESCRIP\\*.*";
    }
}

std::string VersionDialogPattern(bool motionControllerFolder, int connectionStatus, int family)
{
    if (!motionControllerFolder || connectionStatus == 0)
        return "DESCRIP\\*.*";
    switch (family) {
    case FamilyPUX:
    case FamilyBEX:
    case FamilyPUXi:
    case FamilyBEXi: return FolderPatternOf(family);
    default: return {};
    }
}

std::vector<std::string> ListVersionFolders(const std::string& pattern)
{
    std::vector<std::string> folders;
    if (pattern.empty())
        return folders;
    for (const win::DirEntry& entry : win::ListDirectory(pattern))
        if (entry.isFolder)
            folders.push_back(entry.name);
    return folders;
}

int PreselectedFolder(const std::vector<std::string>& folders, const std::string& stored)
{
    if (folders.empty())
        return -1;
    if (stored.empty())
        return 0;
    for (size_t i = 0; i < folders.size(); ++i) {
        const std::string& name = folders[i];
        if (name.size() < stored.size())
            continue;
        bool same = true;
        for (size_t c = 0; c < stored.size() && same; ++c)
            same = std::tolower(static_cast<unsigned char>(name[c])) ==
                   std::tolower(static_cast<unsigned char>(stored[c]));
        if (same)
            return static_cast<int>(i);
    }
    return 0;
}

bool IsMotionControllerFolder(const std::string& folder)
{
    return folder.compare(0, 3, "PUX") == 0 || folder.compare(0, 3, "BEX") == 0;
}

}  // namespace versions
